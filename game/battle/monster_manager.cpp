/*
 * Runs the enemy side of a wave: it picks the kinds, builds the monsters from pools, reveals the
 * bosses and notices when the wave is over. Catalogue entries and table rows are joined by the
 * kind's key, so the table and the pools must be set up before anything is built. start_wave()
 * builds the bosses in advance, and next() then gives one counted monster per call, which stays
 * owned here until take() hands it over. The counters for summoned and remaining monsters drive
 * both the boss reveals and the wave's end, which remove() detects when the last one goes.
 */
#include "game/battle/monster_manager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/message_queue.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boss.hpp"
#include "game/combat/boss_angel_pride.hpp"
#include "game/combat/boss_dragon.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/skins.hpp"
#include "game/services.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {



// Turns a key into a readable name: separators become single spaces, leading and trailing ones
// vanish, and each word gets one capital. "fire__IMP_" becomes "Fire Imp".
std::string capitalised(std::string_view key) {
    std::string out;
    bool word_start = true;
    for (char c : key) {
        if (c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            word_start = true;
            continue;
        }
        // toupper and tolower are undefined for negative values, which a plain char can hold for
        // bytes above 127.
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A kind's node: its scene when the art registered one, else a bare fighter of the right class.
std::unique_ptr<engine::Node> make_monster(std::string scene, std::string key, bool boss) {
    engine::SceneRegistry& reg = engine::scenes();
    if (reg.has(scene)) {
        if (auto m = reg.make_as<Monster>(scene)) return m;
        log::warning("MonsterManager: scene " + scene + " is no monster; a bare one is used");
    }
    // These two keys come before the boss flag because they need their own classes; after it they
    // would become plain Boss nodes.
    if (key == "boss_pride") return std::make_unique<BossAngelPride>();
    if (key == "boss_dragon") return std::make_unique<BossDragon>();
    if (boss) return std::make_unique<Boss>(scene);
    return std::make_unique<Monster>(scene);
}

// The number cell of a row: absent or blank -> the default (a problem when the column is
// required); anything but a number -> a problem and the default.
double number_cell(const nlohmann::json& row, std::string_view kind, const char* column, double fallback, bool required,
                   std::vector<std::string>& problems) {
    auto it = row.find(column);
    // An empty string counts as blank just like a missing column. A blank "move_speed" quietly
    // gives 100, while a blank "hp" gives 1 and a problem.
    const bool blank = it == row.end() || (it->is_string() && it->get<std::string>().empty());
    if (blank) {
        if (required)
            problems.push_back("monster table: kind \"" + std::string(kind) + "\" has no \"" + column + "\"");
        return fallback;
    }
    if (it->is_number()) return it->get<double>();
    problems.push_back("monster table: kind \"" + std::string(kind) + "\": \"" + column + "\" is no number");
    return fallback;
}

// Absent or blank means false without a problem. Any other value that is not a JSON boolean, such
// as the number 1, is reported and also read as false.
bool flag_cell(const nlohmann::json& row, std::string_view kind, const char* column, std::vector<std::string>& problems) {
    auto it = row.find(column);
    if (it == row.end() || (it->is_string() && it->get<std::string>().empty())) return false;
    if (it->is_boolean()) return it->get<bool>();
    problems.push_back("monster table: kind \"" + std::string(kind) + "\": \"" + column + "\" is no TRUE or FALSE");
    return false;
}

}  // namespace

// The flag marks the boss catalogues, which decides the pool cap and the fallback class. The
// catalogues are held as functions and so are fetched at the time of use.
const std::array<MonsterManager::Config, 4> MonsterManager::ALL_CONFIGS = {{
    {MONSTERS, &Monsters::MONSTERS, false},
    {RARE_MONSTERS, &Monsters::RARE_MONSTERS, false},
    {BOSSES, &Monsters::BOSSES, true},
    {RARE_BOSSES, &Monsters::RARE_BOSSES, true},
}};

const Monsters::Catalogue& MonsterManager::catalogue(std::string_view name) {
    for (const Config& c : ALL_CONFIGS)
        if (c.name == name) return c.catalogue();
    // An unknown name gives a lasting empty catalogue, so the returned reference stays valid and
    // callers simply loop over nothing.
    static const Monsters::Catalogue none;
    return none;
}

MonsterManager::MonsterManager() : engine::Node("MonsterManager") {
    timer_ = make_child<engine::Timer>("BossTimer");
    timer_->set_one_shot(true);
    // This generator is seeded once and kept apart from the global one; start_wave() uses it to
    // make the global one unpredictable again after the wave's fixed seed.
    reseed_.randomize();
    // Without services there is no pool to register with, so the manager stays without a table
    // until set_table() is called.
    if (!has_services()) return;
    // The table is loaded before validate(), which looks up a row for each catalogue kind.
    // Problems are logged and do not stop the start.
    for (const std::string& p : set_table(Files::load_csv(TABLE, {"materials"}))) log::error(p);
    register_pools();
    for (const std::string& p : validate()) log::error(p);
}

MonsterManager::~MonsterManager() = default;

// ---- The table -------------------------------------------------------------------------------

std::vector<std::string> MonsterManager::set_table(const nlohmann::json& rows) {
    // Replaces the whole table. Bad cells are collected as problems and get defaults, so a row
    // with errors still yields a usable kind; a table that is not an object leaves no rows at all.
    std::vector<std::string> problems;
    // The raw cells are kept beside the parsed rows because config_flag() can ask for a column
    // that Row does not hold.
    monster_configs = rows.is_object() ? rows : nlohmann::json::object();
    rows_.clear();
    for (const auto& [key, cells] : monster_configs.items()) {
        if (!cells.is_object()) continue;
        Row r;
        r.key = key;
        r.hp = number_cell(cells, key, "hp", 1.0, true, problems);
        r.damage = number_cell(cells, key, "damage", 1.0, true, problems);
        r.weight = number_cell(cells, key, "weight", 0.0, true, problems);
        r.weight_growth = number_cell(cells, key, "weight_growth", 0.0, true, problems);
        r.weight_max = number_cell(cells, key, "weight_max", 0.0, true, problems);
        auto wmin = cells.find("weight_min");
        // A blank minimum must stay unset: kinds_of() then applies no lower limit, whereas a
        // written 0 would lift a negative weight to 0.
        if (wmin != cells.end() && !(wmin->is_string() && wmin->get<std::string>().empty()))
            r.weight_min = number_cell(cells, key, "weight_min", 0.0, false, problems);
        r.difficulty = number_cell(cells, key, "difficulty", 0.0, true, problems);
        r.move_speed = number_cell(cells, key, "move_speed", 100.0, false, problems);
        r.attack_speed = number_cell(cells, key, "attack_speed", 1.0, false, problems);
        r.attack_interval = number_cell(cells, key, "attack_interval", 1.0, false, problems);
        r.y_speed = number_cell(cells, key, "y_speed", 0.0, false, problems);
        r.timeline = number_cell(cells, key, "timeline", 0.0, false, problems);
        // The cell may be a list or a single word; both end up as a list, with empty words
        // dropped.
        if (auto m = cells.find("materials"); m != cells.end()) {
            if (m->is_array()) {
                for (const auto& word : *m)
                    if (word.is_string() && !word.get<std::string>().empty()) r.materials.push_back(word.get<std::string>());
            } else if (m->is_string() && !m->get<std::string>().empty()) {
                r.materials.push_back(m->get<std::string>());
            }
        }
        r.boss = flag_cell(cells, key, "boss", problems);
        r.random_currency = flag_cell(cells, key, "random_currency", problems);
        r.random_material = flag_cell(cells, key, "random_material", problems);
        r.ranged = flag_cell(cells, key, "ranged", problems);
        r.floating = flag_cell(cells, key, "floating", problems);
        rows_.emplace(key, std::move(r));
    }
    return problems;
}

// The pointer leads into the table, so it must not be kept across a set_table() call. Null means
// the kind has no row.
const MonsterManager::Row* MonsterManager::row(std::string_view key) const {
    auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : &it->second;
}

std::vector<std::string> MonsterManager::validate() const {
    std::vector<const Monsters::Catalogue*> all;
    for (const Config& c : ALL_CONFIGS) all.push_back(&c.catalogue());
    return validate(all);
}

// Checks the names that catalogues use against the tables they refer to. It reports and changes
// nothing, so the code that builds monsters still has to cope with a missing row.
std::vector<std::string> MonsterManager::validate(const std::vector<const Monsters::Catalogue*>& catalogues) const {
    std::vector<std::string> problems;
    for (const Monsters::Catalogue* c : catalogues) {
        for (const Monsters::Entry& e : *c) {
            const std::string kind(e.key);
            if (!row(e.key)) problems.push_back("monster table: no row for the kind \"" + kind + "\"");
            for (const Monsters::SkillSlot& s : e.skill)
                if (!SkillFactory::find(s.key))
                    problems.push_back("monster \"" + kind + "\": no skill \"" + std::string(s.key) + "\"");
            for (std::string_view effect : e.immune)
                if (!Effects::find(effect))
                    problems.push_back("monster \"" + kind + "\": immunity \"" + std::string(effect) + "\" is no effect");
            for (const auto& [talent, level] : e.buffs)
                if (!Monsters::find_special(talent))
                    problems.push_back("monster \"" + kind + "\": talent \"" + std::string(talent) + "\" is no special");
        }
    }
    // A special that attaches itself needs an effect of the same key; one that does not attach is
    // not checked.
    for (const Monsters::Special& s : Monsters::MONSTER_SPECIALS)
        if (s.attach && !Effects::find(s.key))
            problems.push_back("monster special \"" + std::string(s.key) + "\" has no effect row");
    return problems;
}

void MonsterManager::register_pools() {
    Pool& pool = svc().pool;
    for (const Config& c : ALL_CONFIGS) {
        const int cap = c.boss ? BOSS_POOL_CAP : MONSTER_POOL_CAP;
        for (const Monsters::Entry& e : c.catalogue()) {
            const std::string key(e.key);
            // The maker holds its own copies of the scene and the key, as the pool calls it after
            // this loop has ended.
            pool.register_pool(key, [scene = std::string(e.scene), key, boss = c.boss] {
                return make_monster(scene, key, boss);
            }, cap);
            // A skin has a pool of its own, named by the key followed by the skin's name, and
            // create() builds the name the same way. The maker still gets the plain key, so a
            // skinned "boss_pride" without a registered scene keeps its special class.
            for (const Monsters::Skin& skin : e.skins)
                pool.register_pool(key + std::string(skin.name), [scene = std::string(skin.scene), key, boss = c.boss] {
                    return make_monster(scene, key, boss);
                }, cap);
        }
    }
}

// ---- The wave --------------------------------------------------------------------------------

void MonsterManager::start_wave() {
    // Resets everything left of the last wave before any new monster is made. The order matters:
    // the rare roll comes first because choose_kind() reads it, and the counters are cleared
    // before next() starts to raise them.
    Services& sv = svc();
    Difficulty& d = sv.difficulty;
    engine::Random& rng = engine::global_random();
    // The wave's own seed makes the next roll the same whenever this wave is started again with
    // it, so a restart cannot change whether the wave is rare.
    rng.set_seed(d.wave_seed);
    const double r = rng.randf();
    // The two chances add up: 0.05 and 0.10 make the wave rare for a roll below 0.15. The test
    // switch forces it whatever the roll.
    rare_wave_ = sv.global_tree.all_rare_enemy() + sv.all_boosts.paladin_bell() > r || sv.test.all_rare_enemies;
    // Only the rare roll repeats with the wave; the kinds and elite rolls that follow must not.
    rng.set_seed((std::uint64_t(reseed_.next_u32()) << 32) | reseed_.next_u32());

    recycle_listed();
    timer_->stop();
    // Old reveals may still be waiting on the shared timer. Without the cancel, the next start of
    // that timer would wake them in the new wave.
    for (engine::TaskHandle& h : reveals_) h.cancel();
    reveals_.clear();
    splitted_.clear();
    summoned_count_ = 0;
    left_ = 0;
    summoning_ = true;
    wave_count_ = d.monster_count();

    int bc = d.boss_count();
    if (bc > 0) {
        // One extra boss may join, but only in a wave that has a boss already.
        if (rng.randf() < sv.all_boosts.boss_chance()) ++bc;
        for (int i = 0; i < bc; ++i) {
            // The total grows before next() runs, because next() raises the summoned count and
            // checks the reveals against this total.
            ++wave_count_;
            Monster* m = next(true, i == 0);
            // A boss that could not be built is still in both the total and the summoned count, so
            // the two can still meet at the wave's end.
            if (!m) continue;
            const auto* b = dynamic_cast<const Boss*>(m);
            // The show time is the share of the wave that must be summoned before the reveal. The
            // boss's own value goes first, then its entry's; 1.0 waits for the full share.
            bosses_.push_back({m, b ? b->show_time : (m->configs ? m->configs->show_time : 1.0)});
        }
        reveal_check();
    }
    // With nothing to summon, no remove() will ever come to end the wave, so it ends here.
    if (wave_count_ == 0) {
        summoning_ = false;
        wave_finished.emit();
    }
}

// Makes one monster of the wave and returns a pointer to it, or null when it cannot be built. The
// monster is counted first; the failure paths take it back from the remaining count but leave it
// summoned, so the wave can still end.
Monster* MonsterManager::next(bool boss, bool first) {
    Services& sv = svc();
    Difficulty& d = sv.difficulty;
    add(1, true);
    Choice choice = choose_kind(boss);
    if (choice.key.empty()) {
        // Nothing can be built: it never comes, so it must not hold the wave's end back.
        left_ = std::max(left_ - 1, 0);
        return nullptr;
    }
    bool souless = false;
    std::string badge;
    // Only the wave's first boss can be replaced. A boss set by the ascensions for this difficulty
    // and wave goes first and brings a badge; otherwise a boss wave may bring back one from the
    // list, chosen evenly, as a souless one. Both must exist among the rare bosses, or the rolled
    // kind stays.
    if (boss && first) {
        const std::optional<Ascensions::SinBoss> sin =
            sv.ascensions.show_boss(std::to_string(d.difficulty() + 1), d.wave());
        const std::vector<std::string>& beaten = sv.ascensions.available_bosses;
        if (sin && Monsters::find(Monsters::RARE_BOSSES(), sin->boss_key)) {
            choice = {sin->boss_key, RARE_BOSSES, true};
            badge = sin->key;
        } else if (d.wave() % Difficulty::WAVE_FOR_BOSS == 0 && engine::global_random().randf() < RARE_BOSS_CHANCE &&
                   !beaten.empty()) {
            const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(beaten.size()) - 1);
            if (Monsters::find(Monsters::RARE_BOSSES(), beaten[static_cast<std::size_t>(i)])) {
                choice = {beaten[static_cast<std::size_t>(i)], RARE_BOSSES, true};
                souless = true;
            }
        }
    }
    // The lookup comes after the replacement, since the replacing boss is known to have a
    // catalogue entry but not a row.
    const Row* r = row(choice.key);
    if (!r) {
        log::error("MonsterManager: no row for \"" + choice.key + "\"");
        left_ = std::max(left_ - 1, 0);
        return nullptr;
    }
    // The scale does two jobs: above 1 it marks the monster as elite, and it multiplies the HP
    // below in either case.
    const double e = d.elite_scale(boss);
    const bool elite = e > 1.0;
    // All factors multiply. With a wave scale of 4, a row value of 2.5, an elite scale of 2 and no
    // boost (1.0), the monster gets 20 HP.
    double hp = wave_hp_scale() * r->hp * e * sv.all_boosts.max_hp_enemy();
    if (souless) hp *= SOULESS_HP_SCALE;
    if (boss) hp *= d.boss_hp_scale();
    // Damage uses the difficulty's own scale and not the wave's HP scale. A row value of 10 at
    // scale 2 gives 20, or 30 for an elite.
    double damage = r->damage * d.damage_scale();
    if (elite) damage *= 1.5;
    std::unique_ptr<Monster> m = create(choice.key, choice.catalogue, std::make_unique<Status>(damage, hp), boss, elite, true);
    if (!m) {
        left_ = std::max(left_ - 1, 0);
        return nullptr;
    }
    // The monster may come from a pool, so the marks that split() sets differently are written
    // here as well; a leftover from_id would make remove() look for a family.
    m->has_reward = true;
    m->rare = choice.rare;
    m->souless = souless;
    m->badge_key = std::move(badge);
    m->from_id = 0;
    m->splitted = false;
    // The pointer is taken before the move. The list of monsters holds only weak references, while
    // the unplaced list owns the node until take().
    Monster* made = m.get();
    monsters_.emplace_back(made);
    unplaced_.push_back(std::move(m));
    return made;
}

