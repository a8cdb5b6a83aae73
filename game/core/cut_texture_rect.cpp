#include "game/core/cut_texture_rect.hpp"

namespace game {

CutTextureRect::CutTextureRect(std::string name) : engine::Node2D(std::move(name)) { set_process(true); }

CutTextureRect::~CutTextureRect() { icon_cut_.disconnect(); }

void CutTextureRect::set_icon(std::shared_ptr<CutIcon> icon) {
    icon_cut_.disconnect();
    icon_ = std::move(icon);
    if (icon_) icon_cut_ = icon_->cut_signal.connect(this, [this] { recut(); });
    restart_animation();
}

void CutTextureRect::set_texture(engine::TextureId texture, engine::Vec2 size) {
    icon_cut_.disconnect();
    icon_.reset();
    texture_ = texture;
    texture_size_ = size;
    recut();
}

void CutTextureRect::set_display_size(engine::Vec2 size) {
    display_size_ = size;
    queue_redraw();
}

void CutTextureRect::set_allow_animation(bool on) {
    allow_animation_ = on;
    restart_animation();
}

bool CutTextureRect::animating() const {
    return icon_ && icon_->animated && allow_animation_ && icon_->fps > 0.0 && icon_->end > icon_->start;
}

void CutTextureRect::restart_animation() {
    in_extra_ = false;
    frame_time_ = 0.0;
    shown_frame_ = icon_ ? (animating() ? icon_->start : icon_->frame()) : 0;
    recut();
}

void CutTextureRect::recut() {
    if (icon_) {
        if (!animating()) shown_frame_ = icon_->frame();
        texture_ = icon_->origin();
        region_ = icon_->region(shown_frame_);
        tint_ = icon_->tint();
    } else {
        region_ = {{0, 0}, texture_size_};
        tint_ = {};
    }
    queue_redraw();
}

void CutTextureRect::play_extra() {
    if (!icon_ || icon_->end2 <= icon_->start2 || icon_->fps <= 0.0) return;
    in_extra_ = true;
    frame_time_ = 0.0;
    shown_frame_ = icon_->start2;
    recut();
}

void CutTextureRect::process(double delta) {
    if (!icon_ || !(animating() || in_extra_)) return;
    const double step = 1.0 / icon_->fps;
    frame_time_ += delta;
    bool changed = false;
    while (frame_time_ >= step) {
        frame_time_ -= step;
        ++shown_frame_;
        changed = true;
        if (in_extra_ && shown_frame_ >= icon_->end2) {
            in_extra_ = false;
            shown_frame_ = icon_->start;
        } else if (!in_extra_ && shown_frame_ >= icon_->end) {
            shown_frame_ = icon_->start;
            loop_finished.emit();
        }
        if (!animating() && !in_extra_) {
            frame_time_ = 0.0;
            break;
        }
    }
    if (changed) recut();
}

void CutTextureRect::draw() {
    if (texture_ == 0) return;
    const engine::Vec2 size = display_size_.x > 0 && display_size_.y > 0 ? display_size_ : region_.size;
    draw_texture_rect_region(texture_, {{0, 0}, size}, region_, tint_);
}

}  // namespace game
