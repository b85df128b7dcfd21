// Quiets the debug log for one scope and keeps every line it would have written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace seven::test {

struct LogCapture {
    std::vector<std::string> lines; ///< Every message, warnings included, in order.
    LogCapture() {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { lines.emplace_back(m); });
    }
    ~LogCapture() {
        log::setCapture(nullptr);
        log::setQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

} // namespace seven::test
