/*
 * Flies up to MAX_ICONS icons between two screen points. move_to() gives each icon a Flight with
 * random times and curves, then process() advances one shared clock and place_icons() works out
 * the positions from it. At DURATION finish() tells the listeners and returns the node to the
 * pool. Trackers outlive a burst: the first active_ of them pair by index with flights_, the rest
 * lie idle.
 */
#include "game/ui/currency_icon_burst.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/util/random.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/ui/tracker.hpp"

namespace game {
namespace {

constexpr float kEndScale = 1.5f;
constexpr float kRubyStartScale = 5.0f;
constexpr float kStartScale = 2.5f;
// The icon's size at scale 1, whatever the picture's own size.
constexpr float kIconSize = 16.0f;

// move_to() picks from this table and the next by index, 0 to 3 and 0 to 1, so a new entry needs a
// wider range there.
constexpr engine::TransitionType kTrans[] = {engine::TransitionType::Linear, engine::TransitionType::Sine,
                                             engine::TransitionType::Circ, engine::TransitionType::Back};
constexpr engine::EaseType kEase[] = {engine::EaseType::Out, engine::EaseType::In};

// Clamped, so an icon that arrives early stays at its target: 0.3 of 0.5 s gives 0.6, 0.6 of 0.5 s
// gives 1. A time of zero counts as arrived and avoids the division.
double progress(double elapsed, double time) { return time > 0.0 ? std::min(1.0, elapsed / time) : 1.0; }

}  // namespace

CurrencyIconBurst::CurrencyIconBurst() { set_name("CurrencyIconBurst"); }

void CurrencyIconBurst::register_scene(Pool& pool) {
    pool.set_scene(Pool::CURRENCY_ICON, [] { return std::make_unique<CurrencyIconBurst>(); });
}

void CurrencyIconBurst::move_to(engine::Vec2 from, engine::Vec2 target, double amount, std::string_view texture,
                                bool is_ruby) {
    // 7.9 gives 7 icons, 500 gives 20, while 0.5, -3, NaN and infinity give none. A burst of no
    // icons still runs its full time and emits finished.
    const double whole = std::isfinite(amount) ? std::floor(std::min<double>(MAX_ICONS, amount)) : 0.0;
    const int count = std::max(0, static_cast<int>(whole));
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        finished.emit();
        return;
    }
    const engine::TextureId picture = texture.empty() ? engine::TextureId{} : engine::textures().load(texture);
    const engine::TextureInfo* info = engine::textures().info(picture);
    // A picture 64 wide gives 0.25, so at the start scale of 2.5 it is drawn 40 wide and at the
    // end 24. Without a usable width the factor is 1.
    size_scale_ = info && info->width > 0 ? kIconSize / static_cast<float>(info->width) : 1.0f;
    start_scale_ = is_ruby ? kRubyStartScale : kStartScale;
    target_ = target;

    // The icons are kept between bursts; a bigger burst than any before makes the rest.
    while (static_cast<int>(trackers_.size()) < count) trackers_.push_back(make_child<Tracker>("Icon"));
    // Goes over the idle trackers too, not just the first count, so a small burst after a big one
    // starts with all of them reset.
    for (Tracker* t : trackers_) {
        t->init_texture(picture);
        t->clear();
    }
    engine::Random& rng = engine::global_random();
    flights_.assign(static_cast<std::size_t>(count), Flight{});
    for (Flight& f : flights_) {
        f.from = from;
        // Both times lie between 0.48 and 0.6 s, never beyond DURATION, so every icon has arrived
        // when finish() runs.
        f.time_x = DURATION * rng.randf_range(0.8, 1.0);
        f.time_y = DURATION * rng.randf_range(0.8, 1.0);
        f.ease_x = kEase[rng.randi_range(0, 1)];
        f.ease_y = kEase[rng.randi_range(0, 1)];
        f.trans_x = kTrans[rng.randi_range(0, 3)];
        f.trans_y = kTrans[rng.randi_range(0, 3)];
    }
    active_ = count;
    elapsed_ = 0.0;
    flying_ = true;
    // Needs flights_, active_, elapsed_, target_ and the scales, all set above.
    place_icons();
    const engine::Vec2 origin = global_position();
    for (int i = 0; i < active_; ++i) trackers_[static_cast<std::size_t>(i)]->start(from - origin);
    set_process(true);
}

// Each icon runs its own x and y curves and shrinks on the way in; its trail follows by itself.
void CurrencyIconBurst::place_icons() {
    const engine::Vec2 origin = global_position();
    // This curve dips below zero before it rises, so the icons swell a little first: at -0.1 a
    // start scale of 2.5 becomes 2.6 on its way to 1.5.
    const double shrink = engine::transition(engine::TransitionType::Back, engine::EaseType::In, progress(elapsed_, DURATION));
    const float scale = size_scale_ * static_cast<float>(start_scale_ + (kEndScale - start_scale_) * shrink);
    for (int i = 0; i < active_; ++i) {
        const Flight& f = flights_[static_cast<std::size_t>(i)];
        const double kx = engine::transition(f.trans_x, f.ease_x, progress(elapsed_, f.time_x));
        const double ky = engine::transition(f.trans_y, f.ease_y, progress(elapsed_, f.time_y));
        const engine::Vec2 at{static_cast<float>(f.from.x + (target_.x - f.from.x) * kx),
                              static_cast<float>(f.from.y + (target_.y - f.from.y) * ky)};
        Tracker* t = trackers_[static_cast<std::size_t>(i)];
        // Flights are in screen points, but the sprite sits under this node, so the node's own
        // position is taken off.
        t->sprite()->set_position(at - origin);
        t->set_icon_scale({scale, scale});
    }
}

void CurrencyIconBurst::process(double delta) {
    if (!flying_) return;
    elapsed_ += delta;
    place_icons();
    if (elapsed_ >= DURATION) finish();
}

void CurrencyIconBurst::finish() {
    flying_ = false;
    set_process(false);
    // Emitted before the pool takes the node back, because recycle() clears active_ and a listener
    // may still read icon_count().
    finished.emit();
    svc().pool.recycle(Pool::CURRENCY_ICON, this);
}

// Stops the flight itself, so it also works for a node handed back before finish(). The trackers
// stay as children for the next burst.
void CurrencyIconBurst::recycle() {
    flying_ = false;
    for (Tracker* t : trackers_) {
        t->init_texture(t->sprite()->texture());
        t->clear();
    }
    flights_.clear();
    active_ = 0;
    elapsed_ = 0.0;
    set_process(false);
}

}  // namespace game
