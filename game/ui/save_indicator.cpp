#include "game/ui/save_indicator.hpp"

#include <algorithm>
#include <utility>

#include "engine/time/tween.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

SaveIndicator::SaveIndicator(std::string text, std::string name) : engine::Label(std::move(text), std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    hide();
}

SaveIndicator::~SaveIndicator() {
    if (blink_) blink_->kill();
    if (notice_) notice_->kill();
}

void SaveIndicator::show_notice(const std::string& notice) {
    if (blink_) blink_->kill();
    blink_.reset();
    if (notice_) notice_->kill();
    if (word_.empty()) word_ = text();
    set_text(notice);
    set_opacity(1.0f);
    show();
    if (!is_inside_tree()) return;
    notice_ = engine::create_tween(this);
    notice_->set_pause_mode(engine::TweenPauseMode::Process);
    // Real seconds: the time scale may be anything when a save fails.
    const double scale = svc().global.speed_scale();
    notice_->tween_interval(NOTICE_SECONDS * (scale > 0.0 ? scale : 1.0));
    notice_->tween_callback([this] {
        hide();
        set_text(std::exchange(word_, std::string()));
    });
}

void SaveIndicator::set_loops(int loops) { loops_ = std::clamp(loops, MIN_LOOPS, MAX_LOOPS); }

bool SaveIndicator::showing_notice() const { return notice_ && notice_->is_running(); }

bool SaveIndicator::blinking() const { return blink_ && blink_->is_running(); }

void SaveIndicator::show_indicator() {
    // A notice that stands keeps its place: a save that follows must not hide the reason.
    if (showing_notice()) return;
    if (blink_) blink_->kill();
    blink_.reset();
    if (!is_inside_tree()) return;
    const double d = 2.0 * svc().global.normal_anim_duration();
    blink_ = engine::create_tween(this);
    // A save at the end of a run happens while the battle is paused.
    blink_->set_pause_mode(engine::TweenPauseMode::Process);
    for (int i = 0; i < loops_; ++i) {
        blink_->tween_callback([this] {
            set_opacity(0.0f);
            show();
        });
        blink_->tween_property<float>([this](float a) { set_opacity(a); }, 0.0f, 1.0f, d);
        blink_->tween_property<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, d);
        blink_->tween_callback([this] { hide(); });
    }
}

}  // namespace game
