// The debug log: one message per call, written exactly as given. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace seven::log {

/// Writes one message to stderr and to the log file, if one is open. Texts are never altered.
void info(std::string_view message);
/// Writes one message at the single warning level (prefixed "Warning: " on stderr only).
void warning(std::string_view message);
/// Opens `path` for writing; every later message is appended to it, one per line.
bool openFile(const std::string& path);
/// Closes the log file.
void closeFile();
/// Silences stderr output (tests and benchmarks); the file and the capture still get every message.
void setQuiet(bool quiet);
/// Installs a capture that sees every message (tests). Pass nullptr to remove.
void setCapture(std::function<void(std::string_view message, bool warning)> capture);

} // namespace seven::log