// Hands over the ownership of a monster that next() made. A second call for the same one gives
// null, as does a split copy, which split() gives straight to its caller.
std::unique_ptr<Monster> MonsterManager::take(Monster* monster) {
    for (auto it = unplaced_.begin(); it != unplaced_.end(); ++it) {
        if (it->get() != monster) continue;
        std::unique_ptr<Monster> out = std::move(*it);
        unplaced_.erase(it);
        return out;
    }
    return nullptr;
}

// Summoning is switched off first, so a remove() that follows cannot end the wave and announce it
// as finished.
void MonsterManager::stop_game() {
    summoning_ = false;
    recycle_listed();
}

// Forgets the kinds drawn for each wave, so the next request draws them again. Without this a new
// run would meet the same kinds at the same waves.
void MonsterManager::clear() { all_weights_.clear(); }

void MonsterManager::recycle_listed() {
    Pool& pool = svc().pool;
    auto back = [&](Monster* m) {
        // A skinned monster must return to its skin's pool, so the pool key goes before the
        // character key.
        const std::string key = m->pool_key.empty() ? m->character_key : m->pool_key;
        // A monster still unplaced is owned here and goes back with its ownership; one already
        // handed over goes back by pointer. take() also removes it from the unplaced list, which
        // is what lets the last loop below end.
        if (std::unique_ptr<Monster> owned = take(m)) pool.recycle(key, std::unique_ptr<engine::Node>(owned.release()));
        else pool.recycle(key, m);
    };
    for (Pending& b : bosses_)
        if (Monster* m = b.monster.get()) back(m);
    for (engine::Weak<Monster>& w : monsters_)
        if (Monster* m = w.get()) back(m);
    // Anything made and never listed (a wave that ended while building) goes back as well.
    while (!unplaced_.empty()) back(unplaced_.back().get());
    bosses_.clear();
    monsters_.clear();
}

