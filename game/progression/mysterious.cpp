/*
 * Builds a clickable town figure with a hint above it and a staff whose gem glows and floats, and
 * passes clicks on the figure on as mysterious_clicked. The constructor creates the nodes with the
 * staff hidden; entering the tree shows the hint and starts the idle animation. From then on each
 * animation end picks the next one, and with the staff shown a finished touch lifts the gem just
 * as a click does. floating_ and glowing_ tie the pointer, the tween and the animation choice
 * together.
 */
#include "game/progression/mysterious.hpp"

#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/line_2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/battle/hint.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/core/clickable.hpp"
#include "game/core/util.hpp"

namespace game {

namespace {
constexpr std::string_view FIGURE_SCENE = "dark_mage";
}

Mysterious::Mysterious(std::string name) : engine::Node2D(std::move(name)) {
    staff_ = make_child<engine::Node2D>("Staff");
    staff_->set_position({34.0f, 0.0f});
    auto* pole = staff_->make_child<engine::Line2D>("Pole");
    pole->set_points({{0.0f, 40.0f}, {0.0f, -46.0f}});
    pole->set_width(5.0f);
    pole->set_color(engine::Color::rgba8(0x6b, 0x45, 0x2a));
    gem_ = staff_->make_child<engine::Node2D>("Gem");
    // gem_offset and the float tween measure from this height, so the gem has to start exactly on
    // it.
    gem_rest_y_ = -58.0f;
    gem_->set_position({0.0f, gem_rest_y_});
    auto* gem_sprite = gem_->make_child<engine::Sprite2D>("GemSprite");
    gem_sprite->set_texture(engine::textures().load("art/materials/material_crystal.png"));
    gem_sprite->set_scale({0.4f, 0.4f});
    gem_area_ = gem_->make_child<Clickable>("GemArea");
    gem_area_->set_shape(engine::Shape2D::circle(14.0f));
    gem_area_->sort_priority = 2;
    gem_area_->pressing.connect([this](bool on) { gem_pressed(on); });
    gem_area_->click.connect([this] { gem_clicked(); });

    figure_ = make_child<engine::AnimatedSprite2D>("Figure");
    // If the scene is not described, the figure has no frames and play() quietly does nothing.
    if (const FighterScene* scene = FighterFrames::descriptions().monster(FIGURE_SCENE))
        figure_->set_sprite_frames(FighterFrames::frames(*scene));
    // It faces the town, away from the castle on its right.
    figure_->set_scale({-1.0f, 1.0f});
    // Looping and one-shot animations end through different signals; both lead to the same choice
    // of what plays next.
    figure_->animation_finished.connect([this] { on_animation_finished(); });
    figure_->animation_looped.connect([this] { on_animation_finished(); });
    figure_area_ = make_child<Clickable>("FigureArea");
    figure_area_->set_shape(engine::Shape2D::rectangle({24.0f, 32.0f}));
    figure_area_->set_sprite(figure_);
    figure_area_->click.connect([this] { figure_clicked(); });

    hint_ = make_child<Hint>();
    hint_->set_position({0.0f, -56.0f});
    show_staff(false);
}

void Mysterious::enter_tree() {
    engine::Node2D::enter_tree();
    show_hint(true);
    play(IDLE);
}

void Mysterious::show_hint(bool b) { hint_->show_hint(b); }
bool Mysterious::hint_shown() const { return hint_->is_visible(); }

// The gem's input follows its visibility, so a hidden staff takes no clicks.
void Mysterious::show_staff(bool b) {
    staff_->set_visible(b);
    gem_area_->handle_input = b;
}
bool Mysterious::staff_shown() const { return staff_->is_visible(); }

void Mysterious::figure_clicked() {
    if (!is_visible_in_tree()) return;
    mysterious_clicked.emit();
}

float Mysterious::gem_offset() const { return gem_->position().y - gem_rest_y_; }

// GLOW lies above 1, so the modulate colour brightens the gem instead of tinting it.
void Mysterious::glow(bool on) {
    glowing_ = on;
    gem_->set_modulate(on ? engine::Color{GLOW, GLOW, GLOW, 1.0f} : engine::colors::kWhite);
}

void Mysterious::gem_pressed(bool pressed) {
    // During the float the tween owns the glow; releasing the pointer would otherwise switch it
    // off in mid-air.
    if (floating_) return;
    glow(pressed);
}

void Mysterious::gem_clicked() {
    // The old tween has to go first, or its closing callback would clear the flags during the new
    // float.
    if (gem_tween_) gem_tween_->kill();
    // A click while it floats rises on from where the gem is, so two quick clicks stack.
    const float target = gem_offset() - DIFF;
    glow(true);
    floating_ = true;
    // From rest the target is -10: up in 0.5 s, then down in 10 / 30, about 0.33 s. A click at
    // offset -6 aims for -16 and falls for about 0.53 s.
    gem_tween_ = engine::create_tween(this);
    auto set_y = [this](float y) { gem_->set_position({gem_->position().x, gem_rest_y_ + y}); };
    gem_tween_->tween_property<float>([this] { return gem_offset(); }, set_y, target, RISE_TIME)
        .set_trans(engine::TransitionType::Expo)
        .set_ease(engine::EaseType::Out);
    gem_tween_->tween_property<float>([this] { return gem_offset(); }, set_y, 0.0f, std::abs(target) / FALL_SPEED)
        .set_trans(engine::TransitionType::Expo)
        .set_ease(engine::EaseType::In);
    gem_tween_->tween_callback([this] {
        glow(false);
        floating_ = false;
    });
}

void Mysterious::play(std::string_view name) {
    const auto& frames = figure_->sprite_frames();
    if (!frames || !frames->has_animation(name)) return;
    Util::play_frames(figure_, name);
}

void Mysterious::on_animation_finished() {
    if (staff_shown()) {
        if (figure_->animation() == TOUCH) gem_clicked();
        // A touch that has just ended made the gem glow through gem_clicked, so idle follows and
        // two touches do not run back to back.
        if (!glowing_ && engine::global_random().randf() < TOUCH_AGAIN_CHANCE) {
            play(TOUCH);
            return;
        }
    }
    play(IDLE);
}

}  // namespace game
