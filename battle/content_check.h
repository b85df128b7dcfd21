// Start-up check of the game's content: the invariants the battle code relies on.
//
// Every template (on its own) and every scene file is built the way the game builds it, without
// letting it run, and the loader's reports are kept (load_context.h, codec.h): unknown keys and
// component types, values of the wrong type, enum values out of range, links that name nothing
// or an object without the linked component, required links left empty, button operations no
// component of the target answers, unknown templates, content records and scene names. Then:
//   - every file is plain JSON (no comments);
//   - every tag is one of data/tags.h;
//   - every animation event of a figure names an operation of the object its events go to;
//   - every Level record has a non-empty wave1 and wave2, and every template they list exists
//     and is tagged "Enemy";
//   - every LevelRandomizer lists at least one layout for each run step 0..6, and every layout
//     it lists (and its preset levelChosen) exists and carries a LevelInfo naming a Level;
//   - every LevelInfo names a Level;
//   - every scene that code loads by name (presentation/scene_links.h) is registered;
//   - every scene holds a SceneCurtain, so no scene change cuts hard.
//   - every figure (skeletons/), animator graph (animators/) and sound recipe (sounds/) reads
//     without a problem: a number outside its field's range names the file and the field.
// Nothing is changed: the game goes on with what is valid (the battle code skips what fails).
#pragma once

#include <string>
#include <vector>

#include "engine/core/load_context.h"

namespace seven {
class EngineContext;
}

/// One broken invariant: the asset it is in ("records/levels/meadow", "scenes/Battle",
/// "templates/levels/meadow_a") and what is wrong.
using ContentProblem = seven::LoadProblem;

/// Checks the loaded records (ContentDb), the registered templates, and the scene files under
/// `contentDir`/scenes. Logs each problem once as "<asset>: <message>" and returns them.
std::vector<ContentProblem> checkContent(seven::EngineContext& context, const std::string& contentDir);
