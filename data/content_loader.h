// Loads the content records from their files into a seven::ContentDb (a context's).
//
// Layout under the records folder (content/records/ in the repo), one JSON file per record:
//   items/*.json      Item        creatures/*.json  Creature
//   levels/*.json     Level       npcs/*.json       NPC
// Subfolders are allowed. Each file is one object: "instanceID" (a positive integer, fixed
// for the record and unique among all records, the number save files refer to) plus the
// record's fields by name (data/content_records.h); absent fields are zero, unknown keys are
// ignored. A record's asset path is its folder and file stem: "items/stick". Level waves are
// lists of template paths ("enemies/wolf").
//
// A broken file (unreadable, unparsable, a field of the wrong type, no positive instanceID,
// a reused instanceID, an Item whose itemType is not an equipment slot 0..5) is logged with
// its path and skipped; the rest still load.
#pragma once

#include <string>

namespace seven {
class ContentDb;
}

/// The records folder of the game's content: seven::contentDir() + "/records".
std::string defaultRecordsDir();

/// What one loading pass did.
struct ContentLoadResult {
    int loaded = 0;  ///< Records added to ContentDb.
    int skipped = 0; ///< Broken files, each logged.
};

/// Reads every record file under `dir` into `db`, in path order. A missing folder (or kind
/// subfolder) loads nothing and is not an error. Records already in the database stay; a file
/// reusing one of their numbers is skipped.
ContentLoadResult loadContentRecords(seven::ContentDb& db, const std::string& dir = defaultRecordsDir());
