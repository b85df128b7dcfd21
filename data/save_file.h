// One small save file of the data folder, as one loader sees it: the file name, the record it
// holds, and the fixed debug-log lines that loader writes.
//
// Every small record follows the same convention, so it lives here once:
//   load          read the whole file and parse it; on success the record is replaced and
//                 `loaded` is logged; on any failure (missing, unreadable, unparsable) the
//                 record is left exactly as it was and `notLoaded` is logged. A file that is
//                 there but does not read (junk, a wrong type, a pipe, a folder, too big) is
//                 then moved aside to "<name>.broken" before anything can save over it, and a
//                 warning after `notLoaded` names the file and the reason. Numbers are brought
//                 into their sane ranges (data/save_limits.h) and content ids that name no
//                 record read as empty, each with a warning given once per file and slot.
//   save          hand the record's text to the context's save writer
//                 (engine/serial/save_writer.h): written crash-safe, in order, on the writer
//                 thread when there is one, and as one transaction with the other writes of an
//                 open batch. A failure is logged as a warning naming the path.
//   loadOrCreate  load; when that fails, log `creating`, write a default (the record as it
//                 stands, or a given text), log `created`, and read the file once more. The
//                 second read is the last: if the write or that read fails, a warning says so,
//                 the record is unchanged and false comes back, so a folder that will not hold
//                 the file never makes the caller loop.
//
// A null line writes nothing. A SaveFile<std::string> is a plain text file (the skin lists):
// its "record" is the whole text, read and written as it stands.
//
// The game's save files and their loaders' lines are listed in data/save_files.h; a new small
// record needs one entry there and then only load/save/loadOrCreate calls, each given the engine
// context whose data folder and content records the file belongs to.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/save_limits.h"
#include "engine/core/codec.h"
#include "engine/core/context.h"
#include "engine/serial/record_reader.h"
#include "engine/serial/record_writer.h"

/// The fixed debug-log lines of one loader (see the top of this file for when each is written).
struct SaveLog {
    const char* loaded = nullptr;              ///< After a good read: "Json ChestData is loaded".
    const char* notLoaded = "No Json to load"; ///< After a failed read.
    const char* creating = nullptr;            ///< Before writing the default: "Create json TutorialData".
    const char* created = nullptr;             ///< After writing the default: "Json ChestData is created".
};

namespace save_detail {
template <class T> struct IsRefList : std::false_type {};
template <class T, std::size_t N> struct IsRefList<std::array<seven::ContentRef<T>, N>> : std::true_type {};
template <class T> struct IsRefList<std::vector<seven::ContentRef<T>>> : std::true_type {};

// A reference read back empty although the file gave it a non-zero id: the id names no record.
template <class Ref>
void checkRef(const nlohmann::json& j, const Ref& ref, const std::string& slot,
              std::vector<std::string>& notes) {
    if (ref || !j.is_object()) return;
    auto id = j.find("instanceID");
    if (id == j.end() || !id->is_number_integer() || id->template get<long long>() == 0) return;
    notes.push_back(slot + " names the content id " + std::to_string(id->template get<long long>()) +
                    ", which no loaded record has; the slot reads as empty");
}

/// Walks the record's content references beside the object they were read from.
struct MissingContentScan {
    const nlohmann::json& object;
    std::vector<std::string>& notes;
    template <class T> void operator()(const char* name, T& field) {
        if constexpr (seven::IsContentRef<T>::value || IsRefList<T>::value) {
            auto it = object.find(name);
            if (it == object.end()) return;
            if constexpr (seven::IsContentRef<T>::value) {
                checkRef(*it, field, name, notes);
            } else {
                if (!it->is_array()) return;
                for (std::size_t i = 0; i < field.size() && i < it->size(); ++i)
                    checkRef((*it)[i], field[i], std::string(name) + "[" + std::to_string(i) + "]", notes);
            }
        }
    }
};

template <class R>
void noteMissingContent(const nlohmann::json& doc, R& record, std::vector<std::string>& notes) {
    MissingContentScan scan{doc, notes};
    record.reflect(scan);
}
} // namespace save_detail

/// The part of a save file that does not depend on its record: the name, the lines and the
/// file work. Use SaveFile<R>.
class SaveFileBase {
  public:
    /// `name` is appended to the data folder as it stands ("/ChestData.json"); both pointers
    /// must outlive the object (string literals do).
    constexpr SaveFileBase(const char* name, SaveLog log) : name_(name), log_(log) {}

    const char* name() const { return name_; }             ///< "/ChestData.json".
    const SaveLog& log() const { return log_; }            ///< The loader's lines.
    std::string path(seven::EngineContext& context) const; ///< The file in the context's data folder.

  protected:
    /// Takes a file's whole text into the record; false with a reason leaves the record alone.
    /// Warnings about what it had to mend (`notes`) are given once each by the caller.
    using Accept =
        std::function<bool(const std::string& text, std::string* error, std::vector<std::string>& notes)>;

    bool loadText(seven::EngineContext& context, const Accept& accept, std::string* error = nullptr) const;
    bool saveText(seven::EngineContext& context, std::string_view text) const;
    bool loadOrCreateText(seven::EngineContext& context, const Accept& accept,
                          std::string_view defaultText) const;

  private:
    const char* name_;
    SaveLog log_;
};

/// A save file holding one record of type R (a reflected record, or std::string for a text file).
template <class R> class SaveFile : public SaveFileBase {
  public:
    using SaveFileBase::SaveFileBase;

    /// Reads the file into `record`; logs `loaded` or `notLoaded`. False with `record` unchanged
    /// on any failure, and the reason in `*error` when given.
    bool load(seven::EngineContext& context, R& record, std::string* error = nullptr) const {
        return loadText(context, accept(context, record), error);
    }

    /// Writes `record` over the file, crash-safe. False (after a warning) when it could not.
    bool save(seven::EngineContext& context, const R& record) const {
        return saveText(context, encode(record));
    }

    /// load; when that fails, writes `record` as it stands as the new file and reads it back once.
    bool loadOrCreate(seven::EngineContext& context, R& record) const {
        return loadOrCreateText(context, accept(context, record), encode(record));
    }

    /// load; when that fails, writes `defaultText` exactly as the new file and reads it back once.
    bool loadOrCreate(seven::EngineContext& context, R& record, std::string_view defaultText) const {
        return loadOrCreateText(context, accept(context, record), defaultText);
    }

    /// The file text of `record`.
    static std::string encode(const R& record) {
        if constexpr (std::is_same_v<R, std::string>)
            return record;
        else
            return seven::serial::toJson(record);
    }

  private:
    // Content references in the file resolve against the context's records.
    static Accept accept(seven::EngineContext& context, R& record) {
        return [&record, &context](const std::string& text, std::string* error,
                                   std::vector<std::string>& notes) {
            if constexpr (std::is_same_v<R, std::string>) {
                (void)error;
                (void)context;
                (void)notes;
                record = text;
                return true;
            } else {
                nlohmann::json doc;
                if (!seven::serial::parseJson(text, doc, error)) return false;
                R fresh{};
                if (!seven::serial::readRecord(doc, fresh, context.content(), error)) return false;
                save_detail::noteMissingContent(doc, fresh, notes);
                if constexpr (requires(std::vector<std::string> & c) { keepInSaneRanges(fresh, c); }) {
                    std::vector<std::string> changed;
                    keepInSaneRanges(fresh, changed);
                    for (const std::string& field : changed)
                        notes.push_back(field + " was out of its range and was brought within it");
                }
                record = std::move(fresh);
                return true;
            }
        };
    }
};
