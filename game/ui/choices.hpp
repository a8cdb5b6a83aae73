#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "game/core/choice_record.hpp"
#include "game/ui/unstoppable_popup.hpp"

namespace engine {
class Button;
class Control;
class HBoxContainer;
class Label;
class Tween;
}  // namespace engine

namespace game {

class Card;

// The three-card choice popup of every pick of the run (the wave reward, a trait, a new hero, a
// relic). It pauses the tree whenever it opens, slides in from the right, selects the middle
// card, and reports the index of the confirmed card once it has slid out to the left. With the
// automation research and the caller's `run_auto`, a roulette runs over the cards by itself,
// slowing down, and confirms the card it lands on; any touch stops it for the opening.
class Choices : public UnstoppablePopup {
public:
    static constexpr int CARDS = 3;
    static constexpr int CHOOSE_MAX_COUNT = 8;
    static constexpr double WAIT_TIME_SCALE = 1.07;
    static constexpr std::array<std::string_view, CARDS> TOOLTIP = {"CARD_TOOLTIP_1", "CARD_TOOLTIP_2", "CARD_TOOLTIP_3"};
    static constexpr std::array<std::string_view, CARDS> CHOOSE_SHORTCUTS = {"choose_1", "choose_2", "choose_3"};
    static constexpr std::array<std::string_view, CARDS> SELECT_SHORTCUTS = {"select_1", "select_2", "select_3"};
    // How far the row slides: the game's width, out of sight.
    static constexpr float SLIDE = 1000.0f;
    static constexpr float SPACING = 16.0f;  // the space between cards is the factor times this
    static constexpr double STOPPED_WAIT = 0.1;

    explicit Choices(std::string name = "Choices");
    ~Choices() override;

    // Screen options, set before the popup enters the tree.
    int card_type = 0;               // the face of its cards
    bool show_choose_later = false;  // a Choose later button
    bool show_hiding = true;         // a Hide toggle that dims the cards
    bool play_extra = false;         // the outlined picture plays its extra part when no roulette runs

    // Set by the HUD before each show_cards: run the roulette (when the research allows one).
    bool run_auto = false;
    void set_show_refresh(bool on);
    bool show_refresh() const { return show_refresh_; }

    // Fills the three cards and opens the popup, the roulette landing on `choice` when it is not
    // -1. Fewer than three records is refused (logged; nothing opens). While the game quits the
    // cards are filled and nothing opens.
    void show_cards(std::string_view title, const std::vector<ChoiceRecord>& choices, int choice = -1);

    // The selected card: the index at once, the outline and current_card() at the end of the
    // frame.
    int current_choice() const { return current_choice_; }
    void set_current_choice(int i);
    Card* current_card() const { return current_card_; }
    // The screen centre of the card that was selected when the player confirmed.
    engine::Vec2 current_center;

    int final_choice = -1;
    int exclude = -1;
    int choose_count = 0;
    bool chooser_stopped = false;
    // The card of the previous roulette step, kept from one opening to the next.
    int last_random_choice = 0;
    float origin_start_x = 0.0f;
    bool selected = true;
    bool is_hiding() const { return hiding_; }

    // The roulette's steps for a length of T seconds, and its first wait (the m waits, each 1.07
    // times the one before, add up to T).
    static int step_count(double t);
    static double first_wait(double t);
    bool roulette_running() const { return roulette_on_; }
    double roulette_wait() const { return wait_; }

    // Confirms the selected card (the Confirm button, a double-click, a choose key, the roulette).
    void confirm();
    // Slides out to the left; with `emit`, reports choose(current_choice) at the end.
    void hide_pop(bool emit);
    // Stops the roulette for the rest of this opening.
    void stop_chooser();
    // Dims (b) or restores the cards and the title; from_toggle: asked by the Hide toggle.
    void set_hiding(bool b, bool from_toggle);
    // A click on card i: stops the roulette, selects it, restores the cards.
    void click_card(int i);

    Card* card(int i) const { return cards_[static_cast<std::size_t>(i)]; }
    engine::Control* row() const { return row_; }
    engine::Control* outside() const { return outside_; }
    engine::Label* title_label() const { return title_; }
    engine::Button* confirm_button() const { return confirm_; }
    engine::Button* refresh_button() const { return refresh_; }
    engine::Button* hide_button() const { return hide_; }
    engine::Button* choose_later_button() const { return choose_later_; }
    float spacing_factor() const { return spacing_factor_; }

    engine::Signal<int> choose;         // a card was confirmed and the popup has slid out
    engine::Signal<> refresh;           // Refresh was used and the popup has slid out
    engine::Signal<> hide_pop_signal;   // the popup has slid out, with or without a choice
    engine::Signal<bool> hiding;        // the cards were dimmed (true) or restored

protected:
    void ready() override;
    void process(double delta) override;
    void draw_control() override;

private:
    void open();
    void auto_choose();
    void roulette_step();
    void apply_selection();
    void layout_row();
    void set_row_x(float x);
    bool on_unhandled(const engine::InputEvent& ev);
    float row_width() const;

    bool show_refresh_ = false;
    int current_choice_ = -1;
    Card* current_card_ = nullptr;
    bool hiding_ = false;
    bool selection_queued_ = false;
    bool refresh_pending_ = false;
    float spacing_factor_ = 1.0f;
    float row_x_ = 0.0f;
    // The roulette's clock: game time, running while the tree is paused. The time left carries
    // over from step to step, so the landing comes when the waits say, not a frame per step late.
    bool roulette_on_ = false;
    double wait_ = STOPPED_WAIT;
    double left_ = 0.0;

    engine::Control* outside_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Control* row_ = nullptr;
    std::array<Card*, CARDS> cards_{};
    engine::HBoxContainer* buttons_ = nullptr;
    engine::Button* confirm_ = nullptr;
    engine::Button* refresh_ = nullptr;
    engine::Button* hide_ = nullptr;
    engine::Button* choose_later_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
