/*
 * Keeps the levels, score and derived values of a dice game whose purchases improve its rolls or
 * pay out in the main game. The UPGRADES table drives it: a purchase in pressed() raises a level,
 * calculate() turns the levels into derived values and rarity weights, and roll() reads those.
 * roll() itself changes nothing, so the caller adds the total to score and passes it to
 * add_highest(). Only levels, score, highest and found are saved; loading restores them and must
 * end in calculate() to rebuild the rest.
 */
#include "game/wishpool/wish_pool_incremental.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/colors.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/core/signals.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr std::string_view kDomain = "Wish Pool Incremental";

// The format's "%s" filled with the text; a text without it comes back unchanged.
std::string fill_s(std::string_view format, std::string_view value) {
    std::string text(format);
    const auto at = text.find("%s");
    // Only the first "%s" is replaced, so a second one would stay visible in the text.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// A negative base weight holds a row back until rarity_diff outgrows it. Row "4" starts at -40 and
// gains 5 per rarity level, so it stands at 0 at level 8 and can first be drawn at level 9 with
// weight 5.
const std::array<WishPoolIncremental::Rarity, 5>& WishPoolIncremental::DICE_RARITY() {
    static const std::array<Rarity, 5> rows = {{
        {"0", 50, 1, engine::colors::kWhite},
        {"1", 0, 2, Colors::NORMAL},
        {"2", -10, 4, Colors::RARE},
        {"3", -25, 8, Colors::EPIC},
        {"4", -40, 20, Colors::LEGENDARY},
    }};
    return rows;
}

// Each member needs a branch in level(), and each affect of an auto_calc row needs one in
// calculate(). Rows with auto_calc false have no derived value; their effect is carried out in
// pressed() at the moment of purchase.
const std::array<WishPoolIncremental::Upgrade, 8>& WishPoolIncremental::UPGRADES() {
    static const std::array<Upgrade, 8> rows = {{
        {"dice_count_level", 10, 10, 5, true, "dice_count", 1, 1, "DICE_COUNT", "DICE_COUNT_DESP"},
        {"rarity_level", 50, 4, 10, true, "rarity_diff", 0, 5, "RARITY", "RARITY_DESP"},
        {"multiple_chance_level", 50, 5, 9, true, "multiple_chance", 0.0, 0.1, "MULTIPLE_CHANCE",
         "MULTIPLE_CHANCE_DESP", true},
        {"roll_duration_level", 100, 50, 5, true, "roll_duration", 1.5, -0.2, "ROLL_DURATION",
         "ROLL_DURATION_DESP"},
        {"auto_roll_level", 1000, 1, 1, true, "auto_roll", 0, 1, "AUTO_ROLL", "AUTO_ROLL_DESP"},
        {"wish_pool_energy_level", 100000, 1, 1, true, "wish_pool_energy", 0, 5, "TREE_MORE_WISH_POOL_ENERGY",
         "TREE_MORE_WISH_POOL_ENERGY_DESP"},
        {"random_rewards", 1e9, 1, NO_LIMIT, false, {}, 0, 0, "RANDOM_REWARDS", "RANDOM_REWARDS_DESP", false, true},
        {"unlock_reseacher", 1e10, 1, 1, false, {}, 0, 0, "UNLOCK_RESEARCHER", "UNLOCK_RESEARCHER"},
    }};
    return rows;
}

// The pointer leads into the static table, so it stays valid for the rest of the program.
const WishPoolIncremental::Upgrade* WishPoolIncremental::upgrade(std::string_view key) {
    for (const Upgrade& u : UPGRADES())
        if (u.member == key) return &u;
    return nullptr;
}

// Fills random_weights, which starts empty; roll() indexes it and needs at least one row.
WishPoolIncremental::WishPoolIncremental() { calculate(); }

// The strings must match the member column of UPGRADES exactly, spelling included, because
// on_load_all() dereferences the result for the table's rows without a null check.
int* WishPoolIncremental::level(std::string_view key) {
    if (key == "dice_count_level") return &dice_count_level;
    if (key == "rarity_level") return &rarity_level;
    if (key == "multiple_chance_level") return &multiple_chance_level;
    if (key == "roll_duration_level") return &roll_duration_level;
    if (key == "auto_roll_level") return &auto_roll_level;
    if (key == "wish_pool_energy_level") return &wish_pool_energy_level;
    if (key == "random_rewards") return &random_rewards;
    if (key == "unlock_reseacher") return &unlock_reseacher;
    return nullptr;
}

int WishPoolIncremental::level_of(std::string_view key) const {
    // The cast only reuses the lookup above; the level is read and not written.
    const int* l = const_cast<WishPoolIncremental*>(this)->level(key);
    return l ? *l : 0;
}

// An unknown key counts as not maxed, so callers have to reject it separately. With NO_LIMIT as
// its maximum, "random_rewards" never gets there.
bool WishPoolIncremental::maxed(std::string_view key) const {
    const Upgrade* u = upgrade(key);
    return u && level_of(key) >= u->max;
}

// The price of the next level grows by the factor scale with each level owned: "dice_count_level"
// costs 10 at level 0, 100 at level 1 and 1000 at level 2. A scale of 1 keeps the price fixed, and
// an unknown key is priced at infinity.
double WishPoolIncremental::price(std::string_view key) const {
    const Upgrade* u = upgrade(key);
    if (!u) return NO_LIMIT;
    return std::pow(u->scale, level_of(key)) * u->cost;
}

void WishPoolIncremental::calculate() {
    for (const Upgrade& u : UPGRADES()) {
        if (!u.auto_calc) continue;
        // Computed from the level each time, not added to the old value, so repeated calls give
        // the same result. Five levels of "roll_duration_level" give 1.5 - 0.2 * 5 = 0.5.
        const double v = u.start + u.growth * level_of(u.member);
        if (u.affect == "dice_count") dice_count = static_cast<int>(std::lround(v));
        else if (u.affect == "rarity_diff") rarity_diff = static_cast<int>(std::lround(v));
        else if (u.affect == "multiple_chance") multiple_chance = v;
        else if (u.affect == "roll_duration") roll_duration = v;
        else if (u.affect == "auto_roll") auto_roll = static_cast<int>(std::lround(v));
        else if (u.affect == "wish_pool_energy") wish_pool_energy = static_cast<int>(std::lround(v));
    }
    // Starts again from the base rows, otherwise each call would add rarity_diff once more.
    random_weights.assign(DICE_RARITY().begin(), DICE_RARITY().end());
    // Row "0" loses what each other row gains. At rarity level 3 the shift is 15 and the weights
    // become 35, 15, 5, -10 and -25; at level 10 they are 0, 50, 40, 25 and 10.
    for (Rarity& r : random_weights) r.weight += r.key == "0" ? -rarity_diff : rarity_diff;
}

bool WishPoolIncremental::pressed(std::string_view key, engine::Vec2 pointer) {
    int* l = level(key);
    if (!l) {
        log::warning(std::string(kDomain) + ": no upgrade \"" + std::string(key) + "\"");
        return false;
    }
    // A stale button or a second caller must not buy past the top level.
    if (maxed(key)) return false;
    // Read before the level goes up, because price() depends on the current level. A score equal
    // to the price is enough, the same rule as in upgrade_button_disabled().
    const double p = price(key);
    if (p > score) return false;
    ++*l;
    score -= p;
    if (key == "random_rewards") random_reward(pointer);
    else if (key == "unlock_reseacher") svc().heroes.unlock_researcher();
    // Has to run before the signals, so that a listener reads the new derived values and not those
    // of the previous level.
    calculate();
    refresh_all.emit();
    if (key == "wish_pool_energy_level") svc().signals.more_wish_energy_changed();
    return true;
}

std::string WishPoolIncremental::upgrade_button_text(std::string_view key) const {
    const Upgrade* u = upgrade(key);
    return u ? engine::tr(u->key) : std::string(key);
}

bool WishPoolIncremental::upgrade_button_disabled(std::string_view key) const {
    return !upgrade(key) || maxed(key) || score < price(key);
}

bool WishPoolIncremental::upgrade_long_pressing(std::string_view key) const {
    const Upgrade* u = upgrade(key);
    return u && u->long_pressing;
}

std::string WishPoolIncremental::upgrade_label_detail(std::string_view key) const {
    const Upgrade* u = upgrade(key);
    if (!u) return {};
    const Global& g = svc().global;
    std::string cost = maxed(key) ? engine::tr("MAXED") : fill_s(Util::bold_number(engine::tr("COST")), g.number(price(key)));
    std::string desp = engine::tr(u->desp);
    if (desp.find("%s") != std::string::npos) {
        // The value at the current level, not the one the purchase would bring. Percent rows are
        // rounded to whole numbers: level 3 of "multiple_chance_level" shows 30.
        double v = u->start + u->growth * level_of(key);
        const std::string shown = u->percent ? std::to_string(std::lround(v * 100.0)) : g.number(v, false);
        desp = fill_s(Util::bold_number(desp), shown);
    }
    return cost + "\n" + desp;
}

// ---- Rolls ----------------------------------------------------------------------------------------

std::size_t WishPoolIncremental::pick(const std::vector<int>& weights, engine::Random& rng) {
    double sum = 0.0;
    for (int w : weights) sum += std::max(w, 0);
    // With weights 35, 15, 5, -10 and -25 the sum is 55. A draw of 40 passes the first row (35)
    // and stops at the second (50), so index 1 is returned.
    const double r = rng.randf() * sum;
    double running = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        if (running > r) return i;
    }
    // Reached when no weight is above 0. An empty list gives 0, which is not a valid index into
    // it.
    return weights.empty() ? 0 : weights.size() - 1;
}

