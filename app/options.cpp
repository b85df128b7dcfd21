/*
 * Reads the command line from left to right into an Options value. The first mistake stops the
 * reading, puts a message in error and returns an empty optional, which main() prints with the
 * usage text before returning 2. Numbers are checked for form and range before they are stored,
 * and an option given twice keeps its last value.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
// Accepts the text only if strtod used the whole of it: "2.5" passes, "2.5s" stops at the "s" and
// is refused, and an empty string is refused because end has not moved from s.
bool toDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}
} // namespace

const char* usageText() {
    return "usage: sevenstep [--headless] [--data-dir DIR] [--content-dir DIR] [--scene NAME]\n"
           "                 [--seconds S] [--seed N] [--log FILE] [--trace FILE] [--dump FILE]\n"
           "                 [--screenshot DIR [--every S]] [--input FILE] [--dev]\n"
           "                 [--size WxH] [--safe-area LEFT,TOP,RIGHT,BOTTOM]\n"
           "                 [--autoplay [--soak N [--step K] | --runs N]]\n"
           "       sevenstep --check-content [--content-dir DIR]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the following argument as it stands, even one that begins with dashes, and moves i
        // past it so the loop does not read it as an option. On the last argument it sets error
        // and returns false, and the caller then returns at once.
        auto value = [&](const char*& out) -> bool {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--soak") {
            if (!value(v)) return {};
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            // Text after the number leaves *end non-zero, so "12x" is refused. The upper bound
            // also keeps the later cast to int in range, and an overflowing number comes back from
            // strtol as an extreme value outside it.
            if (!end || *end || n <= 0 || n > 100000) {
                error = std::string("--soak needs a number of battles, not \"") + v + "\"";
                return {};
            }
            o.soak = static_cast<int>(n);
        } else if (a == "--step") {
            if (!value(v)) return {};
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            // Zero is a valid step, while --soak and --runs start from 1.
            if (!end || *end || n < 0 || n > 6) {
                error = std::string("--step needs a run step from 0 to 6, not \"") + v + "\"";
                return {};
            }
            o.step = static_cast<int>(n);
        } else if (a == "--runs") {
            if (!value(v)) return {};
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (!end || *end || n <= 0 || n > 10000) {
                error = std::string("--runs needs a number of runs, not \"") + v + "\"";
                return {};
            }
            o.runs = static_cast<int>(n);
        } else if (a == "--data-dir") {
            // The path and name options are stored as given; nothing here checks that they exist.
            if (!value(v)) return {};
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v)) return {};
            o.contentDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return {};
            o.scene = v;
        } else if (a == "--log") {
            if (!value(v)) return {};
            o.logFile = v;
        } else if (a == "--trace") {
            if (!value(v)) return {};
            o.traceFile = v;
        } else if (a == "--dump") {
            if (!value(v)) return {};
            o.dumpFile = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return {};
            o.screenshotDir = v;
        } else if (a == "--input") {
            if (!value(v)) return {};
            o.inputFile = v;
        } else if (a == "--seconds" || a == "--every") {
            // Both options share one check, and the conditional below picks the field to write.
            // Zero is allowed, a negative number is not.
            if (!value(v)) return {};
            double d = 0;
            if (!toDouble(v, d) || d < 0) {
                error = std::string(a) + " needs a number of seconds, not \"" + v + "\"";
                return {};
            }
            (a == "--seconds" ? o.seconds : o.every) = d;
        } else if (a == "--size") {
            if (!value(v)) return {};
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "1280x720" fills two values and passes,
            // "1280x720p" fills three and is refused, and "1280" fills only one.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 160 || w > 8192 || h > 8192) {
                error = std::string("--size needs WIDTHxHEIGHT in pixels (160 to 8192), not \"") + v + "\"";
                return {};
            }
            o.width = w;
            o.height = h;
        } else if (a == "--safe-area") {
            if (!value(v)) return {};
            float l = 0, t = 0, r = 0, b = 0;
            char tail = 0;
            // Uses the same trick with a fifth value, so exactly four margins must be read. The
            // fields are set only after all four have passed.
            if (std::sscanf(v, "%f,%f,%f,%f%c", &l, &t, &r, &b, &tail) != 4 || l < 0 || t < 0 || r < 0 ||
                b < 0 || l > 400 || t > 400 || r > 400 || b > 400) {
                error =
                    std::string("--safe-area needs four margins LEFT,TOP,RIGHT,BOTTOM (0 to 400), not \"") +
                    v + "\"";
                return {};
            }
            o.safeLeft = l;
            o.safeTop = t;
            o.safeRight = r;
            o.safeBottom = b;
        } else if (a == "--seed") {
            if (!value(v)) return {};
            std::uint64_t n = 0;
            std::string_view s = v;
            // from_chars takes no leading space or sign for this unsigned type and reports a
            // number beyond 64 bits through ec. The ptr test refuses text left over, as in "12a".
            auto r = std::from_chars(s.data(), s.data() + s.size(), n);
            if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) {
                error = std::string("--seed needs a whole number, not \"") + v + "\"";
                return {};
            }
            o.seed = n;
        } else {
            error = "unknown option " + std::string(a);
            return {};
        }
    }
    return o;
}
