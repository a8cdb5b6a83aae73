/*
 * Turns the difficulty model and a set of ticked options into a ten-row balance table and shows it
 * in a scene of number boxes and check boxes. A box handler changes either the scene's own option
 * state or the shared Difficulty model, then refresh() rebuilds the options, the rows and the
 * label text in that order. Since the count, HP and mode controls write to the live model, ready()
 * saves its values first and exit() puts them back. The static functions need no scene, and
 * table() and line() have fallbacks for running without services.
 */
#include "game/devtools/analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/devtools/console_command.hpp"
#include "game/services.hpp"

namespace game {
namespace f = difficulty_formula;

// Bonuses add up rather than multiply: max_wave_1 with max_wave_3 gives 40 extra waves, and
// currency_1 with currency_4 gives a factor of 1.0 + 0.1 + 0.4 = 1.5. Keys that match no option
// are ignored.
Analysis::Options Analysis::Options::from(const std::set<std::string, std::less<>>& ticked, int fixed_max_wave) {
    Options o;
    auto on = [&ticked](std::string_view key) { return ticked.contains(key); };
    for (std::string_view key : {"max_wave_1", "max_wave_2", "max_wave_3"})
        if (on(key)) o.extra_max_wave += EXTRA_WAVES;
    o.elite = on("elite");
    if (on("building")) o.building_boost_coin = o.building_boost_paper = BUILDING;
    if (on("currency_1")) o.currency += 0.1;
    if (on("currency_start")) o.currency += 0.1;
    if (on("currency_2")) o.currency += 0.2;
    if (on("currency_3")) o.currency += 0.3;
    if (on("currency_4")) o.currency += 0.4;
    o.all_wave_coin = on("all_wave_coin");
    // Coin wins if both keys are in the set, so options built here never carry both flags.
    o.all_wave_paper = on("all_wave_paper") && !o.all_wave_coin;
    o.fixed_max_wave = std::max(0, fixed_max_wave);
    return o;
}

// A fixed last wave replaces the whole formula, so neither the difficulty nor the extra waves
// count while one is set.
int Analysis::last_wave(int d, const Options& o) {
    if (o.fixed_max_wave != 0) return o.fixed_max_wave;
    return Difficulty::MAX_WAVE + d * Difficulty::WAVE_PER_D + o.extra_max_wave;
}

// The last wave itself is left out and wave 0 adds nothing. For last_wave 5 the gold terms are 0,
// 1, 2, 3 and 4, which makes 10; the paper terms are 0, 1, 1, 1 and 2, which makes 5. Each term is
// floored before it is added, so flooring only the total could give a larger result.
double Analysis::wave_reward_sum(int last_wave, bool gold) {
    double sum = 0.0;
    for (int w = 0; w < last_wave; ++w) sum += std::floor(gold ? std::pow(w, 1.1) : std::sqrt(static_cast<double>(w)));
    return sum;
}

std::vector<Analysis::Row> Analysis::table(Difficulty& d, const Options& o) {
    // Must run before the rows are built, because hp_scale() is read from the model below and a
    // mode may have been switched since the last call.
    d.scale_calculate();
    const bool boss_rush = d.get_mode(Difficulty::BOSS_RUSH), crowded = d.get_mode(Difficulty::CROWDED);
    const bool rampage = d.get_mode(Difficulty::RAMPAGE);
    const double shorter = has_services() ? svc().all_boosts.shorter_wave_time() : 1.0;
    const int big = has_services() ? svc().global.big_scale() : 0;
    // The mean size of a wave reward: a big one (weight BIG_WEIGHT) pays big_scale times.
    const double reward_size = (big * C::BIG_WEIGHT + 1.0) / (1.0 + C::BIG_WEIGHT) * 2.0;
    std::vector<Row> rows;
    for (int i = 0; i < DIFFICULTIES; ++i) {
        Row r;
        r.difficulty = i;
        r.max_wave = last_wave(i, o);
        const Json drops = d.drop_info(i, r.max_wave, o.elite);
        r.coin = drops.value("coin", 0.0) * o.building_boost_coin * o.currency;
        r.paper = drops.value("paper", 0.0) * o.building_boost_paper * o.currency;
        // The drops above already carry the building and currency factors, so the wave rewards
        // need the same two applied here. For a last wave of 5 the sum is 10, and the row gains 10
        // * reward_size * currency * building_boost_coin.
        if (o.all_wave_coin)
            r.coin += wave_reward_sum(r.max_wave, true) * reward_size * o.currency * o.building_boost_coin;
        if (o.all_wave_paper)
            r.paper += wave_reward_sum(r.max_wave, false) * reward_size * o.currency * o.building_boost_paper;
        r.hero_coin = drops.value("hero_coin", 0.0);
        r.elite = drops.value("elite", 0.0);
        r.difficulty_hp = f::difficulty_hp_scale(i);
        r.wave_hp = f::wave_hp_scale(r.max_wave, i, d.hp_scale(), d.monster_hp_factor, d.count_hp_factor);
        r.count = f::monster_count(r.max_wave, i, boss_rush, crowded, d.monster_amount_factor, d.count_hp_factor);
        // Combines the two HP scales with the monster count, so the row shows how much the whole
        // last wave takes to kill and not just one monster. It is 0 when the count is 0.
        r.count_hp = r.difficulty_hp * r.wave_hp * r.count;
        // A wave of bosses only (Boss Rush) lasts its boss gaps; the last wave has its one boss.
        r.wave_time = r.count > 0 ? f::wave_time(r.count, r.max_wave, i, crowded, rampage, shorter)
                                  : f::summon_interval(0, 0.0, 1, 0);
        rows.push_back(r);
    }
    return rows;
}

std::string Analysis::line(const Row& r) {
    // Uses the game's own number format when services exist, else plain printf with no decimals
    // for whole values and two for the rest.
    auto num = [](double v, bool whole) {
        if (has_services()) return svc().global.number(v, whole);
        char b[64];
        std::snprintf(b, sizeof b, whole ? "%.0f" : "%.2f", v);
        return std::string(b);
    };
    char out[512];
    // The difficulty is printed from 1 although the row holds an index from 0. The result is cut
    // at 511 characters, as snprintf never writes past the buffer.
    std::snprintf(out, sizeof out,
                  "difficulty %d, max_wave %d, coin %s, paper %s, hero scroll %s, elite %s%%, hp scale %s %s %s, "
                  "count %s, wave length %s",
                  r.difficulty + 1, r.max_wave, num(r.coin, true).c_str(), num(r.paper, true).c_str(),
                  num(r.hero_coin, false).c_str(), num(r.elite, false).c_str(), num(r.difficulty_hp, false).c_str(),
                  num(r.wave_hp, false).c_str(), num(r.count_hp, false).c_str(), num(r.count, false).c_str(),
                  num(r.wave_time, false).c_str());
    return out;
}

// ---- The scene ---------------------------------------------------------------------------------

Analysis::Analysis(std::string name) : engine::Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto* rows = make_child<engine::VBoxContainer>("Rows");
    rows->set_position({16.0f, 16.0f});
    auto* top = rows->make_child<engine::HBoxContainer>("Top");
    auto number_box = [top](const char* caption, const char* name) {
        top->make_child<engine::Label>(caption, std::string(name) + "Label")->set_auto_translate(false);
        auto* e = top->make_child<engine::LineEdit>(name);
        e->set_custom_minimum_size({72.0f, 0.0f});
        e->set_max_length(10);
        return e;
    };
    auto* count = number_box("Count", "Count");
    auto* hp = number_box("HP", "HP");
    auto* max_wave = number_box("Max wave", "MaxWave");
    // Gives a value only if the entire text is a finite number. Empty text needs its own test,
    // since strtod would turn it into 0 with nothing left over. "1.5x" fails on the leftover
    // character, and "inf" or "nan" on the finite test. The handlers then leave the model alone,
    // so a half-typed number does not disturb the table.
    auto read = [](const std::string& t) -> std::optional<double> {
        if (t.empty()) return std::nullopt;
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    count->text_changed.connect(this, [this, read](const std::string& t) {
        if (auto v = read(t)) set_monster_count(*v);
    });
    hp->text_changed.connect(this, [this, read](const std::string& t) {
        if (auto v = read(t)) set_monster_hp(*v);
    });
    // Unlike the two boxes above, text that is no whole number is not ignored here: it counts as
    // 0, which lets the last wave follow the difficulty again. The clamp comes before the cast so
    // that a huge input cannot overflow int.
    max_wave->text_changed.connect(this, [this](const std::string& t) {
        set_fixed_max_wave(static_cast<int>(std::clamp<std::int64_t>(ConsoleCommand::whole(t).value_or(0), 0, 100000)));
    });
    auto* exit_button = top->make_child<engine::Button>("Exit", "Exit");
    exit_button->set_auto_translate(false);
    exit_button->pressed.connect(this, [this] { exit(); });

    auto* options = rows->make_child<engine::GridContainer>(6, "Options");
    for (std::string_view key : OPTION_KEYS) {
        const std::string k(key);
        auto* box = options->make_child<engine::CheckBox>(k, k);
        box->set_auto_translate(false);
        box->set_toggle_mode(true);
        box->toggled.connect(this, [this, k](bool on) { set_option(k, on); });
        option_boxes_[k] = box;
    }
    // The scene's own names for the two boxes that untick each other.
    option_boxes_["all_wave_coin"]->set_name("AllWaveCoin");
    option_boxes_["all_wave_paper"]->set_name("AllWavePaper");
    // Stays empty until ready(), because the list of modes comes from the difficulty model and
    // needs services.
    rows->make_child<engine::GridContainer>(6, "Modes");
    table_ = rows->make_child<engine::Label>("", "Table");
    table_->set_auto_translate(false);
}

Analysis::~Analysis() = default;

void Analysis::ready() {
    if (!has_services()) return;
    Difficulty& d = svc().difficulty;
    // Saves the model only once. A second ready() would otherwise record values already changed
    // through the boxes as the originals, and exit() would restore those.
    if (!kept_) {
        origin_modes_ = d.modes();
        monster_count_ = d.monster_amount_factor;
        monster_hp_ = d.monster_hp_factor;
        kept_ = true;
    }
    // The number boxes start at the model's factors.
    auto shown = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return std::string(b);
    };
    get_node_as<engine::LineEdit>("Rows/Top/Count")->set_text(shown(monster_count_));
    get_node_as<engine::LineEdit>("Rows/Top/HP")->set_text(shown(monster_hp_));
    auto* modes = get_node_as<engine::GridContainer>("Rows/Modes");
    for (const auto& [key, on] : origin_modes_) {
        auto* box = modes->make_child<engine::CheckBox>(key);
        box->set_auto_translate(false);
        box->set_toggle_mode(true);
        box->set_pressed_no_signal(on);
        // The handler holds its own copy of the key, since it runs long after this loop has ended.
        box->toggled.connect(this, [this, k = key](bool v) { set_mode(k, v); });
        mode_boxes_[key] = box;
    }
    refresh();
}

