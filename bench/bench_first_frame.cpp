// Start-up: from the program's start to its first frame, the game against its floor, run in
// pairs (floor, game) several times; the medians are printed.
//   floor  this program as a bare SDL program: in a window, SDL's video, a window and the same
//          renderer, one clear and present; headless, SDL started with no subsystem
//   ours   the game (`sevenstep` beside this program) started on the Battle scene, reading its
//          "Start-up: first frame N ms" log line
// Both count from their static initialisation (the dynamic loader's time is left out of both).
// In a window it needs a display (under Xvfb: `xvfb-run -s "-screen 0 1280x720x24"`); without
// one only the headless pair runs.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_options.h"

namespace {

const auto g_start = std::chrono::steady_clock::now();

double sinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}

// The floor, run as a child process of this program (`--floor window|headless`).
int floorRun(bool window) {
    if (!window) {
        SDL_Init(0);
        std::printf("%.1f\n", sinceStart());
        SDL_Quit();
        return 0;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(
        w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 27, 42, 31, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%.1f\n", sinceStart());
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

double runFloor(const std::string& self, bool window) {
    const std::string cmd = "'" + self + "' --floor " + (window ? "window" : "headless");
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1.0;
    double ms = -1.0;
    if (std::fscanf(p, "%lf", &ms) != 1) ms = -1.0;
    pclose(p);
    return ms;
}

double runGame(const std::string& game, const std::string& dataDir, bool window) {
    const std::string log = dataDir + "/first-frame.log";
    std::filesystem::remove(log);
    const std::string cmd = "'" + game + "' " + (window ? "" : "--headless ") +
                            "--scene Battle --seconds 0.01 --data-dir '" + dataDir + "' --log '" + log +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1.0;
    std::ifstream in(log);
    std::string line;
    const std::string key = "Start-up: first frame ";
    while (std::getline(in, line))
        if (auto at = line.find(key); at != std::string::npos)
            return std::atof(line.c_str() + at + key.size());
    return -1.0;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // A page starts no processes of its own.
    std::puts("bench_first_frame: not measured in a browser");
    return 0;
#endif
    if (argc >= 3 && std::strcmp(argv[1], "--floor") == 0)
        return floorRun(std::strcmp(argv[2], "window") == 0);
    const std::string self = std::filesystem::absolute(argv[0]).string();
    const std::string game = (std::filesystem::path(self).parent_path() / "sevenstep").string();
    if (!std::filesystem::exists(game)) {
        std::fprintf(stderr, "bench_first_frame: %s is not built\n", game.c_str());
        return 1;
    }
    const int runs = bench::quick(argc, argv) ? 1 : 7;
    const char* display = std::getenv("DISPLAY");
    std::vector<bool> modes{false};
    if (display && *display) modes.push_back(true);
    const std::string data = (std::filesystem::temp_directory_path() / "sevenstep-first-frame").string();
    for (bool window : modes) {
        // One run first fills the data folder as a player's later starts find it (the content
        // check's stamp, the sound cache).
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        runGame(game, data, window);
        std::vector<double> floors, ours;
        for (int i = 0; i < runs; ++i) {
            floors.push_back(runFloor(self, window));
            ours.push_back(runGame(game, data, window));
        }
        const double f = median(floors), o = median(ours);
        std::printf("first frame, %-8s ours %.1f ms  floor (%s) %.1f ms  ratio %.2f  (%d pairs, medians)\n",
                    window ? "window:" : "headless:", o,
                    window ? "bare SDL window, same renderer" : "bare SDL start", f, f > 0 ? o / f : 0.0,
                    runs);
    }
    std::filesystem::remove_all(data);
    return 0;
}
