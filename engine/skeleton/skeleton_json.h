// Reading skeleton data from our JSON format (content/skeletons/*.json) and sharing it.
// The keys are documented in skeleton_json.cpp where they are parsed.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/skeleton/skeleton_data.h"

namespace seven {

/// Builds skeleton data from a parsed document. Broken data logs one line naming `source`
/// and gives the empty skeleton; a bad key or clip entry logs and is skipped.
/// When `problem` is given, the reason the data is broken goes there too (empty when it is not).
std::shared_ptr<const SkeletonData> parseSkeletonData(const nlohmann::json& doc, const std::string& source,
                                                      std::string* problem = nullptr);
/// Reads and parses a file by its full path (same failure rules; a missing file logs too).
std::shared_ptr<const SkeletonData> loadSkeletonFile(const std::string& filePath);
/// Skeleton data by content path ("skeletons/hero" or "skeletons/hero.json"), read once and
/// shared afterwards. Never null: a missing or broken file gives the empty skeleton.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& contentPath);
/// Starts reading every <contentDir>/skeletons/*.json on a worker thread (the largest first),
/// so that the first scene's figures find their data made while the window opens. A lookup of a
/// file not reached yet reads it itself; the data and the log lines are the same either way.
void prefetchSkeletonData(const std::string& contentDir);
/// Makes `data` the shared data for a content path, as if read from a file (tests, tools).
void registerSkeletonData(const std::string& contentPath, std::shared_ptr<const SkeletonData> data);
/// Forgets the shared data and any prefetch not taken yet (tests that rewrite files).
void clearSkeletonCache();

/// Colour from "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; false if neither.
bool parseColor(const nlohmann::json& j, Color& out);

} // namespace seven