std::int64_t WishPoolIncremental::total(const std::vector<Die>& dice) {
    std::int64_t sum = 0;
    std::int64_t term = 0;
    // term holds the product still being built and sum the finished ones. For 3+8*5, term is 3,
    // then sum becomes 3 and term 8, then term becomes 40, and the result is 43.
    for (std::size_t i = 0; i < dice.size(); ++i) {
        const bool joined = i > 0 && dice[i - 1].op == '*';
        if (joined) {
            term *= dice[i].value();
        } else {
            sum += term;
            term = dice[i].value();
        }
    }
    return sum + term;
}

std::string WishPoolIncremental::expression(const std::vector<Die>& dice) {
    std::string text;
    for (const Die& d : dice) {
        text += std::to_string(d.value());
        if (d.op) text += d.op;
    }
    return text;
}

WishPoolIncremental::Roll WishPoolIncremental::roll(engine::Random& rng) const {
    Roll out;
    std::vector<int> weights;
    for (const Rarity& r : random_weights) weights.push_back(r.weight);
    // MAX_FACE serves as the limit on the number of dice too; level 5 of "dice_count_level"
    // reaches it with 1 + 5 = 6.
    const int n = std::clamp(dice_count, 1, MAX_FACE);
    out.dice.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Die d;
        // Operator, face and rarity are drawn in this order for each die. Changing the order
        // changes the rolls a given generator state produces.
        if (i + 1 < n) d.op = rng.randf() < multiple_chance ? '*' : '+';
        d.face = static_cast<int>(rng.randi_range(1, MAX_FACE));
        d.rarity = static_cast<int>(pick(weights, rng));
        d.multiply = random_weights[static_cast<std::size_t>(d.rarity)].multiply;
        out.dice.push_back(d);
    }
    out.expression = expression(out.dice);
    out.total = total(out.dice);
    return out;
}