// ---- Kind choice -----------------------------------------------------------------------------

MonsterManager::Choice MonsterManager::choose_kind(bool boss) {
    // Chooses the catalogue, then rolls among the few kinds that kinds_of() fixed for this wave.
    // An empty key tells next() that nothing can be built.
    Services& sv = svc();
    const Test& test = sv.test;
    bool rare = false;
    if (boss) {
        // Here a boss is rare only in test mode, when the test's default boss is a rare one. In
        // normal play the rare bosses come from the replacement in next().
        rare = test.test() && Monsters::find(Monsters::RARE_BOSSES(), test.default_boss) != nullptr;
    } else {
        // In a rare wave this is settled without a roll; otherwise each monster has its own
        // chance.
        rare = rare_wave_ ||
               engine::global_random().randf() < sv.global_tree.rare_enemy() + sv.all_boosts.paladin_bell();
    }
    std::string_view cat;
    if (boss) cat = rare && !Monsters::RARE_BOSSES().empty() ? RARE_BOSSES : BOSSES;
    else cat = rare && !Monsters::RARE_MONSTERS().empty() ? RARE_MONSTERS : MONSTERS;
    const Kinds& kinds = kinds_of(cat, boss);
    if (kinds.empty()) return {};
    double total = 0.0;
    for (const auto& k : kinds) total += std::max(k.second, 0.0);
    // With weights 1 and 3 the total is 4; a roll of 2.5 passes the first kind (1) and stops at
    // the second (4).
    const double roll = engine::global_random().randf() * total;
    // The last kind is the fallback in case rounding, or a total of 0, lets no running sum exceed
    // the roll.
    std::string key = kinds.back().first;
    double running = 0.0;
    for (const auto& k : kinds) {
        running += std::max(k.second, 0.0);
        if (running > roll) {
            key = k.first;
            break;
        }
    }
    if (test.test()) {
        const std::string replaced = boss ? test.test_boss(key) : test.test_monster(key);
        // A test's replacement counts only if it is in the chosen catalogue and has a row;
        // otherwise the rolled kind stays.
        if (Monsters::find(catalogue(cat), replaced) && row(replaced)) key = replaced;
    }
    return {std::move(key), cat, rare};
}