engine::CheckBox* Analysis::option_box(std::string_view key) const {
    const auto it = option_boxes_.find(key);
    return it == option_boxes_.end() ? nullptr : it->second;
}

engine::CheckBox* Analysis::mode_box(std::string_view mode) const {
    const auto it = mode_boxes_.find(mode);
    return it == mode_boxes_.end() ? nullptr : it->second;
}

bool Analysis::set_option(std::string_view key, bool on) {
    // Rejects unknown keys before anything is stored, so ticked_ holds only keys from OPTION_KEYS.
    if (std::find(OPTION_KEYS.begin(), OPTION_KEYS.end(), key) == OPTION_KEYS.end()) return false;
    if (on) ticked_.emplace(key);
    else if (auto it = ticked_.find(key); it != ticked_.end()) ticked_.erase(it);
    // A wave reward pays gold or paper, never both: ticking one unticks the other.
    const std::string_view other = key == "all_wave_coin" ? "all_wave_paper" : key == "all_wave_paper" ? "all_wave_coin" : "";
    // Only ticking touches the partner; unticking one reward leaves the other as it is. The
    // partner's box is updated without a signal so that its toggled handler does not call back
    // into set_option().
    if (on && !other.empty()) {
        if (auto it = ticked_.find(other); it != ticked_.end()) ticked_.erase(it);
        if (engine::CheckBox* box = option_box(other)) box->set_pressed_no_signal(false);
    }
    // Keeps the box in step when the option is set from code and not by a click.
    if (engine::CheckBox* box = option_box(key)) box->set_pressed_no_signal(on);
    refresh();
    return true;
}

