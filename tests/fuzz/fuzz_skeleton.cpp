// Skeleton data on any file, then posed and animated as a figure would be.
#include "engine/core/scene_registry.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::context();
    nlohmann::json doc;
    if (!seven::parseContentJson(fuzz::text(data, size), doc)) return 0;
    auto skeletonData = seven::parseSkeletonData(doc, "fuzzed");
    seven::Skeleton skeleton(skeletonData);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    return 0;
}
