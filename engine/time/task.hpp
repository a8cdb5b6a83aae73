#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/node.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/signal.hpp"
#include "engine/memory/small_blocks.hpp"

namespace engine {

// Coroutines bound to a node, so game code can say "wait 0.3 s, then ..." as straight code:
//
//     engine::Task Hero::celebrate() {
//         co_await engine::wait(0.3);          // game time, honours pause and speed
//         auto [who, amount] = co_await healed; // Signal<Node*, int>
//         co_await fade_out();                 // another Task
//     }
//     engine::start(this, celebrate());
//
// A started task belongs to its owner node: freeing or recycling the node (renew_identity)
// destroys the coroutine where it waits; it is never resumed again. Timed waits resume in the
// tree's process step; a signal resumes its waiters at once, in the order they began waiting,
// except inside a physics step, where the resumption is put off to that frame's process step.
// An exception that leaves a task is logged and ends it.

using TaskId = std::uint64_t;

class Task;

namespace detail {

// What an awaiter needs to resume a suspended task later, safely.
struct Waker {
    TaskId root = 0;                 // the started task whose frame holds the waiting coroutine
    std::coroutine_handle<> handle;  // the coroutine to resume (an awaited inner task, or the root)
    ObjectRef owner;

    Node* owner_node() const { return static_cast<Node*>(owner.get()); }
    // Resumes now, or at the owner's tree's next process step while that tree is in physics.
    void wake() const;
    // Resumes now when the task still lives.
    void resume() const;
};

void task_finished(TaskId root);
// The signal a task waits on is gone, so the call can never come: the task ends now.
void task_sender_gone(TaskId root);
void task_failed(TaskId root, ObjectRef owner, std::exception_ptr error);

enum class WaitClock { Game, Real, Frame };
// Suspends the task until the owner's tree has let `seconds` pass on `clock`; false when the
// owner is outside any tree (the task is then cancelled, with an error logged).
bool add_timed_wait(const Waker& waker, double seconds, WaitClock clock);
bool add_physics_wait(const Waker& waker);

}  // namespace detail

class [[nodiscard]] Task {
public:
    // Frames come from the recycled small blocks: waits start and end all through play.
    struct promise_type : SmallBlockNew {
        TaskId root = 0;
        ObjectRef owner;
        std::coroutine_handle<> continuation;  // the task awaiting this one, if any
        std::exception_ptr error;              // handed to that task

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) return p.continuation;
                detail::task_finished(p.root);
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            if (continuation) error = std::current_exception();
            else detail::task_failed(root, owner, std::current_exception());
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a task runs it inside the awaiting one, bound to the same owner; its exception
    // comes out of the co_await.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Task task;
            bool await_ready() const noexcept { return !task.handle_ || task.handle_.done(); }
            std::coroutine_handle<> await_suspend(Handle outer) noexcept {
                promise_type& inner = task.handle_.promise();
                inner.root = outer.promise().root;
                inner.owner = outer.promise().owner;
                inner.continuation = outer;
                return task.handle_;
            }
            void await_resume() const {
                if (task.handle_ && task.handle_.promise().error) std::rethrow_exception(task.handle_.promise().error);
            }
        };
        return Awaiter{std::move(*this)};
    }

    Handle release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Task(Handle h) noexcept : handle_(h) {}
    Handle handle_;
};

// A started task, to ask after it or cancel it. Copies are cheap; it never keeps the task alive.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(TaskId id) : id_(id) {}
    bool is_running() const;  // not yet finished, failed or cancelled
    void cancel();            // destroys the coroutine where it waits; never resumed again
    TaskId id() const { return id_; }

private:
    TaskId id_ = 0;
};

// Runs `task` now up to its first wait, bound to `owner`. A null owner or an empty task starts
// nothing (the former logs an error).
TaskHandle start(Node* owner, Task task);

// Starts a coroutine lambda, keeping the lambda (and so its captures) alive as long as the task
// runs: `run(this, [this, target]() -> Task { co_await wait(1); hit(target); })`.
template <class F>
    requires std::is_invocable_r_v<Task, F&>
