#pragma once
#include <vector>

#include "game/combat/all_boosts.hpp"
#include "game/skills/buff.hpp"

namespace game {

// A castle effect, started by a cast: repairs, hardening, invincibility, and the run's loot and
// swipe bonuses, which it changes in the boost registry while it lasts.
class CastleEffect : public Buff {
public:
    static constexpr std::string_view GROUP = "player_boost";
    static constexpr double MIN_DAMAGE_TAKEN = 0.01;

    CastleEffect() : Buff("CastleEffect") { add_to_group(std::string(GROUP)); }

    engine::Weak<Hitable> castle;
    engine::Weak<Status> castle_status;
    double repair = 0.0;
    double repair_scale = 1.0;  // factor on the castle's repairs ("repair_master")
    double interval_repair = 0.0;
    double castle_reflect = 0.0;
    bool invincible = false;
    double exp_boost = 1.0, gold_boost = 1.0, paper_boost = 1.0;
    double scroll_boost = 0.0;
    double swipe_boost = 1.0;
    double swipe_critical = 0.0;
    double damage_taken = 1.0;
    double count = 0.0;  // the icon's count

    // The strength of a repair from a caster of that damage: log base 3 of 3 × damage, at least 1.
    static double repair_power(double caster_damage);

    void init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double scale = 1.0) override;
    void setup_boost() override;
    void reuse() override;
    void recycle() override;
    bool holds(Hold flag) const override { return flag == Hold::Invincible && invincible; }

protected:
    void free_others() override;
    void on_interval_timer_timeout() override;

private:
    void heal_castle(double v);
    void change(AllBoosts::Key key, AllBoosts::Change how, double value);
    void clear_changes();

    std::vector<AllBoosts::ChangeId> changes_;
    bool damage_taken_applied_ = false;
    bool icon_shown_ = false;
    double icon_count_ = 0.0;
};

}  // namespace game
