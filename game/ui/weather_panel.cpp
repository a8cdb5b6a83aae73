/*
 * Shows the weather text, the lock toggle and the day-night bar, reading their state from the
 * services. refresh() pulls the toggle state and the text; a changed text goes to show_text(),
 * which hides the old lines and uncovers the new ones through reveal() and visible_count(). The
 * toggle goes the other way, through set_locked() to the weather timer. Apart from these, a
 * repeating timer started in ready() calls update_progress(). Outside the scene tree text and bar
 * are set at once, without tweens.
 */
#include "game/ui/weather_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/global.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/segment.hpp"

namespace game {
namespace {

// Code points of a UTF-8 text (a broken sequence counts its bytes one each).
std::u32string code_points(std::string_view s) {
    // The label counts characters, not bytes, so line breaks must be found by character position
    // as well.
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length. A stray continuation byte matches none of
        // them and counts as 1.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size() || n == 1) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, and each further byte adds six bits: C3 A9 gives
        // 3, then 3 * 64 + 41 = 233, the letter é.
        char32_t cp = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

WeatherPanel::WeatherPanel(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto* column = make_child<engine::VBoxContainer>("Column");
    text_ = column->make_child<engine::RichTextLabel>("", "Text");
    text_->set_fit_content(true);
    text_->set_custom_minimum_size({180.0f, 0.0f});
    text_->set_mouse_filter(engine::MouseFilter::Ignore);
    lock_ = column->make_child<engine::CheckBox>(engine::tr("WEATHER_LOCK"), "Lock");
    lock_->set_toggle_mode(true);
    lock_->toggled.connect([this](bool on) { set_locked(on); });
    progress_ = column->make_child<Segment>("Progress");
    progress_->set_custom_minimum_size({180.0f, 6.0f});
    progress_timer_ = make_child<engine::Timer>("ProgressTimer");
    progress_timer_->set_wait_time(PROGRESS_PERIOD);
    progress_timer_->timeout.connect([this] { update_progress(); });
}

void WeatherPanel::ready() { progress_timer_->start(); }

void WeatherPanel::apply_lock() {
    Weather& weather = svc().weather;
    // Both conditions are needed, so a lock flag left on without the research does not stop the
    // weather. The same call lets a paused timer run again.
    const bool locked = svc().global_tree.weather_lock() && weather.weather_locked;
    if (engine::Timer* t = weather.timer.get()) t->set_paused(locked);
}

void WeatherPanel::set_locked(bool on) {
    svc().weather.weather_locked = on;
    apply_lock();
}

void WeatherPanel::refresh() {
    lock_->set_visible(svc().global_tree.weather_lock());
    // Set without the signal, since toggled would call set_locked() and write the flag back.
    lock_->set_pressed_no_signal(svc().weather.weather_locked);
    show_text(svc().all_boosts.weather_info());
}

bool WeatherPanel::animating() const { return text_tween_ && text_tween_->is_running(); }

int WeatherPanel::visible_count(std::u32string_view text, double p) {
    const auto length = static_cast<int>(text.size());
    if (length == 0) return 0;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    // Starting at -1/L leaves a stretch with no line shown. For "ab\ncd" (5 characters, 2 lines) p
    // = 0.5 maps to 0.25, the search starts at character 1, finds the break at 2 and shows 3
    // characters; p = 1 starts at 4, finds none and shows all 5.
    const double mapped = -1.0 / lines + std::clamp(p, 0.0, 1.0) * (1.0 + 1.0 / lines);
    if (mapped < 0.0) return 0;
    const auto from = static_cast<std::size_t>(std::floor(mapped * (length - 1)));
    const std::size_t at = text.find(U'\n', from);
    return at == std::u32string_view::npos ? length : static_cast<int>(at) + 1;
}

void WeatherPanel::reveal(double p) {
    // The cap keeps the count within what the label itself holds.
    text_->set_visible_characters(std::min(visible_count(plain_, p), text_->total_character_count()));
}

void WeatherPanel::show_text(const std::string& text) {
    // An unchanged text returns here, so frequent refreshes do not restart the animation.
    if (text == shown_) return;
    if (text_tween_) text_tween_->kill();
    text_tween_.reset();
    const bool had_text = !shown_.empty();
    // Recorded before the animation, so shown_text() already gives the new text while the label
    // still hides the old one.
    shown_ = text;
    if (!is_inside_tree()) {
        text_->set_text(text);
        plain_ = code_points(text_->plain_text());
        text_->set_visible_characters(-1);
        return;
    }
    const double d = Weather::CHANGE_COLOR_DURATION / 4.0 * std::max(svc().global.speed_scale(), 1.0);
    text_tween_ = engine::create_tween(this);
    text_tween_->set_pause_mode(engine::TweenPauseMode::Process);
    // Running p from 1 down to 0 takes the old lines away from the last to the first. Without an
    // old text this step is skipped.
    if (had_text) text_tween_->tween_method<double>([this](double p) { reveal(p); }, 1.0, 0.0, d);
    // The text is captured by value, because the callback runs long after the caller's reference
    // may be gone. plain_ changes together with the label, since reveal() measures the one to
    // limit the other.
    text_tween_->tween_callback([this, text] {
        text_->set_text(text);
        plain_ = code_points(text_->plain_text());
        reveal(0.0);
    });
    text_tween_->tween_method<double>([this](double p) { reveal(p); }, 0.0, 1.0, d);
}

void WeatherPanel::update_progress() {
    engine::Timer* t = svc().weather.timer.get();
    // With a wait time of 60 and 45 left the bar aims at 0.25. The check for a positive wait time
    // avoids dividing by zero.
    const double target = t && t->wait_time() > 0.0 ? (t->wait_time() - t->time_left()) / t->wait_time() : 0.0;
    if (progress_tween_) progress_tween_->kill();
    progress_tween_.reset();
    if (!is_inside_tree()) {
        progress_->set_value(target);
        return;
    }
    progress_tween_ = engine::create_tween(this);
    // The start value is read from the bar, so a tween cut short is continued from where it
    // stopped.
    progress_tween_->tween_property<double>([this] { return progress_->value(); },
                                            [this](double v) { progress_->set_value(v); }, target, PROGRESS_STEP);
}

}  // namespace game
