#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/memory/small_blocks.hpp"
#include "engine/time/easing.hpp"

namespace engine {

class SceneTree;
class Tween;

namespace detail {
class TweenServer;
}

// Values a tween can animate.
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Vec2> || std::same_as<T, Color>;

namespace detail {
template <Tweenable T>
T tween_lerp(const T& a, const T& b, double t) {
    if constexpr (std::is_floating_point_v<T>) return static_cast<T>(a + (b - a) * t);
    else return a.lerp(b, static_cast<float>(t));
}
template <Tweenable T>
T tween_add(const T& a, const T& b) {
    if constexpr (std::same_as<T, Color>) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else return a + b;
}
}  // namespace detail

// One member of a tween's step. Tweeners are owned by their tween; the references that the
// tween_* calls return are for configuring them right away.
class Tweener : public SmallBlockNew {
public:
    virtual ~Tweener() = default;

protected:
    friend class Tween;
    // The step this tweener belongs to begins.
    virtual void start() {}
    // Shows the state at `fraction` (0..1) of the way through.
    virtual void apply(double /*fraction*/) {}
    virtual double duration() const { return 0.0; }

    double delay_ = 0.0;

private:
    // Runs `delta` seconds; true once done, with `delta` set to the seconds left over.
    bool step(double& delta);
    void reset() {
        elapsed_ = 0.0;
        done_ = false;
    }
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Moves a value from a start to an end through a setter: a property (with a getter, read when
// the step begins) or a method called with each interpolated value.
template <Tweenable T>
class PropertyTweener final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PropertyTweener(Getter getter, Setter setter, T from, bool has_from, T to, double duration, TransitionType trans,
                    EaseType ease)
        : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to), duration_(std::max(0.0, duration)),
          trans_(trans), ease_(ease), has_from_(has_from) {}

