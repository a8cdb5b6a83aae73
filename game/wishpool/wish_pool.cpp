/*
 * Turns clicks on the pool into messages and wish rewards. on_click() counts clicks in a cycle,
 * and a full cycle pays the reward numbered by reward_count_ and then raises that count; with
 * "all_in_one" the rest of the day's rewards go into a pending range that a timer pays out. Once
 * the count reaches daily_max(), clicks lead to the hidden game instead. Count and cycle are saved
 * and loaded through signals connected while the pool is in the tree, and set_reward_count() keeps
 * the shine in step.
 */
#include "game/wishpool/wish_pool.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "engine/time/timer.hpp"
#include "game/combat/message_label.hpp"
#include "game/core/colors.hpp"
#include "game/core/currencies.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "engine/physics/shape2d.hpp"
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/node2d.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace game {

namespace {

// The outline is 28 points at equal angles: point 7 lies at a quarter turn, half.y below the
// centre on screen.
std::vector<engine::Vec2> ellipse(engine::Vec2 centre, engine::Vec2 half) {
    constexpr int kPoints = 28;
    std::vector<engine::Vec2> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
        points.push_back({centre.x + half.x * std::cos(a), centre.y + half.y * std::sin(a)});
    }
    return points;
}

// The pool's picture.
class Basin : public engine::Node2D {
public:
    Basin() : engine::Node2D("Basin") {}

protected:
    void draw() override {
        const engine::Vec2 half{WishPool::RADIUS, WishPool::HALF_HEIGHT};
        // Painted back to front. The darkest ellipse sits 4 lower, so its edge shows below the rim
        // as the stone's thickness; the water and its highlight are scaled from the same half
        // size.
        draw_polygon(ellipse({0.0f, 4.0f}, half), engine::Color{0.36f, 0.34f, 0.32f, 1.0f});
        draw_polygon(ellipse({}, half), engine::Color{0.66f, 0.64f, 0.6f, 1.0f});
        draw_polygon(ellipse({0.0f, 1.0f}, half * 0.78f), engine::Color{0.2f, 0.42f, 0.75f, 1.0f});
        draw_polygon(ellipse({-6.0f, -2.0f}, half * 0.4f), engine::Color{0.45f, 0.7f, 0.95f, 1.0f});
    }
};

}  // namespace

WishPool::WishPool() : Clickable("WishPool") {
    // A round basin seen from above at a slant: a stone rim and the water in it.
    auto* basin = make_child<Basin>();
    set_sprite(basin);
    set_shape(engine::Shape2D::rectangle({RADIUS, HALF_HEIGHT}));
    shine_ = make_child<engine::CPUParticles2D>();
    shine_->set_name("Shine");
    out_of_energy_timer_ = make_child<engine::Timer>("OutOfEnergyTimer");
    out_of_energy_timer_->set_one_shot(true);
    out_of_energy_timer_->set_wait_time(OUT_OF_ENERGY_WAIT);
    reward_timer_ = make_child<engine::Timer>("RewardTimer");
    reward_timer_->set_one_shot(true);
    reward_timer_->set_wait_time(ALL_ON_ONE_PAUSE);
    (void)out_of_energy_timer_->timeout.connect([this] { out_of_energy_clicked = 0; });
    (void)reward_timer_->timeout.connect([this] { pay_next_pending(); });
    (void)click.connect([this] { on_click(); });
}

WishPool::~WishPool() = default;

void WishPool::enter_tree() {
    Clickable::enter_tree();
    if (!has_services()) return;
    Services& s = svc();
    connections_.emplace_back(s.saves.save_all_signal.connect([this] { on_save_all(); }));
    connections_.emplace_back(s.saves.load_all_signal.connect([this] { on_load_all(); }));
    // The count stays the same, but setting it again works out the shine for the new daily
    // maximum.
    connections_.emplace_back(
        s.signals.more_wish_energy_changed_signal.connect([this] { set_reward_count(reward_count_); }));
    // The start-up load has already gone out.
    on_load_all();
}

void WishPool::exit_tree() {
    // Dropped on leaving, so a pool outside the tree no longer answers saves, and entering again
    // does not connect twice.
    connections_.clear();
    Clickable::exit_tree();
}

int WishPool::clicks_per_message() const {
    const Services& s = svc();
    // The condition covers both the test mode and the research; either brings it down to one click
    // per message.
    return s.test.test() || s.global_tree.flag("fast_wish") ? 1 : COUNT;
}

int WishPool::daily_max() const {
    const Services& s = svc();
    // Worked out on every call, so a new bonus counts at once: 10 plus bonuses of 2 and 3 allows
    // 15 rewards.
    return MAX_REWARD + s.global_tree.whole("more_wish_energy") + s.wish_pool_incremental.more_wish_pool_energy();
}

