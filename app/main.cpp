// Sevenstep: a top-down action role-playing game.
#include <cstdio>

#include "app/game.h"
#include "app/options.h"

#ifdef __EMSCRIPTEN__
// The page mounts the browser's storage here before the game starts (app/web/shell.html).
constexpr const char* kWebSaveFolder = "/saves";
#endif

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "sevenstep: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    if (options->dataDir.empty()) options->dataDir = kWebSaveFolder;
    // The browser calls the game back for every frame after main has returned, so it lives on.
    static Game* game = new Game;
    return game->runInBrowser(*options);
#else
    Game game;
    return game.run(*options);
#endif
}
