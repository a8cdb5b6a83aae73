/*
 * Darkens the window after a spell without input and brings it back on the next input or, on
 * mobile, after a run of quick taps. process() adds up idle time in duration_; past the idle limit
 * it shows the layer, asks for the lower frame rate and raises the opacity each frame. input()
 * sees events first and either calls stop(), which undoes all of that, or counts a tap through
 * unlock_tap(). Counting needs both enable(true) and paused set to false.
 */
#include "game/ui/screen_saver.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"
#include "game/ui/resize_button.hpp"

namespace game {

namespace {
constexpr engine::Color kLayer{0.02f, 0.01f, 0.04f, 1.0f};
// Replaces the idle time as well as the dimming time when the test switch is on, so the whole
// sequence can be seen in about two seconds.
constexpr double kFasterSaver = 1.0;
}  // namespace

ScreenSaver::ScreenSaver(std::string name) : engine::ColorRect(kLayer, std::move(name)) {
    // Layer, popup and label all ignore the mouse, so none of them catches a click meant for the
    // game below.
    set_mouse_filter(engine::MouseFilter::Ignore);
    popup_ = make_child<engine::Panel>("Popup");
    popup_->set_mouse_filter(engine::MouseFilter::Ignore);
    popup_->set_anchors_preset(engine::LayoutPreset::Center);
    popup_->set_offset(engine::kSideLeft, -150);
    popup_->set_offset(engine::kSideRight, 150);
    popup_->set_offset(engine::kSideTop, -50);
    popup_->set_offset(engine::kSideBottom, 50);
    label_ = popup_->make_child<engine::RichTextLabel>("", "Label");
    label_->set_auto_translate(false);
    label_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, 12);
    label_->set_mouse_filter(engine::MouseFilter::Ignore);
    popup_->hide();
    tap_timer_ = make_child<FixedTimer>();
    tap_timer_->one_shot = true;
    // A pause longer than TIMER_WAIT between two taps starts the count again at CLICK_LEFT.
    tap_timer_->timeout.connect(this, [this] { reset_taps(); });
    set_process(false);
}

void ScreenSaver::set_dim_duration(double seconds) { dim_duration_ = std::clamp(seconds, 1.0, 20.0); }

// Without services, as in a bare tree, the plain values are used; the same holds for dim_time().
double ScreenSaver::idle_time() const {
    return has_services() && svc().test.faster_screen_saver ? kFasterSaver : keep_on_for;
}
double ScreenSaver::dim_time() const {
    return has_services() && svc().test.faster_screen_saver ? kFasterSaver : dim_duration_;
}

void ScreenSaver::enter_tree() {
    engine::ColorRect::enter_tree();
    // The frame rate is normal while awake, also before the first dimming.
    if (has_services()) svc().global.tweak_fps(false);
}

void ScreenSaver::ready() {
    engine::ColorRect::ready();
    if (has_services()) svc().signals.window_resized_signal.connect(this, [this] { fit_window(); });
    fit_window();
    stop();
}

void ScreenSaver::fit_window() {
    if (const engine::Gui* gui = engine::Gui::find(tree())) set_rect(gui->window_rect());
}

void ScreenSaver::enable(bool on) {
    enabled_ = on;
    set_process(on);
    stop();
}

void ScreenSaver::stop() {
    set_opacity(0.0f);
    duration_ = 0.0;
    hide();
    popup_->hide();
    // A timer left running would call reset_taps() after the screen is awake. click_left_ itself
    // is not restored here but when the layer next shows.
    tap_timer_->stop();
    if (has_services()) svc().global.tweak_fps(false);
}

void ScreenSaver::process(double) {
    if (!enabled_ || paused) return;
    // The tree's frame time shrinks and grows with the game speed; the idle clock must not.
    duration_ += tree() ? tree()->real_delta() : 0.0;
    const double wait = idle_time();
    if (duration_ <= wait) return;
    if (!is_visible()) {
        fit_window();
        show();
        reset_taps();
        if (has_services()) svc().global.tweak_fps(true);
    }
    // With 30 s idle and 3 s dimming, 31.5 s gives 0.5, and from 32.7 s on the value stays at
    // DIM_END. unlock_tap() compares against that same limit.
    set_opacity(static_cast<float>(std::min((duration_ - wait) / dim_time(), static_cast<double>(DIM_END))));
    popup_->show();
}

bool ScreenSaver::input(const engine::InputEvent& event) {
    if (!enabled_) return false;
    if (on_mobile()) {
        if (is_visible()) {
            if (const auto* t = event.as<engine::TouchEvent>(); t && t->pressed) unlock_tap();
            return event.as<engine::KeyEvent>() != nullptr;
        }
        // On mobile, with the layer hidden, an event of whatever kind restarts the idle clock.
        stop();
        return false;
    }
    if (!engine::os().window_focused()) return false;
    // Read before stop(), which hides the layer. Since a key press returns false below, only a key
    // event that is not a press can end up taken.
    const bool taken = is_visible() && event.as<engine::KeyEvent>() != nullptr;
    if (event.as<engine::MouseMotionEvent>() || (event.as<engine::KeyEvent>() && event.is_pressed()) ||
        (event.as<engine::MouseButtonEvent>() && event.is_pressed())) {
        stop();
        return false;  // the waking event goes on to the game
    }
    return taken;
}

void ScreenSaver::unlock_tap() {
    // While the screen is still darkening, one tap is enough to wake it; the countdown applies
    // from full dimming on.
    if (opacity() < DIM_END) {
        stop();
        return;
    }
    // Restarted on each tap, so the limit is the gap between taps and not the total time. The
    // first tap shows 5 and the sixth reaches 0 and wakes the screen.
    tap_timer_->start(TIMER_WAIT);
    --click_left_;
    label_->set_text("[center]Tap Fast to Unlock\n[b]" + std::to_string(click_left_) + "[/b][/center]");
    if (click_left_ <= 0) stop();
}

void ScreenSaver::reset_taps() {
    click_left_ = CLICK_LEFT;
    label_->set_text("");
}

}  // namespace game