// Zero or a negative wave lifts the fixed last wave.
void Analysis::set_fixed_max_wave(int wave) {
    fixed_max_wave_ = std::max(0, wave);
    refresh();
}

// Writes straight into the shared model, so the factor stays in force outside this scene until
// exit() restores the saved one. The HP and mode setters below work the same way.
void Analysis::set_monster_count(double factor) {
    svc().difficulty.monster_amount_factor = factor;
    refresh();
}

void Analysis::set_monster_hp(double factor) {
    svc().difficulty.monster_hp_factor = factor;
    refresh();
}

void Analysis::set_mode(std::string_view mode, bool on) {
    svc().difficulty.set_mode(mode, on);
    refresh();
}

void Analysis::refresh() {
    // The options are rebuilt even without services, so options() matches the ticked boxes when
    // there is no model to fill the table from.
    options_ = Options::from(ticked_, fixed_max_wave_);
    if (!has_services()) return;
    rows_ = table(svc().difficulty, options_);
    std::string text;
    for (const Row& r : rows_) text += (text.empty() ? "" : "\n") + line(r);
    table_->set_text(std::move(text));
}

void Analysis::exit(bool leave) {
    if (!has_services()) return;
    Difficulty& d = svc().difficulty;
    // Restores only if ready() saved something, as the members' initial zeros would otherwise
    // overwrite the real factors, and only the first time. Later calls can still leave the scene.
    if (kept_ && !restored_) {
        restored_ = true;
        d.monster_amount_factor = monster_count_;
        d.monster_hp_factor = monster_hp_;
        d.init();
        // The modes go in after init(), and the multipliers are computed last so that they reflect
        // the restored modes.
        for (const auto& [key, on] : origin_modes_) d.set_mode(key, on);
        d.scale_calculate();
    }
    if (leave) (void)svc().global.back_to_main();
}

}  // namespace game