void WishPool::set_reward_count(int count) {
    reward_count_ = std::max(0, count);
    // With 10 a day and 3 taken, 7 particles shine. The count may exceed the maximum, so left can
    // be negative; then the shine is hidden and its amount is not touched.
    const int left = daily_max() - reward_count_;
    shine_->set_visible(left > 0);
    if (left > 0) {
        shine_->set_amount(left);
        shine_->set_emitting(true);
    }
}

void WishPool::reset() {
    clicked = 0;
    // An emptied range makes a reward timer that is still running find nothing to pay.
    pending_next_ = pending_to_ = 0;
    set_reward_count(0);
}

void WishPool::show_message(std::string_view key) {
    // Sent before the checks below, so listeners hear the message even when the setting or a
    // missing tree keeps the label away.
    message_shown.emit(key);
    Services& s = svc();
    if (!s.global.other_text.get() || !is_inside_tree()) return;
    s.pool.set_scene(MessageLabel::POOL_KEY, [] { return std::make_unique<MessageLabel>(); });
    std::unique_ptr<MessageLabel> label = s.pool.create_as<MessageLabel>(MessageLabel::POOL_KEY);
    if (!label) return;
    // The pointer is taken before ownership moves to the tree, as the label is still needed to
    // start its text.
    MessageLabel* shown = label.get();
    add_child(std::move(label));
    shown->show_text(engine::tr(key), Colors::POP_TEXT, engine::colors::kWhite, MESSAGE_RISE);
}

void WishPool::pay(int index) { svc().currencies.add_from_wish_pool(global_position(), index); }

void WishPool::pay_next_pending() {
    // The range runs from pending_next_ up to but not including pending_to_, and the one-shot
    // timer is started again while something is left in it.
    if (pending_next_ >= pending_to_) return;
    pay(pending_next_++);
    if (pending_next_ < pending_to_) reward_timer_->start();
}

void WishPool::on_click() {
    Services& s = svc();
    if (s.global.in_battle || !clickable) return;
    s.sound_player.play_sfx("wish_pool_splash");
    if (out_of_energy()) {
        show_message(OUT_OF_ENERGY);
        // Started only when idle, so repeated clicks do not restart it.
        if (s.times.timer().is_stopped()) s.times.start_compare();
        if (s.wish_pool_incremental.found) {
            s.signals.show_easter_egg();
            return;
        }
        ++out_of_energy_clicked;
        // Each click restarts the one-second wait, and its timeout sets the count to zero. The ten
        // clicks may take longer in total, as long as no gap reaches a second.
        out_of_energy_timer_->start();
        if (out_of_energy_clicked >= EASTER_EGG_CLICKS) {
            out_of_energy_clicked = 0;
            out_of_energy_timer_->stop();
            s.signals.show_easter_egg();
        }
        return;
    }
    const int per = clicks_per_message();
    const bool super_fast = s.global_tree.flag("super_fast_wish");
    ++clicked;
    if (clicked % per == 0) {
        // With 3 clicks per message, click 3 gives text 0 and click 18 text 5. The remainder
        // matters when "fast_wish" arrives in mid-cycle: click 11 at one per message gives 10 % 6
        // = 4 instead of running past the table.
        const int i = (clicked / per - 1) % static_cast<int>(TEXTS.size());
        show_message(super_fast ? TEXTS.back() : TEXTS[static_cast<std::size_t>(i)]);
    }
    // A cycle is 3 * 6 = 18 clicks, 6 with "fast_wish", 3 with "super_fast_wish" and 1 with both.
    // A count already past the mark pays too.
    if (clicked < per * (super_fast ? 1 : static_cast<int>(TEXTS.size()))) return;
    const int index = reward_count_;
    pay(index);
    clicked = 0;
    set_reward_count(reward_count_ + 1);
    if (!s.global_tree.flag("all_in_one")) return;
    // The rest of the day's rewards follow one by one, in order of their index.
    const int from = reward_count_;
    const int to = daily_max();
    // The day counts as spent before the timer pays, so clicks during the payout take the
    // empty-pool branch. With a maximum of 10 and 2 rewards taken, index 2 is paid above and 3 to
    // 9 stay pending.
    set_reward_count(to);
    if (from >= to) return;
    pending_next_ = from;
    pending_to_ = to;
    reward_timer_->start();
}

void WishPool::on_save_all() {
    // The clicks are saved too, so a cycle begun before saving goes on after loading.
    svc().saves.s(SAVE_KEY, Json{{"reward_count", reward_count_}, {"clicked", clicked}});
}

void WishPool::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    const SectionReader r(section, SAVE_KEY);
    clicked = std::max(0, r.whole("clicked", 0));
    // Missing values load as 0 and negative ones are raised to 0. There is no upper limit here;
    // out_of_energy() compares with >=, so a count above the maximum still reads as spent.
    set_reward_count(r.whole("reward_count", 0));
}

}  // namespace game