void WishPoolIncremental::add_highest(double roll_total) {
    highest = std::max(highest, roll_total);
    Achievements& a = svc().achievements;
    if (highest >= 1e9) a.gain_achievement("DICE_1B");
    if (highest >= 1e10) a.gain_achievement("DICE_10B");
    // The limit keeps the cast within the range of a 64-bit integer; converting a larger double
    // would be undefined.
    a.record_stats("dice_point", static_cast<std::int64_t>(std::min(highest, 9.0e18)), true);
}

void WishPoolIncremental::find() {
    found = true;
    svc().achievements.gain_achievement("FOUND_DICE");
}

std::string_view WishPoolIncremental::draw_extra_reward() const {
    Util::WeightedTable table = Util::WeightedTable::object();
    for (const ExtraReward& r : EXTRA_REWARDS) table[std::string(r.key)] = {{"weight", r.weight}};
    const bool materials = svc().global_tree.relic();
    std::string key;
    // Drawing again leaves the relative weights of the other rows as they are: without materials,
    // gold has 300 of 451 instead of 300 of 500.
    do {
        key = Util::random(table);
    } while (key == "materials" && !materials);
    // The view returned must point at the table's own text, since the local key is gone after the
    // return.
    for (const ExtraReward& r : EXTRA_REWARDS)
        if (r.key == key) return r.key;
    return EXTRA_REWARDS.front().key;
}

