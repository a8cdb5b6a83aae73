#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/memory/small_blocks.hpp"

namespace engine {

enum ConnectFlags : unsigned {
    kConnectDefault = 0,
    kOneShot = 1u << 0,   // disconnects itself before its first call
    kDeferred = 1u << 1,  // the call is queued to the end of the frame, with copies of the arguments
};

// Anything that can be a signal receiver: it hands out a handle that goes stale when it dies.
template <class R>
concept Receiver = requires(const R* r) {
    { r->object_ref() } -> std::same_as<ObjectRef>;
};

namespace detail {

struct SignalStateBase {
    virtual ~SignalStateBase() = default;
    virtual void disconnect_id(std::uint64_t id) = 0;
    virtual bool has_id(std::uint64_t id) const = 0;
};

// A comparable identity for "this method of this object", for is_connected/disconnect by method.
struct MethodKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> bytes{};
    bool set = false;
    friend bool operator==(const MethodKey&, const MethodKey&) = default;

    template <class T, class M>
    static MethodKey of(const T* object, M method) {
        static_assert(sizeof(M) <= 16, "member pointer larger than expected");
        MethodKey key;
        key.object = object;
        std::memcpy(key.bytes.data(), &method, sizeof(M));
        key.set = true;
        return key;
    }
};

inline std::uint64_t next_connection_id() {
    static std::uint64_t id = 0;
    return ++id;
}

}  // namespace detail

// A handle to one connection; disconnecting through it is safe after the signal is gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalStateBase> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}

    void disconnect() {
        if (auto s = state_.lock()) s->disconnect_id(id_);
        state_.reset();
    }
    bool connected() const {
        auto s = state_.lock();
        return s && s->has_id(id_);
    }
    std::uint64_t id() const { return id_; }

private:
    std::weak_ptr<detail::SignalStateBase> state_;
    std::uint64_t id_ = 0;
};

// Disconnects when it goes out of scope (for awaiters and short-lived listeners).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT(google-explicit-constructor)
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::exchange(o.c_, Connection{});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    Connection c_;
};

// A typed signal. Receivers are called in the order they connected. Connecting during an emit
// does not call the new receiver in that emit; disconnecting during an emit skips a receiver not
// yet called. A receiver bound to an object (a node) is dropped once that object is freed, and a
// signal destroyed by one of its own receivers finishes the emit safely.
template <class... Args>
class Signal {
public:
    using Function = std::function<void(Args...)>;

    // The receiver list is made on the first connect: most signals of most nodes never have one,
    // and a node is made of several signals.
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Function fn, unsigned flags = kConnectDefault) {
        return add(std::move(fn), ObjectRef{}, false, {}, flags);
    }

    template <Receiver R, class F>
        requires std::invocable<F&, Args...>
    Connection connect(const R* receiver, F&& fn, unsigned flags = kConnectDefault) {
        return add(Function(std::forward<F>(fn)), receiver->object_ref(), true, {}, flags);
    }

    template <class T, class Base>
        requires std::derived_from<T, Base>
    Connection connect(T* receiver, void (Base::*method)(Args...), unsigned flags = kConnectDefault) {
        auto fn = [receiver, method](Args... a) { (receiver->*method)(std::forward<Args>(a)...); };
        if constexpr (Receiver<T>) {
            return add(fn, receiver->object_ref(), true, detail::MethodKey::of(receiver, method), flags);
        } else {
            return add(fn, ObjectRef{}, false, detail::MethodKey::of(receiver, method), flags);
        }
    }

    template <class T, class Base>
    bool is_connected(const T* receiver, void (Base::*method)(Args...)) const {
        if (!state_) return false;
        auto key = detail::MethodKey::of(receiver, method);
        return state_->slots.any_of([&](const Slot& s) { return s.alive && s.key == key; });
    }
    bool is_connected(const Connection& c) const { return state_ && state_->has_id(c.id()); }

    template <class T, class Base>
    void disconnect(const T* receiver, void (Base::*method)(Args...)) {
        if (!state_) return;
        auto key = detail::MethodKey::of(receiver, method);
        state_->slots.for_each([&](Slot& s) {
            if (s.alive && s.key == key) state_->kill(s);
        });
        state_->compact();
    }
    void disconnect(Connection& c) { c.disconnect(); }
    void disconnect_all() {
        if (!state_) return;
        state_->slots.for_each([&](Slot& s) { state_->kill(s); });
        state_->compact();
    }

    std::size_t connection_count() const {
        if (!state_) return 0;
        std::size_t n = 0;
        state_->slots.for_each([&](const Slot& s) {
            if (s.alive && (!s.bound || s.receiver.valid())) ++n;
        });
        return n;
    }

    void emit(Args... args) const {
        if (!state_) return;  // never connected: nobody to call
        std::shared_ptr<State> keep = state_;  // survives the signal's own destruction mid-emit
        State& st = *keep;
        ++st.emitting;
        const std::size_t n = st.slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = st.slots[i];
            if (!s.alive) continue;
            if (s.bound && !s.receiver.valid()) {
                st.kill(s);
                continue;
            }
            if (s.flags & kDeferred) {
                queue_deferred(keep, s, args...);
                if (s.flags & kOneShot) st.kill(s);
                continue;
            }
            if (s.flags & kOneShot) {
                Function fn = std::move(s.fn);
                st.kill(s);
                fn(args...);
            } else {
                // Slots never move on a connect and are only compacted after the outermost emit,
                // so this one stays put even when the receiver connects or disconnects others.
                s.fn(args...);
            }
        }
        --st.emitting;
        st.compact();
    }
    void operator()(Args... args) const { emit(std::forward<Args>(args)...); }

    // Asks for the receiver list to be fetched ahead of an emit coming soon, so that a loop
    // emitting many signals waits on memory for several at once rather than for each in turn.
    void prefetch() const noexcept {
        if (!state_) return;
        __builtin_prefetch(state_.get());
        __builtin_prefetch(&state_->emitting);
    }