// Draws the small set of kinds a wave may use and remembers it by catalogue and wave, so all the
// wave's monsters share one set until clear(). The returned reference leads into that memory.
const MonsterManager::Kinds& MonsterManager::kinds_of(std::string_view cat, bool boss) {
    Services& sv = svc();
    const Difficulty& d = sv.difficulty;
    const int w = d.wave();
    auto& by_wave = all_weights_[std::string(cat)];
    if (auto it = by_wave.find(w); it != by_wave.end() && !it->second.empty()) return it->second;

    // One difficulty step weighs as much as ten waves. Wave 5 at difficulty 2 gives 25, and so
    // three kinds of ordinary monsters.
    const int progress = w + 10 * d.difficulty();
    // The whole part of min(log5 progress, 3) + 1, counted without rounding at the powers of 5.
    const int count = boss ? std::max(d.boss_count(), 1) : 1 + (progress >= 5) + (progress >= 25) + (progress >= 125);
    const bool debug = sv.global.debug_build;
    Kinds candidates;
    for (const Monsters::Entry& e : catalogue(cat)) {
        const Row* r = row(e.key);
        if (!r) continue;  // named at start-up
        double weight = r->weight + progress * r->weight_growth;
        // The cap limits growth but never cuts the base weight. A base of 5 growing by 0.2 at
        // progress 25 reaches 10 and a maximum of 8 holds it at 8; a maximum of 0 holds it at 5.
        weight = std::min(weight, std::max(r->weight_max, r->weight));
        // The minimum comes after the cap and so wins over it. It also keeps a kind with negative
        // growth in play.
        if (r->weight_min) weight = std::max(weight, *r->weight_min);
        if (debug && e.always_show) weight += 10'000'000.0;
        // The penalty pushes a kind that is too hard below zero even when it has a minimum, so it
        // must come after that step. A debug kind that is always shown keeps about 9 million and
        // stays in.
        if (r->difficulty > d.max_available_difficulty()) weight -= 1'000'000.0;
        if (weight > 0.0) candidates.emplace_back(std::string(e.key), weight);
    }
    Kinds chosen;
    // When there are no more candidates than places, all are used with their full weights and no
    // draw is needed.
    if (static_cast<int>(candidates.size()) <= count) {
        chosen = std::move(candidates);
    } else {
        double total = 0.0;
        for (const auto& c : candidates) total += c.second;
        // Drawn kinds are put back, so one heavy kind can come up many times. The limit of 1000
        // draws ends the loop even then, possibly with fewer kinds than asked for, but never with
        // none.
        for (int draws = 0; draws < 1000 && static_cast<int>(chosen.size()) < count; ++draws) {
            const double roll = engine::global_random().randf() * total;
            const std::pair<std::string, double>* pick = &candidates.back();
            double running = 0.0;
            for (const auto& c : candidates) {
                running += c.second;
                if (running > roll) {
                    pick = &c;
                    break;
                }
            }
            const bool taken = std::any_of(chosen.begin(), chosen.end(), [&](const auto& k) { return k.first == pick->first; });
            // The logarithm evens out the chosen kinds: weights of 99 and 9 become about 4.6 and
            // 2.3, so the first comes twice as often instead of eleven times.
            if (!taken) chosen.emplace_back(pick->first, std::log(pick->second + 1.0));
        }
    }
    if (chosen.empty()) {
        // A table whose weights rule out every kind must not stop the wave: the easiest kind comes.
        const Row* lowest = nullptr;
        for (const Monsters::Entry& e : catalogue(cat))
            if (const Row* r = row(e.key); r && (!lowest || r->difficulty < lowest->difficulty)) lowest = r;
        log::error("MonsterManager: no kind of \"" + std::string(cat) + "\" has a weight at wave " + std::to_string(w) +
                   (lowest ? "; \"" + lowest->key + "\" is used" : "; none has a row"));
        // Without a single row nothing is remembered, and the empty result makes next() give null.
        if (!lowest) {
            static const Kinds none;
            return none;
        }
        chosen.emplace_back(lowest->key, 1.0);
    }
    return by_wave[w] = std::move(chosen);
}

