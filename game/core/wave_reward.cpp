/*
 * Decides which rewards a wave offers, shows them as cards and carries out the chosen one.
 * WaveRewardState::from_services() collects the game state, weights() turns it into a weighted
 * table, draw() picks the keys, cards() builds the records and take() applies the choice. ROWS()
 * ties each key to its picture, text and action, so a key added in weights() needs a row there.
 * The text and the action of a reward work out the amount separately, so a change to one has to be
 * made in the other.
 */
#include "game/core/wave_reward.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"

namespace game {
namespace {

std::string shown(double n) { return Util::add_color_and_bold(svc().global.number(n, false)); }
std::string shown_whole(double n) { return Util::add_color_and_bold(svc().global.number(n, true)); }

// A number as plain text: whole numbers without decimals.
std::string plain(double n) {
    // The finite test comes first because infinity equals its own floor and cannot be cast to an
    // integer. 3.0 gives "3", while 2.5 goes through std::to_string as "2.500000".
    if (std::isfinite(n) && std::floor(n) == n) return engine::format_text("%d", {static_cast<std::int64_t>(n)});
    return engine::format_text("%s", {std::to_string(n)});
}

std::string fill(std::string_view format, std::vector<engine::FormatArg> args) {
    return engine::format_text(format, args);
}

// The table keeps insertion order, so the order of the add() calls in weights() decides which row
// a given roll hits and which row is last, the one the draw falls back on.
void add(Util::WeightedTable& table, std::string_view key, double weight) { table[std::string(key)] = {{"weight", weight}}; }

}  // namespace

// Gathers all that weights() needs, so that weights() itself asks no service and a state filled in
// by hand gives the same table. It is more than a plain read: on a boss wave it also makes the
// scroll roll, so calling it twice rolls twice.
WaveRewardState WaveRewardState::from_services() {
    const Services& s = svc();
    const Difficulty& d = s.difficulty;
    const GlobalTree& tree = s.global_tree;
    WaveRewardState st;
    st.last_wave = d.last_wave();
    st.big = tree.big_wave_reward();
    const Castle* castle = s.global.castle.get();
    // Without a castle, or without its status, wall is null and castle_hurt stays false, which
    // keeps the repair reward out.
    const Status* wall = castle ? castle->status.get() : nullptr;
    st.castle_hurt = wall && !wall->full();
    st.repair_scale = d.wave_repair_scale();
    st.boss_wave = d.is_boss_wave(true);
    st.no_more_coin_wave = tree.no_more_coin_wave();
    st.exclude_gold = s.global.exclude_gold;
    st.level_up_from_wave = tree.level_up_from_wave();
    st.low_xp = d.low_exp();
    st.touch_research = tree.value("touch_damage") > 0.0;
    st.touch_setting = s.global.touch_damage;
    st.swipe_chosen = tree.value("swipe_choosen") > 0.0;
    st.no_relics = d.no_relics();
    // In infinite mode this holds at any wave number, so relics and heroes are not held back by
    // max_wave().
    st.short_of_last = d.wave() < d.max_wave() || d.infinite();
    st.relics_available = !s.relics.available_relics().empty();
    st.relic_wave = d.relic_wave();
    st.ruby_left = s.currencies.wave_ruby_left() > 0.0;
    st.ruby_research = tree.ruby_in_wave_reward();
    // Only a boss wave offers scrolls: the roll is drawn only then.
    st.scroll_roll = st.boss_wave && s.currencies.drop_hero_coin(false) > 0;
    st.hero_maxed = d.hero_maxed();
    return st;
}

// Builds the table from the state and constants alone. Experience, repair, levels and touch damage
// are left out on the last wave. Paper has no condition, so the table always has at least one row.
// A row whose weight works out as 0, such as repair with a scale of 0, still stands in the table
// and can be reached when nothing else has weight.
Util::WeightedTable WaveReward::weights(const WaveRewardState& s) {
    Util::WeightedTable t = Util::WeightedTable::object();
    const bool not_last = !s.last_wave;
    if (not_last) add(t, "exp", C::NORMAL_WEIGHT);
    if (not_last && s.big) add(t, "exp_big", C::BIG_WEIGHT);
    if (not_last && s.castle_hurt)
        add(t, "repair", REPAIR_WEIGHT * s.repair_scale * (s.boss_wave ? BOSS_REPAIR_SCALE : 1));
    // Gold is withheld only when both flags are set; either one alone leaves it in.
    const bool gold = !(s.no_more_coin_wave && s.exclude_gold);
    if (gold) add(t, "gold", C::NORMAL_WEIGHT);
    if (gold && s.big) add(t, "gold_big", C::BIG_WEIGHT);
    add(t, "paper", C::NORMAL_WEIGHT);
    if (s.big) add(t, "paper_big", C::BIG_WEIGHT);
    // The low experience scale lowers the weight of the level rewards only; the rows "exp" and
    // "exp_big" keep theirs.
    const double xp = s.low_xp ? Difficulty::LOW_XP_SCALE : 1.0;
    if (s.level_up_from_wave && not_last) {
        add(t, "lv", C::LV_WEIGHT * xp);
        // Both factors apply, so a big level reward is scaled as big and as a level reward.
        if (s.big) add(t, "lv_big", C::BIG_WEIGHT * C::LV_WEIGHT * xp);
    }
    if (s.touch_research && s.touch_setting && not_last && !s.swipe_chosen) add(t, "touch_damage", C::SWIPE_WEIGHT);
    if (!s.no_relics && s.short_of_last && s.relics_available)
        add(t, "relic", s.relic_wave ? RELIC_WAVE_WEIGHT : C::RELIC_WEIGHT);
    if (s.boss_wave && s.ruby_left && s.ruby_research) add(t, "ruby", RUBY_WEIGHT);
    if (s.boss_wave && s.scroll_roll) {
        add(t, "hero_coin", C::SCROLL_WEIGHT);
        if (s.big) add(t, "hero_coin_big", C::BIG_WEIGHT * C::SCROLL_WEIGHT);
    }
    if (s.boss_wave && !s.hero_maxed && s.short_of_last) add(t, "hero", C::HERO_WEIGHT);
    return t;
}

std::vector<std::string> WaveReward::draw(const Util::WeightedTable& table) {
    engine::Random& rng = engine::global_random();
    std::vector<std::string> keys;
    // With fewer rows than places each row is offered whatever its weight, and the one shuffled to
    // the front fills the rest. For three places, gold and paper may become gold, paper, gold,
    // which cards() merges into gold with a count of 2.
    if (table.size() < static_cast<std::size_t>(OFFERED)) {
        for (const auto& [key, row] : table.items()) keys.push_back(key);
        if (keys.empty()) return keys;
        rng.shuffle(keys);
        const std::string first = keys.front();
        while (keys.size() < static_cast<std::size_t>(OFFERED)) keys.push_back(first);
    } else {
        std::vector<std::string> rows;
        for (const auto& [key, row] : table.items()) rows.push_back(key);
        for (int i = 0; i < OFFERED; ++i) {
            // The keys already drawn serve as the ignore list, so this draws without putting back.
            // With exactly OFFERED rows each one is therefore taken, and the weights no longer
            // matter.
            std::string key = Util::random(table, keys);
            // Util::random() may return an ignored key when no weight is left. At most OFFERED - 1
            // keys are taken at this point and the table has at least OFFERED rows, so the search
            // below finds a free one.
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                // Nothing left has weight and the draw fell back on a key already taken: the
                // last row not taken keeps the three different.
                for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                    if (std::find(keys.begin(), keys.end(), *it) == keys.end()) {
                        key = *it;
                        break;
                    }
            }
            keys.push_back(std::move(key));
        }
    }
    // Heavier rows tend to be drawn earlier; shuffling at the end keeps the position of a card
    // from showing that.
    rng.shuffle(keys);
    return keys;
}

