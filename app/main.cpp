// Sevenstep: a top-down action role-playing game.
#include <cstdio>

#include "app/game.h"
#include "app/options.h"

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
    Game game;
    return game.run(*options);
}