// ---- Building ----------------------------------------------------------------------------------

std::unique_ptr<Monster> MonsterManager::create(const std::string& key, std::string_view cat,
                                                std::unique_ptr<Status> status, bool boss, bool elite, bool keep) {
    // Builds a monster for both next() and split(). It needs an entry in the given catalogue and a
    // row for the key, fills the given status, takes a node from the pool and then sets its fields
    // anew, because the node may have lived before. The caller gets the ownership and must do the
    // counting.
    Services& sv = svc();
    Difficulty& d = sv.difficulty;
    const Monsters::Entry* entry = Monsters::find(catalogue(cat), key);
    const Row* r = row(key);
    if (!entry || !r) {
        log::error("MonsterManager: no " + std::string(entry ? "row" : "catalogue entry") + " for \"" + key + "\"");
        return nullptr;
    }

    // This holds the wave's and the boss's HP factors alone, without the row's HP, the elite scale
    // or the boosts.
    status->wave_scale = wave_hp_scale() * (boss ? d.boss_hp_scale() : 1.0);
    status->set_type(boss ? C::TYPE::BOSS : C::TYPE::MONSTER);
    status->parent_type = "enemy";
    status->character_key = key;
    Elements::Dict base{};
    for (const auto& [element, value] : entry->element_resistance) base[Elements::index(element)] = value;
    status->element_resistance = Elements::resistance(base, boss);
    status->instant_death_resistance = entry->instant_death_resistance;
    status->heal_from_attack = entry->heal_from_attack;
    status->floating = r->floating;

    // The skin changes only the pool the node comes from; the character key stays the plain one,
    // so row and catalogue lookups still work. A skin needs its entry, its scene and its pool, or
    // the plain look is used.
    std::string pool_key = key;
    if (const std::string skin = sv.skins.current(key); !skin.empty()) {
        const auto s = std::find_if(entry->skins.begin(), entry->skins.end(),
                                    [&](const Monsters::Skin& k) { return k.name == skin; });
        if (s != entry->skins.end() && engine::scenes().has(s->scene) && sv.pool.is_registered(key + skin))
            pool_key = key + skin;
        else
            log::warning("MonsterManager: skin \"" + skin + "\" of \"" + key + "\" has no scene; its own look is used");
    }
    std::unique_ptr<Monster> m = sv.pool.create_as<Monster>(pool_key);
    if (!m) {
        log::error("MonsterManager: the pool \"" + pool_key + "\" gave no monster");
        return nullptr;
    }
    // recycle_listed() reads this to return the node to the pool it came from.
    m->pool_key = pool_key;
    m->can_recycle = true;
    m->type = "enemy";
    m->add_to_group("monster");
    m->character_key = key;
    m->monster_name = show_name(key);
    m->elite = elite;
    // A reused node still has the skills of its last life; without the clear the new ones would be
    // added to them.
    m->s_names.clear();
    for (const Monsters::SkillSlot& s : entry->skill)
        m->s_names.push_back(SkillEntry{std::string(s.key), s.weight, s.difficulty, s.position, std::string(s.attack)});
    m->configs = entry;
    m->ranged = entry->ranged;
    // The reach stops at 600 however far the difficulty stretches it: a range of 400 at scale 2
    // would be 800 and becomes 600.
    m->seek_radius = std::min(entry->range * d.range_scale(), 600.0);
    m->default_tint = entry->tint;
    // The status now belongs to the monster, so everything written through the local pointer has
    // to come before this line.
    m->set_status(std::move(status));

    double speed = r->move_speed * d.move_speed_scale() * sv.all_boosts.slow_down_enemies();
    double attack_speed = r->attack_speed;
    double attack_interval = r->attack_interval;
    // Rampage makes enemies faster in every way: a speed of 100 becomes 150, and an interval of 3
    // shrinks to 2, since a shorter interval is the quicker one.
    if (d.get_mode(Difficulty::RAMPAGE)) {
        speed *= 1.5;
        attack_speed *= 1.5;
        attack_interval /= 1.5;
    }
    m->speed = speed;
    m->set_attack_speed(attack_speed);
    m->set_attack_interval(attack_interval);
    m->skill_elements.clear();
    for (Elements::E e : entry->elements) m->skill_elements.push_back(static_cast<int>(e));
    // The list is never left empty: a kind without elements counts as Normal.
    if (m->skill_elements.empty()) m->skill_elements.push_back(static_cast<int>(Elements::E::Normal));
    m->floating = r->floating;
    m->y_speed = r->y_speed;
    m->skill_tint = entry->skill_tint;

    // The difficulty strengthens just the next three resistances; percent damage and taunt
    // resistance are taken from the entry as they are.
    const double k = d.difficulty_scale();
    m->knock_back_resistance = entry->knock_back_resistance * k;
    m->speed_nerf_resistance = entry->speed_nerf_resistance * k;
    m->control_resistance = entry->control_resistance * k;
    m->percent_damage_resistance = entry->percent_damage_resistance;
    m->taunt_resistance = entry->taunt_resistance;
    m->focus_on_castle = entry->focus_on_castle;
    m->use_bullet = entry->use_bullet;
    m->tween_alpha_duration = boss ? 2.0 : 1.0;
    // start_wave() reads this value back to decide when the boss is revealed.
    if (auto* b = dynamic_cast<Boss*>(m.get())) b->show_time = entry->show_time;
    m->immune.assign(entry->immune.begin(), entry->immune.end());

    // Growth is 1.0 for a plain monster, 1.5 for a boss or an elite and 2.0 for an elite boss. The
    // whole number passed on below is therefore 1 for an elite boss and 0 for the others.
    const double growth = 1.0 + (boss ? 0.5 : 0.0) + (elite ? 0.5 : 0.0);
    Difficulty::Buffs talents;
    for (const auto& [special, level] : entry->buffs) talents.emplace(std::string(special), level);
    const Difficulty::Buffs levels = d.buff_buffs(talents, keep, growth, static_cast<int>(growth - 1.0));
    // The kind's own talents first, in its order, then the wave's in table order: a monster
    // applies them in this order (toughness before the regeneration that reads its HP).
    m->buffs.clear();
    // A talent that the difficulty left out of its result is not given to the monster.
    for (const auto& [special, level] : entry->buffs)
        if (auto it = levels.find(special); it != levels.end()) m->buffs.emplace_back(it->first, it->second);
    // Walking the table instead of the result gives a fixed order. Talents are skipped as they are
    // in the list already, and a key that is neither a talent nor in the table is dropped.
    for (const Monsters::Special& s : Monsters::MONSTER_SPECIALS) {
        auto it = levels.find(s.key);
        if (it == levels.end()) continue;
        const bool talent = std::any_of(entry->buffs.begin(), entry->buffs.end(),
                                        [&](const auto& t) { return t.first == s.key; });
        if (!talent) m->buffs.emplace_back(it->first, it->second);
    }
    return m;
}