TaskHandle run(Node* owner, F fn) {
    return start(owner, [](F f) -> Task { co_await f(); }(std::move(fn)));
}

// Number of started tasks still alive (all trees).
std::size_t live_task_count();

// --- awaitables -----------------------------------------------------------------------------

namespace detail {

struct TimedAwaiter {
    double seconds;
    WaitClock clock;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return add_timed_wait(Waker{h.promise().root, h, h.promise().owner}, seconds, clock);
    }
    void await_resume() const noexcept {}
};

struct PhysicsFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return add_physics_wait(Waker{h.promise().root, h, h.promise().owner});
    }
    void await_resume() const noexcept {}
};

template <class... Args>
struct SignalResult {
    using type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct SignalResult<> {
    using type = std::monostate;
};
template <class A>
struct SignalResult<A> {
    using type = std::decay_t<A>;
};

template <class... Args>
class SignalAwaiter {
public:
    explicit SignalAwaiter(Signal<Args...>& signal) : signal_(&signal) {}
    bool await_ready() const noexcept { return false; }
    SignalAwaiter(SignalAwaiter&&) = default;
    ~SignalAwaiter() {
        if (auto g = guard_.lock()) g->armed = false;  // leaving the wait: the signal may stay
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        waker_ = Waker{h.promise().root, h, h.promise().owner};
        auto guard = std::allocate_shared<SenderGuard>(SmallAllocator<SenderGuard>{}, waker_.root);
        guard_ = guard;
        // One-shot: the connection is gone before the call, and leaving the co_await (or the
        // frame's destruction) disconnects a call that never came. The receiver holds the
        // guard, so a signal that dies first ends the task instead of leaving it waiting.
        connection_ = signal_->connect(
            [this, guard](Args... args) {
                guard->armed = false;
                if constexpr (sizeof...(Args) == 1) value_.emplace(args...);
                else if constexpr (sizeof...(Args) > 1) value_.emplace(std::decay_t<Args>(args)...);
                else value_.emplace();
                waker_.wake();  // may destroy this awaiter: nothing after it
            },
            kOneShot);
    }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 0) return;
        else return std::move(*value_);
    }

private:
    // Lives as long as the receiver does; ending while still armed means the signal was
    // destroyed with the task waiting on it.
    struct SenderGuard {
        TaskId root = 0;
        bool armed = true;
        explicit SenderGuard(TaskId r) : root(r) {}
        SenderGuard(const SenderGuard&) = delete;
        SenderGuard& operator=(const SenderGuard&) = delete;
        ~SenderGuard() {
            if (armed) task_sender_gone(root);
        }
    };

    Signal<Args...>* signal_;
    std::weak_ptr<SenderGuard> guard_;
    Waker waker_;
    ScopedConnection connection_;
    std::optional<typename SignalResult<Args...>::type> value_;
};

}  // namespace detail

// Game time: scaled by the tree's time scale, stopped while the owner cannot process (the tree is
// paused and the owner's ProcessMode stops it). Zero or less waits for the next frame.
inline detail::TimedAwaiter wait(double seconds) {
    return {seconds, seconds > 0 ? detail::WaitClock::Game : detail::WaitClock::Frame};
}
// Real time: the unscaled frame time, still stopped while the owner cannot process.
inline detail::TimedAwaiter wait_real(double seconds) {
    return {seconds, seconds > 0 ? detail::WaitClock::Real : detail::WaitClock::Frame};
}
// The next frame's process step in which the owner can process.
inline detail::TimedAwaiter next_frame() { return {0.0, detail::WaitClock::Frame}; }
// The start of the next physics step (none run while the tree is paused).
inline detail::PhysicsFrameAwaiter next_physics_frame() { return {}; }

// `co_await signal` yields nothing, the one argument, or a tuple of the arguments.
template <class... Args>
detail::SignalAwaiter<Args...> operator co_await(Signal<Args...>& signal) {
    return detail::SignalAwaiter<Args...>(signal);
}

}  // namespace engine