private:
    struct Slot {
        std::uint64_t id = 0;
        Function fn;
        ObjectRef receiver;
        bool bound = false;
        bool alive = true;
        unsigned flags = 0;
        detail::MethodKey key;
    };

    // The receivers in connection order. Most signals have one or two, so those live in the
    // state itself (one recycled block per signal); more go to a deque made on demand. A slot
    // never moves while receivers are added, so an emit may call one that connects others; only
    // compact() moves them, and never during an emit.
    class SlotList {
    public:
        static constexpr std::size_t kInPlace = 2;

        std::size_t size() const { return in_place_count_ + (more_ ? more_->size() : 0); }
        Slot& operator[](std::size_t i) { return i < kInPlace ? in_place_[i] : (*more_)[i - kInPlace]; }
        const Slot& operator[](std::size_t i) const { return i < kInPlace ? in_place_[i] : (*more_)[i - kInPlace]; }
        Slot& back() { return (*this)[size() - 1]; }

        void push_back(Slot&& s) {
            if (in_place_count_ < kInPlace) {
                in_place_[in_place_count_++] = std::move(s);
                return;
            }
            if (!more_) more_.emplace();
            more_->push_back(std::move(s));
        }
        // Keeps the order of the slots left.
        template <class Pred>
        void erase_if(Pred dead) {
            const std::size_t n = size();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < n; ++i) {
                Slot& s = (*this)[i];
                if (dead(s)) continue;
                if (kept != i) (*this)[kept] = std::move(s);
                ++kept;
            }
            while (size() > kept) {
                if (more_ && !more_->empty()) more_->pop_back();
                else in_place_[--in_place_count_] = Slot{};  // lets go of the receiver's callable now
            }
        }
        template <class F>
        void for_each(F f) {
            for (std::size_t i = 0, n = size(); i < n; ++i) f((*this)[i]);
        }
        template <class F>
        void for_each(F f) const {
            for (std::size_t i = 0, n = size(); i < n; ++i) f((*this)[i]);
        }
        template <class F>
        bool any_of(F f) const {
            for (std::size_t i = 0, n = size(); i < n; ++i)
                if (f((*this)[i])) return true;
            return false;
        }

    private:
        std::array<Slot, kInPlace> in_place_{};
        std::size_t in_place_count_ = 0;
        std::optional<std::deque<Slot, SmallAllocator<Slot>>> more_;
    };

    struct State : detail::SignalStateBase {
        SlotList slots;
        int emitting = 0;
        bool dirty = false;

        void kill(Slot& s) {
            if (!s.alive) return;
            s.alive = false;
            dirty = true;
        }
        void compact() {
            if (emitting > 0 || !dirty) return;
            slots.erase_if([](const Slot& s) { return !s.alive; });
            dirty = false;
        }
        void disconnect_id(std::uint64_t id) override {
            slots.for_each([&](Slot& s) {
                if (s.id == id) kill(s);
            });
            compact();
        }
        bool has_id(std::uint64_t id) const override {
            for (std::size_t i = 0, n = slots.size(); i < n; ++i)
                if (const Slot& s = slots[i]; s.id == id) return s.alive && (!s.bound || s.receiver.valid());
            return false;
        }
    };

    Connection add(Function fn, ObjectRef receiver, bool bound, detail::MethodKey key, unsigned flags) {
        Slot s;
        s.id = detail::next_connection_id();
        s.fn = std::move(fn);
        s.receiver = receiver;
        s.bound = bound;
        s.flags = flags;
        s.key = key;
        // Signals of pooled and short-lived objects connect all through play: their slots live in
        // recycled blocks.
        if (!state_) state_ = std::allocate_shared<State>(SmallAllocator<State>{});
        state_->slots.push_back(std::move(s));
        return Connection(std::weak_ptr<detail::SignalStateBase>(state_), state_->slots.back().id);
    }

    static void queue_deferred(const std::shared_ptr<State>& st, const Slot& s, const Args&... args) {
        std::weak_ptr<State> weak = st;
        const std::uint64_t id = s.id;
        const bool oneshot = s.flags & kOneShot;
        ObjectRef receiver = s.receiver;
        bool bound = s.bound;
        Function fn = s.fn;
        call_deferred([weak, id, oneshot, receiver, bound, fn = std::move(fn),
                       tuple = std::tuple<std::decay_t<Args>...>(args...)]() mutable {
            if (bound && !receiver.valid()) return;
            if (!oneshot) {  // a deferred call still needs its connection when it runs
                auto live = weak.lock();
                if (!live || !live->has_id(id)) return;
            }
            std::apply(fn, tuple);
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