// ---- Boss reveal -------------------------------------------------------------------------------

void MonsterManager::reveal_check() {
    // Called whenever the count grows and once after the bosses are built. Bosses whose time has
    // come leave the waiting list here, so each is announced once.
    if (bosses_.empty()) return;
    const int bc = svc().difficulty.boss_count();
    std::vector<engine::Weak<Monster>> due;
    // Going backwards lets an entry be erased without shifting those still to be visited. Bosses
    // due together are thus announced in reverse order of building.
    for (std::size_t i = bosses_.size(); i-- > 0;) {
        const Pending& p = bosses_[i];
        // The first test covers a wave of bosses alone and also keeps the division from dividing
        // by zero. With 22 in total, 2 bosses and 10 summoned, the share is 10 / 20, so a boss
        // with a show time of 0.5 is due.
        const bool now = wave_count_ == bc ||
                         p.show_time <= static_cast<double>(summoned_count_) / static_cast<double>(wave_count_ - bc);
        if (!now) continue;
        due.push_back(p.monster);
        bosses_.erase(bosses_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (due.empty()) return;
    // Finished tasks are dropped here, so the list does not grow with each reveal of a long wave.
    std::erase_if(reveals_, [](const engine::TaskHandle& h) { return !h.is_running(); });
    reveals_.push_back(engine::start(this, announce(std::move(due))));
}

// Takes the list by value because it must live across the waits. The references are weak: a boss
// that is gone by its turn is passed over, though its wait still runs.
engine::Task MonsterManager::announce(std::vector<engine::Weak<Monster>> due) {
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (Monster* boss = due[i].get()) show_boss.emit(boss);
        // One timer for every reveal: a reveal that starts while another waits restarts it, and
        // both go on at its next end.
        timer_->start(i == 0 ? 1.0 + BOSS_INTERVAL : 1.0);
        co_await timer_->timeout;
    }
}

// ---- Counting and the wave's end -----------------------------------------------------------------

void MonsterManager::add(int c, bool count) {
    // Split copies come with count off: they must be defeated before the wave can end, but they
    // bring neither the reveals nor the full count closer.
    if (count) summoned_count_ += c;
    left_ += c;
    reveal_check();
}

// Makes weaker copies of a monster and gives them to the caller, who must place them; they are not
// in the manager's own lists. The count is cut to a whole number, so 2.9 makes two copies and
// anything below 2 makes none.
std::vector<std::unique_ptr<Monster>> MonsterManager::split(double count, Monster& monster, int id) {
    std::vector<std::unique_ptr<Monster>> out;
    const int n = static_cast<int>(count);
    Status* ps = monster.status.get();
    if (n < 2 || !ps) return out;
    Pool& pool = svc().pool;
    if (!pool.is_registered(monster.character_key)) {
        log::warning("Monster " + monster.character_key + ": no pool for its split copies");
        return out;
    }
    // All copies are counted before the first is built, so the remaining count covers them from
    // the start. Those that fail are taken off again at the end.
    add(n, false);
    // The id links the copies to their family, and remove() treats 0 as no family. Old members
    // under the same id are forgotten.
    auto& family = splitted_[id];
    family.clear();
    const bool boss = monster.is_boss();
    // choose_kind() can leave a monster marked rare although its rare catalogue is empty, so the
    // same fallback is needed here to find the entry.
    std::string_view cat;
    if (boss) cat = monster.rare && !Monsters::RARE_BOSSES().empty() ? RARE_BOSSES : BOSSES;
    else cat = monster.rare && !Monsters::RARE_MONSTERS().empty() ? RARE_MONSTERS : MONSTERS;
    // A dying parent may have no HP left, so copies start with at least a tenth. From a parent
    // with 100 maximum HP at 2 percent, a copy gets a maximum of 80 and starts at 8.
    const double ratio = std::max(ps->hp_ratio(), 0.1);
    for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<Status>(ps->base_damage() * 0.8, ps->max_hp_r() * 0.8);
        s->set_hp(s->max_hp_r() * ratio);
        s->experience = ps->experience;
        std::unique_ptr<Monster> c = create(monster.character_key, cat, std::move(s), boss, monster.elite, false);
        if (!c) continue;
        c->rare = monster.rare;
        c->moveable = monster.moveable;
        c->seek_range = monster.seek_range;
        c->has_reward = false;
        c->from_id = id;
        c->splitted = true;
        family.emplace_back(c.get());
        out.push_back(std::move(c));
    }
    // With 3 copies asked for and 2 built, one is taken back; otherwise the wave would wait for a
    // monster that does not exist.
    left_ = std::max(left_ - (n - static_cast<int>(out.size())), 0);
    return out;
}

