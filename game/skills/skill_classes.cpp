/*
 * Ties class names to code: one call fills a registry with a maker for each skill class, and
 * building a skill later asks that registry for the class a catalogue row names. The headers are
 * needed because each maker calls std::make_unique on the concrete type, which has to be complete
 * and default-constructible. Nothing is constructed during registration, so the order of the calls
 * does not matter as long as the names differ.
 */
#include "game/skills/skill_classes.hpp"

#include "game/combat/status.hpp"
#include "game/skills/skill_class_registry.hpp"
#include "game/skills/area_skill.hpp"
#include "game/skills/banana_skill.hpp"
#include "game/skills/barbarian_wind_skill.hpp"
#include "game/skills/bat_skill.hpp"
#include "game/skills/beast_fire_skill.hpp"
#include "game/skills/black_hole_skill.hpp"
#include "game/skills/boost_skill.hpp"
#include "game/skills/boss_area_shot.hpp"
#include "game/skills/bullet_skill.hpp"
#include "game/skills/car_shot.hpp"
#include "game/skills/castle_skill.hpp"
#include "game/skills/coin_bag_skill.hpp"
#include "game/skills/cyclops_laser.hpp"
#include "game/skills/cyclops_stone.hpp"
#include "game/skills/dark_ball_skill.hpp"
#include "game/skills/debuff_skill.hpp"
#include "game/skills/dice_skill.hpp"
#include "game/skills/dragon_laser.hpp"
#include "game/skills/dragon_slash_skill.hpp"
#include "game/skills/earth_strike.hpp"
#include "game/skills/fire_and_ice.hpp"
#include "game/skills/fire_shot.hpp"
#include "game/skills/fox_shot.hpp"
#include "game/skills/golem_attack.hpp"
#include "game/skills/golem_laser.hpp"
#include "game/skills/gun_shot.hpp"
#include "game/skills/hammer_area_skill.hpp"
#include "game/skills/heal.hpp"
#include "game/skills/hit_area_skill.hpp"
#include "game/skills/ice_shot.hpp"
#include "game/skills/imp_shot.hpp"
#include "game/skills/laser.hpp"
#include "game/skills/lighting.hpp"
#include "game/skills/net_shot.hpp"
#include "game/skills/normal_aoe_attack.hpp"
#include "game/skills/normal_attack.hpp"
#include "game/skills/paladin_attack.hpp"
#include "game/skills/rabbit_laser.hpp"
#include "game/skills/rabbit_shot.hpp"
#include "game/skills/ranged_attack.hpp"
#include "game/skills/repair_skill.hpp"
#include "game/skills/resistance_skill.hpp"
#include "game/skills/summon_elemental_skill.hpp"
#include "game/skills/summon_fox_skill.hpp"
#include "game/skills/summon_skill.hpp"
#include "game/skills/switch_element_skill.hpp"
#include "game/skills/throw_box.hpp"
#include "game/skills/throw_skill.hpp"
#include "game/skills/throw_spear.hpp"
#include "game/skills/time_skill.hpp"
#include "game/skills/to_target_skill.hpp"
#include "game/skills/turtle_slow_skill.hpp"
#include "game/skills/turtle_strike_skill.hpp"
#include "game/skills/water_skill.hpp"
#include "game/skills/wind_skill.hpp"

namespace game::SkillClasses {

// The result of add() is ignored, so a second run on the same registry changes nothing. To put
// another class under one of these names afterwards, remove the name first and then add the new
// maker.
void register_all(SkillClassRegistry& r) {
    // The families that rows name directly.
    r.add<NormalAttack>("NormalAttack");
    r.add<RangedAttack>("RangedAttack");
    r.add<Laser>("Laser");
    r.add<BulletSkill>("BulletSkill");
    r.add<AreaSkill>("AreaSkill");
    r.add<HitAreaSkill>("HitAreaSkill");
    r.add<ThrowSkill>("ThrowSkill");
    r.add<ToTargetSkill>("ToTargetSkill");
    r.add<SummonSkill>("SummonSkill");
    // Serves six rows, from beast_remove to dragon_roar, that differ mainly in their default
    // traits. A change to the class reaches all of them.
    r.add<DebuffSkill>("DebuffSkill");
    r.add<CastleSkill>("CastleSkill");
    r.add<BoostSkill>("BoostSkill");
    r.add<Heal>("Heal");
    r.add<SwitchElementSkill>("SwitchElementSkill");
    r.add<ResistanceSkill>("ResistanceSkill");
    // The concrete skills.
    r.add<BatSkill>("BatSkill");
    r.add<BossAreaShot>("BossAreaShot");
    r.add<CarShot>("CarShot");
    r.add<CoinBagSkill>("CoinBagSkill");
    r.add<CyclopsStone>("CyclopsStone");
    r.add<DragonSlashSkill>("DragonSlashSkill");
    r.add<FireAndIce>("FireAndIce");
    r.add<FireShot>("FireShot");
    r.add<FoxShot>("FoxShot");
    r.add<GolemAttack>("GolemAttack");
    r.add<GunShot>("GunShot");
    r.add<IceShot>("IceShot");
    r.add<ImpShot>("ImpShot");
    // The text must equal the row's class name letter for letter, this spelling included. A
    // mismatch still compiles, but make() then returns nullptr and the skill is not built.
    r.add<Lighting>("Lighting");
    r.add<NetShot>("NetShot");
    r.add<RabbitShot>("RabbitShot");
    r.add<CyclopsLaser>("CyclopsLaser");
    r.add<DragonLaser>("DragonLaser");
    r.add<GolemLaser>("GolemLaser");
    r.add<RabbitLaser>("RabbitLaser");
    r.add<NormalAoeAttack>("NormalAoeAttack");
    r.add<BarbarianWindSkill>("BarbarianWindSkill");
    r.add<DarkBallSkill>("DarkBallSkill");
    // Used by a hero row, jester_hammer, and by a monster row, greed_dirt, so a change made for
    // one side also affects the other.
    r.add<HammerAreaSkill>("HammerAreaSkill");
    r.add<PaladinAttack>("PaladinAttack");
    r.add<BananaSkill>("BananaSkill");
    r.add<BeastFireSkill>("BeastFireSkill");
    r.add<BlackHoleSkill>("BlackHoleSkill");
    r.add<TimeSkill>("TimeSkill");
    r.add<TurtleSlowSkill>("TurtleSlowSkill");
    r.add<WaterSkill>("WaterSkill");
    r.add<WindSkill>("WindSkill");
    r.add<DiceSkill>("DiceSkill");
    r.add<EarthStrike>("EarthStrike");
    r.add<TurtleStrikeSkill>("TurtleStrikeSkill");
    r.add<ThrowBox>("ThrowBox");
    r.add<ThrowSpear>("ThrowSpear");
    r.add<SummonElementalSkill>("SummonElementalSkill");
    r.add<SummonFoxSkill>("SummonFoxSkill");
    r.add<RepairSkill>("RepairSkill");
}

}  // namespace game::SkillClasses
