// Renders every clip description under content/sounds and prints how long each takes, so a
// slow description (a long music loop) shows before it causes a hitch on first play. The floor
// is a bare loop writing the same number of samples of one sine wave.
// With a folder argument it also writes each clip there as a WAV file for listening.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "engine/audio/synth.h"
#include "engine/core/content_dir.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (!bench::haveContent("synth_bench")) return 1;
    const fs::path dir = fs::path(seven::contentDir()) / "sounds";
    const char* wavArg = bench::firstOperand(argc, argv);
    const std::string wavDir = wavArg ? wavArg : "";
    double total = 0.0, floor = 0.0;
    volatile std::int16_t sink = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const auto t0 = std::chrono::steady_clock::now();
        seven::synth::Pcm pcm = seven::synth::renderFile(entry.path().string());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        const auto f0 = std::chrono::steady_clock::now();
        std::vector<std::int16_t> bare(pcm.samples.size());
        for (std::size_t i = 0; i < bare.size(); ++i)
            bare[i] = static_cast<std::int16_t>(std::sin(static_cast<double>(i) * 0.0627) * 12000.0);
        sink = bare.empty() ? sink : bare.back();
        floor += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
        const std::string name = entry.path().stem().string();
        std::printf("%-18s %6.2f s  %d ch  peak %5d  %8.2f ms\n", name.c_str(), pcm.seconds(), pcm.channels,
                    pcm.peak(), ms);
        if (!wavDir.empty()) seven::synth::writeWav(pcm, (fs::path(wavDir) / (name + ".wav")).string());
    }
    std::printf("total: ours %.2f ms  floor (one sine, same samples) %.2f ms  ratio %.1f\n", total, floor,
                floor > 0 ? total / floor : 0.0);
    return 0;
}
