// Load time of a save file against its size, to the 4 MB limit: a run record whose second
// backpack holds ever more slots, read through the game's loader (the data folder's file, the
// depth check, the parse, the record read, the range checks), beside the floor: nlohmann's own
// parse of the same bytes already in memory. Linear loading keeps the ratio flat as the size
// doubles. Usage: bench_load_size [--quick] [rounds]  (default 10, 1 quick).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "data/content_loader.h"
#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"

using Clock = std::chrono::steady_clock;

namespace {

// A run record text of about `bytes` bytes: "{"backpack2":[{"instanceID":38620},...]}".
std::string runRecordOfSize(std::size_t bytes) {
    const std::string slot = "{\"instanceID\":38620}";
    std::string text = "{\"backpack2\":[";
    while (text.size() + slot.size() + 3 < bytes) {
        if (text.back() != '[') text += ',';
        text += slot;
    }
    return text + "]}";
}

template <class F> double bestMs(int rounds, F&& body) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::haveContent("bench_load_size")) return 1;
    const bool quick = bench::quick(argc, argv);
    const char* n = bench::firstOperand(argc, argv);
    const int rounds = n ? std::max(1, std::atoi(n)) : (quick ? 1 : 10);
    seven::log::setQuiet(true);

    seven::EngineContext context;
    context.contentDir = seven::contentDir();
    loadContentRecords(context.content(), context.contentDir + "/records");
    char folder[] = "/tmp/sevenstep-bench-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    context.dataFolder().set(folder);
    const std::string path = kHeroStatsRodSave.path(context);

    std::printf("bench_load_size: load of a run record by size (best of %d), floor = nlohmann parse of the "
                "same bytes\n",
                rounds);
    std::printf("  %8s  %10s  %10s  %6s  %10s\n", "MB", "load ms", "floor ms", "ratio", "load ms/MB");
    bool allLoaded = true;
    for (double mb : {0.4, 0.85, 1.7, 3.4, 3.99}) {
        const std::string text = runRecordOfSize(static_cast<std::size_t>(mb * 1024 * 1024));
        const double size = static_cast<double>(text.size()) / (1024.0 * 1024.0);
        double load = 1e300;
        for (int i = 0; i < rounds; ++i) {
            // Written anew each round, outside the clock: a load that fails moves the file aside.
            seven::files::writeAllText(path, text);
            load = std::min(load, bestMs(1, [&] {
                                StatsROD run;
                                allLoaded &= kHeroStatsRodSave.load(context, run);
                            }));
        }
        double floor = bestMs(rounds, [&] {
            auto doc = nlohmann::json::parse(text);
            if (!doc.is_object()) std::abort();
        });
        std::printf("  %8.2f  %10.2f  %10.2f  %6.2f  %10.2f\n", size, load, floor, load / floor, load / size);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!allLoaded) {
        std::fprintf(stderr, "bench_load_size: a load failed\n");
        return 1;
    }
    return 0;
}
