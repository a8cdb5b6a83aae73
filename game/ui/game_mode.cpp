/*
 * Runs the screen that sets up the next run. The constructor makes one box per known mode, and pop
 * fills everything from the stored difficulty state, deciding which boxes are visible. From then
 * on each change goes through an on_... handler that writes the state first and then refreshes the
 * texts from it. The boxes, the stored modes and chose_mode have to agree, so code that ticks a
 * box goes through set_box, which runs the same handler as a click.
 */
#include "game/ui/game_mode.hpp"

#include <algorithm>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/spin.hpp"

namespace game {

namespace {

constexpr int GRID_COLUMNS = 4;

// Falls back to the bare key when formatting reports an error, so a translation with wrong
// placeholders shows its key rather than half-built text.
std::string format_tr(std::string_view key, const std::vector<engine::FormatArg>& args) {
    std::string error;
    std::string out = engine::format_text(engine::tr(key), args, error);
    return error.empty() ? out : std::string(key);
}

}  // namespace

GameMode::GameMode(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("GAME_MODE");
    auto* top = content()->make_child<engine::HBoxContainer>("DifficultyRow");
    top->make_child<engine::Label>("DIFFICULTY", "DifficultyLabel");
    spin_ = top->make_child<Spin>("Difficulty");
    // The screen refreshes the spinner itself, so a bound change never reports a value twice.
    spin_->auto_refresh_enabled = false;
    // Silent until pop turns it on, and silenced again by do_hide, so filling the spinner outside
    // an open screen does not reach the run state.
    spin_->emitting = false;
    spin_->set_min(1);
    spin_->value_changed.connect(this, [this](int v) { on_difficulty_changed(v); });
    max_wave_ = top->make_child<engine::Label>("", "MaxWave");

    auto* mode_row = content()->make_child<engine::HBoxContainer>("ModeRow");
    mode_row->make_child<engine::Label>("GAME_MODES", "ModesLabel");
    count_ = mode_row->make_child<engine::Label>("", "Count");
    grid_ = content()->make_child<engine::GridContainer>(GRID_COLUMNS, "Modes");
    const Difficulty* d = has_services() ? &svc().difficulty : nullptr;
    // Every table entry gets a box, even one that is not on offer now. pop and
    // on_difficulty_changed use the result of mode_box without a null check and depend on this.
    for (const Difficulty::Mode& m : Difficulty::MODES) {
        const std::string key(m.key);
        auto* box = grid_->make_child<engine::CheckBox>(d ? d->mode_string(key, false) : key, key);
        box->set_toggle_mode(true);
        box->set_flat(true);
        box->set_h_size_flags(engine::kSizeExpandFill);
        box->hide();
        // The key is captured by value because the handler outlives this loop pass.
        box->toggled.connect(this, [this, key](bool on) { on_mode_toggled(key, on); });
        boxes_[key] = box;
    }

    auto* options = content()->make_child<engine::HBoxContainer>("Options");
    start_wave_ = options->make_child<engine::CheckBox>("", "StartWave");
    start_wave_->set_toggle_mode(true);
    start_wave_->toggled.connect(this, [this](bool on) { on_start_wave_toggled(on); });
    start_hero_ = options->make_child<engine::CheckBox>("", "StartHero");
    start_hero_->set_toggle_mode(true);
    start_hero_->toggled.connect(this, [this](bool on) { on_start_hero_toggled(on); });

    detail_ = content()->make_child<engine::RichTextLabel>("Detail");
    detail_->set_fit_content(true);
    detail_->set_custom_minimum_size({480.0f, 0.0f});
    confirm_ = content()->make_child<engine::Button>("CONFIRM", "Confirm");
    confirm_->pressed.connect(this, [this] {
        start.emit();
        do_hide();
    });
}

GameMode::~GameMode() = default;

engine::CheckBox* GameMode::mode_box(std::string_view mode) const {
    auto it = boxes_.find(mode);
    return it == boxes_.end() ? nullptr : it->second;
}

// The box is changed silently and the handler called by hand, so it runs exactly once per real
// change. A box already in the wanted state is left alone, which also keeps its place in
// chose_mode.
void GameMode::set_box(std::string_view mode, bool on) {
    engine::CheckBox* box = mode_box(mode);
    if (!box || box->is_pressed() == on) return;
    box->set_pressed_no_signal(on);
    on_mode_toggled(mode, on);
}

void GameMode::pop() {
    Services& s = svc();
    Difficulty& d = s.difficulty;
    const GlobalTree& tree = s.global_tree;
    start_wave_->set_visible(tree.start_wave() > 0.0);
    start_wave_->set_pressed_no_signal(d.add_start_wave);
    refresh_start_wave();
    start_hero_->set_visible(tree.start_hero_count() > 1);
    start_hero_->set_pressed_no_signal(d.add_start_hero);
    refresh_start_hero();

    spin_->emitting = true;
    spin_->set_max(d.max_difficulty());
    // The state counts difficulties from 0 and the spinner from 1, so a stored 0 shows as 1;
    // on_difficulty_changed takes the 1 off again.
    spin_->set_value(d.difficulty() + 1);
    spin_->refresh();  // reports the value: the difficulty change below runs

    count_->hide();
    for (const Difficulty::Mode& m : Difficulty::MODES) {
        engine::CheckBox* box = mode_box(m.key);
        const bool shown = d.show(m.key);
        box->set_visible(shown);
        if (shown) count_->show();
        // Ticking a box here appends its key to chose_mode through the handler. On a later opening
        // the boxes that still match are skipped, so the order in which the player ticked them
        // survives.
        if (shown) set_box(m.key, d.get_mode(m.key));
        else if (d.get_mode(m.key)) {
            set_box(m.key, false);
            // set_box does nothing when the box was already unticked, so a mode that is stored but
            // no longer on offer is cleared directly as well.
            d.set_mode(m.key, false);
        }
    }
    refresh_labels();
    Pop::pop();
}

void GameMode::do_hide() {
    Pop::do_hide();
    spin_->emitting = false;
}

// Stores the new difficulty before asking which modes are enabled, since the answer is read from
// the same state. A mode that is not enabled is unticked, cleared from the state and dropped from
// chose_mode, even if only one of the three still held it.
void GameMode::on_difficulty_changed(int v) {
    Difficulty& d = svc().difficulty;
    d.set_difficulty(v - 1);
    max_wave_->set_text(format_tr("MAX_WAVE_D", {d.max_wave()}));
    refresh_start_wave();
    for (const Difficulty::Mode& m : Difficulty::MODES) {
        engine::CheckBox* box = mode_box(m.key);
        const bool enabled = d.enabled(m.key);
        box->set_disabled(!enabled);
        if (enabled) continue;
        set_box(m.key, false);
        if (d.get_mode(m.key)) d.set_mode(m.key, false);
        std::erase(chose_mode, std::string(m.key));
    }
    refresh_labels();
}

// Keeps the number of ticked modes within the research limit. With a limit of 2 and a, b ticked,
// ticking c gives a, b, c; set_box then unticks a, which calls this method again with false and
// leaves b, c. With a limit of 0 the mode just ticked is itself taken out.
void GameMode::on_mode_toggled(std::string_view mode, bool on) {
    Difficulty& d = svc().difficulty;
    const std::string key(mode);
    if (on) {
        d.set_mode(key, true);
        // Removing the key first prevents duplicates and makes a repeated tick the newest one.
        std::erase(chose_mode, key);
        chose_mode.push_back(key);
        // A negative limit would turn into a huge unsigned number and switch the limit off, hence
        // the floor of 0.
        const auto limit = static_cast<std::size_t>(std::max(0, svc().global_tree.max_mode_choose()));
        // Unticking the oldest takes it out of the list (its own handler), so the loop ends.
        while (chose_mode.size() > limit) {
            // This has to be a copy: the nested handler erases the list's first entry while the
            // key is still in use.
            const std::string oldest = chose_mode.front();
            if (mode_box(oldest) && mode_box(oldest)->is_pressed()) {
                set_box(oldest, false);
            } else {
                chose_mode.erase(chose_mode.begin());
                d.set_mode(oldest, false);
            }
        }
    } else {
        d.set_mode(key, false);
        std::erase(chose_mode, key);
    }
    refresh_labels();
}

void GameMode::on_start_wave_toggled(bool on) {
    Difficulty& d = svc().difficulty;
    d.add_start_wave = on;
    // The flag above is a plain field, so writing it tells nobody; the change is announced here.
    d.emit_game_mode_changed();
    refresh_start_wave();
}

void GameMode::on_start_hero_toggled(bool on) {
    svc().difficulty.add_start_hero = on;
    refresh_start_hero();
}

// Lists the stored modes in table order, not in the order of ticking, one per line. Two modes
// under a limit of 3 give a count of (2/3).
void GameMode::refresh_labels() {
    const Difficulty& d = svc().difficulty;
    int ticked = 0;
    std::string detail;
    for (const Difficulty::Mode& m : Difficulty::MODES) {
        if (!d.get_mode(m.key)) continue;
        ++ticked;
        if (!detail.empty()) detail += "\n";
        detail += d.mode_string(m.key, true);
    }
    count_->set_text(format_tr("(%d/%d)", {ticked, svc().global_tree.max_mode_choose()}));
    detail_->set_text(detail);
}

void GameMode::refresh_start_wave() { start_wave_->set_text(format_tr("START_WAVE_D", {svc().difficulty.start_wave()})); }

void GameMode::refresh_start_hero() {
    start_hero_->set_text(format_tr("START_HERO_D", {svc().difficulty.start_hero_count()}));
}

}  // namespace game