// Gives one card per distinct key, in order of first appearance, with the number of repeats in
// count.
std::vector<ChoiceRecord> WaveReward::cards(const std::vector<std::string>& keys) {
    std::vector<ChoiceRecord> out;
    for (const std::string& key : keys) {
        auto it = std::find_if(out.begin(), out.end(), [&](const ChoiceRecord& c) { return c.key == key; });
        if (it == out.end()) {
            out.push_back(card(key));
            // push_back may move the records, so the iterator is taken anew.
            it = out.end() - 1;
        }
        // card() starts count at 0, so a new card gets its 1 here and a repeated one goes up by
        // one.
        ++it->count;
    }
    return out;
}

namespace {

std::string plus(std::string_view name, const std::string& amount) { return fill("%s +%s", {engine::tr(name), amount}); }
std::string xp(const std::string& amount) { return fill("%s XP +%s", {engine::tr("ALL_HERO"), amount}); }
std::string lv(const std::string& amount) { return fill("%s Lv.+%s", {engine::tr("ALL_HERO"), amount}); }
// The key's ending decides whether a card shows the big amount, so a new big reward must end in
// "_big" to have its text scaled.
bool big(std::string_view key) { return key.ends_with("_big"); }

std::string paper_info(std::string_view key) {
    return plus("PAPER", shown(svc().currencies.wave_paper() * (big(key) ? WaveReward::big_scale() : 1)));
}
std::string gold_info(std::string_view key) {
    return plus("GOLD", shown(svc().currencies.wave_gold() * (big(key) ? WaveReward::big_scale() : 1)));
}
std::string exp_info(std::string_view key) {
    return xp(shown(svc().difficulty.wave_exp() * (big(key) ? WaveReward::big_scale() : 1)));
}
std::string lv_info(std::string_view key) {
    // take_lv() grants scale levels, so this text holds when the caller passes 1 for the plain
    // reward and big_scale() for the big one.
    return lv(big(key) ? shown_whole(WaveReward::big_scale()) : Util::add_color_and_bold("1"));
}
std::string repair_info(std::string_view) {
    // REPAIR_AMOUNT is a percentage here, while take_repair() hands restore() a fraction: an
    // amount of 20 would show as 20 % and restore 0.2.
    return fill("%s +%s%%", {engine::tr("WALL_HP"), shown_whole(Global::REPAIR_AMOUNT)});
}
std::string scroll_info(std::string_view key) {
    const int scale = big(key) ? WaveReward::big_scale() : 1;
    // The research bonus is added after scaling and is not multiplied: an amount of 2, a scale of
    // 3 and a bonus of 1 would give 7. take_scroll() uses the same order.
    return plus("HERO_SCROLL", shown_whole(Currencies::HERO_COIN_AMOUNT * scale + svc().global_tree.more_scoll()));
}
std::string hero_info(std::string_view) { return engine::tr("NEW_HERO"); }
std::string relic_info(std::string_view) { return engine::tr("CHOOSE_A_RELIC"); }
std::string ruby_info(std::string_view) {
    return plus("RUBY", Util::add_color_and_bold(plain(svc().currencies.award_ruby_amount(1))));
}
std::string touch_info(std::string_view) {
    const Services& s = svc();
    std::string info = fill("%s +%s\n%s", {engine::tr("BASE_SWIPE_DAMAGE"), shown(C::TOUCH_DAMAGE_SCALE),
                                           engine::translations().tr_format("SCALE_SWIPE_DAMAGE",
                                                                            {shown(Difficulty::TOUCH_DAMAGE_BOOST)})});
    // The extra line appears only with a positive swipe power, and it shows the full factor: a
    // power of 0.5 is written from 1.5.
    if (const double power = s.global_tree.swipe_power(); power > 0.0)
        info += "\n" + engine::translations().tr_format("ALL_SKILL_POWER_M", {shown(power + 1.0)});
    return info;
}

// The actions share one signature so that ROWS() can hold them; parameters an action does not need
// are left unnamed.
void take_paper(RewardTarget&, double scale, engine::Vec2 from) {
    svc().currencies.modify("paper", svc().currencies.wave_paper() * scale, true, from);
}
void take_gold(RewardTarget&, double scale, engine::Vec2 from) {
    svc().currencies.modify("gold", svc().currencies.wave_gold() * scale, true, from);
}
void take_scroll(RewardTarget&, double scale, engine::Vec2 from) {
    svc().currencies.modify("hero_coin", Currencies::HERO_COIN_AMOUNT * scale + svc().global_tree.more_scoll(), true, from);
}
void take_exp(RewardTarget& run, double scale, engine::Vec2) { run.add_exp(svc().difficulty.wave_exp() * scale); }
// The cast drops any fraction, so a scale of 1.5 would give one level.
void take_lv(RewardTarget& run, double scale, engine::Vec2) { run.gain_level(static_cast<int>(scale)); }
void take_repair(RewardTarget& run, double, engine::Vec2) { run.restore(Global::REPAIR_AMOUNT / 100.0); }
// Adds a single step whatever the scale, as there is no big form of this reward.
void take_touch(RewardTarget&, double, engine::Vec2) {
    Difficulty& d = svc().difficulty;
    d.set_touch_damage(d.touch_damage() + 1);
}
void take_ruby(RewardTarget&, double, engine::Vec2) { svc().currencies.add_battle_ruby(1); }
// Heroes and relics are not granted here: these two actions hand over to a further offer made by
// the run. Theirs are also the rows in ROWS() that end in true.
void take_hero(RewardTarget& run, double, engine::Vec2) { run.offer_hero(); }
void take_relic(RewardTarget& run, double, engine::Vec2) { run.offer_relic(); }

}  // namespace

