/*
 * Keeps four balances and works out the gold, paper, scrolls and rubies handed to the player.
 * Amount helpers combine the wave or the difficulty with scales read through peers, and gains end
 * in modify(), which changes the balance and records first and leaves the signal and sound to
 * arrive(), at once or when the icon burst lands. balances_, REWARDS and kCurrencies share one
 * index, so their order must agree. Wave rubies draw on an allowance that daily_reset() renews,
 * and slow_but_steady() takes over once it is spent. The seeded draws randomize the global
 * generator again before they return.
 */
#include "game/core/currencies.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/viewport.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/currency_icon_burst.hpp"

namespace game {

namespace {

// Per currency, in the order of REWARDS: its sound and lifetime counter, and how its icons count.
struct Currency {
    std::string_view key;
    std::string_view sound;
    Records::MISCS record;
    bool icons_by_log;  // gold and paper fly log5(value) + 1 icons, the others one per unit
};

// Positions in balances_, REWARDS and kCurrencies. The header's gold(), paper(), hero_coin() and
// ruby() use the same numbers as literals, so a reorder has to touch all of them.
constexpr std::size_t GOLD = 0, PAPER = 1, HERO_COIN = 2, RUBY = 3;

constexpr std::array<Currency, 4> kCurrencies = {{
    {"gold", "gain_currency", Records::MISCS::GOLD, true},
    {"paper", "use_paper", Records::MISCS::PAPER, true},
    {"hero_coin", "use_paper", Records::MISCS::SCROLL, false},
    {"ruby", "pick_up", Records::MISCS::RUBY, false},
}};

std::optional<std::size_t> index_of(std::string_view key) {
    for (std::size_t i = 0; i < kCurrencies.size(); ++i)
        if (kCurrencies[i].key == key) return i;
    return std::nullopt;
}

// Used by the calls that change a balance, so that a mistyped key leaves a trace in the log;
// queries such as balance() and is_currency() go straight to index_of() and stay silent.
std::optional<std::size_t> known(std::string_view key, std::string_view operation) {
    auto i = index_of(key);
    if (!i) log::warning("Currencies: " + std::string(operation) + " of an unknown currency \"" + std::string(key) + "\"");
    return i;
}

engine::Vec2 screen_middle() { return engine::Viewport::kDesignSize * 0.5f; }

// A saved number, or the default (with a warning) when the value is missing or not a number.
double real_of(const Json& section, std::string_view key, double def) {
    auto it = section.find(key);
    // An absent key is normal, for instance after on_start_ascension(), and gives the default
    // silently; only a value that is present but unusable is logged.
    if (it == section.end()) return def;
    if (it->is_number() && std::isfinite(it->get<double>())) return it->get<double>();
    log::warning("Currencies: \"" + std::string(key) + "\" is not a number; " + std::to_string(def) + " is used");
    return def;
}

int int_of(const Json& section, std::string_view key) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined; 1e9 fits in 32 bits. The fraction is cut off, so a saved 7.9 loads as 7.
    return static_cast<int>(std::clamp(real_of(section, key, 0.0), -1.0e9, 1.0e9));
}

bool bool_of(const Json& section, std::string_view key) {
    auto it = section.find(key);
    if (it == section.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    log::warning("Currencies: \"" + std::string(key) + "\" is not a true or false; false is used");
    return false;
}

// Calling an empty std::function throws, so an unset peer yields the neutral value instead.
double call_or(const std::function<double()>& f, double neutral) { return f ? f() : neutral; }

}  // namespace

// The rows must stand in the order of kCurrencies, since modify() reads both with one index. A
// nullopt minimum makes add_from_wish_pool() use half the maximum.
Currencies::Currencies()
    : REWARDS{{
          {"gold", "GOLD", 100, std::nullopt, 4000, 10, "art/currencies/gold.png", {}},
          {"paper", "PAPER", 50, std::nullopt, 1000, 10, "art/currencies/paper.png", {}},
          {"hero_coin", "HERO_SCROLL", 2, 1.0, 20, 5, "art/currencies/hero_coin.png", {}},
          {"ruby", "RUBY", 4, 1.0, 50, 5, "art/currencies/ruby.png", {}},
      }} {
    CurrencyIconBurst::register_scene(svc().pool);
    connections_.emplace_back(svc().ascensions.start_ascension.connect([this] { on_start_ascension(); }));
    load();
}

Currencies::~Currencies() = default;

// The weights add up to 20, so gold comes up in 75% of the draws, paper in 20% and hero_coin in
// 5%. drop_currency() draws only the key here and has the amounts written in its own code.
const Json& Currencies::rare_monster_random() {
    static const Json table = {
        {"gold", {{"weight", 15}, {"amount", 100}}},
        {"paper", {{"weight", 4}, {"amount", 10}}},
        {"hero_coin", {{"weight", 1}, {"amount", 1}}},
    };
    return table;
}

bool Currencies::is_currency(std::string_view key) { return index_of(key).has_value(); }

double Currencies::balance(std::string_view key) const {
    auto i = index_of(key);
    return i ? balances_[*i] : 0.0;
}

void Currencies::set_ruby_from_wave(double value) {
    ruby_from_wave_ = value;
    number_changed.emit();
}

double Currencies::gold_scale() const { return call_or(peers.gold_scale, 1.0); }
double Currencies::paper_scale() const { return call_or(peers.paper_scale, 1.0); }
double Currencies::non_battle_scale() const { return call_or(peers.non_battle_scale, 1.0); }

double Currencies::boost(std::string_view key) const {
    if (peers.boost) return peers.boost(key);
    // Gold and paper boosts are factors in drop_currency(), where 1 changes nothing; the scroll
    // boost is passed to hero_coin_chance() instead and starts from 0.
    return key == MONSTER_SCROLL_BOOST ? 0.0 : 1.0;
}

// ---- Gains, payments and balances ----------------------------------------------------------

void Currencies::modify(std::string_view type, double value, bool record, engine::Vec2 position, bool show_tail) {
    const auto i = known(type, "a change");
    if (!i) return;
    if (!std::isfinite(value)) {
        log::warning("Currencies: " + std::string(type) + " cannot change by a value that is not a number");
        return;
    }
    double& balance = balances_[*i];
    balance += value;
    // A negative balance is logged but kept as it is. Refusing what the wallet cannot cover is the
    // work of cost(), which checks before it calls here.
    if (balance < 0) log::warning(std::string(type) + " should not be smaller than 0");
    // Losses and zero changes stop here: listeners hear of them at once, with no record, sound or
    // icons.
    if (value <= 0) {
        number_changed.emit();
        return;
    }
    // The records follow the gain at once, so that no burst freed on its way can lose them.
    if (record) svc().difficulty.record_currency(type, value);
    // The lifetime counter takes every gain that gets here, while the run's record above needs
    // record to be true; the daily reward and the wish pool pass false.
    svc().records.add(kCurrencies[*i].record, value);

    Global& hub = svc().global;
    if (hub.less_effect || !show_tail) {
        arrive(*i);
        return;
    }
    Pool& pool = svc().pool;
    auto burst = pool.create_as<CurrencyIconBurst>(Pool::CURRENCY_ICON);
    if (!burst) {
        arrive(*i);
        return;
    }
    const Reward& row = REWARDS[*i];
    // A zero position stands for "none given", so icons cannot be made to start at exactly (0, 0).
    const engine::Vec2 from = position == engine::Vec2{} ? screen_middle() : position;
    // Stays at the origin while no HUD counter is set or the node is not a CurrencyTarget.
    engine::Vec2 to{};
    if (auto* node = row.target.get())
        if (auto* counter = dynamic_cast<const CurrencyTarget*>(node)) to = counter->target();
    // The logarithm keeps large gains to a few icons: 100 gold gives log5(100) + 1 = 3.86, so 4
    // icons, and 3125 gold gives 6. Three rubies fly as three icons.
    const double icons = kCurrencies[*i].icons_by_log ? std::round(std::log(value) / std::log(5.0) + 1.0) : value;

    engine::Node* holder = hub.misc_holder.get();
    if (!holder) {
        burst->move_to(from, to, icons, row.icon, *i == RUBY);  // warns and finishes at once
        pool.recycle(Pool::CURRENCY_ICON, std::move(burst));
        arrive(*i);
        return;
    }
    CurrencyIconBurst* b = holder->add(std::move(burst));
    // The signal and the sound wait for the icons; a burst that leaves the tree before it
    // finishes (scene change, field clear, quit) still lets them through.
    auto done = std::make_shared<bool>(false);
    // Both connections below share done, so the first signal to fire lands the gain and the second
    // does nothing. The weak pointer expires with the wallet, and it is tested before any member
    // is touched through this.
    std::weak_ptr<int> life = life_;
    const std::size_t currency = *i;
    auto land = [this, done, life, currency] {
        if (*done || life.expired()) return;
        *done = true;
        --pending_;
        arrive(currency);
    };
    // Counted before move_to(), which can finish at once and run land; the unsigned counter would
    // otherwise be decremented from 0.
    ++pending_;
    b->finished.connect(b, land, engine::kOneShot);
    b->tree_exiting.connect(b, land, engine::kOneShot);
    b->move_to(from, to, icons, row.icon, *i == RUBY);
    // A burst that already ended inside move_to() goes back to the pool here.
    if (!b->flying()) pool.recycle(Pool::CURRENCY_ICON, b);
}

// Last step of each gain, whether icons flew or not. The balance is already up to date, so
// listeners of number_changed read the new value.
void Currencies::arrive(std::size_t currency) {
    number_changed.emit();
    if (peers.play_sfx) peers.play_sfx(kCurrencies[currency].sound);
    else svc().sound_player.play_sfx(kCurrencies[currency].sound);
}

bool Currencies::cost(std::string_view type, double value) {
    const auto i = known(type, "a payment");
    if (!i) return false;
    if (std::isnan(value)) {
        log::warning("Currencies: a payment of " + std::string(type) + " that is not a number");
        return false;
    }
    // Prices are negative, so a positive value is refused rather than turned into a gain. With a
    // balance of 100, -100 is paid and leaves 0, while -101 is refused; a price of 0 counts as
    // paid.
    if (value > 0 || balances_[*i] + value < 0) return false;
    modify(type, value);
    return true;
}

void Currencies::modify_as_test(std::string_view type, double value) {
    const auto i = known(type, "a test change");
    if (!i || !std::isfinite(value)) return;
    const double old = balances_[*i];
    // Passes on only the part of a loss the balance can bear: with 30 held, -50 becomes max(0,
    // -20) - 30 = -30.
    modify(type, std::max(0.0, old + value) - old);
}

// Takes the loss as a positive number, the opposite sign to cost(), and takes what there is
// instead of refusing. It writes the balance directly, so modify() logs no shortfall.
void Currencies::cost_gold_on_hit(double value) {
    if (!std::isfinite(value)) return;
    balances_[GOLD] = std::max(0.0, balances_[GOLD] - value);
    number_changed.emit();
}

// Empties the balances only; the ruby allowance, the wave counters and the daily claim stay as
// they are.
void Currencies::clear_currency() {
    balances_ = {};
    number_changed.emit();
}

// ---- Amounts -------------------------------------------------------------------------------

double Currencies::wave_gold() const {
    return std::floor(std::pow(double(svc().difficulty.wave()), 1.1) * 2.0 * gold_scale());
}

double Currencies::wave_paper() const {
    return std::floor(std::pow(double(svc().difficulty.wave()), 0.5) * 2.0 * paper_scale());
}

int Currencies::scroll_count() const { return HERO_COIN_AMOUNT + svc().global_tree.more_scoll(); }

// One roll decides for the whole stack: either scroll_count() scrolls drop or none.
int Currencies::drop_hero_coin(bool from_boss) const {
    const double chance = svc().difficulty.hero_coin_chance(from_boss, boost(MONSTER_SCROLL_BOOST));
    return engine::global_random().randf() <= chance ? scroll_count() : 0;
}

void Currencies::drop_currency(C::TYPE type, engine::Vec2 position, bool elite, bool random_currency) {
    const Difficulty& d = svc().difficulty;
    // The local names hide the member functions of the same name, hence this-> in both lines.
    const double paper_scale = d.drop_scale() * this->paper_scale() * d.drop_paper_scale() * boost(MONSTER_PAPER_BOOST);
    const double gold_scale = d.drop_scale() * this->gold_scale() * boost(MONSTER_GOLD_BOOST) * d.drop_gold_scale();
    if (type == C::TYPE::BOSS) {
        const double gold = std::round(10.0 * gold_scale * d.boss_drop);
        const double paper = std::round(5.0 * paper_scale * d.boss_drop);
        // An elite boss on an elite boss wave gives its scrolls for certain; any other boss has to
        // win the roll.
        const int scrolls = elite && d.elite_boss_wave() ? scroll_count() : drop_hero_coin(true);
        modify("gold", gold, true, position);
        modify("paper", paper, true, position);
        modify("hero_coin", scrolls, true, position);
        return;
    }
    if (type != C::TYPE::MONSTER) return;
    // Sums are collected first so that each currency makes one modify() call and one burst. With a
    // gold_scale of 2, an elite gives round(1.5 * 2) = 3 gold, and a random gold drop adds 200, so
    // 203 are paid together.
    double gold = 0, paper = 0, scrolls = 0;
    if (elite || svc().global_tree.monster_drop_coin()) gold += std::round((elite ? 1.5 : 1.0) * gold_scale);
    if (elite) paper += 1;
    if (random_currency) {
        const std::string key = Util::random(rare_monster_random());
        if (key == "gold") gold += std::round(100.0 * gold_scale);
        else if (key == "paper") paper += std::round(10.0 * paper_scale);
        else if (key == "hero_coin") scrolls += std::round(1.0 + svc().global_tree.more_scoll());
    }
    if (gold > 0) modify("gold", gold, true, position);
    if (paper > 0) modify("paper", paper, true, position);
    if (scrolls > 0) modify("hero_coin", scrolls, true, position);
}

// Gold and paper grow by a power, the rarer two linearly. At difficulty 0 every factor is 1; at 10
// a hero_coin or ruby amount doubles, while gold and paper are multiplied by 11^1.3, about 22.6.
double Currencies::difficulty_scaled(std::string_view key, double amount) const {
    const double d = svc().difficulty.max_available_difficulty();
    if (key == "gold" || key == "paper") return amount * std::pow(d + 1.0, 1.3);
    if (key == "hero_coin" || key == "ruby") return amount * (1.0 + d / 10.0);
    return amount;
}

// Rounding comes before non_battle_scale(), so the result can be fractional: 10 gold at difficulty
// 1 is ceil(24.6) = 25, and a non-battle scale of 1.5 makes it 37.5.
double Currencies::mission_amount(std::string_view key, double amount, double scale) const {
    double v = amount;
    if (key == "hero_coin" || key == "ruby") v = std::round(difficulty_scaled(key, amount) * scale);
    else if (key == "paper" || key == "gold") v = double(Util::ceil_i(difficulty_scaled(key, amount) * scale));
    return v * non_battle_scale();
}

// Rubies get no difficulty factor here. Gold and paper use the gentler scale(), which is 2 at
// difficulty 3, so 4000 gold become 8000.
double Currencies::shop_amount(std::string_view key, double amount) const {
    double v = amount;
    if (key == "hero_coin") v = amount * (1.0 + svc().global_tree.more_scoll());
    else if (key == "gold" || key == "paper") v = double(Util::ceil_i(amount * scale()));
    return v * non_battle_scale();
}

double Currencies::scale() const { return svc().difficulty.max_available_difficulty() / 3.0 + 1.0; }

// ---- Wave rubies ---------------------------------------------------------------------------

int Currencies::ruby_wave() const { return std::max(1, WAVE_FOR_RUBY - svc().global_tree.less_wave_for_ruby()); }

// Can be negative when more was given than the tree now allows; callers handle that. With a
// maximum of 20, 5 already given and 10 carried over, 25 are left.
double Currencies::wave_ruby_left() const {
    const GlobalTree& tree = svc().global_tree;
    double left = tree.max_ruby_from_wave() - ruby_from_wave_;
    if (tree.stackable_daily_ruby()) left += daily_ruby_left_;
    return left;
}

// Adds a share of what is left, but never exceeds it. With c = 3 and a share of 0.25, 20 left
// gives 3 + 5 = 8, while 4 left gives 3 + 1 = 4 and uses up the allowance.
double Currencies::award_ruby_amount(double c) const {
    const double left = wave_ruby_left();
    const double amount = std::min(c + std::ceil(left * svc().global_tree.enjoy_the_ruby()), left);
    return std::max(0.0, amount);
}

void Currencies::add_battle_ruby(double c, bool show_tail) {
    // Computed first, because raising ruby_from_wave_ on the next line shrinks the allowance it is
    // based on.
    const double award = award_ruby_amount(c);
    set_ruby_from_wave(ruby_from_wave_ + award);
    modify("ruby", award, true, screen_middle(), show_tail);
}

void Currencies::gain_wave_ruby() {
    // An allowance below zero (a save from before a research reset) counts as spent.
    if (wave_ruby_left() <= 0) {
        slow_but_steady();
        return;
    }
    ++wave_accumulated_;
    // The first test matters for a negative counter from a save, since -10 % 10 is also 0 and
    // would pay out.
    if (wave_accumulated_ >= 1 && wave_accumulated_ % ruby_wave() == 0) {
        wave_accumulated_ = 0;
        add_battle_ruby(svc().global_tree.ruby_from_wave(), false);
    }
}

// Pays rubies outside the allowance, so ruby_from_wave_ is not raised. Normal waves and boss rush
// have separate counters; with want_faster() at 0.5 the goals are 25 and 125 waves.
void Currencies::slow_but_steady() {
    const GlobalTree& tree = svc().global_tree;
    if (!tree.slow_but_steady()) return;
    const double gain = 1.0 + tree.want_more();
    int w = static_cast<int>(std::floor((1.0 - tree.want_faster()) * NORMAL_RUBY));
    int* counter = &normal_waves_;
    if (svc().difficulty.get_mode(Difficulty::BOSS_RUSH)) {
        counter = &boss_rush_waves_;
        w *= BOSS_RUSH_RUBY_SCALE;
    }
    ++*counter;
    // The goal is subtracted rather than the counter zeroed, so waves beyond a goal that has since
    // shrunk still count: 41 against 25 leaves 16.
    if (*counter >= w) {
        *counter -= std::max(w, 0);
        modify("ruby", gain, true, screen_middle());
    }
}

// ---- Daily and wish pool -------------------------------------------------------------------

std::string Currencies::daily() const {
    Util::WeightedTable weights = Util::WeightedTable::object();
    for (const Reward& r : REWARDS) weights[std::string(r.key)] = {{"weight", r.weight}};
    engine::Random& rng = engine::global_random();
    // The fixed seed makes repeated calls agree for as long as seed_daily() and the weights stay
    // the same, so the result need not be stored. randomize() then frees later draws from that
    // sequence.
    rng.set_seed(static_cast<std::uint64_t>(svc().times.seed_daily()));
    std::string key = Util::random(weights);
    rng.randomize();
    return key;
}

bool Currencies::claim_daily(engine::Vec2 pointer) {
    if (daily_claimed_) return false;
    // Set before the gain, so listeners that modify() wakes already see the reward as claimed.
    daily_claimed_ = true;
    const std::string key = daily();
    const Reward& row = REWARDS[*index_of(key)];
    modify(key, shop_amount(key, row.shop_amount), false, pointer);
    return true;
}

void Currencies::daily_reset() {
    daily_claimed_ = false;
    // An overdrawn allowance carries nothing over rather than a debt.
    if (svc().global_tree.stackable_daily_ruby()) daily_ruby_left_ = std::max(0.0, wave_ruby_left());
    set_ruby_from_wave(0);
}

void Currencies::add_from_wish_pool(engine::Vec2 position, int index) {
    std::vector<std::size_t> candidates;
    const bool no_gold = svc().global_tree.no_more_coin();
    for (std::size_t i = 0; i < REWARDS.size(); ++i)
        if (!(no_gold && i == GOLD)) candidates.push_back(i);
    engine::Random& rng = engine::global_random();
    // The index enters the seed so that gifts with different indexes draw apart, while the same
    // seed and index repeat. The currency is picked before the amount, and both come from this
    // sequence.
    rng.set_seed(static_cast<std::uint64_t>(svc().times.seed_today() + index));
    const std::size_t pick = *Util::take_one(candidates);
    const Reward& row = REWARDS[pick];
    const double max = difficulty_scaled(row.key, row.wish_pool);
    // A fixed minimum is not scaled: rubies range from 1 to 4 at difficulty 0 and from 1 to 8 at
    // difficulty 10.
    const double min = row.wish_pool_min.value_or(max / 2.0);
    const double gift = std::round(rng.randf_range(min, max)) * non_battle_scale();
    modify(row.key, gift, false, position);
    rng.randomize();
}

// ---- Save ----------------------------------------------------------------------------------

void Currencies::save() {
    svc().saves.s(SAVE_KEY, Json{
                                {"paper", paper()},
                                {"gold", gold()},
                                {"ruby", ruby()},
                                {"ruby_from_wave", ruby_from_wave_},
                                {"wave_accumulated", wave_accumulated_},
                                {"daily_ruby_left", daily_ruby_left_},
                                {"hero_coin", hero_coin()},
                                {"ruby_spent_in_shop", ruby_spent_in_shop_},
                                {"normal_waves", normal_waves_},
                                {"boss_rush_waves", boss_rush_waves_},
                                {"daily_claimed", daily_claimed_},
                            });
}

// Absent keys fall back to 0 or false, which on_start_ascension() relies on. The signal comes once
// at the end, so listeners never see a half-loaded wallet.
void Currencies::load() {
    Json section = svc().saves.l(SAVE_KEY);
    balances_[PAPER] = real_of(section, "paper", 0);
    balances_[GOLD] = real_of(section, "gold", 0);
    balances_[RUBY] = real_of(section, "ruby", 0);
    ruby_from_wave_ = real_of(section, "ruby_from_wave", 0);
    wave_accumulated_ = int_of(section, "wave_accumulated");
    daily_ruby_left_ = real_of(section, "daily_ruby_left", 0);
    balances_[HERO_COIN] = real_of(section, "hero_coin", 0);
    ruby_spent_in_shop_ = real_of(section, "ruby_spent_in_shop", 0);
    normal_waves_ = int_of(section, "normal_waves");
    boss_rush_waves_ = int_of(section, "boss_rush_waves");
    daily_claimed_ = bool_of(section, "daily_claimed");
    number_changed.emit();
}

// Saves only what survives an ascension and reads it back, so gold, paper, the wave counters,
// ruby_from_wave_ and the daily claim restart through the defaults in load().
void Currencies::on_start_ascension() {
    svc().saves.s(SAVE_KEY, Json{
                                {"ruby", ruby()},
                                {"hero_coin", hero_coin()},
                                {"ruby_spent_in_shop", ruby_spent_in_shop_},
                                {"daily_ruby_left", daily_ruby_left_},
                            });
    load();
}

}  // namespace game
