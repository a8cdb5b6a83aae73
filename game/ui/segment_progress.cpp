#include "game/ui/segment_progress.hpp"

#include <algorithm>
#include <cmath>

namespace game {

SegmentProgress::SegmentProgress(std::string name) : engine::Control(std::move(name)) { set_process(false); }

void SegmentProgress::init(int c, engine::Color color) {
    max_count_ = std::max(0, c);
    color_ = color;
    count_ = std::min(count_, max_count_);
    set_opacity(1.0f);
    queue_redraw();
}

void SegmentProgress::set_count(int c) {
    count_ = std::clamp(c, 0, max_count_);
    queue_redraw();
}

double SegmentProgress::ratio() const {
    return max_count_ > 0 ? static_cast<double>(count_) / max_count_ : 0.0;
}

void SegmentProgress::cost(int c) { set_count(count_ - std::max(0, c)); }

void SegmentProgress::reload(double d) {
    stop_reload();
    if (max_count_ <= 0 || count_ >= max_count_ || !(d > 0.0) || !std::isfinite(d)) {
        set_count(max_count_);
        reload_completed.emit();
        return;
    }
    reloading_ = true;
    fill_ = count_;
    rate_ = max_count_ / d;
    set_opacity(RELOAD_ALPHA);
    set_process(true);
}

void SegmentProgress::stop_reload() {
    if (!reloading_) return;
    reloading_ = false;
    set_process(false);
    set_opacity(1.0f);
}

double SegmentProgress::reload_left() const {
    return reloading_ && rate_ > 0.0 ? (max_count_ - fill_) / rate_ : 0.0;
}

void SegmentProgress::process(double delta) {
    if (!reloading_) return;
    fill_ += delta * rate_;
    if (fill_ >= max_count_) {
        finish_reload();
        return;
    }
    const int whole = static_cast<int>(std::floor(fill_));
    if (whole != count_) set_count(whole);
}

void SegmentProgress::finish_reload() {
    reloading_ = false;
    set_process(false);
    set_count(max_count_);
    set_opacity(1.0f);
    reload_completed.emit();
}

void SegmentProgress::draw_control() {
    if (max_count_ <= 0) return;
    const engine::Vec2 s = size();
    const float gap = 1.0f;
    const float w = (s.x - gap * static_cast<float>(max_count_ - 1)) / static_cast<float>(max_count_);
    for (int i = 0; i < max_count_; ++i) {
        const engine::Rect2 r({(w + gap) * static_cast<float>(i), 0.0f}, {w, s.y});
        draw_rect(r, i < count_ ? color_ : color_.with_alpha(0.25f));
    }
}

}  // namespace game