    // A fixed start value.
    PropertyTweener& from(T value) {
        from_ = value;
        has_from_ = true;
        return *this;
    }
    // Start from whatever the getter reads when the step begins (the default with a getter).
    PropertyTweener& from_current() {
        if (getter_) has_from_ = false;
        return *this;
    }
    // The end value becomes the start value plus the given one.
    PropertyTweener& as_relative() {
        relative_ = true;
        return *this;
    }
    PropertyTweener& set_trans(TransitionType trans) {
        trans_ = trans;
        return *this;
    }
    PropertyTweener& set_ease(EaseType ease) {
        ease_ = ease;
        return *this;
    }
    PropertyTweener& set_delay(double seconds) {
        delay_ = std::max(0.0, seconds);
        return *this;
    }

protected:
    void start() override {
        start_ = has_from_ || !getter_ ? from_ : getter_();
        end_ = relative_ ? detail::tween_add(start_, to_) : to_;
    }
    void apply(double fraction) override {
        if (!setter_) return;
        setter_(fraction >= 1.0 ? end_ : detail::tween_lerp(start_, end_, transition(trans_, ease_, fraction)));
    }
    double duration() const override { return duration_; }

private:
    Getter getter_;
    Setter setter_;
    T from_, to_, start_{}, end_{};
    double duration_;
    TransitionType trans_;
    EaseType ease_;
    bool has_from_;
    bool relative_ = false;
};

// Calls a function once its delay has passed.
class CallbackTweener final : public Tweener {
public:
    explicit CallbackTweener(std::function<void()> fn) : fn_(std::move(fn)) {}
    CallbackTweener& set_delay(double seconds) {
        delay_ = std::max(0.0, seconds);
        return *this;
    }

protected:
    void apply(double fraction) override {
        if (fraction >= 1.0 && fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

// Waits.
class IntervalTweener final : public Tweener {
public:
    explicit IntervalTweener(double seconds) : duration_(std::max(0.0, seconds)) {}

protected:
    double duration() const override { return duration_; }

private:
    double duration_;
};

// How a tween behaves while the tree is paused.
enum class TweenPauseMode {
    Bound,    // as its node: runs while paused only when the node can process (ProcessMode::Always)
    Stop,     // stops while the tree is paused
    Process,  // runs while the tree is paused
};

// Steps that run one after another (by default), each made of tweeners that run together. A tween
// is bound to a node and dies with it; the tree's tween server runs it from the frame after its
// creation. Time carries over between steps within a frame, so a long frame may finish several.
class Tween {
public:
    Tween(Node* bound, std::uint64_t created_frame);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Setter with explicit start and end values.
    template <Tweenable T>
    PropertyTweener<T>& tween_property(std::type_identity_t<std::function<void(T)>> setter, T from, T to,
                                       double duration) {
        return add_tweener(std::make_unique<PropertyTweener<T>>(nullptr, std::move(setter), from, true, to, duration,
                                                                default_trans_, default_ease_));
    }
    // Getter and setter: starts from the value the getter reads when its step begins.
    template <Tweenable T>
    PropertyTweener<T>& tween_property(std::type_identity_t<std::function<T()>> getter,
                                       std::type_identity_t<std::function<void(T)>> setter, T to, double duration) {
        return add_tweener(std::make_unique<PropertyTweener<T>>(std::move(getter), std::move(setter), T{}, false, to,
                                                                duration, default_trans_, default_ease_));
    }
    // A function called with each interpolated value.
    template <Tweenable T>
    PropertyTweener<T>& tween_method(std::type_identity_t<std::function<void(T)>> fn, T from, T to, double duration) {
        return tween_property<T>(std::move(fn), from, to, duration);
    }
    CallbackTweener& tween_callback(std::function<void()> fn);
    IntervalTweener& tween_interval(double seconds);

    // Every tweener added after this joins the current step (or, off, starts a new one).
    Tween& set_parallel(bool on = true);
    // The next tweener joins the current step.
    Tween& parallel();
    // The next tweener starts a new step, even in parallel mode.
    Tween& chain();
    // Runs the steps this many times; 0 repeats until killed.
    Tween& set_loops(int loops = 0);
    Tween& set_speed_scale(double scale);
    // Curves for the property tweeners added after this.
    Tween& set_trans(TransitionType trans);
    Tween& set_ease(EaseType ease);
    Tween& set_pause_mode(TweenPauseMode mode);
    // Runs on the unscaled frame time.
    Tween& set_ignore_time_scale(bool on = true);

    // Stops for good, without emitting finished.
    void kill();
    // True until it finishes, is killed or its node dies.
    bool is_running() const;
    int loops_done() const { return loops_done_; }
    Node* bound_node() const { return bound_.get(); }

    Signal<> finished;
    Signal<int> step_finished;  // the index of the step
    Signal<int> loop_finished;  // the index of the loop; not after the last one (finished then)

private:
    friend class detail::TweenServer;
    // Tweens come and go all through play (every bar that moves makes one): their steps live
    // in recycled blocks.
    using Step = std::vector<std::unique_ptr<Tweener>, SmallAllocator<std::unique_ptr<Tweener>>>;

    template <class T>
    T& add_tweener(std::unique_ptr<T> tweener) {
        T& ref = *tweener;
        add_to_steps(std::move(tweener));
        return ref;
    }
    void add_to_steps(std::unique_ptr<Tweener> tweener);
    // One frame; false once the tween is over.
    bool process(SceneTree& tree, double game_delta, double real_delta);
    void run(double delta);
    void finish();

    Weak<Node> bound_;
    std::uint64_t created_frame_;
    std::vector<Step, SmallAllocator<Step>> steps_;
    std::size_t current_ = 0;
    bool step_started_ = false;
    double loop_time_ = 0.0;
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_scale_ = 1.0;
    TransitionType default_trans_ = TransitionType::Linear;
    EaseType default_ease_ = EaseType::InOut;
    TweenPauseMode pause_mode_ = TweenPauseMode::Bound;
    bool ignore_time_scale_ = false;
    bool parallel_mode_ = false;
    bool join_next_ = false;
    bool split_next_ = false;
    bool over_ = false;
};

// A tween bound to `node`, run by the tween server of the node's tree (added on first use). A
// node outside any tree gets a tween that never runs (and an error is logged).
std::shared_ptr<Tween> create_tween(Node* node);

}  // namespace engine