// Takes a monster out of the count when it leaves the field. It must be called once for each
// counted monster: a missed call keeps the wave open, and a second one would lower the count for
// another monster.
void MonsterManager::remove(Monster& monster) {
    if (monster.from_id != 0) {
        if (auto f = splitted_.find(monster.from_id); f != splitted_.end()) {
            auto& members = f->second;
            const auto before = members.size();
            // References whose monster is gone are cleared along with this one, so they cannot
            // keep a family from becoming empty.
            std::erase_if(members, [&](const engine::Weak<Monster>& w) { return w.get() == &monster || !w.get(); });
            // The last copy of a family triggers the dying step here. The family is erased first,
            // so nothing that step calls can find it again, and the member list must not be used
            // after that.
            if (members.size() < before && members.empty()) {
                splitted_.erase(f);
                monster.on_dying();
            }
        }
    }
    left_ = std::max(left_ - 1, 0);
    std::erase_if(monsters_, [&](const engine::Weak<Monster>& w) { return w.get() == &monster || !w.get(); });
    // An empty field is not enough: early in a wave all monsters so far may be dead while more are
    // to come. The summoning flag, which end_wave() clears, lets this happen once per wave.
    if (left_ == 0 && summoned_count_ >= wave_count_ && summoning_) end_wave();
}

