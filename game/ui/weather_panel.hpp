#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"

namespace engine {
class CheckBox;
class RichTextLabel;
class Timer;
class Tween;
}  // namespace engine

namespace game {

class Segment;

// The HUD's weather panel: the season and day text with the element bonuses, the weather lock
// toggle (with the lock research) and a bar of how far the day or night has run. A new text
// replaces the old one line by line.
class WeatherPanel : public engine::Control {
public:
    // The bar follows the day-night timer this often, animating each step over PROGRESS_STEP.
    static constexpr double PROGRESS_PERIOD = 0.5;
    static constexpr double PROGRESS_STEP = 0.2;

    explicit WeatherPanel(std::string name = "WeatherPanel");

    // The weather timer runs exactly unless the lock research is learned and the lock is on.
    void apply_lock();
    // The lock toggle (shown only with the research) and the text.
    void refresh();
    // The lock toggle's use.
    void set_locked(bool on);

    // How many characters of a text of `length` characters, whose line breaks stand at the
    // marked places, show at progress p (0..1): with L lines p is mapped from [0, 1] to
    // [-1/L, 1]; below 0 none; otherwise up to and with the first line break found from
    // character p * (length - 1) on, or all when there is none.
    static int visible_count(std::u32string_view text, double p);

    std::string shown_text() const { return shown_; }
    engine::RichTextLabel* text_label() const { return text_; }
    engine::CheckBox* lock_toggle() const { return lock_; }
    Segment* progress_bar() const { return progress_; }
    bool animating() const;
    // Sets the bar to the day-night timer's elapsed fraction (0 without a timer).
    void update_progress();

protected:
    void ready() override;

private:
    void show_text(const std::string& text);
    void reveal(double p);

    engine::RichTextLabel* text_ = nullptr;
    engine::CheckBox* lock_ = nullptr;
    Segment* progress_ = nullptr;
    engine::Timer* progress_timer_ = nullptr;
    std::shared_ptr<engine::Tween> text_tween_;
    std::shared_ptr<engine::Tween> progress_tween_;
    std::string shown_;
    std::u32string plain_;
};

}  // namespace game
