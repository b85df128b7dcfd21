// Cost of saving and loading the four hero files (profile, run record, look, crafting) with
// the record serialiser and the crash-safe write, beside the floor: plain fwrite/fread of the
// same bytes. Usage: bench_save [--quick] [iterations]  (default 2000, 20 quick; files go to a temp folder).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_options.h"
#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/save_records.h"
#include "data/skin_list.h"
#include "engine/core/content_db.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "engine/serial/record_reader.h"
#include "engine/serial/record_writer.h"

using Clock = std::chrono::steady_clock;
using seven::files::readAllText;
using seven::files::writeAllText;

namespace {

// One member per saved file. The same type serves as the source of the save runs and as the target
// of the load runs.
struct HeroFiles {
    HeroStats profile;
    StatsROD run;
    std::vector<std::string> look;
    HeroCrafting crafting;
};

// Builds the hero that is saved, starting from the reset template so that the run record has its
// usual shape before a few values are changed.
HeroFiles sampleHero(const seven::ContentDb& content) {
    HeroFiles h;
    h.profile.name = "Radko";
    h.profile.isJsonSaved = true;
    h.profile.currentExp = 412.5f;
    h.run = makeResetTemplate(content);
    h.run.currentHealth = 187.25f;
    h.run.backpack2.resize(9);
    h.run.backpack3.resize(6);
    // Fills at most five slots, fewer when the content holds fewer items. The slots are assigned
    // by index, so the template must already give this backpack at least that many.
    auto items = content.all<Item>();
    for (std::size_t i = 0; i < items.size() && i < 5; ++i)
        h.run.backpack1[i] = items[i];
    h.look = splitSkinList(kDefaultSkinList);
    h.crafting.unlockedArmors = {0, 1, 2};
    h.crafting.unlockedWeapons = {0};
    return h;
}

// Returns the mean time of one call in microseconds. The body runs more often than `iterations`
// says, since a twentieth plus one is added untimed: 2000 gives 101 extra calls and 20 gives 2. It
// must therefore be repeatable, and `iterations` must be at least 1 for the division.
template <class F> double microsPerRun(int iterations, F&& body) {
    for (int i = 0; i < iterations / 20 + 1; ++i)
        body(); // warm caches and the file system
    auto start = Clock::now();
    for (int i = 0; i < iterations; ++i)
        body();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
}

void plainWrite(const std::string& path, const std::string& text, bool sync) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    // Moves the bytes from the stdio buffer to the system first; fsync only covers what the system
    // already has and would miss anything still buffered here.
    std::fflush(f);
    if (sync) ::fsync(fileno(f));
    std::fclose(f);
}

std::string plainRead(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[16384];
    std::size_t n;
    // Appends just the bytes each read returned, as the last one is usually short: 40,000 bytes
    // arrive as 16,384, 16,384 and 7,232. A file that cannot be opened gives an empty string.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

void report(const char* what, double ours, double floor) {
    std::printf("%-12s ours %8.1f us  floor %8.1f us  ratio %.2f\n", what, ours, floor, ours / floor);
}

} // namespace

int main(int argc, char** argv) {
    const char* count = bench::firstOperand(argc, argv);
    // A number on the command line wins over --quick, so "--quick 50" runs 50 iterations. Text
    // that is not a number becomes 0 in atoi and is raised to 1 below.
    int iterations = count ? std::atoi(count) : bench::quick(argc, argv) ? 20 : 2000;
    if (iterations < 1) iterations = 1;
    seven::log::setQuiet(true);
    if (!bench::haveContent("bench_save")) return 1;
    seven::ContentDb content;
    loadContentRecords(content);

    std::string dirPattern = (std::filesystem::temp_directory_path() / "sevenstep-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in place, which is why the pattern
    // is a mutable string and is copied to `dir` only afterwards.
    if (!::mkdtemp(dirPattern.data())) {
        std::fprintf(stderr, "cannot make a temp folder\n");
        return 1;
    }
    const std::string dir = dirPattern;
    const std::string paths[4] = {dir + kHeroDataFile, dir + kHeroStatsRodFile, dir + kSkinDataFile,
                                  dir + kCraftingDataFile};

    HeroFiles hero = sampleHero(content);
    // Made once, outside the timing, so the plain writes pay for file access alone. The order must
    // match `paths`, as the loops below pair them by index.
    const std::string texts[4] = {seven::serial::toJson(hero.profile), seven::serial::toJson(hero.run),
                                  joinSkinList(hero.look), seven::serial::toJson(hero.crafting)};
    std::size_t bytes = 0;
    for (auto& t : texts)
        bytes += t.size();

    // Serialising is inside the timed body on purpose: a save is charged for making the text as
    // well as for writing it.
    double saveOurs = microsPerRun(iterations, [&] {
        writeAllText(paths[0], seven::serial::toJson(hero.profile));
        writeAllText(paths[1], seven::serial::toJson(hero.run));
        writeAllText(paths[2], joinSkinList(hero.look));
        writeAllText(paths[3], seven::serial::toJson(hero.crafting));
    });
    double saveFloor = microsPerRun(iterations, [&] {
        for (int i = 0; i < 4; ++i)
            plainWrite(paths[i], texts[i], false);
    });
    // A second floor that also waits for fsync, to be set beside the crash-safe write. Both floors
    // write the same texts to the same paths, so the files left behind are the ones the load runs
    // read.
    double saveSyncFloor = microsPerRun(iterations, [&] {
        for (int i = 0; i < 4; ++i)
            plainWrite(paths[i], texts[i], true);
    });

    HeroFiles loaded;
    bool allLoaded = true;
    double loadOurs = microsPerRun(iterations, [&] {
        std::string text;
        // `&=` does not short-circuit, so a failure in one file still lets the others load, and a
        // single failure in any run keeps the flag false. Within a line, `&&` skips parsing when
        // the read failed.
        allLoaded &= readAllText(paths[0], text) && seven::serial::fromJson(text, loaded.profile);
        allLoaded &= readAllText(paths[1], text) && seven::serial::fromJson(text, loaded.run, content);
        allLoaded &= readAllText(paths[2], text);
        loaded.look = splitSkinList(text);
        allLoaded &= readAllText(paths[3], text) && seven::serial::fromJson(text, loaded.crafting);
    });
    // Adding up the sizes gives the reads a visible result, so they cannot be dropped as unused. A
    // total of 0 also shows that nothing was read.
    std::size_t sink = 0;
    double loadFloor = microsPerRun(iterations, [&] {
        for (int i = 0; i < 4; ++i)
            sink += plainRead(paths[i]).size();
    });

    std::printf("four hero files, %zu bytes, %d iterations\n", bytes, iterations);
    report("save4", saveOurs, saveFloor);
    report("save4-fsync", saveOurs, saveSyncFloor);
    report("load4", loadOurs, loadFloor);
    if (!allLoaded || sink == 0) std::printf("warning: a load failed\n");

    // With an error code the removal does not throw, so a failed clean-up leaves the exit status
    // to the load result.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return allLoaded ? 0 : 1;
}
