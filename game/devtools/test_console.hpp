#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/devtools/console_command.hpp"

namespace engine {
class Button;
class CheckBox;
class GridContainer;
class LineEdit;
class OptionButton;
class VBoxContainer;
}  // namespace engine

namespace game {

class Spin;

// The developer console of the HUD: a menu of one-shot actions, a command line, and the controls
// that set the switches of test mode. It answers only in a debug build with test mode on; a
// release build never shows it and its commands do nothing there, so no backup is ever written.
class TestConsole : public engine::Control {
public:
    static constexpr std::string_view RANDOM_BOSS = "Random Boss";
    static constexpr std::string_view RANDOM_MONSTER = "Random Monster";
    static constexpr std::string_view DONE = "Test: %s %s";
    static constexpr std::string_view INVALID = "Invalid Action: %s";
    static constexpr std::string_view FAILED = "Test failed: %s %s";
    static constexpr std::string_view BACKUP_EXTENSION = ".back";
    static constexpr int CASTLE_HP_MAX = 100000;
    static constexpr int START_LEVEL_MAX = 100;
    static constexpr int HERO_COUNT_MAX = 30;
    static constexpr double MANY = 100000.0;  // copies, experience and materials of the fill actions

    explicit TestConsole(std::string name = "TestConsole");
    ~TestConsole() override;

    // Only a debug build in test mode runs anything.
    static bool active();

    // Runs a typed line as Enter in the command line does; gives the notification it sent (empty
    // when the console is not active).
    std::string run_command(std::string_view text);
    // Runs a menu entry; `shown` is its name in the notification.
    std::string run_action(int index, std::string_view shown);

    // The backup file of a console name, inside the data folder's backup folder; empty for a
    // name that is refused.
    static std::string backup_name(std::string_view name);

    // The kind menus' keys, in menu order (the first entry, the random one, has none).
    const std::vector<std::string>& boss_keys() const { return boss_keys_; }
    const std::vector<std::string>& monster_keys() const { return monster_keys_; }
    // The mutations ticked, in the order they were ticked.
    const std::vector<std::string>& selected_buffs() const { return selected_buffs_; }

    // HUD: the dialogue of the "ascension" command.
    engine::Signal<int> show_ascension;

    // ---- Controls, for the HUD's layout and for tests --------------------------------------
    engine::Button* actions_button() const { return actions_; }
    engine::VBoxContainer* action_list() const { return action_list_; }
    engine::LineEdit* console() const { return console_; }
    engine::OptionButton* default_boss() const { return default_boss_; }
    engine::OptionButton* default_monster() const { return default_monster_; }
    engine::LineEdit* castle_hp() const { return castle_hp_; }
    engine::LineEdit* start_wave_edit() const { return start_wave_; }
    engine::LineEdit* add_start_level() const { return start_level_; }
    Spin* hero_count() const { return hero_count_; }
    engine::CheckBox* check(std::string_view name) const;
    engine::GridContainer* mutation_row() const { return mutations_; }
    const std::vector<engine::CheckBox*>& mutation_boxes() const { return mutation_boxes_; }

    // The edits' handlers (what typing into them does).
    void on_castle_hp_changed(const std::string& text);
    void on_start_wave_changed(const std::string& text);
    void on_start_level_changed(const std::string& text);

protected:
    void ready() override;
    void exit_tree() override;

private:
    void build();
    std::string answer(std::string_view action, std::string_view parameter, bool ok = true, bool failed = false);
    // The commands with a parameter; false for an unknown command or a refused parameter.
    enum class Outcome { Done, Invalid, Failed };
    Outcome run_typed(const ConsoleCommand& c);
    Outcome backup(std::string_view command, std::string_view name);
    void apply_start_wave();
    void toggle_buff(std::string_view key, bool on);

    std::vector<std::string> boss_keys_;
    std::vector<std::string> monster_keys_;
    std::vector<std::string> selected_buffs_;
    std::vector<std::function<void()>> disconnects_;

    engine::Button* actions_ = nullptr;
    engine::VBoxContainer* action_list_ = nullptr;
    engine::LineEdit* console_ = nullptr;
    engine::OptionButton* default_boss_ = nullptr;
    engine::OptionButton* default_monster_ = nullptr;
    engine::LineEdit* castle_hp_ = nullptr;
    engine::LineEdit* start_wave_ = nullptr;
    engine::LineEdit* start_level_ = nullptr;
    Spin* hero_count_ = nullptr;
    std::vector<std::pair<std::string, engine::CheckBox*>> checks_;
    engine::GridContainer* mutations_ = nullptr;
    std::vector<engine::CheckBox*> mutation_boxes_;
};

}  // namespace game
