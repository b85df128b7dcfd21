// One small save file of the data folder, as one loader sees it: the file name, the record it
// holds, and the fixed debug-log lines that loader writes.
//
// Every small record follows the same convention, so it lives here once:
//   load          read the whole file and parse it; on success the record is replaced and
//                 `loaded` is logged; on any failure (missing, unreadable, unparsable) the
//                 record is left exactly as it was and `notLoaded` is logged.
//   save          write the record over the whole file, crash-safe (files::writeAllText); a
//                 failure is logged as a warning naming the path and returned as false.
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
    using Accept = std::function<bool(const std::string& text, std::string* error)>;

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
        return [&record, &context](const std::string& text, std::string* error) {
            if constexpr (std::is_same_v<R, std::string>) {
                (void)error;
                (void)context;
                record = text;
                return true;
            } else {
                return seven::serial::fromJson(text, record, context.content(), error);
            }
        };
    }
};
