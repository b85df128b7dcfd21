// Command-line options for tests, demos and benchmarks. The player never needs one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string dataDir;               ///< --data-dir DIR
    std::string contentDir;            ///< --content-dir DIR (else found next to the program)
    std::string scene;                 ///< --scene NAME (start scene)
    double seconds = -1.0;             ///< --seconds S: quit after S seconds of unscaled frame time
    std::optional<std::uint64_t> seed; ///< --seed N
    std::string logFile;               ///< --log FILE
    std::string traceFile;             ///< --trace FILE
    std::string dumpFile;              ///< --dump FILE
    std::string screenshotDir;         ///< --screenshot DIR
    double every = -1.0;               ///< --every S
    std::string inputFile;             ///< --input FILE
    bool autoplay = false;             ///< --autoplay
    bool dev = false;                  ///< --dev: developer panels answer their toggles
    int soak = 0;                      ///< --soak N: N battles back to back (with --autoplay)
    int step = -1; ///< --step K: every soak battle is run map step K's (else they walk 0..6)
    int runs = 0;  ///< --runs N: N whole runs from the main menu (with --autoplay)
    bool help = false;
    bool checkContent = false; ///< --check-content: report content problems and exit
    int width = 1280;          ///< --size WxH: the window (or headless picture) in pixels
    int height = 720;
    /// --safe-area L,T,R,B: simulated notch and corner margins in logical pixels (desktops
    /// report none).
    float safeLeft = 0.0f, safeTop = 0.0f, safeRight = 0.0f, safeBottom = 0.0f;
};

/// Parses argv. On a bad option returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

/// The usage text.
const char* usageText();
