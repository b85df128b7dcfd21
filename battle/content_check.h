// Start-up check of the game's content: the invariants the battle code relies on.
//
// Checked, each failure logged as one line that names the asset:
//   - every Level record has a non-empty wave1 and wave2, and every template they list exists
//     and is tagged "Enemy";
//   - every scene and template names only registered component types and existing templates
//     (the "template" key and its overrides);
//   - every LevelRandomizer lists at least one layout for each run step 0..6, and every layout
//     it lists (and its preset levelChosen) exists and carries a LevelInfo naming a Level;
//   - every LevelInfo names a loaded Level; every LevelManager reward template exists;
//   - every field and control that names a scene (presentation/scene_links.h; a field left
//     out counts with its default), every numbered "LoadScene" control's entry of its
//     MenuManager's list, and every scene that code loads by name, names a registered scene;
//   - every scene holds a SceneCurtain, so no scene change cuts hard.
// Nothing is changed: the game goes on with what is valid (the battle code skips what fails).
#pragma once

#include <string>
#include <vector>

/// One broken invariant: the asset it is in ("records/levels/meadow", "scenes/Battle",
/// "templates/levels/meadow_a") and what is wrong.
struct ContentProblem {
    std::string asset;
    std::string message;
};

/// Checks the loaded records (ContentDb), the registered templates, and the scene files under
/// `contentDir`/scenes. Logs each problem as "Content check: <asset>: <message>" and returns them.
std::vector<ContentProblem> checkContent(const std::string& contentDir);
