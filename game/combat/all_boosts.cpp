/*
 * Holds one number per boost key and answers questions about damage, speed, income and chances by
 * combining these numbers with the global tree, buildings, difficulty and weather.
 * rebuild_permanent starts from the defaults and adds statues, badges, the ball and the heroes'
 * boost. During a run, further bonuses go on top and are also written to a journal. reset rebuilds
 * the permanent part and replays that journal, so start_run must come before the run's bonuses are
 * added. The description methods use the same scaling rules as the relics to put the numbers into
 * text.
 */
#include "game/combat/all_boosts.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/signal_registry.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/teams.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"

namespace game {
namespace {

using Boosts::Key;

// Heroes whose presence in the castle switches a key on.
constexpr std::string_view kWindMaster = "Wind Master";
constexpr std::string_view kFireGunner = "Fire Gunner";
constexpr std::string_view kOrcHunter = "Orc Hunter";
constexpr std::string_view kPaladin = "Paladin";
constexpr std::string_view kCheerLeader = "Cheer Leader";

// Pairs each element's boost key with the building value that rebuild_permanent adds to it.
constexpr std::array<std::pair<Key, std::string_view>, 6> kStatueElements = {{
    {Boosts::EARTH, "statue_earth_damage"},
    {Boosts::WIND, "statue_wind_damage"},
    {Boosts::WATER, "statue_water_damage"},
    {Boosts::FIRE, "statue_fire_damage"},
    {Boosts::LIGHT, "statue_light_damage"},
    {Boosts::DARK, "statue_dark_damage"},
}};

// The element's own boost key; none for Normal, Absolute and None.
constexpr std::array<int, Elements::COUNT> kElementKey = {
    -1, Boosts::EARTH, Boosts::WIND, Boosts::WATER, Boosts::FIRE, Boosts::LIGHT, Boosts::DARK, -1, -1,
};

// A number as plain text: up to 14 significant digits, no trailing zeros ("1.2", "2").
std::string plain(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14g", v);
    return buffer;
}

std::string fill(std::string_view text, std::vector<engine::FormatArg> args) { return engine::format_text(text, args); }

std::string upper(std::string_view s) {
    std::string out(s);
    // toupper is defined only for unsigned char values and EOF, so the cast keeps bytes above 127
    // from arriving as negative numbers.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

AllBoosts::AllBoosts() {
    Services& s = svc();
    connections_.emplace_back(s.ascensions.badge_changed.connect([this] { reset(); }));
    connections_.emplace_back(s.heroes.refresh_boost.connect([this] { reset(); }));
    connections_.emplace_back(s.weather.turned.connect([this] { emit_weather_changed(); }));
    reset();
    refresh_teams();
}

// Returns a reference into all_teams_, which refresh_teams clears, so it must not be kept across a
// refresh. The static empty list gives an unknown team something valid to refer to.
const std::vector<std::string>& AllBoosts::team_heroes(std::string_view team) const {
    static const std::vector<std::string> kNone;
    for (const auto& [id, heroes] : all_teams_)
        if (id == team) return heroes;
    return kNone;
}

// ---- Building the values ---------------------------------------------------------------------

void AllBoosts::build_defaults() {
    // The shared registry outlives this service, so it holds declared signals, not these
    // members: an exposed member would dangle there once the registry ends.
    engine::SignalRegistry& named = svc().named_signals;
    for (std::size_t i = 0; i < Boosts::COUNT; ++i) {
        const Boosts::Row& row = Boosts::BOOSTS[i];
        defaults_[i] = row.start;
        // Every reset comes through here again, so a signal is declared only if the registry does
        // not have it yet.
        if (!row.signal.empty() && !named.has(row.signal)) (void)named.declare(row.signal);
    }
    // Links a key to the member signal of the same name, so apply_add can find it by index. Keys
    // whose row names none of these five get no link here, and without one apply_add emits
    // nothing.
    for (std::size_t i = 0; i < Boosts::COUNT; ++i) {
        const std::string_view name = Boosts::BOOSTS[i].signal;
        if (name == Boosts::GAME_SPEED_CHANGED) key_signal_[i] = &game_speed_changed;
        else if (name == Boosts::CASTLE_HP_BOOST_CHANGED) key_signal_[i] = &castle_hp_boost_changed;
        else if (name == Boosts::HERO_HP_REG_CHANGED) key_signal_[i] = &hero_hp_reg_changed;
        else if (name == Boosts::AMMO_MAX_CHANGED) key_signal_[i] = &ammo_max_changed;
        else if (name == Boosts::MORE_HERO_CHANGED) key_signal_[i] = &more_hero_changed;
    }
}

void AllBoosts::rebuild_permanent() {
    build_defaults();
    // Everything derived from the table is cleared along with it; otherwise the additions below
    // would pile up on those of the last rebuild.
    boosts_ = defaults_;
    element_boost_.clear();
    weather_.fill(0.0);
    statues_boost_ = 1.0;
    relic_boost_ = 1.0;

    Services& s = svc();
    // Permanent sources go straight in: they are rebuilt by every reset, never replayed.
    for (const auto& [key, building] : kStatueElements) apply_add(key, s.building_boosts.value(building));
    for (const auto& [badge, count] : s.ascensions.badges) {
        auto row = s.ascensions.BADGES.find(badge);
        if (row == s.ascensions.BADGES.end()) continue;  // a badge without a row raises nothing
        // The count is multiplied in before stacking, so badges of one kind add up among
        // themselves: three with a growth of 0.1 on a Multiply key give a factor of 1.3, not
        // 1.331.
        apply_add(row->second.boost, count * row->second.growth);
    }
    if (s.ascensions.ball_level > 0)
        for (const auto& [key, per_level] : Ascensions::BALL_BOOSTS) apply_add(key, s.ascensions.ball_level * per_level);
    heroes_boost_ = s.heroes.all_heroes_boost();
}

void AllBoosts::reset() {
    rebuild_permanent();
    // Outside a run the rebuild ends here, with the permanent values in place and the weather
    // bonuses at zero.
    if (!in_run_) return;
    // A reset mid-run (a badge, a ball upgrade, a rank-up) would otherwise drop the run's team and
    // relic bonuses, and a castle effect ending later would divide its factor out of a value that
    // no longer holds it.
    const std::vector<JournalEntry> replay = journal_;
    // Walks a copy, because applying an entry can emit signals, and a listener that adds a boost
    // would grow journal_ during the loop. The order is kept since a Set overrides whatever came
    // before it.
    for (const JournalEntry& entry : replay) {
        switch (entry.kind) {
            case JournalEntry::Kind::Add: apply_add(entry.key, entry.value); break;
            case JournalEntry::Kind::Relic: apply_relic(entry.key, entry.value, entry.level); break;
            case JournalEntry::Kind::Change: apply_change(entry.key, entry.how, entry.value); break;
        }
    }
    emit_weather_changed();
}

// Clears the journal before the reset, so nothing of an earlier run is replayed, and sets in_run_
// first, so the reset also brings in the weather.
void AllBoosts::start_run() {
    journal_.clear();
    in_run_ = true;
    reset();
}

// Stops the journalling but leaves the table alone: the run's bonuses stay in it until the next
// reset, which has nothing left to replay.
void AllBoosts::end_run() {
    in_run_ = false;
    journal_.clear();
}

// Adds one bonus by the key's stacking rule. Multiply takes a share: 0.1 twice on 1.0 gives 1.1,
// then 1.21. MultiplyFrom0 takes the factor itself: 0.9 twice gives 0.81. Other rules just sum, so
// MaxAtOne is not capped here; scale_value caps each single contribution.
void AllBoosts::apply_add(Key key, double v) {
    switch (Boosts::stacking(key)) {
        case Boosts::Stacking::Multiply: boosts_[key] *= 1.0 + v; break;
        case Boosts::Stacking::MultiplyFrom0: boosts_[key] *= v; break;
        default: boosts_[key] += v; break;
    }
    // Sent after the value is written, so a listener that reads the key sees the new number. Both
    // the member signal and its named counterpart go out.
    if (engine::Signal<>* signal = key_signal_[key]) {
        signal->emit();
        (void)svc().named_signals.emit(Boosts::row(key).signal);
    }
}

void AllBoosts::add_boost(Key key, double value) {
    // Outside a run nothing is journalled, so the next reset drops the bonus.
    if (in_run_) journal_.push_back({JournalEntry::Kind::Add, key, value});
    apply_add(key, value);
}

void AllBoosts::add_boost(std::string_view key, double value) {
    const auto k = Boosts::find(key);
    if (!k) {
        log::warning("add_boost: \"" + std::string(key) + "\" is no boost key");
        return;
    }
    add_boost(*k, value);
}

// Turns a per-level value into the amount for apply_add. MultiplyFrom0 with 0.9 at level 2 gives
// 0.81, and at level 0 the neutral 1. MaxAtOne with 0.3 at level 4 stops at 1. FixedGrowth with
// 0.5 and a growth of 0.1 gives 0.7 at level 3, since the first level brings the value alone. For
// a Multiply key the levels add up first: 0.1 at level 3 makes one factor of 1.3.
double AllBoosts::scale_value(Key key, double v, double level) {
    switch (Boosts::stacking(key)) {
        case Boosts::Stacking::MultiplyFrom0: return std::pow(v, level);
        case Boosts::Stacking::MaxAtOne: return std::min(level * v, 1.0);
        case Boosts::Stacking::FixedGrowth:
            return level > 0 ? (level - 1) * Boosts::row(key).growth + v : 0.0;
        default: return level * v;
    }
}

void AllBoosts::apply_relic(Key key, double value, int level) {
    apply_add(key, scale_value(key, value, level));
    if (key == Boosts::STATUE_BOOST) {
        // A per-level factor raised to the statues' total level: 1.02 at 10 levels is about 1.219.
        // It is worked out only here, so later statue levels count once a relic for this key is
        // applied again, as a replay does.
        statues_boost_ = std::pow(boosts_[key], svc().building_boosts.all_statues_level());
    } else if (key == Boosts::RELIC_BOOST) {
        // The same idea with the number of relics as exponent: 1.05 with three relics is about
        // 1.158.
        relic_boost_ = std::pow(boosts_[key], static_cast<double>(svc().relics.relics.size()));
    }
}

void AllBoosts::add_relic(Key key, double value, int level) {
    // Stores the raw value and level rather than the scaled amount, so a replay scales it afresh
    // and works out the two powers above with present levels and counts.
    if (in_run_) journal_.push_back({JournalEntry::Kind::Relic, key, value, level});
    apply_relic(key, value, level);
}

void AllBoosts::add_relic(std::string_view key, double value, int level) {
    // Relic rows hold other columns too; only the ones named like a boost count.
    if (const auto k = Boosts::find(key)) add_relic(*k, value, level);
}

// Works on the table directly, without the key's stacking rule and without its signals: Multiply
// by 1.5 means times 1.5, not times 2.5.
void AllBoosts::apply_change(Key key, Change how, double v) {
    switch (how) {
        case Change::Add: boosts_[key] += v; break;
        case Change::Multiply: boosts_[key] *= v; break;
        case Change::Set: boosts_[key] = v; break;
    }
}

AllBoosts::ChangeId AllBoosts::change_boost(Key key, Change how, double value) {
    // take_back undoes a factor by dividing, which 0 would make impossible. The caller gets 0 as
    // the id of a refused change.
    if (how == Change::Multiply && value == 0.0) {
        log::warning("change_boost: a factor of 0 on \"" + std::string(Boosts::key_text(key)) + "\" cannot be taken back");
        return 0;
    }
    const ChangeId id = next_change_++;
    JournalEntry entry{JournalEntry::Kind::Change, key, value, 0, how, id};
    // Kept in changes_ outside a run too, so take_back can find it; the journal copy serves only
    // the replay.
    changes_.push_back(entry);
    if (in_run_) journal_.push_back(entry);
    apply_change(key, how, value);
    return id;
}

void AllBoosts::take_back(ChangeId id) {
    auto it = std::find_if(changes_.begin(), changes_.end(), [id](const JournalEntry& e) { return e.id == id; });
    // An id that is unknown or already taken back does nothing, so a second call cannot undo a
    // change twice.
    if (it == changes_.end()) return;
    // Copied, because the erase below ends the life of the element the iterator points to.
    const JournalEntry entry = *it;
    changes_.erase(it);
    // Without this the next reset would replay a change that has already ended.
    std::erase_if(journal_, [id](const JournalEntry& e) { return e.kind == JournalEntry::Kind::Change && e.id == id; });
    switch (entry.how) {
        case Change::Add: boosts_[entry.key] -= entry.value; break;
        case Change::Multiply: boosts_[entry.key] /= entry.value; break;
        // A Set does not remember what it replaced; the key goes back to its default from the
        // boost table.
        case Change::Set: boosts_[entry.key] = defaults_[entry.key]; break;
    }
}

void AllBoosts::refresh_teams() {
    all_teams_.clear();
    for (const Teams::TeamRow& row : Teams::BOOSTS()) all_teams_.emplace_back(std::string(row.id), Teams::hero_of(row.id));
}

// ---- Weather -----------------------------------------------------------------------------

void AllBoosts::set_weather(E e, double v) {
    weather_[Elements::index(e)] = v;
    for (auto& entry : element_boost_) {
        if (entry.first == e) {
            entry.second = v;
            return;
        }
    }
    element_boost_.emplace_back(e, v);
}

void AllBoosts::emit_weather_changed() {
    // Cleared first, so without the weather research all elements end at zero. Listeners are told
    // in either case.
    element_boost_.clear();
    weather_.fill(0.0);
    const Services& s = svc();
    if (s.global_tree.weather_effect()) {
        season(s.weather.color_index);
        day_night(s.weather.is_day);
    }
    weather_changed.emit();
}

void AllBoosts::season(int index) {
    const double favoured = 0.2 * svc().global_tree.weather_effect_scale();
    // The other seasons' elements are set to 0 rather than skipped, which takes the bonus away
    // from the season before. An index outside the array favours none.
    for (int i = 0; i < static_cast<int>(SEASON.size()); ++i) set_weather(SEASON[static_cast<std::size_t>(i)], i == index ? favoured : 0.0);
}

// The research scales only the bonus; the penalty stays at -0.1. With a scale of 1.5, day gives
// light +0.3 and dark -0.1, and night swaps them.
void AllBoosts::day_night(bool is_day) {
    const double favoured = 0.2 * svc().global_tree.weather_effect_scale();
    set_weather(E::Light, is_day ? favoured : -0.1);
    set_weather(E::Dark, is_day ? -0.1 : favoured);
}

// ---- Queries -------------------------------------------------------------------------------

bool AllBoosts::fights(std::string_view hero_key) const { return svc().global.has_hero(hero_key); }

// Monsters get the neutral 1.0. For the player's side everything multiplies, so a single factor of
// 0 would remove all damage; statue_power is a share and therefore gets 1.0 added.
double AllBoosts::damage_scale(std::string_view type) const {
    if (Side::is_enemy(type)) return 1.0;
    const Services& s = svc();
    return boosts_[Boosts::DAMAGE_SCALE] * boosts_[Boosts::ALL_SKILL_POWER] * boosts_[Boosts::ALL_POWER_SCALE] *
           statues_boost_ * relic_boost_ * weather_damage(type) * s.global_tree.global_damage() * heroes_boost_ *
           (1.0 + s.building_boosts.value("statue_power")) * s.difficulty.swipe_power;
}

double AllBoosts::weather_damage(std::string_view type) const {
    if (Side::is_enemy(type)) return 1.0;
    // Goes by is_day alone, so the night bonus counts even when the day-night display is switched
    // off.
    return svc().weather.is_day ? boosts_[Boosts::DAMAGE_DAY] : boosts_[Boosts::DAMAGE_NIGHT];
}

double AllBoosts::move_type_damage_scale(bool floating, std::string_view type) const {
    // The guard is the reverse of its neighbours: this scale applies to the enemy side, and the
    // player's side gets 1.0.
    if (!Side::is_enemy(type)) return 1.0;
    return value_for_enemy(floating ? Boosts::DAMAGE_FLOATING : Boosts::DAMAGE_GROUND);
}

double AllBoosts::attack_speed_scale(std::string_view type) const {
    if (Side::is_enemy(type)) return 1.0;
    const Services& s = svc();
    // The parts are summed before the one multiplier, so they do not compound. No 1.0 is added
    // here: the base speed has to come from the parts themselves.
    double sum = s.global_tree.global_cast_speed() + s.building_boosts.value("statue_speed") +
                 boosts_[Boosts::ATTACK_SPEED_SCALE] + boosts_[Boosts::ALL_CAST_SPEED];
    if (fights(kWindMaster)) sum += boosts_[Boosts::FINN_SPEED];
    return sum * boosts_[Boosts::CAST_SPEED_SCALE];
}

double AllBoosts::move_speed_scale(std::string_view type) const {
    if (Side::is_enemy(type)) return 1.0;
    return fights(kWindMaster) ? 1.0 + boosts_[Boosts::FINN_SPEED] : 1.0;
}

double AllBoosts::critical_damage(std::string_view type) const {
    // The statue is the player's purchase: it must not make monsters crit harder.
    if (Side::is_enemy(type)) return 0.0;
    return boosts_[Boosts::CRITICAL_DAMAGE] + svc().building_boosts.value("statue_critical_damage");
}

double AllBoosts::critical_damage_scale(std::string_view type) const {
    return fights(kFireGunner) ? value(Boosts::CRITICAL_DAMAGE_SCALE, type) : 1.0;
}

// Sums the element's own key, the all-element key and the weather: 0.3 + 0.1 + 0.2 gives 0.6. An
// element without a key still gets the other two, and the weather part is the same for both sides.
double AllBoosts::element(E e, std::string_view type) const {
    const int own = kElementKey[Elements::index(e)];
    const double key_value = own < 0 ? 0.0 : value(static_cast<Key>(own), type);
    return key_value + value(Boosts::ALL_ELEMENT, type) + weather_[Elements::index(e)];
}

double AllBoosts::boss_damage_scale() const {
    return boosts_[Boosts::BOSS_DAMAGE] * boosts_[Boosts::BADGE_BOSS_SCALE] * boosts_[Boosts::BOSS_DAMAGE_SCALE];
}

double AllBoosts::non_boss_damage_scale() const {
    return boosts_[Boosts::BADGE_NON_BOSS_SCALE] * boosts_[Boosts::NON_BOSS_DAMAGE_SCALE];
}

double AllBoosts::exp_scale() const {
    const Services& s = svc();
    return s.difficulty.exp_scale() * (s.building_boosts.value("exp_gain") + s.global_tree.exp_boost());
}

double AllBoosts::monster_exp_scale() const {
    return boosts_[Boosts::MONSTER_EXP_SCALE] * boosts_[Boosts::BADGE_EXP_SCALE];
}

double AllBoosts::gold_scale() const {
    const Services& s = svc();
    // Shares get 1.0 added, while the tree and badge values are factors already. A building gain
    // of 0.5, a tree factor of 2, a boost of 0.2 and a badge factor of 1 give 1.5 * 2 * 1.2 = 3.6.
    return (s.building_boosts.value("gold_gain") + 1.0) * s.global_tree.currency() * (1.0 + boosts_[Boosts::GOLD_GAIN]) *
           boosts_[Boosts::BADGE_GOLD_GAIN];
}

double AllBoosts::paper_scale() const {
    const Services& s = svc();
    return (s.building_boosts.value("paper_gain") + 1.0) * s.global_tree.currency() *
           (1.0 + boosts_[Boosts::PAPER_GAIN]) * boosts_[Boosts::BADGE_PAPER_GAIN];
}

double AllBoosts::additional_material_chance() const {
    return boosts_[Boosts::MATERIAL_DROP_CHANCE] + svc().difficulty.materical_chance;
}

double AllBoosts::game_speed() const {
    const Services& s = svc();
    double speed = boosts_[Boosts::GAME_SPEED] + s.global_tree.game_speed_scale();
    // The extra speed lasts for a share of the best wave reached: with 0.5 and a best of 100,
    // waves below 50 run faster. Without the badge the share is 0, so no wave from 0 up qualifies.
    if (s.difficulty.wave() < s.difficulty.max_reached_wave * save_the_world_until()) speed += save_the_world_max();
    return speed;
}

// The start value counts only once the badge is held: 0 gives 0, anything else gives start plus
// growth, up to the cap. save_the_world_until follows the same pattern for the wave share.
double AllBoosts::save_the_world_max() const {
    const double v = boosts_[Boosts::BADGE_SAVE_THE_WORLD];
    return v == 0.0 ? 0.0 : std::min(v * STW_SPEED_GROWTH + STW_SPEED_START, STW_SPEED_MAX);
}

double AllBoosts::save_the_world_until() const {
    const double v = boosts_[Boosts::BADGE_SAVE_THE_WORLD];
    return v == 0.0 ? 0.0 : std::min(v * STW_WAVE_GROWTH + STW_WAVE_START, STW_WAVE_MAX);
}

// The floor of 0.1 keeps the factor positive however high the reduction grows: 0.95 would leave
// 0.05 and gives 0.1.
double AllBoosts::shorter_wave_time() const { return std::max(1.0 - boosts_[Boosts::SHORTER_WAVE_TIME], 0.1); }
double AllBoosts::mutation_scale() const { return std::max(1.0 - boosts_[Boosts::MUTATION_REDUCE], 0.1); }
// Draws a new random number on each call, so asking twice about one wave can give two answers.
bool AllBoosts::skip_wave() const { return engine::global_random().randf() < boosts_[Boosts::SKIP_WAVE]; }
double AllBoosts::slow_down_enemies() const { return std::max(0.1, 1.0 - boosts_[Boosts::SLOW_DOWN_ENEMIES]); }

double AllBoosts::hp_reg_reduced() const {
    // A factor that only shrinks with its levels: used up, it leaves monsters no regeneration
    // (snapping back to 1.0 would give the strongest reduction the weakest effect).
    const double v = boosts_[Boosts::HP_REG_REDUCE];
    // NaN or infinity falls back to 1.0, which is no reduction.
    return std::isfinite(v) ? std::max(v, 0.0) : 1.0;
}

// The boost counts only while its hero takes part; otherwise the answer is 0, whatever the table
// holds.
double AllBoosts::boss_chance() const { return fights(kOrcHunter) ? boosts_[Boosts::BOSS_CHANCE] : 0.0; }
double AllBoosts::paladin_bell() const { return fights(kPaladin) ? boosts_[Boosts::PALADIN_BELL] : 0.0; }

double AllBoosts::castle_hp_reg() const {
    const Services& s = svc();
    return boosts_[Boosts::CASTLE_HP_REG] + s.global_tree.wall_repair() + s.building_boosts.value("statue_wall_reg");
}

double AllBoosts::buff_duration_boost() const {
    return fights(kCheerLeader) ? boosts_[Boosts::SIRENA_BOOST_DURATION] : 0.0;
}

// ---- Texts ---------------------------------------------------------------------------------

std::string AllBoosts::element_name(E e) { return engine::tr(Elements::name(e)); }

std::string AllBoosts::season_text() const {
    const int i = svc().weather.color_index;
    // color_index is a public field, so it is checked before it indexes the names; out of range
    // gives an empty text.
    if (i < 0 || i >= static_cast<int>(SEASONS.size())) return {};
    return std::string(SEASONS[static_cast<std::size_t>(i)]);
}

std::string AllBoosts::weather_info() const {
    const Services& s = svc();
    const std::string header = fill(Util::black_bold(engine::tr("WEATHER_TEXT")),
                                    {engine::tr(upper(season_text())), engine::tr(s.weather.is_day ? "DAY" : "NIGHT")});
    std::string lines;
    for (const auto& [e, v] : element_boost_) {
        if (v == 0.0) continue;
        const std::string sign = v > 0.0 ? "+" : "-";
        // The sign is written by hand and the number taken without it, so -0.1 reads as -10% with
        // a single minus.
        const std::string percent = fill(Util::bold_number("%s%%"), {sign + s.global.number(std::fabs(v) * 100.0, false)});
        if (!lines.empty()) lines += "\n";
        lines += Util::element_color(static_cast<int>(e), element_name(e)) + " " + percent;
    }
    return fill("[center]%s%s[/center]", {header, lines.empty() ? std::string() : "\n" + lines});
}

// Passes the value through scale_value as a relic would, with scale as the level, so the text
// matches what add_relic applies. The row's show_start is added for display only.
std::string AllBoosts::boost_description(Key key, double value, double scale, bool bold) const {
    const Boosts::Row& row = Boosts::row(key);
    value = scale_value(key, value, scale) + row.show_start;
    // Special rows take the scaled value before any percent conversion and do their own.
    if (row.special) return special_description(key, value);
    const double shown = row.percentage ? value * 100.0 : value;
    const std::string number = row.do_not_format ? plain(shown) : svc().global.number(shown, false);
    std::string description = engine::tr(row.description);
    if (bold) description = Util::bold_number(description);
    // A description without a placeholder is returned as it is, with no number to fill in.
    if (description.find("%s") == std::string::npos) return description;
    return fill(description, {number});
}

std::string AllBoosts::special_description(Key key, double value) const {
    const Global& hub = svc().global;
    const std::string description = engine::tr(Boosts::row(key).description);
    switch (key) {
        case Boosts::BADGE_SAVE_THE_WORLD:
            // Repeats the formulas of save_the_world_max and save_the_world_until, caps included,
            // but without their zero case: a value of 0 shows the start numbers.
            return fill(description,
                        {Util::add_color_and_bold(hub.number(std::min(STW_SPEED_START + value * STW_SPEED_GROWTH, STW_SPEED_MAX) * 100.0, false)),
                         Util::add_color_and_bold(hub.number(std::min(STW_WAVE_START + value * STW_WAVE_GROWTH, STW_WAVE_MAX) * 100.0, false))});
        case Boosts::MORE_HERO: {
            // The first line shows at most 1; anything above that is told by the second line
            // instead.
            const std::string text = fill(Util::bold_number(description), {hub.number(std::min(1.0, value))});
            if (value <= 1.0) return text;
            return fill("%s\n%s", {text, engine::tr("EVEN_AT_FIGHT_ALONE")});
        }
        case Boosts::FINN_SPEED: {
            // One percentage fills both lines, as the same key feeds move_speed_scale and
            // attack_speed_scale.
            const std::string percent = hub.number(value * 100.0, false);
            return fill("%s\n%s\n%s", {description, fill(Util::bold_number(engine::tr("BOOST_MOVE_SPEED_SCALE")), {percent}),
                                       fill(Util::bold_number(engine::tr("BOOST_ATTACK_SPEED_SCALE")), {percent})});
        }
        default: return description;
    }
}

std::string AllBoosts::team_description(std::string_view type, bool show_heroes, int count) const {
    const std::vector<std::string>& heroes = team_heroes(type);
    // A count of 0 stands for the full team.
    if (count == 0) count = static_cast<int>(heroes.size());
    std::string text;
    if (show_heroes) {
        const Heroes& roster = svc().heroes;
        for (std::size_t i = 0; i < heroes.size(); ++i) text += (i ? ", " : "") + roster.show_name(heroes[i]);
        text += "\n\n";
    }
    const Teams::TeamRow* row = Teams::row(type);
    if (!row) return text;
    // The first member brings no bonus, so five members count four times. The lower bound of 1
    // lets a lone member still see what one step is worth.
    const int scale = std::max(count - 1, 1);
    std::string lines;
    for (const Teams::Bonus& bonus : row->bonuses) {
        if (!lines.empty()) lines += "\n";
        // Membership adds a bonus once per member beyond the first by the key's stacking rule,
        // so a multiplying bonus is described by the factor it really builds: three members of
        // a +10% multiplier give +21%, not +20%.
        if (Boosts::stacking(bonus.key) == Boosts::Stacking::Multiply) {
            // The stacking is already done by the power, so the scale is 1.0 and scale_value
            // leaves the amount unchanged.
            lines += boost_description(bonus.key, std::pow(1.0 + bonus.value, scale) - 1.0, 1.0);
        } else {
            lines += boost_description(bonus.key, bonus.value, scale);
        }
    }
    return text + lines;
}

}  // namespace game
