/*
 * Walks a hero's figure about the town by moving the figure, not this node. After add_character
 * places it, the control runs in a circle: start_move asks the navigation for a path, process
 * follows it frame by frame, wait_for_next idles and starts the timer, and the timeout draws the
 * next action. A figure sent out leaves this circle, since start_timer_ is then false and it stays
 * idle on arrival. Visibility depends on both the show signal and the global wanderers setting.
 */
#include "game/battle/wanderer.hpp"

#include <cmath>
#include <cstdint>

#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"
#include "game/services.hpp"

namespace game {

namespace {

constexpr double kFadeOut = 0.5;
constexpr double kFadeIn = 0.2;

std::uint32_t fnv1a32(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

Wanderer::Wanderer() : engine::Node2D("Wanderer") {
    timer_ = make_child<engine::Timer>("ActionTimer");
    timer_->set_one_shot(true);
    (void)timer_->timeout.connect(this, [this] { on_timeout(); });
    set_process(false);
    if (has_services())
        show_wanderers_ = svc().signals.show_wanderers_signal.connect([this](bool on) {
            should_visible_ = on;
            apply_visibility();
        });
}

Wanderer::~Wanderer() {
    show_wanderers_.disconnect();
    // The fade's last callback uses this object, so the tween must not outlive it.
    if (fade_) fade_->kill();
    // Freeing a wanderer frees its hero figure with it.
    if (Character* c = character_.get()) c->queue_free();
}

Character* Wanderer::character() const { return character_.get(); }

bool Wanderer::wanderers_on() const { return !has_services() || svc().global.wanderers; }

void Wanderer::apply_visibility() {
    Character* c = character_.get();
    if (!c) return;
    // need_hiding follows the setting alone, while the figure's visibility also needs
    // should_visible_.
    c->need_hiding = !wanderers_on();
    c->set_visible(should_visible_ && wanderers_on());
}

void Wanderer::play(std::string_view action) {
    current_action_ = std::string(action);
    if (Character* c = character_.get()) c->play(current_action_);
}

void Wanderer::add_character(Character* character, GrassAndSand* navigation, bool is_out) {
    // Any walk of the previous figure ends before the new one is taken over. A null figure or
    // navigation leaves the wanderer standing still.
    set_process(false);
    moving_ = false;
    character_ = character;
    navigation_ = navigation;
    if (!character || !navigation) return;
    apply_visibility();
    // Paths are in the layer's space, so the figure has to be the layer's child for its position
    // to match them.
    if (character->parent() != static_cast<engine::Node*>(&navigation->layer())) {
        std::unique_ptr<engine::Node> owned = character->parent() ? character->detach() : nullptr;
        if (owned) navigation->layer().add_child(std::move(owned));
    }
    // The wanderer sets the position itself; the figure's own processing stays off meanwhile.
    character->set_process(false);
    character->set_physics_process(false);
    out_ = is_out;
    start_timer_ = !is_out;
    character->set_position(is_out ? navigation->out_end : navigation->origin);
    // The colour is derived from the key, so a hero keeps the same one each time. The top three
    // bytes become red, green and blue: 0x12345678 gives (18, 52, 86).
    const std::uint32_t h = fnv1a32(character->character_key);
    line_color_ = engine::Color::rgba8(static_cast<int>(h >> 24), static_cast<int>((h >> 16) & 0xFF),
                                       static_cast<int>((h >> 8) & 0xFF), 255);
    engine::start(this, begin());
}

engine::Task Wanderer::begin() {
    set_wait_time();
    Character* c = character_.get();
    if (c && wanderers_on() && c->is_inside_tree()) {
        c->show_on_start(kFadeIn);
        // The first walk waits until the figure has reported itself shown. Outside the tree, or
        // with wanderers switched off, this wait is skipped.
        co_await c->shown;
    }
    if (out_) co_return;
    start_move(FAST_MOVE, false, GrassAndSand::NO_GOAL);
}

void Wanderer::set_wait_time() {
    timer_->set_wait_time(engine::global_random().randf_range(MIN_WAIT, MAX_WAIT));
}

void Wanderer::on_timeout() {
    if (fade_) fade_->kill();
    const std::size_t pick = engine::global_random().randi() % ACTIONS.size();
    do_action(ACTIONS[pick]);
}

void Wanderer::do_action(std::string_view action, engine::Vec2 target) {
    timer_->stop();
    // Each action draws the length of the next pause anew, so the wanderers do not fall into step.
    set_wait_time();
    if (action == "move" && wanderers_on()) {
        start_move(SLOW_MOVE, false, target);
        return;
    }
    // Any action but "move" ends up here as another pause, and so does "move" while wanderers are
    // off.
    wait_for_next();
}

void Wanderer::move(bool out) {
    timer_->stop();
    // Going out turns the timer off for the arrival; coming back turns it on, and the wandering
    // resumes.
    start_timer_ = !out;
    start_move(SUPER_FAST_MOVE, out, out ? engine::Vec2{} : GrassAndSand::NO_GOAL);
}

void Wanderer::start_move(double base_speed, bool mission, engine::Vec2 target) {
    Character* c = character_.get();
    if (!c || !navigation_) return;
    // A base speed of 100 gives 80 to 120, so figures with the same pace drift apart.
    speed_ = base_speed * engine::global_random().randf_range(0.8, 1.2);
    c->speed = speed_;
    play("move");
    out_ = mission;
    const engine::Vec2 from = c->position();
    if (mission) {
        path_ = navigation_->out(from);
    } else {
        engine::Vec2 goal = target;
        // A zero target stands for a stroll: a random direction and distance from where the figure
        // is. The point (0, 0) itself can therefore not be asked for as a goal.
        if (goal == engine::Vec2{}) {
            const double angle = engine::global_random().randf_range(0.0, 2.0 * M_PI);
            const double d = engine::global_random().randf_range(STROLL_MIN, STROLL_MAX);
            goal = {from.x + static_cast<float>(std::cos(angle) * d), from.y + static_cast<float>(std::sin(angle) * d)};
        }
        path_ = navigation_->move(from, goal);
    }
    if (path_.empty()) {
        // No way there: stand and draw the next action later.
        wait_for_next();
        return;
    }
    moving_ = true;
    set_process(true);
    queue_redraw();
}

void Wanderer::process(double delta) {
    if (has_services() && svc().global.quitting()) return;
    Character* c = character_.get();
    if (!c || !moving_) return;
    // wait_for_next can run during a walk, through show_character, and would leave the timer going
    // and the idle animation on; both are put right here.
    timer_->stop();
    if (current_action_ != "move") play("move");
    const engine::Vec2 before = c->position();
    double remaining = speed_ * delta;
    engine::Vec2 at = before;
    // One frame may pass several points. With 10 pixels to go and points 4 and then 12 pixels
    // further on, the first is used up and the remaining 6 lead halfway to the second.
    while (!path_.empty()) {
        const engine::Vec2 next = path_.front();
        const double d = std::hypot(next.x - at.x, next.y - at.y);
        if (remaining > d) {
            remaining -= d;
            at = next;
            path_.erase(path_.begin());
            continue;
        }
        // With a zero delta on top of a point, both distances are 0 and the division would be 0 /
        // 0.
        if (d > 0) {
            const float f = static_cast<float>(remaining / d);
            at = {at.x + (next.x - at.x) * f, at.y + (next.y - at.y) * f};
        }
        break;
    }
    c->set_position(at);
    // A purely vertical step keeps the old facing.
    if (at.x > before.x) c->set_facing(1);
    else if (at.x < before.x) c->set_facing(-1);
    if (svc().global.debug()) queue_redraw();
    if (path_.empty()) {
        moving_ = false;
        set_process(false);
        queue_redraw();
        wait_for_next();
    }
}

void Wanderer::wait_for_next() {
    play("idle");
    // After going out the timer stays off, so no new action is drawn by itself.
    if (start_timer_) timer_->start();
}

void Wanderer::disappear() {
    timer_->stop();
    if (fade_) fade_->kill();
    Character* c = character_.get();
    if (!c) return;
    c->set_facing(1);
    play("move");
    moving_ = false;
    set_process(false);
    // Shared by both ways out: at once when the figure is outside the tree, otherwise after the
    // fade.
    const auto finish = [this] {
        should_visible_ = false;
        apply_visibility();
        // This plays "idle" without wait_for_next, so the timer stays stopped while the figure is
        // hidden.
        play("idle");
        path_.clear();
        queue_redraw();
    };
    if (!c->is_inside_tree()) {
        finish();
        return;
    }
    fade_ = engine::create_tween(c);
    fade_->tween_property<float>([c](float a) { c->set_modulate(c->modulate().with_alpha(a)); }, c->modulate().a,
                                 0.0f, kFadeOut);
    fade_->tween_callback(finish);
}

void Wanderer::show_character() {
    if (fade_) fade_->kill();
    Character* c = character_.get();
    if (!c) return;
    // disappear leaves the alpha at 0, or partway if its fade was cut off, so visibility alone
    // would not bring the figure back.
    c->set_modulate(c->modulate().with_alpha(1.0f));
    wait_for_next();
    should_visible_ = true;
    apply_visibility();
}

void Wanderer::draw() {
    if (!has_services() || !svc().global.debug()) return;
    Character* c = character_.get();
    if (!c || path_.empty()) return;
    std::vector<engine::Vec2> points{to_local(c->global_position())};
    const engine::Node2D* layer = navigation_ ? &navigation_->layer() : nullptr;
    // Path points are in the layer's space and the line is drawn in this node's, so each goes
    // through global coordinates.
    for (const engine::Vec2 p : path_) points.push_back(layer ? to_local(layer->to_global(p)) : p);
    draw_polyline(points, line_color_, 3.0f, true);
}

}  // namespace game
