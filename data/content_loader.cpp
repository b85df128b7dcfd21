/*
 * Fills the content database from JSON files, one kind of record after another. For each kind,
 * loadKind lists the files in sorted order, has each one parsed and checked into a record of its
 * own, and hands that record to the database. A failure at any step costs only that file: it is
 * counted as skipped and the pass goes on. The `check` overloads hold the rules that differ
 * between kinds.
 */
#include "data/content_loader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "data/content_records.h"
#include "engine/core/content_db.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "engine/serial/record_reader.h"

namespace fs = std::filesystem;

namespace {

// Checks that the rest of the game relies on; an empty text means the record is usable.
std::string check(const Item& item) {
    if (item.itemType < 0 || item.itemType > 5)
        return "itemType " + std::to_string(item.itemType) + " is not an equipment slot 0..5";
    return {};
}

// A creature file without maxHealth is refused here, since absent fields read as zero. Zero is
// accepted for both times.
std::string check(const Creature& c) {
    if (c.maxHealth <= 0) return "maxHealth must be positive";
    if (c.attackSpeed < 0 || c.attackCooldown < 0)
        return "attackSpeed and attackCooldown must not be negative";
    return {};
}

// Levels and characters have no rule of their own, but the shared template calls `check` for every
// kind.
std::string check(const Level&) {
    return {};
}
std::string check(const NPC&) {
    return {};
}

std::vector<fs::path> recordFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    // The error-code forms keep a file system error from throwing. An error ends the walk, and the
    // files found before it are still returned.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
    if (ec) seven::log::warning("Cannot list content records in " + folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes it repeatable which of two files with the same
    // number is added first and so kept.
    std::sort(out.begin(), out.end());
    return out;
}

// Reads one record file; on success the record is ready to add, else `reason` says why not.
template <class T>
std::unique_ptr<T> readRecordFile(const seven::ContentDb& db, const fs::path& file,
                                  const std::string& assetPath, std::string& reason) {
    std::string text;
    if (!seven::files::readAllText(file.string(), text, &reason)) return nullptr;
    nlohmann::json doc;
    if (!seven::serial::parseJson(text, doc, &reason)) return nullptr;
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return nullptr;
    }
    auto id = doc.find("instanceID");
    // Compared as a wide integer before narrowing, so 3000000000 is refused instead of turning
    // into another number. A value written as 5.0 is refused too, being a float to the parser.
    if (id == doc.end() || !id->is_number_integer() || id->get<long long>() <= 0 ||
        id->get<long long>() > INT_MAX) {
        reason = "\"instanceID\" must be a positive integer";
        return nullptr;
    }
    auto record = std::make_unique<T>();
    if (!seven::serial::readRecord(doc, *record, db, &reason)) return nullptr;
    reason = check(*record);
    if (!reason.empty()) return nullptr;
    record->instanceID = id->get<int>();
    record->assetPath = assetPath;
    return record;
}

template <class T>
void loadKind(seven::ContentDb& db, const fs::path& root, const char* kind, ContentLoadResult& result) {
    fs::path folder = root / kind;
    for (const fs::path& file : recordFiles(folder)) {
        // The path within the kind's folder, without extension, becomes the asset path:
        // "items/swords/stick.json" gives "items/swords/stick", with forward slashes on every
        // platform.
        fs::path rel = file.lexically_relative(folder);
        rel.replace_extension();
        std::string assetPath = std::string(kind) + "/" + rel.generic_string();
        std::string reason;
        std::unique_ptr<T> record = readRecordFile<T>(db, file, assetPath, reason);
        if (!record) {
            seven::log::warning("Content record " + file.string() + " skipped: " + reason);
            ++result.skipped;
            continue;
        }
        // The database logs a reused number itself.
        if (db.add(std::move(record)))
            ++result.loaded;
        else
            ++result.skipped;
    }
}

} // namespace

std::string defaultRecordsDir() {
    return seven::contentDir() + "/records";
}

// All kinds share one number space, so when an item and a creature use the same number, the item
// stays because items load first.
ContentLoadResult loadContentRecords(seven::ContentDb& db, const std::string& dir) {
    ContentLoadResult result;
    fs::path root(dir);
    loadKind<Item>(db, root, "items", result);
    loadKind<Creature>(db, root, "creatures", result);
    loadKind<Level>(db, root, "levels", result);
    loadKind<NPC>(db, root, "npcs", result);
    return result;
}
