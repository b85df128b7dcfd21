// Content records: authored, read-only assets (items, creature kinds, levels, ...) with an
// identity number that stays the same from one launch to the next. Save files refer to
// them as {"instanceID": N}; 0, or a number that names no loaded record, is an empty reference.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace seven {

/// Base of every content record type.
struct ContentAsset {
    virtual ~ContentAsset() = default;
    int instanceID = 0;    ///< Identity number (> 0 once loaded).
    std::string assetPath; ///< Where the record came from, for messages ("records/items/stick").
};

/// A reference to a content record of type T.
template <class T> struct ContentRef {
    const T* ptr = nullptr;

    ContentRef() = default;
    ContentRef(const T* p) : ptr(p) {}
    const T* get() const { return ptr; }
    const T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const ContentRef& o) const { return ptr == o.ptr; }
    /// Identity number, 0 for an empty reference.
    int id() const { return ptr ? ptr->instanceID : 0; }
};

/// The loaded content records, by identity number and by asset path. One database per engine
/// context (EngineContext::content()); records live as long as the database.
class ContentDb {
  public:
    /// Takes ownership of a record. Logs and ignores a record whose number is taken or not positive.
    const ContentAsset* add(std::unique_ptr<ContentAsset> asset);
    /// The record with that number, or nullptr.
    const ContentAsset* find(int instanceID) const;
    /// The record at that asset path, or nullptr.
    const ContentAsset* findPath(const std::string& path) const;
    /// Typed lookup by number: nullptr when missing or of another type.
    template <class T> const T* get(int instanceID) const { return dynamic_cast<const T*>(find(instanceID)); }
    template <class T> const T* getPath(const std::string& path) const {
        return dynamic_cast<const T*>(findPath(path));
    }
    /// Every record of type T, in identity order.
    template <class T> std::vector<const T*> all() const {
        std::vector<const T*> out;
        for (auto& [id, a] : byId_)
            if (auto* t = dynamic_cast<const T*>(a.get())) out.push_back(t);
        return out;
    }
    /// Removes every record (tests).
    void clear();

  private:
    std::map<int, std::unique_ptr<ContentAsset>> byId_;
    std::map<std::string, const ContentAsset*> byPath_;
};

/// A reference to an object template by its resource path ("enemies/wolf").
struct TemplateRef {
    std::string path;
    bool operator==(const TemplateRef&) const = default;
};

} // namespace seven
