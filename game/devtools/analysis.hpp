#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.hpp"

namespace engine {
class CheckBox;
class Label;
class LineEdit;
}  // namespace engine

namespace game {

class Difficulty;

// The balance table of test mode: what a whole run pays at each difficulty and how strong its
// monsters get by its last wave. The table itself is a pure function of the difficulty model and
// the options, so it doubles as a balance regression check.
class Analysis : public engine::Control {
public:
    static constexpr int DIFFICULTIES = 10;
    static constexpr int EXTRA_WAVES = 20;       // each max_wave_* option
    static constexpr double BUILDING = 1.5;      // the "building" option on gold and paper
    static constexpr std::array<std::string_view, 12> OPTION_KEYS = {
        "max_wave_1", "max_wave_2", "max_wave_3", "elite",      "building",      "currency_1",
        "currency_start", "currency_2", "currency_3", "currency_4", "all_wave_coin", "all_wave_paper"};
    static constexpr std::string_view LINE = "difficulty %d, max_wave %d, coin %s, paper %s, hero scroll %s, elite "
                                             "%s%%, hp scale %s %s %s, count %s, wave length %s";

    // What the option boxes set. Built from the ticked keys so that unticking undoes exactly
    // what ticking added.
    struct Options {
        int extra_max_wave = 0;
        bool elite = false;
        double building_boost_coin = 1.0;
        double building_boost_paper = 1.0;
        double currency = 1.0;
        bool all_wave_coin = false;
        bool all_wave_paper = false;
        int fixed_max_wave = 0;  // 0: the last wave follows the difficulty

        static Options from(const std::set<std::string, std::less<>>& ticked, int fixed_max_wave = 0);
    };

    struct Row {
        int difficulty = 0;  // index, 0 to 9
        int max_wave = 0;
        double coin = 0, paper = 0, hero_coin = 0, elite = 0;
        double difficulty_hp = 0, wave_hp = 0, count_hp = 0;
        int count = 0;
        double wave_time = 0;
    };

    // The last wave of a run at difficulty d.
    static int last_wave(int d, const Options& o);
    // Σ over w = 0 .. last − 1 of ⌊w^1.1⌋ (gold) or ⌊√w⌋ (paper).
    static double wave_reward_sum(int last_wave, bool gold);
    // The ten rows. Recomputes the model's mode multipliers first; the model's difficulty and
    // wave are as before afterwards.
    static std::vector<Row> table(Difficulty& d, const Options& o);
    static std::string line(const Row& row);

    explicit Analysis(std::string name = "Analysis");
    ~Analysis() override;

    // Ticks or unticks an option box (by key); false for a key that is none. The two wave-reward
    // options exclude each other.
    bool set_option(std::string_view key, bool on);
    bool option(std::string_view key) const { return ticked_.contains(key); }
    void set_fixed_max_wave(int wave);
    void set_monster_count(double factor);
    void set_monster_hp(double factor);
    void set_mode(std::string_view mode, bool on);
    // Rebuilds the table into the label.
    void refresh();
    // Puts the difficulty model back as the scene found it; `leave` also returns to the main loader.
    void exit(bool leave = true);

    const Options& options() const { return options_; }
    const std::vector<Row>& rows() const { return rows_; }
    engine::Label* table_label() const { return table_; }
    engine::CheckBox* option_box(std::string_view key) const;
    engine::CheckBox* mode_box(std::string_view mode) const;

protected:
    void ready() override;

private:
    std::set<std::string, std::less<>> ticked_;
    int fixed_max_wave_ = 0;
    Options options_;
    std::vector<Row> rows_;
    std::map<std::string, bool, std::less<>> origin_modes_;
    double monster_count_ = 0.0, monster_hp_ = 0.0;
    bool kept_ = false;
    bool restored_ = false;

    engine::Label* table_ = nullptr;
    std::map<std::string, engine::CheckBox*, std::less<>> option_boxes_;
    std::map<std::string, engine::CheckBox*, std::less<>> mode_boxes_;
};

}  // namespace game
