// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   seven::Seq Door::OpenSlowly() {
//       open = true;                       // runs at once, when started
//       co_await seven::wait(0.5f);        // half a second of game time
//       co_await seven::nextFrame();       // until a later frame
//   }
//   startSequence(OpenSlowly());
//
// A sequence runs at once up to its first wait when it is started. Waits are in game time
// (a time scale of 0 stops them) unless they say unscaled; "wait 0" lasts until a later frame.
// Several runs of one sequence may overlap. Hiding or removing the owner's object stops all
// of its behaviours' sequences (the coroutine frame is destroyed; locals are destructed).
// A sequence may co_await another Seq: the inner one runs to its end first.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace seven {

class Scheduler;

/// What a suspended sequence is waiting for.
struct WaitState {
    enum class Kind { None, GameTime, Unscaled, Frame } kind = Kind::None;
    double until = 0.0;           ///< Game or unscaled time at which it may resume.
    long long afterFrame = 0;     ///< It resumes only in a frame later than this one.
};

/// A timed sequence. Move-only; hand it to Behaviour::startSequence.
class Seq {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<> continuation;     // outer sequence awaiting this one
        std::coroutine_handle<promise_type> innermost; // root only: the frame that is suspended
        promise_type* root = this;

        Seq get_return_object() { return Seq{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.root->innermost =
                        std::coroutine_handle<promise_type>::from_address(p.continuation.address());
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : h_(h) {}
    Seq(Seq&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Seq() { destroy(); }

    /// Releases ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a Seq inside another runs it as a nested step.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) {
        auto& op = outer.promise();
        auto& ip = h_.promise();
        ip.continuation = outer;
        ip.root = op.root;
        op.root->innermost = h_;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Current time source for awaiters; set by the scheduler.
struct SequenceClock {
    static double gameTime;
    static double unscaledTime;
    static long long frame;
};

namespace detail {
struct TimedAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Seq::promise_type> h) noexcept {
        h.promise().root->wait = state;
        h.promise().root->innermost = h;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of game time (scaled by the time scale). A wait of 0 or less lasts until a later frame.
inline detail::TimedAwaiter wait(float seconds) {
    return {{WaitState::Kind::GameTime, SequenceClock::gameTime + (seconds > 0 ? seconds : 0.0),
             SequenceClock::frame}};
}
/// Waits `seconds` of unscaled time (runs on while the time scale is 0).
inline detail::TimedAwaiter waitUnscaled(float seconds) {
    return {{WaitState::Kind::Unscaled, SequenceClock::unscaledTime + (seconds > 0 ? seconds : 0.0),
             SequenceClock::frame}};
}
/// Waits until the next frame.
inline detail::TimedAwaiter nextFrame() { return {{WaitState::Kind::Frame, 0.0, SequenceClock::frame}}; }

} // namespace seven