// Built on the first call and kept for the rest of the program, so the pointers row() returns stay
// valid. A further row needs a larger array size as well, both here and in the declaration.
const std::array<WaveReward::Row, 15>& WaveReward::ROWS() {
    // Pictures: one sheet or a stack of paper, a coin or a pile, a scroll, experience and level
    // up, the repair hammer, the swipe's pointer, a ruby, a hero, and luck for a relic.
    static const std::array<Row, 15> rows = {{
        {"exp", "art/buffs/exp_up.png", exp_info, take_exp},
        {"exp_big", "art/buffs/exp_up.png", exp_info, take_exp},
        {"repair", "art/cut_icons/repair.png", repair_info, take_repair},
        {"gold", "art/currencies/gold.png", gold_info, take_gold},
        {"gold_big", "art/currencies/gold.png", gold_info, take_gold},
        {"paper", "art/currencies/paper.png", paper_info, take_paper},
        {"paper_big", "art/currencies/paper.png", paper_info, take_paper},
        {"lv", "art/effects/cheer_boost.png", lv_info, take_lv},
        {"lv_big", "art/effects/cheer_boost.png", lv_info, take_lv},
        {"touch_damage", "art/ui/cursor.png", touch_info, take_touch},
        {"relic", "art/materials/material_leaf.png", relic_info, take_relic, true},
        {"ruby", "art/currencies/ruby.png", ruby_info, take_ruby},
        {"hero_coin", "art/currencies/hero_coin.png", scroll_info, take_scroll},
        {"hero_coin_big", "art/currencies/hero_coin.png", scroll_info, take_scroll},
        {"hero", "art/cut_icons/cheer.png", hero_info, take_hero, true},
    }};
    return rows;
}

