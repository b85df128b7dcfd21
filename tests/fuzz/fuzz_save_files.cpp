// Every save-file loader on any file: the first byte picks the loader, the rest is the file.
// A load either replaces the record (within its sane ranges) or leaves it and keeps the file
// aside; it never crashes, and the owner's save afterwards goes through.
#include "data/save_files.h"
#include "tests/fuzz/fuzz_env.h"

namespace {
template <class R> void loadAndSave(const SaveFile<R>& file, const std::string& bytes) {
    seven::EngineContext& ctx = fuzz::context();
    seven::files::writeAllText(file.path(ctx), bytes);
    R record{};
    file.load(ctx, record);
    if (!file.save(ctx, record)) std::abort();
    R back{};
    if (!file.load(ctx, back)) std::abort();
    if (SaveFile<R>::encode(back) != SaveFile<R>::encode(record)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes = fuzz::text(data + 1, size - 1);
    switch (data[0] % 10) {
    case 0:
        loadAndSave(kHeroDataSave, bytes);
        break;
    case 1:
        loadAndSave(kHeroStatsRodSave, bytes);
        break;
    case 2:
        loadAndSave(kHeroStatsRodResetSave, bytes);
        break;
    case 3:
        loadAndSave(kSkinDataSave, bytes);
        break;
    case 4:
        loadAndSave(kSkinResetDataSave, bytes);
        break;
    case 5:
        loadAndSave(kCraftingDataSave, bytes);
        break;
    case 6:
        loadAndSave(kRoadmapDataSave, bytes);
        break;
    case 7:
        loadAndSave(kLeaderboardDataSave, bytes);
        break;
    case 8:
        loadAndSave(kChestDataSave, bytes);
        break;
    default:
        loadAndSave(kTutorialDataSave, bytes);
        break;
    }
    return 0;
}
