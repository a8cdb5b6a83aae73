#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace game {

// The research tree's values. Each research key has a row (start, growth, exponential or
// linear) and a level (times bought); its value is start + growth^level for an exponential row,
// start + growth * level otherwise, and 0 for a key without a row.
class GlobalTree {
public:
    struct Row {
        double start = 0.0;
        double growth = 0.0;
        bool exponential = false;
    };

    // Each row declares the signal "<key>_changed" in the named signals, emitted whenever the
    // row's level is set.
    void set_row(std::string_view key, Row row);
    void set_level(std::string_view key, int level);
    static std::string changed_signal(std::string_view key);
    int level(std::string_view key) const;

    double value(std::string_view key) const;
    bool flag(std::string_view key) const { return value(key) > 0.0; }
    int whole(std::string_view key) const { return static_cast<int>(value(key)); }

    // Flags
    bool big_wave_reward() const { return flag("big_wave_reward"); }
    bool bigger_big_wave_reward() const { return flag("bigger_big_wave_reward"); }
    bool no_more_coin_wave() const { return flag("no_more_coin_wave"); }
    bool level_up_from_wave() const { return flag("level_up_from_wave"); }
    bool ruby_in_wave_reward() const { return flag("ruby_in_wave_reward"); }
    bool ban_heroes() const { return flag("ban_hero"); }
    bool ban_traits() const { return flag("ban_traits"); }
    bool record_enemy() const { return flag("magic_record"); }
    bool team_unlocked() const { return flag("team_unlocked"); }
    bool wave_boost_exp() const { return flag("wave_boost_exp"); }
    bool your_daily_hero() const { return flag("your_daily_hero"); }
    bool record_trait() const;
    bool weather_effect() const { return flag("weather_effect"); }
    bool stackable_daily_ruby() const { return flag("stackable_daily_ruby"); }
    bool slow_but_steady() const { return flag("slow_but_steady"); }
    bool no_more_coin() const { return flag("no_more_coin"); }
    bool relic() const { return flag("relics"); }
    bool love_big_reward() const { return flag("love_big_reward"); }
    // A fresh draw on every call, below the research "monster_coin_chance".
    bool monster_drop_coin() const;

    // Values read by the wallet
    int more_scoll() const { return whole("one_more_scoll"); }
    double ruby_from_wave() const { return value("ruby_from_wave"); }
    int less_wave_for_ruby() const { return whole("less_wave_for_ruby"); }
    int max_ruby_from_wave() const { return whole("max_ruby_from_wave"); }
    double want_more() const { return value("want_more"); }
    double want_faster() const { return value("want_faster"); }
    double enjoy_the_ruby() const { return value("enjoy_the_ruby"); }

    // Values read by the boost registry
    double exp_boost() const { return value("exp_boost"); }
    double currency() const { return value("currency"); }
    double wall_repair() const { return value("wall_repair"); }
    double global_cast_speed() const { return 1.0 + value("soul_of_speed") + value("soul_of_speed_r"); }
    double global_damage() const { return value("global_damage") * (1.0 + value("soul_of_power") + value("soul_of_power_r")); }
    double game_speed_scale() const { return value("game_speed_scale") + 0.5; }
    double weather_effect_scale() const { return value("weather_effect_scale"); }

    // Values read by heroes and fighters
    double critical_chance() const { return value("critical_chance"); }
    double critical_damage() const {
        return value("critical_damage") + value("soul_of_critical") + value("soul_of_critical_r");
    }
    double start_exp() const { return value("start_exp"); }
    double start_mana() const;
    double super_attack_chance() const { return value("super_attack_chance"); }
    double rank_exp() const { return 1.0 + value("rank_exp_boost"); }
    int max_pinned_hero() const;
    int your_daily_hero_rate() const;

    // Values read by the hub and the run state
    double wall_hp() const { return value("soul_of_wall") + value("soul_of_wall_r"); }
    double touch_damage() const { return value("touch_damage") + 1.0; }
    int swipe_choosen() const { return whole("swipe_choosen"); }
    double swipe_power() const { return value("swipe_power"); }
    int max_wave() const { return whole("max_wave"); }
    // The share of the run's length a run may skip at its start (a fraction).
    double start_wave() const { return value("start_wave"); }
    int refresh_hero() const { return whole("refresh_hero"); }
    int start_hero_count() const { return whole("start_hero_count"); }

    // The roulette time of the choice popup in seconds: 0 without "unlock_auto_choose", else the
    // larger of 1 and 5 less the value of "auto_choose".
    double auto_choose() const { return flag("unlock_auto_choose") ? std::max(1.0, 5.0 - value("auto_choose")) : 0.0; }

    // Automation gates: the research is learned, the hub's setting of the same name is on and
    // the hub's master switch is on.
    bool auto_choose_hero() const { return automation("auto_choose_hero"); }
    bool auto_choose_relics() const { return automation("auto_choose_relics"); }
    bool auto_choose_coin() const { return automation("auto_choose_coin"); }
    bool auto_choose_repair() const { return automation("auto_choose_repair"); }
    bool auto_choose_paper() const { return automation("auto_choose_paper"); }
    bool auto_choose_xp() const { return automation("auto_choose_xp"); }
    bool auto_choose_gold() const { return automation("auto_choose_gold"); }
    bool auto_show_hero_traits() const { return automation("auto_show_hero_traits"); }
    bool quick_choose_hero_boost() const;
    // The gate of an automation row by its name; false for a name that is not one.
    bool automation(std::string_view key) const;

    static constexpr std::string_view SECTION = "Global Tree";

private:
    std::map<std::string, Row, std::less<>> rows_;
    std::map<std::string, int, std::less<>> levels_;
};

}  // namespace game
