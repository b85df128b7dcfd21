/*
 * Stores each record in two maps: the one by number owns it, the one by path only points to it.
 */
#include "engine/core/content_db.h"

#include "engine/core/log.h"

namespace seven {

const ContentAsset* ContentDb::add(std::unique_ptr<ContentAsset> asset) {
    if (!asset) return nullptr;
    if (asset->instanceID <= 0) {
        log::warning("Content record " + asset->assetPath + " has no positive instanceID; ignored");
        return nullptr;
    }
    if (byId_.count(asset->instanceID)) {
        log::warning("Content record " + asset->assetPath + " reuses instanceID " +
                     std::to_string(asset->instanceID) + " of " + byId_[asset->instanceID]->assetPath +
                     "; ignored");
        return nullptr;
    }
    // Taken before the move below empties `asset`; the record keeps its address, so this pointer
    // stays good.
    const ContentAsset* raw = asset.get();
    // If two records share a path, the later one takes the path entry and the earlier is found
    // only by number.
    if (!raw->assetPath.empty()) byPath_[raw->assetPath] = raw;
    byId_[raw->instanceID] = std::move(asset);
    return raw;
}

const ContentAsset* ContentDb::find(int instanceID) const {
    auto it = byId_.find(instanceID);
    return it == byId_.end() ? nullptr : it->second.get();
}

const ContentAsset* ContentDb::findPath(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
}

void ContentDb::clear() {
    // Paths go first, so none is left pointing at a destroyed record.
    byPath_.clear();
    byId_.clear();
}

} // namespace seven
