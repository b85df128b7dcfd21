// The record reader on any text: parse with the depth limit, then read into every save record;
// a record that reads must write text that reads back to the same text.
#include "data/save_records.h"
#include "engine/serial/record_reader.h"
#include "engine/serial/record_writer.h"
#include "tests/fuzz/fuzz_env.h"

namespace {
template <class R> void roundTrip(const nlohmann::json& doc, const seven::ContentDb& db) {
    R record;
    if (!seven::serial::readRecord(doc, record, db)) return;
    std::string once = seven::serial::toJson(record);
    R again;
    if (!seven::serial::fromJson(once, again, db)) std::abort();
    if (seven::serial::toJson(again) != once) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const seven::ContentDb& db = fuzz::context().content();
    nlohmann::json doc;
    if (!seven::serial::parseJson(fuzz::text(data, size), doc)) return 0;
    roundTrip<HeroStats>(doc, db);
    roundTrip<StatsROD>(doc, db);
    roundTrip<HeroCrafting>(doc, db);
    roundTrip<Roadmap>(doc, db);
    roundTrip<Leaderboard>(doc, db);
    roundTrip<Chest>(doc, db);
    roundTrip<Tutorial>(doc, db);
    return 0;
}
