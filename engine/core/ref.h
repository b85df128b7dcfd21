// Weak references to objects and components that can be removed.
// A Ref tests empty as soon as its target is removed (before its memory is freed),
// so nothing ever dangles.
#pragma once

#include <memory>

namespace seven {

/// Liveness token carried by every object and component; reset when the owner is removed.
using AliveToken = std::shared_ptr<const bool>;

/// Base of everything that Refs can point at.
class Referable {
  public:
    Referable() : alive_(std::make_shared<const bool>(true)) {}
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    virtual ~Referable() = default;

    /// False once the owner has been removed (the memory may still be valid until the end of the frame).
    bool alive() const { return alive_ != nullptr; }
    /// Shared liveness token (used by Ref).
    std::weak_ptr<const bool> token() const { return alive_; }

  protected:
    friend class GameObject;
    friend class World;
    /// Marks the target removed: every Ref to it tests empty from now on.
    void kill() { alive_.reset(); }

  private:
    AliveToken alive_;
};

/// A weak reference to a T (an object or a component). Empty after the target is removed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Referable*>(target)->token() : std::weak_ptr<const bool>{};
    }
    /// The target, or nullptr once it is gone.
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
};

} // namespace seven
