// The C++20 coroutine types. The web toolchain's C++ library (Debian's emscripten) ships only the
// pre-standard <experimental/coroutine>, while its compiler already looks for the standard names
// in std; so where <coroutine> is missing this header declares those few types itself, on the
// compiler's coroutine builtins. Everywhere else it is just <coroutine>. Include this, not
// <coroutine>, so both builds see the same names.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>
#include <type_traits>

namespace std {

template <class R, class... Args> struct coroutine_traits {};
template <class R, class... Args>
requires requires {
    typename R::promise_type;
}
struct coroutine_traits<R, Args...> {
    using promise_type = typename R::promise_type;
};

template <class Promise = void> struct coroutine_handle;

template <> struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    coroutine_handle& operator=(nullptr_t) noexcept {
        frame_ = nullptr;
        return *this;
    }
    constexpr void* address() const noexcept { return frame_; }
    static constexpr coroutine_handle from_address(void* a) noexcept {
        coroutine_handle h;
        h.frame_ = a;
        return h;
    }
    constexpr explicit operator bool() const noexcept { return frame_ != nullptr; }
    bool done() const { return __builtin_coro_done(frame_); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(frame_); }
    void destroy() const { __builtin_coro_destroy(frame_); }

  protected:
    void* frame_ = nullptr;
};

template <class Promise> struct coroutine_handle : coroutine_handle<> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_promise(Promise& p) {
        coroutine_handle h;
        h.frame_ = __builtin_coro_promise(std::addressof(p), alignof(Promise), true);
        return h;
    }
    static constexpr coroutine_handle from_address(void* a) noexcept {
        coroutine_handle h;
        h.frame_ = a;
        return h;
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
    }
};

constexpr bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept {
    return a.address() == b.address();
}

// A coroutine that does nothing when resumed: the target of a transfer that ends the chain.
struct noop_coroutine_promise {};
template <> struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<> {
    constexpr explicit operator bool() const noexcept { return true; }
    constexpr bool done() const noexcept { return false; }
    constexpr void operator()() const noexcept {}
    constexpr void resume() const noexcept {}
    constexpr void destroy() const noexcept {}
    noop_coroutine_promise& promise() const noexcept {
        return *static_cast<noop_coroutine_promise*>(
            __builtin_coro_promise(frame_, alignof(noop_coroutine_promise), false));
    }

  private:
    friend coroutine_handle<noop_coroutine_promise> noop_coroutine() noexcept;
    coroutine_handle() noexcept { frame_ = __builtin_coro_noop(); }
};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;
inline noop_coroutine_handle noop_coroutine() noexcept {
    return noop_coroutine_handle();
}

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};
struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

template <class P> struct hash<coroutine_handle<P>> {
    size_t operator()(const coroutine_handle<P>& h) const noexcept { return hash<void*>()(h.address()); }
};

} // namespace std
#endif
