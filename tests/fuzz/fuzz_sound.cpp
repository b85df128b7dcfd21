// Sound recipes on any file, rendered.
#include "engine/audio/synth.h"
#include "engine/core/scene_registry.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::context();
    nlohmann::json doc;
    if (!seven::parseContentJson(fuzz::text(data, size), doc)) return 0;
    seven::synth::render(doc, "fuzzed");
    return 0;
}
