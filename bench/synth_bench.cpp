// Renders every clip description under content/sounds and prints how long each takes, so a
// slow description (a long music loop) shows before it causes a hitch on first play.
// With a folder argument it also writes each clip there as a WAV file for listening.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_options.h"
#include "engine/audio/synth.h"
#include "engine/core/content_dir.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (!bench::haveContent("synth_bench")) return 1;
    const fs::path dir = fs::path(seven::contentDir()) / "sounds";
    const char* wavArg = bench::firstOperand(argc, argv);
    const std::string wavDir = wavArg ? wavArg : "";
    double total = 0.0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const auto t0 = std::chrono::steady_clock::now();
        seven::synth::Pcm pcm = seven::synth::renderFile(entry.path().string());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        const std::string name = entry.path().stem().string();
        std::printf("%-18s %6.2f s  %d ch  peak %5d  %8.2f ms\n", name.c_str(), pcm.seconds(), pcm.channels,
                    pcm.peak(), ms);
        if (!wavDir.empty()) seven::synth::writeWav(pcm, (fs::path(wavDir) / (name + ".wav")).string());
    }
    std::printf("total %.2f ms\n", total);
    return 0;
}
