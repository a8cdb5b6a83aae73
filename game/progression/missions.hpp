#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "game/core/save_json.hpp"

namespace game {

// The task board of the town hall. Every day it offers tasks drawn from the "missions" table;
// an idle hero sent on one comes back when its end time (real time, also while the game is
// closed, paused or in battle) has passed, and the board pays the task's reward. Ruby buys
// extra permanent slots and extra batches of tasks. Owns the "missions" save section.
class Missions : public engine::Node {
public:
    static constexpr double CHECK_INTERVAL = 1.0;
    static constexpr std::string_view SAVE_KEY = "missions";
    static constexpr std::string_view TABLE = "missions";
    static constexpr int START_MISSION_COUNT = 3;
    static constexpr int MAX_MISSION_ADD = 3;
    static constexpr int ADD_TASK_COST = 100;
    static constexpr int SLOT_COST = 50;
    // Completed-task threshold -> achievement. The last store key says 1000, but it is granted
    // at 420 completed tasks.
    static constexpr int FINISH_MANY_TASKS = 420;
    static constexpr std::array<std::pair<int, std::string_view>, 3> ACHIEVEMENTS = {{
        {1, "FINISH_FIRST_TASK"},
        {100, "FINISH_100_TASK"},
        {FINISH_MANY_TASKS, "FINISH_1000_TASK"},
    }};
    static constexpr std::array<std::string_view, 4> CURRENCIES = {"gold", "paper", "hero_coin", "ruby"};

    // A row of the table, with the draw weight and chance the board works out.
    struct Row {
        std::string key;
        std::string tier;
        double time = 0.0;
        std::string show_name;
        std::string description;
        double gold = 0.0, paper = 0.0, hero_coin = 0.0, ruby = 0.0;
        int weight = 0;
        double chance = 0.0;
        double reward(std::string_view currency) const;
    };

    // A task on the board.
    struct Task {
        std::string key;    // row of the table
        double end = 0.0;   // real time (s since 1970) at which it finishes; 0 while free
        std::string hero;   // the hero sent; empty while free
        bool count = true;  // counts toward the day's completed/created display
        std::int64_t index = 0;
        bool free() const { return hero.empty(); }
    };

    Missions();

    // ---- Table
    std::vector<Row> all;
    const Row* row(std::string_view key) const;
    // Reads the table again (the shipped file, or the rows set_table gave) and works out the
    // weights and chances.
    void recreate_missions();
    // Uses these rows (as the table loader gives them: key -> row) in place of the shipped file
    // from now on: tests and data tools.
    void set_table(const Json& rows);

    // ---- State (the save section)
    bool origin_mission_created = false;
    int ruby_count_update = 0;
    std::vector<Task> current_missions;
    int mission_created = 0;
    int mission_completed = 0;
    int total_mission_completed = 0;
    std::int64_t mission_index = 0;
    int task_added_c = 0;

    // ---- Board
    void refresh_missions();
    // Buys an extra batch of tasks for ruby; refused (false, nothing paid) once today's batches
    // reach the research's daily allowance.
    bool add_missions();
    std::vector<Task> create_missions(int count);
    // The seed a task's draw uses: a fixed integer hash (the splitmix64 finaliser) of its running
    // index, so the same index draws the same task for the same table and weights.
    static std::uint64_t task_seed(std::int64_t index);
    int total_mission() const;
    void mission_count_changed();
    int add_task_allowance() const;

    // ---- Sending heroes
    // Refused (false, nothing changes) unless the task is on the board and free and the hero is
    // owned and on no other task.
    bool start_mission(std::string_view hero, std::int64_t mission);
    const Task* task(std::int64_t index) const;
    // The task the hero is on; nullptr when the hero is at home.
    const Task* task_of(std::string_view hero) const;
    int mission_time(std::string_view key) const;

    // ---- Slots
    double cost_ruby() const { return (ruby_count_update + 1) * double(SLOT_COST); }
    bool ruby_count_update_maxed() const;
    // Refused (false, nothing paid) once the timeline's slots are all bought.
    bool buy_slot();

    // ---- Rewards
    double hero_tier_scale(std::string_view hero) const;
    static int material(const Row& row, double scale);

    // ---- Finished tasks
    // Turns on the once-a-second test; it stays on for the rest of the program.
    void start_check();
    bool checking() const { return checking_; }
    // Completes every sent task whose end has passed; true when any did.
    bool check_missions();

    engine::Signal<const Task&> mission_start;
    engine::Signal<const Task&> mission_complete;
    engine::Signal<> mission_changed;

    void on_save_all();
    void on_load_all();

protected:
    void process(double delta) override;

private:
    void load_table();
    void complete(const Task& task);
    void on_start_ascension();
    double now() const;
    Json write() const;

    std::optional<Json> given_rows_;
    bool warned_no_table_ = false;
    bool loaded_ = false;
    bool checking_ = false;
    double since_check_ = 0.0;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
