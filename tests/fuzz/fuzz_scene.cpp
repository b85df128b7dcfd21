// Scene descriptions on any file, built into a world with the game's templates (the way the
// content check builds them: no behaviour runs).
#include "engine/core/load_context.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    seven::EngineContext& ctx = fuzz::context();
    nlohmann::json doc;
    if (!seven::parseContentJson(fuzz::text(data, size), doc)) return 0;
    seven::World world(ctx);
    seven::LoadContext load(world, nullptr);
    load.where = "fuzzed";
    seven::buildSceneTree(world, doc, load);
    world.clear();
    return 0;
}
