/*
 * Pointer input feeds three bullets that share one stat block: a segment that follows the pointer,
 * a small circle for clicks and a rectangle over the whole field. Pointer moves place the segment
 * bullet and add points to the trail, process() stretches the segment between frames, and a
 * repeating timer eats the trail from its old end. Clicks and field-wide hits raise their bullet's
 * hit flag, strike once, and leave a coroutine to lower the flag later. recompute() has to run
 * after a change of settings or boosts, since damage, trail visibility and the cursor all follow
 * from it.
 */
#include "game/battle/mouse_line.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/os/os.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/time/timer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/side.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"

namespace game {
namespace {

Bullet* make_bullet(engine::Node& parent, const char* name, Status* status) {
    auto* b = parent.make_child<Bullet>(name);
    b->elements = {Elements::E::Absolute};
    b->free_count = -1;
    b->set_type(Side::PLAYER);
    b->init(status);
    // The swipe's areas look for enemies; nothing needs to find them.
    if (HitArea* area = b->hit_area()) area->set_monitorable(false);
    // They live as long as the swipe itself: the field clears and the bullet cancels that end
    // every bullet in flight must pass them by.
    b->remove_from_group(std::string(Bullet::GROUP));
    return b;
}

}  // namespace

MouseLine::MouseLine() : engine::Line2D("MouseLine") {
    set_width(RADIUS * 2.0f);
    // Without services swipe_damage() gives 0, so the node can be built before they exist;
    // recompute() fills in the real damage later.
    auto block = std::make_unique<Status>(swipe_damage(), 1.0);
    block->max_hp = 1.0;
    block->parent_type = std::string(Side::PLAYER);
    block->character_key = character_key;
    block->set_type(C::TYPE::HERO);
    // The node takes ownership and status_ only observes. This must come before the bullets, which
    // are each initialised with the pointer.
    status_ = add(std::move(block));

    swipe_bullet_ = make_bullet(*this, "SwipeBullet", status_);
    // Zero length until process() sees the pointer move.
    swipe_bullet_->set_shape(engine::Shape2D::segment({}, {}));
    click_bullet_ = make_bullet(*this, "ClickBullet", status_);
    click_bullet_->set_shape(engine::Shape2D::circle(CLICK_RADIUS));
    click_bullet_->handle_hit = false;
    fullscreen_bullet_ = make_bullet(*this, "FullscreenBullet", status_);
    // The half size serves as both the extents and the centre, so the rectangle runs from the
    // origin to GAME_SIZE.
    const engine::Vec2 half{Global::GAME_SIZE.x / 2.0f, Global::GAME_SIZE.y / 2.0f};
    fullscreen_bullet_->set_shape(engine::Shape2D::rectangle(half));
    fullscreen_bullet_->set_position(half);
    fullscreen_bullet_->handle_hit = false;

    click_timer_ = make_child<engine::Timer>("ClickTimer");
    click_timer_->set_one_shot(true);
    hit_all_timer_ = make_child<engine::Timer>("HitAllTimer");
    hit_all_timer_->set_one_shot(true);
    trail_timer_ = make_child<engine::Timer>("TrailTimer");
    // Unlike the other two timers this one repeats. At one point per 0.05 s, a full trail of 20
    // points is gone in 1 s.
    trail_timer_->set_wait_time(TRAIL_TICK);
    trail_timer_->set_autostart(true);
    trail_timer_->timeout.connect(this, [this] { on_trail_tick(); });
}

MouseLine::~MouseLine() = default;

void MouseLine::ready() {
    engine::Line2D::ready();
    swipe_bullet_->set_working(false);
    // recompute() uses the services unchecked, so it must stay behind this return.
    if (!has_services()) return;
    Global& hub = svc().global;
    hub.less_effect_changed.connect(this, [this] { recompute(); });
    hub.touch_damage_changed_signal.connect(this, [this] { recompute(); });
    recompute();
}

double MouseLine::swipe_damage() {
    if (!has_services()) return 0.0;
    const Services& sv = svc();
    if (!sv.global.touch_damage) return 0.0;
    // With research 4, a run level of 1, a run factor of 1.5, the scale of 2 and a boost of 1, the
    // result is (4 + 1) x 1.5 x 2 x 1 = 15.
    return (sv.global_tree.touch_damage() + sv.difficulty.touch_damage()) * sv.difficulty.additional_touch_damage() *
           C::TOUCH_DAMAGE_SCALE * sv.all_boosts.swipe_scale();
}

void MouseLine::recompute() {
    const Services& sv = svc();
    // With the setting off there are no frame updates, hence no automatic clicks or field hits.
    set_process(sv.global.touch_damage);
    const double damage = swipe_damage();
    status_->set_damage(damage);
    const double critical = sv.all_boosts.swipe_critical_chance();
    if (status_->critical_chance != critical) status_->critical_chance = critical;
    // Reduced effects hide only the trail; the swipe keeps hitting, because its bullet depends on
    // damage and not on colour.
    const bool hidden = sv.global.less_effect || damage <= 0.0;
    set_color(color().with_alpha(hidden ? 0.0f : 1.0f));
    // Needs the damage set above, which it reads back from the stat block.
    refresh_swipe_working();
    // Called directly because process() may just have been switched off and could not restore the
    // system cursor.
    refresh_cursor();
}

std::string_view MouseLine::wanted_cursor() const {
    if (!has_services() || !svc().global.touch_damage || !battle_running() || !engine::os().window_focused()) return {};
    return cursor_pressed_ ? CURSOR_PRESSED : CURSOR_NORMAL;
}

void MouseLine::refresh_cursor() {
    const std::string_view want = wanted_cursor();
    engine::Os& os = engine::os();
    if (os.cursor() == want) return;
    // An image the window cannot use leaves the system cursor; it is tried again only once another
    // cursor was wanted in between, not every frame.
    if (!want.empty() && want == refused_cursor_) return;
    refused_cursor_.clear();
    if (want.empty()) {
        os.reset_cursor();
    } else if (!os.set_cursor(want, CURSOR_HOTSPOT)) {
        refused_cursor_ = std::string(want);
        os.reset_cursor();
    }
}

bool MouseLine::battle_running() { return has_services() && svc().global.in_battle; }

bool MouseLine::game_paused() const { return tree() && tree()->paused(); }

// ---- Pointer input ---------------------------------------------------------------------------

void MouseLine::input(const engine::InputEvent& event) {
    if (const auto* m = event.as<engine::MouseMotionEvent>()) {
        pointer_moved(m->position);
    } else if (const auto* b = event.as<engine::MouseButtonEvent>()) {
        if (b->pressed && b->button == engine::MouseButton::Left) click();
    } else if (const auto* t = event.as<engine::TouchEvent>()) {
        touch(t->position, t->pressed);
    } else if (const auto* d = event.as<engine::DragEvent>()) {
        // A drag moves the click circle but neither clicks nor adds to the trail.
        touch(d->position, false);
    }
}

void MouseLine::pointer_moved(engine::Vec2 p) {
    // The distance is taken from the last accepted point, not the last event, so slow movement
    // adds up: steps of 2 are ignored at 2 and 4 and accepted at 6.
    if ((p - last_position_).length() < MIN_MOVE) return;
    last_position_ = p;
    swipe_bullet_->set_position(p);
    curve_.add_point(p);
    if (curve_.count > MAX) curve_.remove_first();
    refresh_line();
    refresh_swipe_working();
    click_bullet_->set_position(p);
}

void MouseLine::touch(engine::Vec2 p, bool pressed) {
    // The circle moves first, so that a press hits where the finger landed.
    click_bullet_->set_position(p);
    queue_redraw();
    if (pressed) click();
}

void MouseLine::click() {
    // The checks sit here because automatic clicks from process() arrive without any of their own
    // for pause or the setting.
    if (!has_services() || !svc().global.touch_damage || game_paused() || !battle_running()) return;
    click_bullet_->handle_hit = true;
    click_bullet_->hit_all_in_area();
    cursor_pressed_ = true;
    refresh_cursor();
    // Clicks close together share one window: each restarts the wait.
    engine::start(this, lower_click_flag());
}

engine::Task MouseLine::lower_click_flag() {
    click_timer_->start(CLICK_TIME);
    // Clicks at 0 s and 0.06 s keep the flag up until 0.16 s. The steps below only set final
    // values, so running them once per click changes nothing.
    co_await click_timer_->timeout;
    cursor_pressed_ = false;
    refresh_cursor();
    click_bullet_->handle_hit = false;
}

// ---- Per frame -------------------------------------------------------------------------------

void MouseLine::process(double delta) {
    // The battle starting or ending and the window's focus coming or going change the cursor.
    refresh_cursor();
    // Comes after the cursor refresh, so that leaving a battle still brings back the system
    // cursor.
    if (!battle_running()) return;
    const bool paused = game_paused();
    if (!paused) {
        const engine::Vec2 at = swipe_bullet_->position();
        if (at != last_bullet_position_) {
            // The segment is relative to the bullet, from its new position back to the previous
            // one. Moving from (100, 50) to (130, 50) gives (0, 0) to (-30, 0), so a fast pointer
            // leaves no gaps between frames.
            swipe_bullet_->set_shape(engine::Shape2D::segment({}, last_bullet_position_ - at));
            last_bullet_position_ = at;
        }
        hit_all_step(delta);
    }
    const Services& sv = svc();
    if (sv.global_tree.auto_click_enemies() != 0) {
        click_hit_timer_ += delta;
        // A long frame is caught up and the remainder kept: 5 s on the timer gives two clicks and
        // leaves 1 s.
        while (click_hit_timer_ > HIT_CLICK_INTERVAL) {
            click_hit_timer_ -= HIT_CLICK_INTERVAL;
            click();
        }
    }
    queue_redraw();
}

void MouseLine::hit_all_step(double delta) {
    const Services& sv = svc();
    const int n = sv.all_boosts.auto_swipe_all();
    // Also keeps the division below from meeting a zero.
    if (n == 0) return;
    fullscreen_bullet_timer_ += delta;
    // More boosts shorten the wait: one gives a hit every 4 s, two every 2 s.
    const double interval = HIT_ALL_INTERVAL / n;
    while (fullscreen_bullet_timer_ > interval) {
        fullscreen_bullet_timer_ -= interval;
        hit_all();
    }
}

void MouseLine::hit_all() {
    Services& sv = svc();
    fullscreen_bullet_->handle_hit = true;
    sv.signals.swipe_all();
    fullscreen_bullet_->extra_damage_scale = sv.global_tree.auto_click_enemies();
    fullscreen_bullet_->hit_all_in_area();
    engine::start(this, lower_hit_all_flag());
}

engine::Task MouseLine::lower_hit_all_flag() {
    hit_all_timer_->start(HIT_ALL_TIME);
    co_await hit_all_timer_->timeout;
    fullscreen_bullet_->handle_hit = false;
}

// ---- Trail -----------------------------------------------------------------------------------

void MouseLine::refresh_line() { set_points(curve_.points()); }

void MouseLine::refresh_swipe_working() {
    // Needs both a trail and some damage, so it is called again whenever either may have changed.
    swipe_bullet_->set_working(curve_.count > 0 && status_->base_damage() > 0.0);
}

void MouseLine::on_trail_tick() {
    const bool had_points = curve_.count > 0;
    if (had_points) {
        curve_.remove_first();
        refresh_line();
    } else {
        ++points_run_out_counter_;
    }
    // Once the trail is empty the swipe bullet stays on for ten more ticks, about 0.5 s, before it
    // is switched off. While points remain, the count is held at zero.
    if (curve_.count > 0 || points_run_out_counter_ >= RUN_OUT_TICKS) {
        points_run_out_counter_ = 0;
        refresh_swipe_working();
    }
}

void MouseLine::draw() {
    engine::Line2D::draw();
    // battle_running() must be tested first, as it also checks that the services exist.
    if (battle_running() && svc().global.touch_damage)
        draw_circle(click_bullet_->position(), CLICK_RADIUS, engine::colors::kWhite.with_alpha(0.5f));
}

}  // namespace game