// Keys are compared whole, so "gold" does not match "gold_big"; an unknown key gives null, which
// take() and card() each handle.
const WaveReward::Row* WaveReward::row(std::string_view key) {
    for (const Row& r : ROWS())
        if (r.key == key) return &r;
    return nullptr;
}

// scale is applied as given, without a look at the key: for a "_big" key the caller must pass
// big_scale(), or the payout will differ from the card. An unknown key changes nothing and returns
// false.
bool WaveReward::take(std::string_view key, RewardTarget& run, double scale, engine::Vec2 from) {
    const Row* r = row(key);
    if (!r) return false;
    r->take(run, scale, from);
    return true;
}

// An unknown key still gives a usable card, with the key as its text and the logo as its picture.
// The count of 0 is meant for cards() to raise.
ChoiceRecord WaveReward::card(std::string_view key) {
    const Row* r = row(key);
    ChoiceRecord card;
    card.info = r ? r->info(key) : std::string(key);
    card.texture = engine::textures().load(r ? r->picture : std::string_view("art/ui/logo.png"));
    card.key = std::string(key);
    card.count = 0;
    return card;
}

int WaveReward::big_scale() { return C::BIG + (svc().global_tree.bigger_big_wave_reward() ? 1 : 0); }

// Counts how often each row comes up over many offers in the present game state. The state is read
// once, so all rounds share one table and one scroll roll. The rolls come from the shared
// generator, so running this shifts the game's later draws.
std::vector<std::pair<std::string, int>> WaveReward::weight_check(int rounds) {
    const Util::WeightedTable table = weights(WaveRewardState::from_services());
    std::vector<std::pair<std::string, int>> counts;
    // From here on the name weights means this list and hides the function called above. Its
    // entries run parallel to counts and taken.
    std::vector<double> weights;
    for (const auto& [key, row] : table.items()) {
        counts.emplace_back(key, 0);
        // As the shared draw reads a row: no weight 1, a weight that is no number 0, negative 0.
        double w = 1.0;
        if (row.is_object() && row.contains("weight")) w = row["weight"].is_number() ? row["weight"].get<double>() : 0.0;
        weights.push_back(w > 0.0 ? w : 0.0);
    }
    // The shared draw's rule on a plain list of weights (same generator calls, same picks as
    // drawing from the table), so a developer run of 100000 offers stays quick.
    engine::Random& rng = engine::global_random();
    const std::size_t rows = weights.size();
    std::vector<char> taken(rows, 0);
    for (int r = 0; r < rounds && rows > 0; ++r) {
        std::fill(taken.begin(), taken.end(), 0);
        // With fewer rows than places, each row counts once per round; the repeats that draw()
        // adds are not counted. The counts therefore add up to rounds times the smaller of OFFERED
        // and the number of rows.
        for (int i = 0; i < OFFERED && static_cast<std::size_t>(i) < rows; ++i) {
            double total = 0.0;
            for (std::size_t k = 0; k < rows; ++k)
                if (!taken[k]) total += weights[k];
            const double roll = rng.randf() * total;
            double running = 0.0;
            // Starts at the last row, the same fallback Util::random() has when the running sum
            // never passes the roll.
            std::size_t pick = rows - 1;
            for (std::size_t k = 0; k < rows; ++k) {
                if (taken[k]) continue;
                running += weights[k];
                if (running > roll) {
                    pick = k;
                    break;
                }
            }
            if (taken[pick])  // no weight left: the last row not taken, as the offer does
                for (std::size_t k = rows; k-- > 0;)
                    if (!taken[k]) {
                        pick = k;
                        break;
                    }
            taken[pick] = 1;
            ++counts[pick].second;
        }
    }
    std::string report = "wave reward draws:";
    for (const auto& [k, n] : counts) report += " " + k + "=" + std::to_string(n);
    svc().test.p(report);
    return counts;
}

}  // namespace game
