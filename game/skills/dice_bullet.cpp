/*
 * Drops a die onto the target, draws a face and strikes with that face's damage factor. Control
 * runs through callbacks: start() tweens the fall, the end of the tween calls hit_enemy(), which
 * draws the face and starts the life timer, and the timeout then makes the real strike through the
 * base class. face_shown_ tells that timeout apart from an ordinary one, and recycle() clears it
 * together with the face and the tween.
 */
#include "game/skills/dice_bullet.hpp"

#include <algorithm>

#include "engine/resources/sprite_frames.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace game {

DiceBullet::DiceBullet() : DirectBullet("DiceBullet") {
    dice_ = make_child<engine::AnimatedSprite2D>("Dice");
    auto frames = std::make_shared<engine::SpriteFrames>();
    const engine::TextureId tex = engine::textures().load("art/bullets/dice_bullet.png");
    frames->add_animation("roll", 12.0f, true);
    frames->add_animation("face", 0.0f, false);
    for (int i = 0; i < 6; ++i) {
        frames->add_frame("roll", tex);
        frames->add_frame("face", tex);
    }
    dice_->set_sprite_frames(frames);
}

// With min_point 3 this gives index 2, so the draw runs over the faces 3 to 6; 0 is raised to face
// 1 and 9 lowered to face 6.
int DiceBullet::lowest_face() const {
    // The skill passes its trait value unchecked: a face outside 1 to 6 would read past the
    // table or leave nothing to draw.
    return std::clamp(min_point, 1, 6) - 1;
}

void DiceBullet::start() {
    if (has_services()) svc().global.hide_bullet(dice_);
    dice_->play("roll");
    dice_->set_position({dice_->position().x, -FALL_HEIGHT});
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        recycle();
        return;
    }
    // A tween left from an earlier throw would go on moving the die and call hit_enemy() a second
    // time.
    if (dice_tween_) dice_tween_->kill();
    dice_tween_ = engine::create_tween(this);
    engine::AnimatedSprite2D* d = dice_;
    dice_tween_
        ->tween_property<float>([d](float y) { d->set_position({d->position().x, y}); }, -FALL_HEIGHT, 0.0f, FALL_TIME)
        .set_trans(engine::TransitionType::Bounce)
        .set_ease(engine::EaseType::Out);
    dice_tween_->tween_callback([this] { hit_enemy(); });
}

void DiceBullet::hit_enemy() {
    dice_->stop();
    dice_->set_animation("face");
    face_ = static_cast<int>(engine::global_random().randi_range(lowest_face(), 5));
    dice_->set_frame(face_);
    extra_damage_scale = FACE_SCALE[static_cast<std::size_t>(face_)];
    if (face_ == 5 && has_services()) extra_damage_scale *= svc().all_boosts.daneil_dice_scale();
    // The face shows a moment before the strike; the life timer then strikes and ends the bullet.
    face_shown_ = true;
    life_timer().start(SHOW_TIME);
}

void DiceBullet::on_timer_timeout() {
    if (!face_shown_) {
        DirectBullet::on_timer_timeout();
        return;
    }
    // Cleared before the strike, so a later timeout takes the base class's path.
    face_shown_ = false;
    // The strike may end or free this bullet, so afterwards it is reached only through the weak
    // handle, and ended only if it is not ending already.
    const engine::Weak<DiceBullet> me(this);
    DirectBullet::hit_enemy();
    if (DiceBullet* still = me.get(); still && !still->ending()) still->end_later();
}

void DiceBullet::recycle() {
    DirectBullet::recycle();
    if (dice_tween_) dice_tween_->kill();
    dice_tween_.reset();
    face_ = -1;
    face_shown_ = false;
    dice_->set_position({dice_->position().x, 0.0f});
}

}  // namespace game