void MonsterManager::end_wave() {
    summoning_ = false;
    // The record is made at once, before any listener of the finished signal can start something
    // new.
    svc().analyzer.record();
    // The dying monster finishes its own handling first.
    engine::call_deferred([self = engine::Weak<MonsterManager>(this)] {
        if (MonsterManager* m = self.get()) m->wave_finished.emit();
    });
}

// Counts the copies that still exist, since the list may hold references to monsters already gone.
// An unknown id gives 0.
int MonsterManager::family_size(int id) const {
    auto f = splitted_.find(id);
    if (f == splitted_.end()) return 0;
    return static_cast<int>(std::count_if(f->second.begin(), f->second.end(), [](const auto& w) { return w.get(); }));
}

// Reports the last hitter and the experience, which is 0 without a status. It leaves the counters
// alone; lowering them is the work of remove().
void MonsterManager::monster_die(Monster& monster) {
    const Status* s = monster.status.get();
    die.emit(monster.last_hitter(), s ? s->exp_value() : 0.0);
}

void MonsterManager::check_is_boss_killed(Monster& monster) {
    if (monster.is_boss()) boss_killed.emit(&monster);
}

// ---- Numbers and lookups ---------------------------------------------------------------------------

double MonsterManager::wave_hp_scale() {
    // next() multiplies this into the HP and create() stores it in the status, so both must use
    // the same formula.
    const Difficulty& d = svc().difficulty;
    return difficulty_formula::wave_hp_scale(d.wave(), d.difficulty(), d.hp_scale(), d.monster_hp_factor,
                                             d.count_hp_factor);
}

double MonsterManager::difficulty_hp_scale() {
    return difficulty_formula::difficulty_hp_scale(svc().difficulty.difficulty());
}

// The entry's name is translated; a kind without one gets a name made from its key, as
// "boss_dragon" gives "Boss Dragon".
std::string MonsterManager::show_name(std::string_view key) {
    if (const Monsters::Entry* e = Monsters::find_entry(key); e && !e->show_name.empty()) return engine::tr(e->show_name);
    return capitalised(key);
}

double MonsterManager::min_special(std::string_view key) {
    // An unknown special counts as having a minimum of 1, and need_round() likewise answers true
    // for it.
    const auto* s = special(key);
    return s ? s->min : 1.0;
}

bool MonsterManager::need_round(std::string_view key) {
    const auto* s = special(key);
    return s ? s->need_round : true;
}

std::string MonsterManager::buff_name(std::string_view key) {
    // Unlike show_name(), this returns the table's name without translating it.
    if (const auto* s = special(key); s && !s->show_name.empty()) return std::string(s->show_name);
    return capitalised(key);
}

// Reads the raw table, so it works for columns that Row does not know. A missing kind, a missing
// cell and a value that is not a boolean all give false.
bool MonsterManager::config_flag(std::string_view monster_key, std::string_view column) const {
    auto row = monster_configs.find(std::string(monster_key));
    if (row == monster_configs.end() || !row->is_object()) return false;
    auto cell = row->find(std::string(column));
    return cell != row->end() && cell->is_boolean() && cell->get<bool>();
}

}  // namespace game
