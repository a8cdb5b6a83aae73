/*
 * Drives the game's test settings and services from a panel of buttons, fields and typed commands.
 * The constructor builds the controls; ready then loads them from the shared Test object and
 * connects the handlers that write choices back to it. Menu buttons and typed text lead to
 * run_action or run_typed, both behind the active check, and the result goes through answer, which
 * shows it as a notification. The link to the difficulty service is cut when the panel leaves the
 * tree.
 */
#include "game/devtools/test_console.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <build_info.hpp>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel_container.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "game/ui/spin.hpp"

namespace game {
namespace {

// Fills the two "%s" of a fixed console text.
std::string fill(std::string_view format, std::string_view a, std::string_view b = {}) {
    std::string out(format);
    for (std::string_view part : {a, b}) {
        // Each part takes the first "%s" still left, and the loop ends when there is none, so a
        // text with one place can be filled without b.
        const auto at = out.find("%s");
        if (at == std::string::npos) break;
        out.replace(at, 2, part);
    }
    return out;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647. Typed numbers arrive with 64 bits,
// while several calls below take an int.
int to_int(std::int64_t n) {
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Typed building commands and the building each one sets.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> BUILDINGS = {{
    {"well", "Well"},
    {"castle", "Castle"},
    {"tavern", "Tavern"},
    {"workshop", "Workshop"},
    {"chapel", "Chapel"},
    {"power", "Power"},
    {"speed", "Speed"},
    {"wall", "Wall"},
    {"wall_reg", "WallReg"},
}};

// The first text names the check box and is the key for switch_field; the second is the caption. A
// new switch needs an entry in both places, otherwise its box is shown but ready leaves it
// unconnected. The array size has to grow with it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> SWITCHES = {{
    {"AllMode", "All modes"},
    {"MoreSuper", "More super"},
    {"EffectTest", "Effect test"},
    {"FasterScreenSaver", "Fast saver"},
    {"HigherDropChance", "Higher drop"},
    {"AllRareEnemy", "All rare"},
    {"UseTestBoosts", "Test boosts"},
    {"WithAllRelics", "All relics"},
    {"FasterProgress", "Fast progress"},
}};

// Maps a switch name to the flag inside t, so the same lookup serves reading in ready and writing
// on a toggle. Other names give null, among them EnemyBuff, which drives a list and not a flag.
bool* switch_field(Test& t, std::string_view name) {
    if (name == "AllMode") return &t.unlock_all_mode;
    if (name == "MoreSuper") return &t.more_super;
    if (name == "EffectTest") return &t.effect_test;
    if (name == "FasterScreenSaver") return &t.faster_screen_saver;
    if (name == "HigherDropChance") return &t.higher_drop;
    if (name == "AllRareEnemy") return &t.all_rare_enemies;
    if (name == "UseTestBoosts") return &t.use_test_boosts;
    if (name == "WithAllRelics") return &t.start_with_all_relics;
    if (name == "FasterProgress") return &t.faster_progress;
    return nullptr;
}

template <class T>
T* plain(T* control) {
    // Every text of the console is a fixed English text or data, never a translation key.
    control->set_auto_translate(false);
    return control;
}

}  // namespace

TestConsole::TestConsole(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    build();
}

TestConsole::~TestConsole() = default;

// Needs a debug build, live services, the global debug flag and the test switch together.
// has_services is asked before svc() is used. run_command and run_action call this anew each time,
// so turning the test switch off also stops a panel that is already open from running commands.
bool TestConsole::active() {
    if constexpr (!build_info::kDebugBuild) return false;
    return has_services() && svc().global.debug_build && svc().test.test();
}

std::string TestConsole::backup_name(std::string_view name) {
    if (!ConsoleCommand::valid_name(name)) return {};
    return std::string(Saves::BACKUP_FOLDER) + "/" + std::string(name) + std::string(BACKUP_EXTENSION);
}

void TestConsole::build() {
    auto* panel = make_child<engine::PanelContainer>("Panel");
    panel->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* rows = panel->make_child<engine::VBoxContainer>("Rows");
    rows->set_mouse_filter(engine::MouseFilter::Ignore);

    auto* top = rows->make_child<engine::HBoxContainer>("Top");
    top->set_mouse_filter(engine::MouseFilter::Ignore);
    actions_ = plain(top->make_child<engine::Button>("Actions", "Actions"));
    console_ = plain(top->make_child<engine::LineEdit>("Console"));
    console_->set_custom_minimum_size({260.0f, 0.0f});
    console_->set_max_length(200);
    console_->set_placeholder("gold 100, save NAME, ...");
    console_->text_submitted.connect(this, [this](const std::string& text) { run_command(text); });

    // The menu stays open after a choice, so several actions can be run in a row.
    action_list_ = rows->make_child<engine::VBoxContainer>("ActionList");
    action_list_->set_mouse_filter(engine::MouseFilter::Ignore);
    for (std::size_t i = 0; i < ConsoleCommand::ACTIONS.size(); ++i) {
        const std::string text(ConsoleCommand::ACTIONS[i]);
        auto* b = plain(action_list_->make_child<engine::Button>(text, text));
        // i and text are captured by value because both end with the loop pass. i is the index
        // run_action switches on, so the buttons follow the order of ACTIONS.
        b->pressed.connect(this, [this, i, text] { run_action(static_cast<int>(i), text); });
    }
    action_list_->hide();
    actions_->pressed.connect(this, [this] { action_list_->set_visible(!action_list_->is_visible()); });

    auto* kinds = rows->make_child<engine::HBoxContainer>("Kinds");
    kinds->set_mouse_filter(engine::MouseFilter::Ignore);
    default_boss_ = plain(kinds->make_child<engine::OptionButton>("DefaultBoss"));
    default_monster_ = plain(kinds->make_child<engine::OptionButton>("DefaultMonster"));

    auto* numbers = rows->make_child<engine::HBoxContainer>("Numbers");
    numbers->set_mouse_filter(engine::MouseFilter::Ignore);
    auto field = [numbers](const char* caption, const char* name) {
        plain(numbers->make_child<engine::Label>(caption, std::string(name) + "Label"));
        auto* e = plain(numbers->make_child<engine::LineEdit>(name));
        e->set_custom_minimum_size({64.0f, 0.0f});
        e->set_max_length(12);
        return e;
    };
    castle_hp_ = field("HP", "CastleHp");
    start_wave_ = field("Wave", "StartWaveEdit");
    start_level_ = field("Level", "AddStartLevel");
    castle_hp_->text_changed.connect(this, [this](const std::string& t) { on_castle_hp_changed(t); });
    start_wave_->text_changed.connect(this, [this](const std::string& t) { on_start_wave_changed(t); });
    start_level_->text_changed.connect(this, [this](const std::string& t) { on_start_level_changed(t); });
    plain(numbers->make_child<engine::Label>("Heroes", "HeroCountLabel"));
    hero_count_ = numbers->make_child<Spin>("HeroCount");
    hero_count_->set_min(1);
    hero_count_->set_max(HERO_COUNT_MAX);
    hero_count_->emitting = true;

    auto* switches = rows->make_child<engine::GridContainer>(5, "Switches");
    switches->set_mouse_filter(engine::MouseFilter::Ignore);
    for (const auto& [name, caption] : SWITCHES)
        checks_.emplace_back(std::string(name), plain(switches->make_child<engine::CheckBox>(std::string(caption), std::string(name))));
    // Kept out of SWITCHES because it has no flag of its own: ready connects it to the mutation
    // grid and to the buffs list of Test.
    checks_.emplace_back("EnemyBuff", plain(switches->make_child<engine::CheckBox>("Mutations", "EnemyBuff")));
    for (auto& [name, box] : checks_) box->set_toggle_mode(true);

    mutations_ = rows->make_child<engine::GridContainer>(4, "Mutations");
    mutations_->set_mouse_filter(engine::MouseFilter::Ignore);
    for (const Monsters::Special& s : Monsters::MONSTER_SPECIALS) {
        const std::string key(s.key);
        auto* box = plain(mutations_->make_child<engine::CheckBox>(
            ConsoleCommand::title_case(s.show_name.empty() ? s.key : s.show_name), key));
        box->set_toggle_mode(true);
        // The caption may come from show_name, but the handler passes the key, so captions can
        // change without altering what lands in buffs.
        box->toggled.connect(this, [this, key](bool on) { toggle_buff(key, on); });
        mutation_boxes_.push_back(box);
    }
    mutations_->hide();
}

void TestConsole::ready() {
    if (!has_services()) return;
    Services& s = svc();
    Test& t = s.test;
    // The cast drops the fraction, so 250.0 shows as "250" and not with the six decimals
    // std::to_string gives a float.
    castle_hp_->set_text(std::to_string(static_cast<long long>(t.castle_hp)));
    hero_count_->set_value(t.max_hero_count);
    // Connected after set_value, so loading the stored count does not write it back.
    hero_count_->value_changed.connect(this, [](int v) { svc().test.max_hero_count = v; });

    // The boss menu holds the wave bosses, then the sin bosses.
    default_boss_->add_item(std::string(RANDOM_BOSS));
    // Keys and menu items are appended in step, but RANDOM_BOSS is item 0 and has no key. The key
    // at index k is therefore item k + 1, an offset that pick and the selection handlers rely on.
    for (const auto* list : {&Monsters::BOSSES(), &Monsters::RARE_BOSSES()})
        for (const Monsters::Entry& e : *list) {
            boss_keys_.emplace_back(e.key);
            default_boss_->add_item(ConsoleCommand::title_case(e.key));
        }
    default_monster_->add_item(std::string(RANDOM_MONSTER));
    for (const Monsters::Entry& e : Monsters::MONSTERS()) {
        monster_keys_.emplace_back(e.key);
        default_monster_->add_item(ConsoleCommand::title_case(e.key));
    }
    // Turns a stored key into its menu item: the third key has index 2 and gives 3. A key that is
    // not in the list gives 0, the random item.
    auto pick = [](const std::vector<std::string>& keys, std::string_view chosen) {
        const auto it = std::find(keys.begin(), keys.end(), chosen);
        return it == keys.end() ? 0 : static_cast<int>(it - keys.begin()) + 1;
    };
    default_boss_->select(pick(boss_keys_, t.default_boss));
    default_monster_->select(pick(monster_keys_, t.default_monster));
    default_boss_->item_selected.connect(this, [this](int i) {
        svc().test.default_boss = i <= 0 || i > static_cast<int>(boss_keys_.size()) ? std::string() : boss_keys_[i - 1];
    });
    default_monster_->item_selected.connect(this, [this](int i) {
        svc().test.default_monster =
            i <= 0 || i > static_cast<int>(monster_keys_.size()) ? std::string() : monster_keys_[i - 1];
    });

    for (auto& [name, box] : checks_) {
        if (bool* f = switch_field(t, name)) {
            box->set_pressed_no_signal(*f);
            // The name is copied into the handler and looked up again at each toggle, so no
            // pointer into Test is held between events.
            box->toggled.connect(this, [n = name](bool on) {
                if (bool* field = switch_field(svc().test, n)) *field = on;
            });
        }
    }
    engine::CheckBox* buff = check("EnemyBuff");
    buff->set_pressed_no_signal(!t.buffs.empty());
    buff->toggled.connect(this, [this](bool on) {
        mutations_->set_visible(on);
        // Switching off empties the list in Test but leaves selected_buffs_ as it is, so switching
        // on again brings the same mutations back.
        svc().test.buffs = on ? selected_buffs_ : std::vector<std::string>{};
    });

    // The wave already typed may lie past the new mode's last one, so a mode change runs the same
    // clamp again. The connection is kept as a disconnect call for exit_tree, because the handler
    // uses this console.
    auto c = s.difficulty.game_mode_changed.connect([this] { apply_start_wave(); });
    disconnects_.emplace_back([c]() mutable { c.disconnect(); });
}

void TestConsole::exit_tree() {
    for (auto& d : disconnects_) d();
    disconnects_.clear();
    engine::Control::exit_tree();
}

engine::CheckBox* TestConsole::check(std::string_view name) const {
    for (const auto& [n, box] : checks_)
        if (n == name) return box;
    return nullptr;
}

void TestConsole::toggle_buff(std::string_view key, bool on) {
    // Removing the key first keeps it in the list at most once; a mutation that is switched on
    // again moves to the end.
    std::erase(selected_buffs_, key);
    if (on) selected_buffs_.emplace_back(key);
    svc().test.buffs = selected_buffs_;
}

void TestConsole::on_castle_hp_changed(const std::string& text) {
    // Text that whole cannot read counts as 0 here, unlike in the wave and level fields, which
    // ignore it.
    const std::int64_t n = ConsoleCommand::whole(text).value_or(0);
    svc().test.castle_hp = static_cast<float>(std::clamp<std::int64_t>(n, 0, CASTLE_HP_MAX));
}

void TestConsole::on_start_wave_changed(const std::string&) { apply_start_wave(); }

void TestConsole::apply_start_wave() {
    const auto n = ConsoleCommand::whole(start_wave_->text());
    // A negative or unreadable wave leaves the field and the switch alone.
    if (!n || *n < 0) return;
    const Difficulty& d = svc().difficulty;
    const int last = d.infinite() ? Difficulty::INFINITE_LAST_WAVE : d.max_wave();
    // max(0, last) keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a last wave of 30, a typed 45 becomes 30.
    const int wave = to_int(std::clamp<std::int64_t>(*n, 0, std::max(0, last)));
    start_wave_->set_text(std::to_string(wave));  // the caret goes to the end
    // The field counts waves from 1 and the service gets one less: 1 is passed as 0, and 0 as -1.
    svc().test.set_start_wave(wave - 1);
}

void TestConsole::on_start_level_changed(const std::string& text) {
    const auto n = ConsoleCommand::whole(text);
    if (!n || *n == 0) return;
    // A number out of range is pulled in and written back to the field, so the text matches what
    // start_level holds: -5 becomes 0.
    const int level = to_int(std::clamp<std::int64_t>(*n, 0, START_LEVEL_MAX));
    start_level_->set_text(std::to_string(level));
    svc().test.start_level = level;
}

std::string TestConsole::answer(std::string_view action, std::string_view parameter, bool ok, bool failed) {
    Services& s = svc();
    s.test.p(action, parameter);
    // failed is tested first because run_command passes ok as true for a failure too; after that
    // ok chooses between DONE and INVALID. INVALID gets the action in lower case and no parameter.
    const std::string text = failed ? fill(FAILED, action, parameter)
                             : ok   ? fill(DONE, action, parameter)
                                    : fill(INVALID, ConsoleCommand::lower(action));
    s.notifications.emit(text, true);
    return text;
}

std::string TestConsole::run_command(std::string_view text) {
    if (!active()) return {};
    const ConsoleCommand c = ConsoleCommand::parse(text);
    if (c.action >= 0) return run_action(c.action, c.typed);
    const Outcome o = run_typed(c);
    return answer(c.word, c.parameter, o != Outcome::Invalid, o == Outcome::Failed);
}

std::string TestConsole::run_action(int index, std::string_view shown) {
    // Buttons come here without passing run_command, hence the second active check. An index
    // outside ACTIONS returns an empty text and shows no notification.
    if (!active() || index < 0 || index >= static_cast<int>(ConsoleCommand::ACTIONS.size())) return {};
    Services& s = svc();
    // The cases are positions in ConsoleCommand::ACTIONS, so inserting or reordering an action
    // there means renumbering them here.
    switch (index) {
        case 0:  // Add Heroes
            s.heroes.add_heroes(static_cast<std::int64_t>(MANY));
            // Runs after add_heroes, so the loop covers the roster as it stands after the
            // addition.
            for (const auto& [key, record] : s.heroes.all_heroes()) s.heroes.gain_exp(key, MANY);
            break;
        case 1: s.heroes.reset_heroes(); break;
        case 2: s.building_boosts.max_buildings(); break;
        case 3: s.building_boosts.reset_buildings(); break;
        case 4: s.global_tree.reset_tree(); break;
        case 5: s.relics.max_all(); break;
        case 6: s.relics.reset_all(); break;
        case 7: s.currencies.clear_currency(); break;
        case 8: {
            // Collected into a list of its own before the loop, so unpinning a hero cannot change
            // what is being walked.
            const std::vector<std::string> pinned = s.heroes.pinned_heroes();
            for (const std::string& key : pinned) s.heroes.set_default(key, false);
            break;
        }
        case 9: s.times.refresh(); break;
        case 10: s.notifications.clear(); break;
        default: break;
    }
    return answer(shown, {});
}

TestConsole::Outcome TestConsole::run_typed(const ConsoleCommand& c) {
    Services& s = svc();
    const std::string& cmd = c.command;
    const std::int64_t n = c.number();
    const double amount = static_cast<double>(n);
    if (cmd == "gold" || cmd == "paper" || cmd == "ruby" || cmd == "hero_coin" || cmd == "scroll") {
        s.currencies.modify_as_test(cmd == "scroll" ? "hero_coin" : cmd, amount);
        return Outcome::Done;
    }
    if (cmd == "all") {
        for (std::string_view key : {"ruby", "paper", "gold", "hero_coin"}) s.currencies.modify_as_test(key, amount);
        return Outcome::Done;
    }
    if (cmd == "daily_ruby") {
        s.currencies.add_battle_ruby(amount);
        return Outcome::Done;
    }
    if (cmd == "difficulty") {
        Difficulty& d = s.difficulty;
        d.set_max_available_difficulty(to_int(std::clamp<std::int64_t>(n, 0, d.max_difficulty())));
        return Outcome::Done;
    }
    for (const auto& [typed, key] : BUILDINGS) {
        if (cmd == typed) {
            // A level below 0 is no level: it would make every building value negative.
            s.building_boosts.boost_building(key, to_int(std::max<std::int64_t>(n, 0)));
            return Outcome::Done;
        }
    }
    if (cmd == "buildings") {
        s.building_boosts.boost_all_buildings(to_int(std::max<std::int64_t>(n, 0)));
        return Outcome::Done;
    }
    if (cmd == "exp") {
        for (const auto& [key, record] : s.heroes.all_heroes()) s.heroes.gain_exp(key, amount);
        return Outcome::Done;
    }
    if (cmd == "hero") {
        s.heroes.add_heroes(n);
        return Outcome::Done;
    }
    if (cmd == "material") {
        s.relics.add_all_material(to_int(n));
        return Outcome::Done;
    }
    if (cmd == "save" || cmd == "load" || cmd == "delete") return backup(cmd, c.parameter);
    if (cmd == "translate") {
        const auto& shipped = Global::LOCALES;
        // The match is exact, so a locale that is missing from LOCALES or typed in another letter
        // case is answered as invalid and the language stays.
        if (std::find(shipped.begin(), shipped.end(), c.parameter) == shipped.end()) return Outcome::Invalid;
        s.global.change_locale(c.parameter);
        return Outcome::Done;
    }
    if (cmd == "ascension" || cmd == "a") {
        show_ascension.emit(to_int(n));
        return Outcome::Done;
    }
    return Outcome::Invalid;
}

TestConsole::Outcome TestConsole::backup(std::string_view command, std::string_view name) {
    // The name is checked before any of the three commands touches a file, and a refused one
    // counts as Invalid, not Failed.
    const std::string file = backup_name(name);
    if (file.empty()) return Outcome::Invalid;
    Saves& saves = svc().saves;
    // The store names files inside its backup folder without the folder.
    const std::string inside = std::string(name) + std::string(BACKUP_EXTENSION);
    if (command == "save") {
        // The save comes first so that the backup is made from the current state. If it fails,
        // back_up is not called and the outcome is Failed.
        const bool saved = saves.save_all();
        // Written without the save password, so it can be read and edited by hand.
        return saved && saves.back_up(inside) ? Outcome::Done : Outcome::Failed;
    }
    const std::filesystem::path path = Files::data_path(file);
    std::error_code ec;
    if (command == "load") {
        // With an error_code the file test answers false where it would otherwise throw, so a
        // missing file ends as Failed before load_backup is reached.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return Outcome::Failed;
        saves.load_backup(inside);
        return Outcome::Done;
    }
    saves.finish_writes();  // a queued write must not bring the file back
    // Takes the path with its folder, unlike the Saves calls above, which get the name inside the
    // backup folder.
    Files::remove(file);
    return Outcome::Done;
}

}  // namespace game
