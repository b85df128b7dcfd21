#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace seven::log {
namespace {
std::FILE* g_file = nullptr;
bool g_quiet = false;
std::function<void(std::string_view, bool)> g_capture;
// The save writer's thread logs its failures too; one message is never split by another.
std::recursive_mutex g_mutex;

void write(std::string_view message, bool warn) {
    std::lock_guard lock(g_mutex);
    if (!g_quiet) {
        std::fprintf(stderr, "%s%.*s\n", warn ? "Warning: " : "", static_cast<int>(message.size()),
                     message.data());
    }
    if (g_file) {
        std::fwrite(message.data(), 1, message.size(), g_file);
        std::fputc('\n', g_file);
        std::fflush(g_file);
    }
    if (g_capture) g_capture(message, warn);
}
} // namespace

void info(std::string_view message) {
    write(message, false);
}
void warning(std::string_view message) {
    write(message, true);
}

bool openFile(const std::string& path) {
    closeFile();
    g_file = std::fopen(path.c_str(), "w");
    return g_file != nullptr;
}

void closeFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

// Under the lock too: workers (content parsing, the save writer) may be writing meanwhile.
void setQuiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}
void setCapture(std::function<void(std::string_view, bool)> capture) {
    std::lock_guard lock(g_mutex);
    g_capture = std::move(capture);
}

} // namespace seven::log
