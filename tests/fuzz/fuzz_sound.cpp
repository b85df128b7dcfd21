// Sound recipes on any file, rendered.
#include "engine/audio/synth.h"
#include "engine/core/scene_registry.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::context();
    nlohmann::json doc;
    if (!seven::parseContentJson(fuzz::text(data, size), doc)) return 0;
    // Every recipe is read and checked; only the light ones are rendered. The game's own music
    // adds up to 210 s of voices and takes seconds to render under the sanitizers, so a heavy
    // but valid recipe would count as a hang; rendering code is the same for a light one.
    seven::synth::Recipe recipe = seven::synth::read(doc, "fuzzed");
    if (recipe.voiceSeconds <= 30.0) seven::synth::render(recipe);
    return 0;
}
