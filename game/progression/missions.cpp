/*
 * Keeps a board of tasks drawn by weight from a data table, sends heroes on them and pays the
 * rewards once their end time has passed. load_table fills the rows, recreate_missions weighs
 * them, and create_missions draws from those weights for the daily refresh, the paid batches and
 * the extra slots. start_mission stamps a hero and an end time on a task; after start_check,
 * process polls check_missions, which takes finished tasks off the board and hands them to
 * complete. mission_created records how many slots have been filled since the last refresh, and
 * loaded_ holds back top-ups until a save section has been read.
 */
#include "game/progression/missions.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/util/random.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/data_table.hpp"
#include "game/core/files.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/core/test.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr std::string_view kDomain = "missions";

// A missing, non-numeric or non-finite cell counts as 0, so no NaN or infinity from the table
// reaches the times and rewards computed from it.
double number_cell(const Json& row, std::string_view key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return 0.0;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : 0.0;
}

std::string text_cell(const Json& row, std::string_view key) {
    auto it = row.find(key);
    if (it == row.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    return value_text(*it);
}

// The search resumes behind the inserted text, so a replacement that contains the placeholder
// itself is not expanded again. The placeholder must not be empty, since an empty one matches at
// every position and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// A currency without a branch here pays 0, so a new reward column needs a branch as well as a line
// in load_table.
double Missions::Row::reward(std::string_view currency) const {
    if (currency == "gold") return gold;
    if (currency == "paper") return paper;
    if (currency == "hero_coin") return hero_coin;
    if (currency == "ruby") return ruby;
    return 0.0;
}

// Polling stays off until start_check. The weights are computed right here, so the research tree
// must already be reachable through the services.
Missions::Missions() : engine::Node("Missions") {
    set_process_mode(engine::ProcessMode::Always);
    set_process(false);
    Services& s = svc();
    connections_.emplace_back(s.ascensions.start_ascension.connect([this] { on_start_ascension(); }));
    connections_.emplace_back(s.times.can_refresh.connect([this] { refresh_missions(); }));
    recreate_missions();
}

// ---- Table ----------------------------------------------------------------------------------------

void Missions::set_table(const Json& rows) {
    // Anything but an object becomes an empty table that still counts as given, so load_table does
    // not fall back to the file.
    given_rows_ = rows.is_object() ? rows : Json::object();
    recreate_missions();
}

void Missions::load_table() {
    Json rows = Json::object();
    if (given_rows_) {
        rows = *given_rows_;
    } else {
        std::string rel(Files::CSV_PATH);
        // The path pattern must contain "%s": without it find returns npos and replace throws.
        rel.replace(rel.find("%s"), 2, TABLE);
        if (engine::file_exists(engine::resource_path(rel))) {
            rows = Files::load_csv(TABLE);
        } else if (!warned_no_table_) {
            // The tasks ship with the game's data; a build without them still runs, with an empty
            // board.
            warned_no_table_ = true;
            log::print("missions: no task table (" + rel + "), the board stays empty");
        }
    }
    // row() hands out pointers into this vector, so none of them may be kept across a reload.
    all.clear();
    for (const auto& [key, cells] : rows.items()) {
        if (!cells.is_object()) continue;
        Row r;
        r.key = key;
        r.tier = text_cell(cells, "tier");
        r.time = number_cell(cells, "time");
        r.show_name = text_cell(cells, "show_name");
        r.description = text_cell(cells, "description");
        r.gold = number_cell(cells, "gold");
        r.paper = number_cell(cells, "paper");
        r.hero_coin = number_cell(cells, "hero_coin");
        r.ruby = number_cell(cells, "ruby");
        all.push_back(std::move(r));
    }
}

// Reads the rows afresh before weighing them, so the rarity research is applied once to the base
// weights and does not compound over repeated calls. Tasks already on the board are left alone.
void Missions::recreate_missions() {
    load_table();
    const bool rarer = svc().global_tree.flag("higher_task_rarity");
    double sum = 0.0;
    for (Row& r : all) {
        // With the research, weights from 20 up are halved, those below 10 doubled and those
        // between kept: 40 becomes 20, 15 stays 15 and 4 becomes 8. The halving is in whole
        // numbers, so 25 becomes 12.
        int w = C::weight(r.tier);
        if (rarer) {
            if (w >= 20) w /= 2;
            else if (w < 10) w *= 2;
        }
        r.weight = w;
        sum += w;
    }
    // The chance is the row's share of the summed weights: 20, 10 and 10 give 0.5, 0.25 and 0.25.
    // A sum of 0 gives 0 instead of a division by zero.
    for (Row& r : all) r.chance = sum > 0.0 ? r.weight / sum : 0.0;
}

const Missions::Row* Missions::row(std::string_view key) const {
    for (const Row& r : all)
        if (r.key == key) return &r;
    return nullptr;
}

// ---- Board ----------------------------------------------------------------------------------------

std::uint64_t Missions::task_seed(std::int64_t index) { return engine::hash64(static_cast<std::uint64_t>(index)); }

// Draws tasks without putting them on the board; that is left to the caller. Each draw is seeded
// from its own running index, so the same index with the same weights gives the same task. With no
// rows or a count of 0 or less, nothing is drawn and no index is used up.
std::vector<Missions::Task> Missions::create_missions(int count) {
    std::vector<Task> made;
    if (count <= 0 || all.empty()) return made;
    Util::WeightedTable weights = Util::WeightedTable::object();
    for (const Row& r : all) weights[r.key] = {{"weight", r.weight}};
    engine::Random& rng = engine::global_random();
    for (int i = 0; i < count; ++i) {
        rng.set_seed(task_seed(mission_index));
        made.push_back({Util::random(weights), 0.0, {}, true, mission_index});
        ++mission_index;
    }
    // Later draws must not follow from the last task's seed.
    rng.randomize();
    return made;
}

int Missions::total_mission() const {
    return ruby_count_update + START_MISSION_COUNT + svc().global_tree.whole("more_task");
}

int Missions::add_task_allowance() const { return svc().global_tree.whole("add_task"); }

// Starts a new day: idle tasks are dropped, those under way stay in front, and a full set is drawn
// behind them. With 5 slots and 2 tasks under way the board then holds 7. The kept ones lose their
// count flag, so finishing them does not raise the new day's mission_completed.
void Missions::refresh_missions() {
    task_added_c = 0;
    const int n = total_mission();
    std::vector<Task> made = create_missions(n);
    std::vector<Task> board;
    for (Task& t : current_missions) {
        if (t.free()) continue;
        t.count = false;
        board.push_back(std::move(t));
    }
    for (Task& t : made) board.push_back(std::move(t));
    current_missions = std::move(board);
    mission_created = n;
    mission_completed = 0;
    mission_changed.emit();
}

// Buys a whole extra batch, as many tasks as there are slots. The allowance is tested before the
// charge, and a refused charge returns before the counter or the board changes. mission_created is
// not raised, so the batch takes no slots, and its tasks stay out of the day's tally.
bool Missions::add_missions() {
    if (task_added_c >= add_task_allowance()) return false;
    if (!svc().currencies.cost("ruby", -double(ADD_TASK_COST))) return false;
    ++task_added_c;
    for (Task& t : create_missions(total_mission())) {
        t.count = false;
        current_missions.push_back(std::move(t));
    }
    mission_changed.emit();
    return true;
}

void Missions::mission_count_changed() {
    // The research tree reports its values while it reads its own section, before this one is
    // read: the board is only topped up once it holds a save's state.
    if (!loaded_) return;
    const int total = total_mission();
    // Slots are only ever topped up here: with 5 created and a total of 7, two tasks are drawn,
    // while a smaller total removes none.
    if (mission_created >= total) return;
    for (Task& t : create_missions(total - mission_created)) current_missions.push_back(std::move(t));
    mission_created = total;
    mission_changed.emit();
}

// ---- Sending heroes -------------------------------------------------------------------------------

const Missions::Task* Missions::task(std::int64_t index) const {
    // The pointer refers to an element of current_missions and becomes invalid when the board
    // grows or is rebuilt.
    for (const Task& t : current_missions)
        if (t.index == index) return &t;
    return nullptr;
}

const Missions::Task* Missions::task_of(std::string_view hero) const {
    // An idle task has an empty hero, so an empty name would otherwise match the first idle one.
    if (hero.empty()) return nullptr;
    for (const Task& t : current_missions)
        if (t.hero == hero) return &t;
    return nullptr;
}

// Returns whole seconds: a row time of 3600 with a speed scale of 0.5 gives 1800. An unknown key
// gives 0. The clamp comes before the cast because converting a double beyond the range of int is
// undefined.
int Missions::mission_time(std::string_view key) const {
    const GlobalTree& tree = svc().global_tree;
    if (tree.flag("instant_task")) return 1;
    const Row* r = row(key);
    const double t = r ? r->time * tree.value("task_speed_scale") : 0.0;
    return static_cast<int>(std::clamp(std::trunc(t), 0.0, 1.0e9));
}

// All the tests run before the task is touched, so a refusal leaves the board as it was. The test
// for a hero who is away must precede the assignment, or task_of would find this very task.
bool Missions::start_mission(std::string_view hero, std::int64_t mission) {
    auto refuse = [&](std::string_view why) {
        log::warning(std::string(kDomain) + ": " + std::string(hero) + " is not sent on task " +
                     std::to_string(mission) + ": " + std::string(why));
        return false;
    };
    auto it = std::find_if(current_missions.begin(), current_missions.end(),
                           [&](const Task& t) { return t.index == mission; });
    if (it == current_missions.end()) return refuse("the task is not on the board");
    if (!it->free()) return refuse("the task is under way");
    if (hero.empty() || !svc().heroes.unlocked(hero)) return refuse("the hero is not owned");
    if (task_of(hero)) return refuse("the hero is away on another task");
    it->hero = std::string(hero);
    int d = mission_time(it->key);
    // One second is what mission_time returns for instant tasks, so it becomes no wait at all.
    // Test mode then divides in whole numbers: 3600 becomes 36, and anything under 100 becomes 0.
    if (d == 1) d = 0;
    if (svc().test.test()) d /= 100;
    it->end = now() + d;
    mission_start.emit(*it);
    return true;
}

// ---- Slots ----------------------------------------------------------------------------------------

bool Missions::ruby_count_update_maxed() const {
    return ruby_count_update >= START_MISSION_COUNT + svc().ascensions.slot_max();
}

// The price is asked for before the count rises. mission_count_changed then sees the larger total
// and draws the task for the new slot.
bool Missions::buy_slot() {
    if (ruby_count_update_maxed()) return false;
    if (!svc().currencies.cost("ruby", -cost_ruby())) return false;
    ++ruby_count_update;
    mission_count_changed();
    return true;
}

// ---- Rewards --------------------------------------------------------------------------------------

double Missions::hero_tier_scale(std::string_view hero) const {
    // A factor of 1 leaves the reward unscaled when there is no hero or the research is missing.
    if (hero.empty() || !svc().global_tree.flag("hero_boost_task")) return 1.0;
    return svc().heroes.tier(hero).task_boost;
}

// Rounds up after the hero's scale and down after the general boost. A RARE task with a scale of
// 1.5 gives 7.5, so 8, and a boost of 1.2 makes that 9.6, so 9. Tiers not named here use the base
// of 3.
int Missions::material(const Row& row, double scale) {
    double base = 3.0;
    if (row.tier == "LEGENDARY") base = 20.0;
    else if (row.tier == "EPIC") base = 10.0;
    else if (row.tier == "RARE") base = 5.0;
    const double v = std::ceil(base * scale) * svc().all_boosts.non_battle_scale();
    return static_cast<int>(std::clamp(std::floor(v), 0.0, 1.0e9));
}

// ---- Finished tasks -------------------------------------------------------------------------------

double Missions::now() const { return svc().times.now(); }

void Missions::start_check() {
    // Repeated calls must not reset the running timer.
    if (checking_) return;
    checking_ = true;
    since_check_ = 0.0;
    set_process(true);
}

void Missions::process(double) {
    // Real time, whatever the game speed.
    since_check_ += tree()->real_delta();
    if (since_check_ < CHECK_INTERVAL) return;
    // Subtracting the interval instead of zeroing keeps the remainder, so the checks do not drift.
    // After a long frame the backlog is worked off one check per frame.
    since_check_ -= CHECK_INTERVAL;
    check_missions();
}

// Returns whether anything finished. The time is read once, so the quick test and the split below
// agree on which tasks are done.
bool Missions::check_missions() {
    const double t = now();
    const auto finished = [t](const Task& task) { return !task.free() && task.end < t; };
    // Most tests find nothing: the board is left exactly as it is then.
    if (std::none_of(current_missions.begin(), current_missions.end(), finished)) return false;
    std::vector<Task> done;
    std::vector<Task> kept;
    for (Task& task : current_missions) {
        if (finished(task)) done.push_back(std::move(task));
        else kept.push_back(std::move(task));
    }
    // The board is replaced before anything is paid, so listeners to mission_complete already find
    // the finished tasks gone and their heroes idle.
    current_missions = std::move(kept);
    for (const Task& task : done) {
        complete(task);
        mission_complete.emit(task);
    }
    mission_changed.emit();
    return true;
}

// The totals, achievements and message come before the row is needed, so a task whose row has
// vanished still counts as completed although it pays nothing.
void Missions::complete(const Task& task) {
    Services& s = svc();
    ++total_mission_completed;
    if (task.count) ++mission_completed;
    // Each threshold already reached is reported again on every later completion, so a total that
    // skips past a threshold still earns its achievement.
    for (const auto& [threshold, key] : ACHIEVEMENTS)
        if (total_mission_completed >= threshold) s.achievements.gain_achievement(key);
    s.achievements.record_stats("tasks", total_mission_completed);

    const Row* r = row(task.key);
    std::string message = engine::tr("COMPLETE_MISSION");
    replace_all(message, "{hero}", s.heroes.show_name(task.hero));
    replace_all(message, "{mission}", r ? engine::tr(r->show_name) : task.key);
    s.notifications.emit(message);
    if (!r) {
        // The table changed while the task ran: the hero comes back with nothing.
        log::warning(std::string(kDomain) + ": task \"" + task.key + "\" is no longer in the table and pays nothing");
        return;
    }
    // The same hero factor scales the currencies and the materials.
    const double scale = hero_tier_scale(task.hero);
    for (std::string_view currency : CURRENCIES)
        s.currencies.modify(currency, s.currencies.mission_amount(currency, r->reward(currency), scale));
    if (s.global_tree.flag("mission_material")) s.relics.add_random(material(*r, scale));
}

// ---- Save section ---------------------------------------------------------------------------------

Json Missions::write() const {
    // Weights and chances are left out of the save, since they are computed again from the table.
    Json tasks = Json::array();
    for (const Task& t : current_missions)
        tasks.push_back({{"key", t.key}, {"end", t.end}, {"hero", t.hero}, {"count", t.count}, {"index", t.index}});
    return Json{
        {"origin_mission_created", origin_mission_created},
        {"ruby_count_update", ruby_count_update},
        {"current_missions", tasks},
        {"mission_created", mission_created},
        {"mission_completed", mission_completed},
        {"total_mission_completed", total_mission_completed},
        {"mission_index", mission_index},
        {"task_added_c", task_added_c},
    };
}

void Missions::on_save_all() { svc().saves.s(SAVE_KEY, write()); }

void Missions::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    const SectionReader r(section, kDomain);
    origin_mission_created = r.flag("origin_mission_created", false);
    // No more slots than the last timeline lets anyone buy: each slot is a task on the board.
    ruby_count_update = std::clamp(r.whole("ruby_count_update", 0), 0, START_MISSION_COUNT + Ascensions::LAST_TIMELINE);
    mission_created = std::max(0, r.whole("mission_created", 0));
    mission_completed = std::max(0, r.whole("mission_completed", 0));
    total_mission_completed = std::max(0, r.whole("total_mission_completed", 0));
    // This has to be read before the tasks, because a stored task without an index takes the next
    // number from it.
    mission_index = std::max<std::int64_t>(0, r.whole64("mission_index", 0));
    task_added_c = std::max(0, r.whole("task_added_c", 0));
    current_missions.clear();
    if (const Json* tasks = r.list("current_missions")) {
        for (const Json& stored : *tasks) {
            if (!stored.is_object()) {
                r.warn("task " + stored.dump() + " is no record and is dropped");
                continue;
            }
            const SectionReader t(stored, kDomain);
            Task task;
            task.key = t.text("key");
            // The table must be loaded by now, or every stored task would be dropped here.
            if (!row(task.key)) {
                // Its row left the table: nothing could pay it or show it.
                r.warn("task \"" + task.key + "\" is not in the table and is dropped");
                continue;
            }
            task.end = t.real("end", 0.0);
            task.hero = t.text("hero");
            task.count = t.flag("count", true);
            if (stored.contains("index")) task.index = t.whole64("index", 0);
            else task.index = mission_index++;
            current_missions.push_back(std::move(task));
        }
    }
    loaded_ = true;
    svc().achievements.record_stats("tasks", total_mission_completed);
    // True for a section without the flag and for the one written by on_start_ascension: the first
    // set of tasks is drawn at once instead of at the next daily refresh.
    if (!origin_mission_created) {
        refresh_missions();
        origin_mission_created = true;
    }
}

// Resets by writing a shortened section and loading it. Fields left out fall back to their
// defaults, so the board empties, tasks under way end unpaid and the day's counters restart.
// Bought slots and the lifetime total survive, and keeping mission_index gives the new tasks fresh
// seeds.
void Missions::on_start_ascension() {
    svc().saves.s(SAVE_KEY, Json{
                                {"origin_mission_created", false},
                                {"ruby_count_update", ruby_count_update},
                                {"total_mission_completed", total_mission_completed},
                                {"mission_index", mission_index},
                            });
    on_load_all();
}

}  // namespace game
