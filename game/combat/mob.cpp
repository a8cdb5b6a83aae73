/*
 * Gives a fighter a limited life: start arms a one-shot timer whose timeout calls die(), and
 * recycle disarms it before putting the minion's own settings back to their defaults.
 */
#include "game/combat/mob.hpp"

#include <algorithm>

#include "engine/time/timer.hpp"
#include "game/skills/skill.hpp"

namespace game {

Mob::Mob(std::string name) : Character(std::move(name)) {
    free_timer_ = make_child<engine::Timer>("FreeTimer");
    free_timer_->set_one_shot(true);
    free_timer_->timeout.connect(this, [this] { on_free_timer_timeout(); });
    add_to_group(std::string(GROUP));
}

void Mob::start(double t) {
    if (t <= 0.0) return;
    free_timer_->start(t);
}

void Mob::on_free_timer_timeout() { die(); }

void Mob::set_boosts(const TraitLevels& boosts) {
    // Works on a sorted copy, so a skill listed twice takes the boosts once and the order of
    // skills stays as it is.
    std::vector<Skill*> unique = skills;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (Skill* s : unique)
        if (s) s->set_boosts(boosts);
}

void Mob::recycle() {
    // Stopped first: a minion taken back early must not die from its old timer once reused.
    free_timer_->stop();
    Character::recycle();
    to_target = false;
    skill_elements.clear();
    range_scale = 1.0;
    mob_damage_scale = 1.0;
    mob_hp_scale = 1.0;
}

}  // namespace game
