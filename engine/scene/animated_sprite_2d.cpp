/*
 * Plays the frames of a shared SpriteFrames over time and draws the current one. The position is
 * frame_ plus progress_, which runs from 0 to 1 within a frame, or from 1 to 0 when playing
 * backwards. Frame changes go through show_frame, which emits frame_changed. Switching, playing,
 * stopping or setting a frame raises serial_, and that is how advance notices that a signal
 * handler has changed playback under it.
 */
#include "engine/scene/animated_sprite_2d.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/resources/texture_table.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

AnimatedSprite2D::AnimatedSprite2D(std::string name) : SpritePlacement(std::move(name)) {
    // Always processing: switching processing on and off reorders the tree's process list,
    // which costs more than an early return.
    set_process(true);
}

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<const SpriteFrames> frames) {
    frames_ = std::move(frames);
    ++serial_;
    // The current animation name survives if the new set has it; otherwise the first one is taken.
    // With an empty set the name stays and current() gives nullptr.
    if (frames_ && !frames_->has_animation(animation_)) {
        auto names = frames_->animation_names();
        if (!names.empty()) animation_ = names.front();
    }
    show_frame(0, 0.0f);
    // show_frame returns early when frame 0 was already showing, yet the new set may draw it
    // differently.
    queue_redraw();
}

const SpriteFrames::Animation* AnimatedSprite2D::current() const {
    return frames_ ? frames_->find(animation_) : nullptr;
}

const SpriteFrames::Frame* AnimatedSprite2D::current_frame() const {
    const auto* a = current();
    if (!a || frame_ < 0 || frame_ >= static_cast<int>(a->frames.size())) return nullptr;
    return &a->frames[static_cast<std::size_t>(frame_)];
}

int AnimatedSprite2D::frame_count() const {
    const auto* a = current();
    return a ? static_cast<int>(a->frames.size()) : 0;
}

void AnimatedSprite2D::show_frame(int frame, float progress) {
    // Progress is stored even when the frame stays the same, so a call with the current frame can
    // still rewind it.
    progress_ = progress;
    if (frame == frame_) return;
    frame_ = frame;
    queue_redraw();
    frame_changed.emit();
}

void AnimatedSprite2D::set_animation(const std::string& name) {
    if (name == animation_) return;
    ++serial_;
    // The name is set before show_frame, so a frame_changed handler already sees the new
    // animation. playing_ is untouched, and a playing sprite carries on with the new one.
    animation_ = name;
    show_frame(0, 0.0f);
    queue_redraw();
    animation_changed.emit();
}

void AnimatedSprite2D::play(const std::string& name, float custom_speed, bool from_end) {
    const std::string& wanted = name.empty() ? animation_ : name;
    const SpriteFrames::Animation* anim = frames_ ? frames_->find(wanted) : nullptr;
    if (!anim) {
        log_error("scene", "node '" + this->name() + "' has no animation '" + wanted + "'");
        return;
    }
    ++serial_;
    custom_speed_ = custom_speed;
    const int last = std::max(0, static_cast<int>(anim->frames.size()) - 1);
    // The sign of the product decides: two negative speeds play forwards.
    const bool backwards = std::signbit(speed_scale_ * custom_speed_);
    if (wanted != animation_) {
        set_animation(wanted);
        if (from_end) show_frame(last, 1.0f);
    } else if (!backwards && frame_ >= last && progress_ >= 1.0f) {
        show_frame(0, 0.0f);
    } else if (backwards && frame_ <= 0 && progress_ <= 0.0f) {
        show_frame(last, 1.0f);
    }
    playing_ = true;
}

void AnimatedSprite2D::stop() {
    ++serial_;
    playing_ = false;
    show_frame(0, 0.0f);
}

float AnimatedSprite2D::playing_speed() const {
    const auto* a = current();
    return playing_ && a ? a->fps * speed_scale_ * custom_speed_ : 0.0f;
}

void AnimatedSprite2D::set_frame(int frame) {
    ++serial_;
    show_frame(std::clamp(frame, 0, std::max(0, frame_count() - 1)), 0.0f);
}

// One call may cross several frames. At 10 fps, with durations and speed scales of 1, a delta of
// 0.25 from the start of frame 0 uses up frames 0 and 1 and stops about halfway through frame 2.
void AnimatedSprite2D::advance(double delta) {
    const auto* anim = current();
    if (!playing_ || !anim || anim->frames.empty() || delta <= 0) return;
    const float speed = anim->fps * speed_scale_ * custom_speed_;
    // An infinite speed would make frames take no time, and a looping animation would never leave
    // the loop below.
    if (speed == 0.0f || !std::isfinite(speed)) return;
    const bool backwards = speed < 0.0f;
    const int last = static_cast<int>(anim->frames.size()) - 1;
    const std::uint64_t serial = serial_;
    double remaining = delta;
    while (remaining > 0.0) {
        const float duration = anim->frames[static_cast<std::size_t>(frame_)].duration;
        // A duration of zero or less counts as 1, again so that the frame uses up some time.
        const double frame_len = (duration > 0.0f ? duration : 1.0f) / std::fabs(speed);
        const double left = (backwards ? progress_ : 1.0f - progress_) * frame_len;
        if (remaining < left) {
            const auto step = static_cast<float>(remaining / frame_len);
            progress_ = backwards ? progress_ - step : progress_ + step;
            return;
        }
        remaining -= left;
        const bool at_end = backwards ? frame_ == 0 : frame_ == last;
        if (at_end && !anim->loop) {
            // Progress is left at the end of the last frame shown, which is what play tests to
            // start over. playing_ is cleared before the signal, so a handler can call play and
            // have it last.
            progress_ = backwards ? 0.0f : 1.0f;
            playing_ = false;
            animation_finished.emit();
            return;
        }
        if (at_end) {
            show_frame(backwards ? last : 0, backwards ? 1.0f : 0.0f);
            // `anim` may no longer be the current animation after a frame_changed handler, and the
            // loop signal would then be reported for the wrong one.
            if (serial != serial_) return;
            animation_looped.emit();
        } else {
            show_frame(backwards ? frame_ - 1 : frame_ + 1, backwards ? 1.0f : 0.0f);
        }
        if (serial != serial_) return;  // a handler switched or stopped the animation
    }
}

Rect2 AnimatedSprite2D::rect() const {
    const SpriteFrames::Frame* f = current_frame();
    if (!f) return {};
    Vec2 size = f->region.size;
    // A frame without a region takes the size recorded in the texture table, or an empty size when
    // the id is unknown there.
    if (size.x <= 0 || size.y <= 0) {
        const TextureInfo* info = textures().info(f->texture);
        size = info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
    }
    return placed(size);
}

void AnimatedSprite2D::draw() {
    const SpriteFrames::Frame* f = current_frame();
    if (!f || !f->texture) return;
    const Rect2 dst = rect();
    const Rect2 src = (f->region.size.x > 0 && f->region.size.y > 0) ? f->region : Rect2{{0, 0}, dst.size};
    draw_texture_rect_region(f->texture, dst, src, colors::kWhite, flip_h(), flip_v());
}

}  // namespace engine
