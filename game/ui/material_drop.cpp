/*
 * Animates a pooled icon-and-count line through one tween: wait, fade in, rise while shrinking to
 * normal size, hold, fade out, then play a sound and go back to the pool. Call init first to set
 * the content and size, then show_up to start the tween. The control itself stays where it was
 * placed; the inner row does the rising.
 */
#include "game/ui/material_drop.hpp"

#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/sound_player.hpp"
#include "game/services.hpp"

namespace game {

MaterialDrop::MaterialDrop(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_custom_minimum_size({0.0f, 0.0f});
    row_ = make_child<engine::HBoxContainer>("Row");
    row_->set_mouse_filter(engine::MouseFilter::Ignore);
    icon_ = row_->make_child<engine::TextureRect>(engine::TextureId{}, "Icon");
    icon_->set_custom_minimum_size({32.0f, 32.0f});
    icon_->set_expand(true);
    icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    count_ = row_->make_child<engine::Label>(std::string(), "Count");
    count_->set_vertical_alignment(engine::VAlign::Center);
    // Invisible until show_up fades it in.
    set_opacity(0.0f);
}

void MaterialDrop::register_scene(Pool& pool) {
    pool.set_scene(Pool::MATERIAL_DROP, [] { return std::make_unique<MaterialDrop>(); });
}

void MaterialDrop::init(engine::TextureId icon, int count) {
    icon_->set_texture(icon);
    count_->set_text("+" + std::to_string(count));
    // Measured after the texture and text are set, since both affect the row's minimum size.
    const engine::Vec2 size = row_->combined_minimum_size();
    row_->set_size(size);
    set_custom_minimum_size(size);
    set_size(size);
    // Scaling is centred on the line instead of its top-left corner.
    set_pivot_offset(size * 0.5f);
}

void MaterialDrop::show_up(int k) {
    // A tween still running would fight over the opacity and recycle the line too early.
    if (tween_) tween_->kill();
    const double d = 2.0 * svc().global.normal_anim_duration();
    start_delay_ = (k - 1) * LINE_DELAY;
    row_->set_position({0.0f, 0.0f});
    set_opacity(0.0f);
    tween_ = engine::create_tween(this);
    tween_->tween_interval(start_delay_);
    tween_->tween_method<float>([this](float a) { set_opacity(a); }, 0.0f, 1.0f, 0.2 * d);
    tween_->tween_method<float>([this](float y) { row_->set_position({0.0f, y}); }, 0.0f, -START_Y, d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::Out);
    // Runs alongside the rise; the steps after it wait for both. Without the start delay the whole
    // animation lasts 0.2d + d + d + 0.2d = 2.4d.
    tween_->parallel()
        .tween_method<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, {2.0f, 2.0f}, {1.0f, 1.0f}, d);
    tween_->tween_interval(d);
    tween_->tween_method<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, 0.2 * d);
    tween_->tween_callback([this] {
        if (play_sfx) play_sfx("pick_up");
        else svc().sound_player.play_sfx("pick_up");
        svc().pool.recycle(Pool::MATERIAL_DROP, this);
    });
}

void MaterialDrop::recycle() {
    // Killed first, so its last callback can't hand the line back a second time.
    if (tween_) tween_->kill();
    tween_.reset();
    set_opacity(0.0f);
    row_->set_opacity(1.0f);
    row_->set_position({0.0f, 0.0f});
    set_scale({1.0f, 1.0f});
}

}  // namespace game
