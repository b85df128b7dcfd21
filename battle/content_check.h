// Start-up check of the game's content: the invariants the battle code relies on.
//
// Checked, each failure logged as one line that names the asset:
//   - every Level record has a non-empty wave1 and wave2, and every template they list exists
//     and is tagged "Enemy";
//   - every scene and template names only registered component types and existing templates
//     (the "template" key and its overrides);
//   - every LevelRandomizer lists at least one layout for each run step 0..6, and every layout
//     it lists (and its preset levelChosen) exists and carries a LevelInfo naming a Level;
//   - every LevelInfo names a loaded Level; every LevelManager reward template exists.
// Nothing is changed: the game goes on with what is valid (the battle code skips what fails).
#pragma once

#include <string>
#include <vector>

namespace seven {
class EngineContext;
}

/// One broken invariant: the asset it is in ("records/levels/meadow", "scenes/Battle",
/// "templates/levels/meadow_a") and what is wrong.
struct ContentProblem {
    std::string asset;
    std::string message;
};

/// Checks the context's records and templates, and the scene files under `contentDir`/scenes.
/// Logs each problem as "Content check: <asset>: <message>" and returns them.
std::vector<ContentProblem> checkContent(const seven::EngineContext& context, const std::string& contentDir);
