/*
 * Each shot applies the castle effects, rolls for paper and then throws the dice, whose lowest
 * face comes from the "add_dice_point" trait. current_paper carries over from shot to shot until a
 * wave start resets it.
 */
#include "game/skills/dice_skill.hpp"

#include <algorithm>

#include "engine/util/random.hpp"
#include "game/combat/status.hpp"
#include "game/core/currencies.hpp"
#include "game/services.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/dice_bullet.hpp"

namespace game {

void DiceSkill::ready() {
    ToTargetSkill::ready();
    register_bullet(Bullets::DICE, 200, true);
}

std::vector<std::string> DiceSkill::scenes() const { return {std::string(Bullets::DICE)}; }

void DiceSkill::config_bullet(Bullet& bullet) {
    if (auto* die = dynamic_cast<DiceBullet*>(&bullet)) die->min_point = static_cast<int>(skill_boost_f("add_dice_point"));
}

void DiceSkill::research() {
    if (!(skill_boost_f("researcher") > engine::global_random().randf())) return;
    if (has_services()) svc().currencies.modify("paper", current_paper, true, global_position());
    if (!skill_boost_b("paper_master")) return;
    // The payment above used the old amount, so this change counts from the next win. Halving 1
    // gives 0.5, which the clamp lifts back to 1.
    const double r = engine::global_random().randf();
    if (r < HALVE_BELOW) current_paper /= 2.0;
    else if (r > DOUBLE_ABOVE) current_paper *= 2.0;
    current_paper = std::clamp(current_paper, 1.0, MAX);
}

void DiceSkill::do_shoot() {
    apply_castle_effect();
    research();
    ToTargetSkill::do_shoot();
}

}  // namespace game