void WishPoolIncremental::random_reward(engine::Vec2 pointer) {
    const std::string_view key = draw_extra_reward();
    // Does not stay null, because draw_extra_reward() returns only keys from this table.
    const ExtraReward* row = nullptr;
    for (const ExtraReward& r : EXTRA_REWARDS)
        if (r.key == key) row = &r;
    Services& s = svc();
    // The fraction is cut before the scale is applied, and materials are cut again afterwards. A
    // draw of 7.8 at a scale of 1.5 becomes 7, then 10.5, then 10 materials.
    const double drawn = std::trunc(engine::global_random().randf_range(row->min, row->max));
    const double amount = drawn * s.all_boosts.non_battle_scale();
    if (key == "materials") s.relics.add_random(static_cast<int>(amount));
    else s.currencies.modify(key, amount, true, pointer);
}

// ---- Save section ---------------------------------------------------------------------------------

void WishPoolIncremental::on_save_all() {
    // The level names must equal the members in UPGRADES, since on_load_all() reads them back by
    // member.
    svc().saves.s(SAVE_KEY, Json{
                                {"multiple_chance_level", multiple_chance_level},
                                {"rarity_level", rarity_level},
                                {"dice_count_level", dice_count_level},
                                {"roll_duration_level", roll_duration_level},
                                {"auto_roll_level", auto_roll_level},
                                {"wish_pool_energy_level", wish_pool_energy_level},
                                {"unlock_reseacher", unlock_reseacher},
                                {"score", score},
                                {"highest", highest},
                                {"found", found},
                            });
}

void WishPoolIncremental::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    const SectionReader r(section, kDomain);
    for (const Upgrade& u : UPGRADES()) {
        // Besides not being saved, this row has an infinite maximum, which the integer casts below
        // could not represent.
        if (u.member == "random_rewards") continue;
        int v = r.whole(u.member, 0);
        if (v < 0 || v > u.max) {
            r.warn("\"" + std::string(u.member) + "\" level " + std::to_string(v) + " is outside 0-" +
                   std::to_string(static_cast<int>(u.max)) + " and is clamped");
            v = std::clamp(v, 0, static_cast<int>(u.max));
        }
        *level(u.member) = v;
    }
    score = std::max(0.0, r.real("score", 0.0));
    highest = std::max(0.0, r.real("highest", 0.0));
    found = r.flag("found", false);
    // If the hero is already there, the level is set to match, so the unlock shows as maxed and
    // cannot be bought again.
    if (unlock_reseacher == 0 && svc().heroes.has_researcher()) unlock_reseacher = 1;
    calculate();
}

}  // namespace game
