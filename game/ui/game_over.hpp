#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class CheckBox;
class Control;
class HBoxContainer;
class Label;
class Timer;
class VBoxContainer;
}  // namespace engine

namespace game {

class BagItems;
class Circle;
class Currency;
class Hero;
class HeroItem;

// The summary that closes every run (a fall, a retreat, the last wave): the result, the run's
// score and time, what it earned in total and per second, each hero's damage per second and the
// relics it carried. It uploads the best score, and it restarts the run when asked, or by
// itself when research and the player's setting allow it (never after a retreat).
//
// Each closing emits exactly one of go_back (OK, Close) and restart (Restart, the countdown).
class GameOver : public Pop {
public:
    static constexpr double RESTART_WAIT = 5.0;
    static constexpr double FASTER_RESTART_WAIT = 1.0;
    static constexpr float RING_RADIUS = 14.0f;
    static constexpr int COLUMNS_WITH_CURRENCIES = 9;
    static constexpr int COLUMNS_ALONE = 12;
    static constexpr std::string_view MATERIAL = "material";

    explicit GameOver(std::string name = "GameOver");
    ~GameOver() override;

    // Set by the HUD before it opens the summary.
    std::string type = "win";
    bool from_retreat = false;

    // Translation key of the title for a type ("win" or "lose").
    static std::string_view title_key(std::string_view type);
    // "%dm%ss" from seconds: the total is rounded to whole seconds first, so 119.6 s reads 2m0s.
    static std::string time_text(double seconds);

    // Fills every part of the summary from the run, then opens it.
    void pop() override;
    // The countdown and the AutoRestart box: run at opening and on every toggle of the box.
    void setup_auto_restart();
    void on_auto_restart_toggled(bool on);
    void on_ok_pressed();
    void on_restart_pressed();
    void on_info_pressed();
    // The countdown ran out.
    void on_countdown_over();
    // The per-second text of an amount over the run time t (0 when no time has counted).
    std::string per_second(double amount) const;
    // The wait the countdown starts with.
    double restart_wait() const;
    bool counting_down() const;

    engine::Signal<> go_back;
    engine::Signal<> restart;
    engine::Signal<Hero*> show_boosts;

    // ---- Parts, for tests --------------------------------------------------------------------
    engine::Label* score_label() const { return score_; }
    engine::Label* time_label() const { return time_; }
    engine::VBoxContainer* currency_panel() const { return currency_panel_; }
    Currency* currency_row(std::string_view key) const;
    engine::Label* per_second_label(std::string_view key) const;
    engine::HBoxContainer* hero_row() const { return heroes_; }
    std::vector<HeroItem*> hero_tiles() const;
    engine::Control* relic_panel() const { return relic_panel_; }
    BagItems* relic_grid() const { return relic_grid_; }
    int relic_columns() const { return relic_columns_; }
    engine::CheckBox* auto_restart_box() const { return auto_restart_; }
    engine::Button* ok_button() const { return ok_; }
    engine::Button* restart_button() const { return restart_button_; }
    engine::Button* info_button() const { return info_; }
    engine::Timer* countdown() const { return countdown_; }
    // The ring of the automatic restart: shown while it counts, full at the start.
    Circle* countdown_ring() const { return countdown_ring_; }

protected:
    void process(double delta) override;
    void on_close_pressed() override;
    void do_hide_over() override;

private:
    void fill_currencies();
    void fill_heroes();
    void fill_relics();
    void set_box_text(double seconds);
    // Emits one of the two closing signals, once per opening.
    void close_with(bool restarting);

    double t_ = 0.0;
    bool refreshing_ = false;
    bool closed_ = true;
    bool restarting_ = false;
    int relic_columns_ = COLUMNS_ALONE;
    std::vector<Hero*> shown_heroes_;
    engine::Label* score_ = nullptr;
    engine::Label* time_ = nullptr;
    engine::VBoxContainer* currency_panel_ = nullptr;
    engine::VBoxContainer* per_second_column_ = nullptr;
    std::map<std::string, Currency*, std::less<>> rows_;
    std::map<std::string, engine::Label*, std::less<>> per_second_;
    engine::HBoxContainer* heroes_ = nullptr;
    engine::Control* relic_panel_ = nullptr;
    BagItems* relic_grid_ = nullptr;
    engine::CheckBox* auto_restart_ = nullptr;
    engine::Button* ok_ = nullptr;
    engine::Button* restart_button_ = nullptr;
    engine::Button* info_ = nullptr;
    engine::Timer* countdown_ = nullptr;
    engine::Control* countdown_slot_ = nullptr;
    Circle* countdown_ring_ = nullptr;
    void show_countdown_ring(bool counting);
};

}  // namespace game
