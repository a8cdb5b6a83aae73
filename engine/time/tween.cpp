/*
 * Plays sequences of timed value changes and calls on a scene tree's frames. create_tween() hands
 * the tween to the tree's server, which shares ownership until it is over. Each frame process()
 * checks the pause mode and picks the clock, then run() spends that time step by step, with
 * tweeners reporting what they did not use. Callbacks and signal handlers run in the middle of
 * this and may end the tween, so is_running() is checked again after them.
 */
#include "engine/time/tween.hpp"

#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

namespace detail {

// Owns the running tweens of one tree and runs them after the nodes' processing.
class TweenServer final : public FrameServer {
public:
    ~TweenServer() override {
        for (auto& t : tweens_) t->over_ = true;  // a tween that outlives its tree reads as over
    }

    void add(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

    void process_step(SceneTree& tree, double game_delta, double real_delta) override {
        // By index with a copy: a tween's callbacks may create or kill tweens.
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            std::shared_ptr<Tween> tween = tweens_[i];
            if (tween->created_frame_ == tree.frame_count()) continue;
            tween->process(tree, game_delta, real_delta);
        }
        // Erasing waits until the loop is over, so its indices stay valid while callbacks append
        // tweens.
        std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->is_running(); });
    }

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace detail

// Time uses up the delay first, then the duration. With delay 0.2 and length 0.5, a step that
// brings elapsed_ to 0.8 gives t = 0.6: the end state is applied and delta becomes 0.1.
bool Tweener::step(double& delta) {
    elapsed_ += delta;
    // Sums of frame times fall a hair short of exact lengths.
    if (elapsed_ + 1e-9 < delay_) {
        delta = 0.0;
        return false;
    }
    const double t = elapsed_ - delay_;
    const double length = duration();
    if (t + 1e-9 >= length) {
        apply(1.0);
        done_ = true;
        delta = std::max(0.0, t - length);
        return true;
    }
    // A zero length has already returned above, so this never divides by zero. The max covers a t
    // just below 0 let through by the delay's tolerance.
    apply(std::max(0.0, t) / length);
    delta = 0.0;
    return false;
}

Tween::Tween(Node* bound, std::uint64_t created_frame) : bound_(bound), created_frame_(created_frame) {}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
    return add_tweener(std::make_unique<CallbackTweener>(std::move(fn)));
}

IntervalTweener& Tween::tween_interval(double seconds) {
    return add_tweener(std::make_unique<IntervalTweener>(seconds));
}

void Tween::add_to_steps(std::unique_ptr<Tweener> tweener) {
    // The first tweener always opens a step, and chain() wins over parallel mode. Both flags are
    // cleared at once, so each affects a single tweener.
    const bool join = !steps_.empty() && !split_next_ && (parallel_mode_ || join_next_);
    join_next_ = false;
    split_next_ = false;
    if (!join) steps_.emplace_back();
    steps_.back().push_back(std::move(tweener));
}

Tween& Tween::set_parallel(bool on) {
    parallel_mode_ = on;
    return *this;
}

Tween& Tween::parallel() {
    join_next_ = true;
    split_next_ = false;
    return *this;
}

Tween& Tween::chain() {
    split_next_ = true;
    join_next_ = false;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    loops_ = std::max(0, loops);
    return *this;
}

Tween& Tween::set_speed_scale(double scale) {
    speed_scale_ = std::max(0.0, scale);
    return *this;
}

Tween& Tween::set_trans(TransitionType trans) {
    default_trans_ = trans;
    return *this;
}

Tween& Tween::set_ease(EaseType ease) {
    default_ease_ = ease;
    return *this;
}

Tween& Tween::set_pause_mode(TweenPauseMode mode) {
    pause_mode_ = mode;
    return *this;
}

Tween& Tween::set_ignore_time_scale(bool on) {
    ignore_time_scale_ = on;
    return *this;
}

void Tween::kill() { over_ = true; }

bool Tween::is_running() const { return !over_ && bound_.valid(); }

void Tween::finish() {
    // Set before the signal, so handlers already see is_running() as false.
    over_ = true;
    finished.emit();
}

bool Tween::process(SceneTree& tree, double game_delta, double real_delta) {
    if (!is_running()) return false;
    Node* node = bound_.get();
    if (node->tree() != &tree) return true;  // out of the tree: waits, like its node
    bool runs = true;
    switch (pause_mode_) {
        case TweenPauseMode::Bound: runs = node->can_process(); break;
        case TweenPauseMode::Stop: runs = !tree.paused(); break;
        case TweenPauseMode::Process: runs = true; break;
    }
    if (!runs) return true;
    // Without steps the tween ends here, as run() would index an empty list.
    if (steps_.empty()) {
        finish();
        return false;
    }
    // A speed scale of 0.5 turns a 0.02 s frame into 0.01 s of tween time.
    run((ignore_time_scale_ ? real_delta : game_delta) * speed_scale_);
    return is_running();
}

void Tween::run(double delta) {
    double left = delta;
    while (is_running()) {
        if (!step_started_) {
            step_started_ = true;
            // Getters are read now, so a step begins from the values earlier steps left.
            for (std::size_t i = 0; i < steps_[current_].size(); ++i) steps_[current_][i]->start();
        }
        bool all_done = true;
        double step_left = left;
        // By index: a callback may add tweeners (and so move the step vectors).
        for (std::size_t i = 0; i < steps_[current_].size(); ++i) {
            Tweener& t = *steps_[current_][i];
            if (t.done_) continue;
            double d = left;
            // The last tweener to finish ends the step: leftovers of 0.04 and 0.06 pass on 0.04.
            if (t.step(d)) step_left = std::min(step_left, d);
            else all_done = false;
            if (!is_running()) return;  // a callback killed it or freed its node
        }
        if (!all_done) {
            loop_time_ += left;
            return;
        }
        loop_time_ += left - step_left;
        left = step_left;
        const int finished_step = static_cast<int>(current_);
        ++current_;
        step_started_ = false;
        step_finished.emit(finished_step);
        if (!is_running()) return;
        // The size is read after the signal, so a new step added by a handler still plays.
        if (current_ < steps_.size()) continue;

        ++loops_done_;
        if (loops_ != 0 && loops_done_ >= loops_) {
            finish();
            return;
        }
        // loop_time_ is the time this loop used up; callbacks without delays use none. A finite
        // loop count ends by itself.
        if (loops_ == 0 && loop_time_ <= 0.0) {
            // Steps of no length repeated forever would hang the frame.
            log_error("tween", "endless loop of steps that take no time; stopped");
            kill();
            return;
        }
        loop_time_ = 0.0;
        current_ = 0;
        // Each start() then reads its getter again, so a relative tweener with one continues from
        // the current value.
        for (auto& step : steps_)
            for (auto& t : step) t->reset();
        loop_finished.emit(loops_done_ - 1);
    }
}

std::shared_ptr<Tween> create_tween(Node* node) {
    SceneTree* tree = node ? node->tree() : nullptr;
    auto tween = std::allocate_shared<Tween>(SmallAllocator<Tween>{}, node, tree ? tree->frame_count() : 0);
    if (!tree) {
        log_error("tween", "create_tween: node " + (node ? "'" + node->name() + "'" : std::string("(null)")) +
                               " is not inside a scene tree; the tween will not run");
        // Returned already over instead of null, so callers can still chain calls on it.
        tween->kill();
        return tween;
    }
    auto* server = tree->server<detail::TweenServer>();
    if (!server) server = &tree->add_server(std::make_unique<detail::TweenServer>());
    server->add(tween);
    return tween;
}

}  // namespace engine
