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

bool RecordReader::fail(ReadError& error, const char* expected, const nlohmann::json& got) {
    error.path.clear();
    error.message = std::string(expected) + ", found " + got.type_name();
    return false;
}

bool RecordReader::failAt(ReadError& error, std::size_t index) {
    error.path.insert(0, "[" + std::to_string(index) + "]");
    return false;
}

bool RecordReader::readInt(const nlohmann::json& j, long long& out, long long lo, long long hi,
                           ReadError& error) {
    if (!j.is_number_integer()) return fail(error, "expected an integer", j);
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            error.path.clear();
            error.message = "integer " + std::to_string(u) + " is out of range";
            return false;
        }
        out = static_cast<long long>(u);
        return true;
    }
    auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) {
        error.path.clear();
        error.message = "integer " + std::to_string(v) + " is out of range";
        return false;
    }
    out = v;
    return true;
}

bool RecordReader::readInstanceId(const nlohmann::json& j, int& id, ReadError& error) {
    if (!j.is_object()) return fail(error, "expected {\"instanceID\":N}", j);
    auto it = j.find("instanceID");
    id = 0;
    if (it == j.end()) return true;
    long long v = 0;
    if (!readInt(*it, v, INT_MIN, INT_MAX, error)) {
        error.path.insert(0, ".instanceID");
        return false;
    }
    id = static_cast<int>(v);
    return true;
}

} // namespace seven::serial
