#include "engine/serial/record_reader.h"

namespace seven::serial {

bool parseJson(const std::string& text, nlohmann::json& out, std::string* error) {
    // The parser itself keeps its own stack, so deep input cannot overflow ours; the callback
    // only has to notice it. Discarding the too-deep value keeps the work linear.
    bool tooDeep = false;
    auto depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    try {
        nlohmann::json doc = nlohmann::json::parse(text, depthCheck);
        if (tooDeep) {
            if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        out = std::move(doc);
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

} // namespace seven::serial
