#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/control.hpp"
#include "game/core/reward_target.hpp"
#include "game/core/run_start.hpp"
#include "game/core/choice_record.hpp"

namespace engine {
class Button;
class ColorRect;
class InputEvent;
class Label;
}  // namespace engine

namespace game {

class Hero;
class RunScene;
class Status;
class UI;
class Vignette;

// The run controller: the one place where the battle scene and the HUD meet. It plays the title,
// the first start and every run: the start with its hero picks, each wave's end with its reward
// cards, the next wave and its save, the win, the loss, the retreat and leaving a battle.
class Main : public engine::Control, public RunStart, public RewardTarget {
public:
    static constexpr double SAVE_INTERVAL = 30.0;
    static constexpr double WAVE_END_WAIT = 1.0;
    static constexpr float HINT_HEIGHT = 40.0f;  // the title's hint line
    static constexpr double TO_BATTLE_EXTRA = 0.5;
    static constexpr double TITLE_FADE = 1.0;
    static constexpr double NIGHT_FADE = 2.0;
    static constexpr float WARNING_RATIO = 0.1f;
    static constexpr std::string_view TITLE_SCENE = "Start";
    // The debug builds' key that hides and shows the HUD.
    static constexpr int DEBUG_HUD_KEY = 'h';

    // What the controller needs of parts that join it from elsewhere: the HUD's story dialogues,
    // the building popup and the title; tests may also hand in the wave-reward offer, its big
    // scale and the clock. Unset entries do nothing, except the offer and the big scale, which
    // then are the hub's.
    struct Links {
        std::function<std::vector<ChoiceRecord>()> wave_reward;
        std::function<int()> big_scale;
        std::function<engine::Task()> game_start_dialogue;
        std::function<void()> confirm_ascension;
        std::function<void()> show_save_the_world;
        std::function<void(std::string_view)> show_building_popup;
        // The title scene: a node that emits `finished` when it has played, and can be skipped.
        struct Title {
            std::unique_ptr<engine::Node> node;
            engine::Signal<>* finished = nullptr;
            std::function<void()> skip;
            std::function<bool()> playing;
        };
        std::function<Title()> make_title;
        // The Unix time in seconds (the wave-start save's clock).
        std::function<double()> now;
    };

    // The scene and the HUD are owned by the caller's tree; both must outlive this node.
    Main(RunScene& scene, UI& ui, Links links = {});
    ~Main() override;

    // ---- Title and first start ---------------------------------------------------------------
    void show_start() override;
    void on_start_finished();
    void on_skip_pressed();
    // Keys: cancel skips the title; during the title every key but the pause key is taken.
    bool input(const engine::InputEvent& event);
    engine::Task start_first();

    // ---- Run ----------------------------------------------------------------------------------
    engine::Task start_game();
    void choose_hero();
    void on_choose_hero(int index);
    void choose_relic();
    void on_choose_relic(int index);
    void on_choose_boost(int index);
    engine::Task on_wave_finished();
    void on_wave_reward(int index, engine::Vec2 p);
    engine::Task start_new_wave(bool add_wave = true);
    void game_over(bool clear_and_save = true, bool is_quit = false);
    void on_game_over(bool from_retreat = false);
    // The run controller alone says whether a battle runs (Global::in_battle); the HUD follows.
    void set_in_battle(bool on);
    // The reward cards' effects (WaveReward's table).
    void add_exp(double amount) override;
    void gain_level(int levels) override;
    void restore(double ratio) override;
    void offer_hero() override;
    void offer_relic() override;
    // The run summary, after which the battle no longer counts as running.
    void show_summary(std::string_view title, bool from_retreat);
    void on_give_up(bool clear);
    engine::Task on_go_back(bool restart, bool clear_and_save, bool quit);
    void on_test(std::string_view type);

    // The pre-chosen reward key of an offer (cards in offer order, one per distinct key); with
    // the calculator research, experience cards gain their totals in "info".
    std::string pre_choose(std::vector<ChoiceRecord>& offer);
    // The experience a key gives all heroes together (the calculator's total).
    double total_experience(std::string_view key) const;
    int big_scale() const;

    // ---- State, for the HUD's screens and tests -------------------------------------------------
    const std::vector<ChoiceRecord>& current_wave_reward() const { return current_wave_reward_; }
    const std::vector<ChoiceRecord>& current_hero_choices() const { return current_hero_choices_; }
    const std::vector<ChoiceRecord>& current_relic_choices() const { return current_relic_choices_; }
    const std::vector<std::string>& current_boost_choices() const { return current_boost_choices_; }
    int pre_selected() const { return pre_selected_; }
    bool start_choose_hero() const { return start_choose_hero_; }
    bool start_new_game() const { return start_new_game_; }
    bool loading() const { return loading_; }
    bool title_showing() const;
    double last_save() const { return last_save_; }
    // The run was won (the summary shows the win).
    bool won() const { return won_; }
    engine::Control& blocker() const { return *blocker_; }
    engine::ColorRect& day_night_overlay() const { return *day_night_; }
    engine::Button& skip_button() const { return *skip_; }
    engine::Label& hint_label() const { return *hint_; }
    engine::Control& game_holder() const { return *game_holder_; }
    engine::Node& misc_holder() const { return *misc_holder_; }
    Links& links() { return links_; }
    UI& ui() const { return ui_; }

protected:
    void ready() override;

private:
    void connect_signals();
    void on_hp_changed(double value, double ratio);
    void on_show_choices(Hero* hero, const std::vector<std::string>& choices);
    void on_show_boosts(Hero* hero);
    void on_building_pressed(const std::string& name);
    void on_show_hero(const std::string& key);
    void on_move_wanderer();
    void on_mysterious_clicked();
    void on_show_lines(bool b);
    void on_load_backup();
    void on_resized();
    // The win test after a reward: true when the run is won (the summary then follows).
    bool run_won() const;
    engine::Task win();
    double now() const;

    RunScene& scene_;
    UI& ui_;
    Links links_;

    engine::Control* game_holder_ = nullptr;
    engine::Node* misc_holder_ = nullptr;
    engine::Control* title_overlay_ = nullptr;
    engine::Button* skip_ = nullptr;
    engine::Label* hint_ = nullptr;
    engine::ColorRect* day_night_ = nullptr;
    engine::Control* blocker_ = nullptr;
    Vignette* vignette_ = nullptr;

    std::vector<ChoiceRecord> current_wave_reward_;
    engine::Weak<Hero> current_hero_;
    std::vector<std::string> current_boost_choices_;
    std::vector<ChoiceRecord> current_hero_choices_;
    std::vector<ChoiceRecord> current_relic_choices_;
    int pre_selected_ = -1;
    bool start_choose_hero_ = false;
    bool start_new_game_ = false;
    Links::Title title_;
    bool title_alive_ = false;
    engine::Weak<engine::Node> title_node_;
    double last_save_ = 0.0;
    bool loading_ = true;
    bool won_ = false;
    std::vector<engine::ScopedConnection> links_to_services_;
};

}  // namespace game
