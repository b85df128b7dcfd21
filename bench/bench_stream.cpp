// Music as streams: for each long clip under content/sounds, the time from a start to its first
// audio, the cost of one piece and the memory a playing track holds, against the whole render
// the clip needed before it could sound. The floor is the synthesizer's raw render of the same
// samples (the whole clip's render time, per piece of it).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "engine/audio/sound_stream.h"
#include "engine/audio/synth.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using seven::SoundStream;
    if (!bench::haveContent("bench_stream")) return 1;
    seven::log::setQuiet(true);
    const bool quick = bench::quick(argc, argv);
    const fs::path dir = fs::path(seven::contentDir()) / "sounds";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const seven::synth::Recipe recipe = seven::synth::readFile(file.string());
        if (!recipe.voices || recipe.seconds <= 5.0) continue;
        const std::string name = file.stem().string();

        // Before: the whole clip is rendered before it sounds, and held.
        auto t0 = std::chrono::steady_clock::now();
        const seven::synth::Pcm whole = seven::synth::render(recipe);
        const double wholeMs = msSince(t0);
        const double pieces = static_cast<double>(whole.frames()) / SoundStream::kPieceFrames;
        const double floorPiece = wholeMs / pieces;
        const float scale = seven::synth::scaleFor(recipe, seven::synth::mixPeak(recipe));

        // Start to first audio with the peak known (worked out ahead or read from the cache).
        const int starts = quick ? 1 : 20;
        double firstMs = 1e9;
        std::vector<std::int16_t> out(2 * 1024);
        for (int i = 0; i < starts; ++i) {
            t0 = std::chrono::steady_clock::now();
            SoundStream s(recipe, true, [scale] { return scale; });
            s.fill();
            s.pull(out.data(), 1024);
            firstMs = std::min(firstMs, msSince(t0));
        }
        // Cold: the peak is not known yet and the feeder works it out first.
        t0 = std::chrono::steady_clock::now();
        {
            SoundStream s(recipe, true,
                          [&] { return seven::synth::scaleFor(recipe, seven::synth::mixPeak(recipe)); });
            s.fill();
            s.pull(out.data(), 1024);
        }
        const double coldMs = msSince(t0);

        // Every piece of one lap and a bit, as the feeder makes them.
        SoundStream s(recipe, true, [scale] { return scale; });
        const std::size_t total = quick ? 8 : static_cast<std::size_t>(pieces) + 8;
        t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < total; ++i) {
            if (!s.fill()) {
                std::vector<std::int16_t> drain(2 * SoundStream::kPieceFrames);
                s.pull(drain.data(), SoundStream::kPieceFrames);
                s.fill();
            }
        }
        const double pieceMs = msSince(t0) / static_cast<double>(total);
        const double wholeKb = static_cast<double>(whole.samples.size() * 2) / 1024.0;
        const double ringKb = static_cast<double>(SoundStream::kBufferFrames * 2 * recipe.channels) / 1024.0;

        std::printf("%s (%.1f s, %d ch)\n", name.c_str(), recipe.seconds, recipe.channels);
        std::printf("  first audio: ours %.3f ms  floor (raw synthesis of one piece) %.3f ms  ratio %.2f"
                    "  (before: the whole render, %.1f ms)\n",
                    firstMs, floorPiece, firstMs / floorPiece, wholeMs);
        std::printf("  first audio, peak not known yet: %.1f ms (on the feeder thread, no frame waits)\n",
                    coldMs);
        std::printf("  per piece (%zu frames): ours %.3f ms  floor %.3f ms  ratio %.2f\n",
                    SoundStream::kPieceFrames, pieceMs, floorPiece, pieceMs / floorPiece);
        std::printf("  memory held: ours %.0f KB  whole clip %.0f KB  ratio %.2f\n", ringKb, wholeKb,
                    ringKb / wholeKb);
    }
    return 0;
}
