#pragma once
// Timed sequences: operations of a component that run across frames, as C++20 coroutines.
//
//   Sequence Fade() {
//       while (alpha > 0) { alpha -= 0.1f; co_await NextFrame(); }
//       co_await Seconds(0.2f);
//       co_await EndOfFrame();
//       co_await OtherSequence();   // runs the other one to its end first
//   }
//   StartSequence(Fade());          // on the component: runs at once up to the first wait
//
// A sequence belongs to the component that started it and ends when that component is destroyed
// or its object is deactivated. Nothing else cancels it; several run side by side.

#include <coroutine>
#include <functional>
#include <utility>

namespace ts {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealtimeSeconds, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;              // for the two seconds waits: how long, turned into a deadline
    std::function<bool()> condition;   // for Until: resume once it returns true
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // The outermost sequence of a chain keeps the wait request and the frame that runs now.
        promise_type* root = this;
        Handle innermost;
        std::coroutine_handle<> continuation;
        WaitRequest wait;

        Sequence get_return_object() {
            innermost = Handle::from_promise(*this);
            return Sequence(Handle::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.root->innermost = Handle::from_address(p.continuation.address());
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // The request the chain is suspended on.
    WaitRequest& Wait() { return handle_.promise().wait; }
    // Runs the chain until its next wait or its end.
    void Resume();

    // Awaiting a sequence runs it inside the caller until it ends.
    bool await_ready() const noexcept { return Done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        auto& parent = caller.promise();
        auto& child = handle_.promise();
        child.root = parent.root;
        child.continuation = caller;
        parent.root->innermost = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().root->wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
inline WaitAwaiter Wait(WaitKind kind, double seconds = 0.0, std::function<bool()> condition = {}) {
    WaitAwaiter awaiter;
    awaiter.request.kind = kind;
    awaiter.request.seconds = seconds;
    awaiter.request.condition = std::move(condition);
    return awaiter;
}
}  // namespace detail

// Resume in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() { return detail::Wait(WaitKind::NextFrame); }
// Resume at the end of this frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return detail::Wait(WaitKind::EndOfFrame); }
// Resume once this many seconds of scaled time have passed.
inline detail::WaitAwaiter Seconds(double s) { return detail::Wait(WaitKind::Seconds, s); }
// Resume once this many real seconds have passed (ignores the time scale).
inline detail::WaitAwaiter RealtimeSeconds(double s) { return detail::Wait(WaitKind::RealtimeSeconds, s); }
// Resume in the first frame in which the condition holds (checked after Update).
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return detail::Wait(WaitKind::Until, 0.0, std::move(condition));
}

}  // namespace ts
