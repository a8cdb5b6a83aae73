#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class CheckBox;
class GridContainer;
class Label;
class RichTextLabel;
}  // namespace engine

namespace game {

class Spin;

// The run setup: the difficulty, the game modes of the next run and the two research options
// (a later first wave, more heroes at the start). Every change goes straight into the run state;
// the screen itself only remembers in which order the modes were ticked, so that the oldest one
// gives way when research allows fewer modes at once than are ticked.
class GameMode : public Pop {
public:
    explicit GameMode(std::string name = "GameMode");
    ~GameMode() override;

    // Ticked mode keys, oldest first. Memory only: rebuilt from the stored modes (in table order)
    // the first time the screen is shown after the main scene is built.
    std::vector<std::string> chose_mode;

    // Refreshes everything from the run state, then opens.
    void pop() override;
    // The spinner reported the shown difficulty v (index + 1).
    void on_difficulty_changed(int v);
    // A mode box was ticked or unticked.
    void on_mode_toggled(std::string_view mode, bool on);
    void on_start_wave_toggled(bool on);
    void on_start_hero_toggled(bool on);

    // The confirm button's signal; nothing listens to it, the button only closes the screen.
    engine::Signal<> start;

    engine::CheckBox* mode_box(std::string_view mode) const;
    Spin* spinner() const { return spin_; }
    engine::Label* count_label() const { return count_; }
    engine::Label* max_wave_label() const { return max_wave_; }
    engine::CheckBox* start_wave_box() const { return start_wave_; }
    engine::CheckBox* start_hero_box() const { return start_hero_; }
    engine::RichTextLabel* detail_label() const { return detail_; }
    engine::Button* confirm_button() const { return confirm_; }

protected:
    void do_hide() override;

private:
    // Ticks or unticks a box and runs its handler when its state changes.
    void set_box(std::string_view mode, bool on);
    void refresh_labels();
    void refresh_start_wave();
    void refresh_start_hero();

    std::map<std::string, engine::CheckBox*, std::less<>> boxes_;
    Spin* spin_ = nullptr;
    engine::GridContainer* grid_ = nullptr;
    engine::Label* count_ = nullptr;
    engine::Label* max_wave_ = nullptr;
    engine::CheckBox* start_wave_ = nullptr;
    engine::CheckBox* start_hero_ = nullptr;
    engine::RichTextLabel* detail_ = nullptr;
    engine::Button* confirm_ = nullptr;
};

}  // namespace game
