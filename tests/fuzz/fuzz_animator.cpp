// Animator graphs on any file.
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_registry.h"
#include "tests/fuzz/fuzz_env.h"

// The context comes first because making it quiets the log. The parsed graph is dropped: only
// getting through matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::context();
    nlohmann::json doc;
    if (!seven::parseContentJson(fuzz::text(data, size), doc)) return 0;
    seven::parseAnimatorController(doc, "fuzzed");
    return 0;
}
