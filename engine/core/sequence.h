// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   seven::Seq Door::OpenSlowly() {
//       open = true;                                  // runs at once, when started
//       seven::Cleanup closed([this] { open = false; }); // however the sequence ends
//       co_await seven::wait(0.5f);                   // half a second of game time
//       co_await seven::nextFrame();                  // until a later frame
//   }
//   seven::SeqHandle opening = startSequence(OpenSlowly());
//   if (opening.running()) ...
//
// A sequence runs at once up to its first wait when it is started. Waits are in game time
// (a time scale of 0 stops them) unless they say unscaled; "wait 0" lasts until a later frame.
// Several runs of one sequence may overlap. A sequence may co_await another Seq: the inner one
// runs to its end first.
//
// Ending. Every started sequence ends exactly once, in one of two ways, and its SeqHandle says
// which: Finished (it ran to its end) or Aborted (stopped before its end: SeqHandle::stop,
// Behaviour::stopAllSequences, its object hidden or removed, or the world cleared). Stopping
// destroys the coroutine frame at the wait it is in; that destructs its locals, including
// those of any inner Seq it is awaiting.
//
// Clean-up. State a sequence switches on for its duration (a busy flag, a shown hit box, a
// changed speed) is switched off by a Cleanup declared in the sequence: its function runs when
// the enclosing scope is left, so at the scope's end on the normal path and at once when the
// sequence is stopped. One mechanism therefore covers both ways of ending, and the clean-up
// sits next to what it undoes. We chose this over callbacks registered on the handle: those
// would have to be attached by every caller of startSequence, while the sequence itself knows
// what it switched on. A flag that only says "this sequence is under way" needs no clean-up
// at all: keep the handle and ask running(). Rules for a clean-up function:
//   - when stopped, it runs inside the call that stopped the sequence: usually the hiding or
//     removal of its object (after that behaviour's onDisable), so it should only put the
//     owner's own state back (fields, its animator's parameters, objects it showed); starting
//     sequences there does nothing (the owner is hidden);
//   - references it reads may be empty (the object may be going), so test them;
//   - it must not throw.
// A sequence that stops itself (hides its own object, or calls stop on its own handle) is
// Aborted at once, but its code runs on to its next wait (or its end) before the frame goes.
// Stopped sequences end in start order; hiding an object stops them behaviour by behaviour.
#pragma once

#include "engine/core/coro.h"
#include <exception>
#include <memory>
#include <utility>

namespace seven {

class World;

/// What a suspended sequence is waiting for.
struct WaitState {
    enum class Kind { None, GameTime, Unscaled, Frame } kind = Kind::None;
    double until = 0.0;       ///< Game or unscaled time at which it may resume.
    long long afterFrame = 0; ///< It resumes only in a frame later than this one.
};

/// A timed sequence. Move-only; hand it to Behaviour::startSequence.
class Seq {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<> continuation;          // outer sequence awaiting this one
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

/// How a started sequence stands.
enum class SeqState {
    None,     ///< An empty handle: no sequence was started through it.
    Running,  ///< Started and not ended: waiting, or running right now.
    Finished, ///< Ran to its end.
    Aborted,  ///< Stopped before its end (stop, hiding, removal, clearing), or never started
              ///< because its object was hidden.
};

namespace detail {
/// Shared between the world's entry and every handle; outlives both the owner and the world.
struct SeqStatus {
    SeqState state = SeqState::Running;
    World* world = nullptr; ///< The world running it; null once it has ended.
    void* frame = nullptr;  ///< Its root coroutine frame (identifies the world's entry).
};
} // namespace detail

/// A weak handle to a started sequence (returned by Behaviour::startSequence). Copyable; safe
/// to query and to stop at any time: after the sequence ended, after its owner was removed
/// and after its world was destroyed. It does not keep the sequence running.
class SeqHandle {
  public:
    SeqHandle() = default;
    explicit SeqHandle(std::shared_ptr<detail::SeqStatus> s) : s_(std::move(s)) {}

    /// The sequence's state; None for an empty handle.
    SeqState state() const { return s_ ? s_->state : SeqState::None; }
    bool running() const { return state() == SeqState::Running; }   ///< Started and not ended.
    bool finished() const { return state() == SeqState::Finished; } ///< Ran to its end.
    bool aborted() const { return state() == SeqState::Aborted; }   ///< Stopped before its end.
    /// Stops the sequence if it is running: it ends Aborted and its clean-up runs now (or, when
    /// it is the sequence calling this, once it reaches its next wait). No effect otherwise.
    void stop();

  private:
    std::shared_ptr<detail::SeqStatus> s_;
};

/// Runs a function when the enclosing scope of a sequence is left: at the end of the scope, or
/// when the sequence is stopped while inside it (see "Clean-up" above). Declare it right after
/// switching on what it switches off; a block limits it to part of a sequence.
///   seven::Cleanup shown([this] { show(panel, false); });
template <class F> class Cleanup {
  public:
    explicit Cleanup(F fn) : fn_(std::move(fn)) {}
    Cleanup(const Cleanup&) = delete;
    Cleanup& operator=(const Cleanup&) = delete;
    ~Cleanup() {
        if (armed_) fn_();
    }
    /// The function will not run (the normal path handed the state on to someone else).
    void dismiss() { armed_ = false; }

  private:
    F fn_;
    bool armed_ = true;
};

/// Current time source for awaiters; set by the world.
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
inline detail::TimedAwaiter nextFrame() {
    return {{WaitState::Kind::Frame, 0.0, SequenceClock::frame}};
}

} // namespace seven
