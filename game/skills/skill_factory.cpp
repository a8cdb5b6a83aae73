/*
 * Turns skill names into working skills and works out which traits a skill may be offered next.
 * Rows written through hero() and monster() form a constant catalogue, built at the first SKILLS()
 * call and shared by all lookups. build() finds a row by name, gets an object of its class from
 * the registry behind classes(), hands it to the owner and applies attributes and traits in a
 * fixed order. available_boosts() later returns to the same row through the skill's name and
 * filters its offers. named_trait_keys() and highest_base_repeat_cast() gather values that
 * SkillBoosts::check takes.
 */
#include "game/skills/skill_factory.hpp"

#include <algorithm>

#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_classes.hpp"
#include "game/skills/skill_owner.hpp"
#include "game/skills/trait_keys.hpp"

namespace game {

// Linear search that returns the first match, so if a row's further attributes repeat a shared
// key, the shared value is the one found. The pointer refers into this recipe and is valid only
// while the recipe lives; catalogue rows live until the program ends.
const SkillAttributeValue* SkillRecipe::attribute(std::string_view key) const {
    for (const SkillAttribute& a : attributes)
        if (a.key == key) return &a.value;
    return nullptr;
}

namespace SkillFactory {
namespace {

// Element numbers of the element set.
enum : int { N = 0, EA, WI, WA, FI, LI, DA, AB };

using Keys = std::vector<std::string>;
using Maybe = std::optional<double>;

// The parameter type fixes what the attribute holds. A whole number such as 5 becomes a double
// here, and highest_base_repeat_cast() counts on that when it asks for a double with get_if; a
// value of another type would be passed over.
SkillAttribute num(std::string key, double v) { return {std::move(key), v}; }
SkillAttribute flag(std::string key, bool v) { return {std::move(key), v}; }
// A literal becomes a std::string before it is stored, which is the type named_trait_keys() asks
// for when it reads super_name.
SkillAttribute text(std::string key, std::string v) { return {std::move(key), std::move(v)}; }
SkillAttribute mobs(Keys v) { return {"mobs", std::move(v)}; }

// The attributes every row shares, in the order rows write them; a missing number is a field the
// row leaves to the class.
SkillAttributes shared(std::vector<int> elements, double mana_cost, double cast_time, Maybe attack_interval,
                       Maybe count, Maybe free_count, Maybe damage_scale) {
    // The test below is whether a number was given, not whether it is zero: a free_count of -1 and
    // a mana_cost of 0.0 are both written, while an empty optional writes nothing.
    SkillAttributes out;
    // An empty list leaves the field out, as for summon_car. {N} is not empty and writes the list
    // {0}.
    if (!elements.empty()) out.push_back({"elements", std::move(elements)});
    out.push_back(num("mana_cost", mana_cost));
    out.push_back(num("cast_time", cast_time));
    if (attack_interval) out.push_back(num("attack_interval", *attack_interval));
    if (count) out.push_back(num("count", *count));
    if (free_count) out.push_back(num("free_count", *free_count));
    if (damage_scale) out.push_back(num("damage_scale", *damage_scale));
    return out;
}

// The level-up offers of the hero skills, in their stored order.
const std::map<std::string, Keys, std::less<>>& hero_offers() {
    // Built at the first call and kept, so hero() can copy from it while the catalogue is being
    // made. Each key must match the first field of a hero row. The order within a list survives
    // into the result of available_boosts().
    static const std::map<std::string, Keys, std::less<>> offers = {
    {"gun_shot", {
        "exp_gain", "max_ammo", "reload_speed", "super_chance", "skill_power", "more_projectile",
        "more_projectile_2", "fly_speed_scale", "aiming", "shoot_closest", "focused_shoot", "pierce",
        "pierce_count", "pierce_nerf_ignore", "knock_back", "critical_small", "critical_medium",
        "freezing_bullet", "burning_bullet", "wind_bullet", "ammo_master", "smaller_magazine",
        "magic_magazine", "powerful_bullet", "super_powerful_bullet"
    }},
    {"fire_shot", {
        "exp_gain", "magic_control", "super_chance", "cast_speed", "size_scale", "skill_power", "explode",
        "more_projectile", "fly_speed_scale", "aiming", "homing", "shoot_closest", "focused_shoot", "heated",
        "rebounce", "rebounce_count", "rebounce_range", "rebounce_nerf_ignore", "critical_small",
        "critical_medium", "critical_big", "cast_professor", "charge_up", "smaller_bullet", "bigger_bullet",
        "zipped_bullet", "super_skill_power", "powerful_shoot"
    }},
    {"ice_bolt", {
        "exp_gain", "magic_control", "super_chance", "cast_speed", "skill_power", "size_scale",
        "more_projectile", "fly_speed_scale", "aiming", "split", "more_split", "split_damage", "bounce_max",
        "bounce_split", "fragile", "pierce_count", "pierce_nerf_ignore", "freeze", "critical_small",
        "critical_medium", "cast_professor", "charge_up", "smaller_bullet", "bigger_bullet", "zipped_bullet",
        "super_skill_power", "powerful_shoot"
    }},
    {"water", {
        "learn_from_cast", "exp_gain", "magic_control", "super_chance", "cast_speed", "skill_power", "slow",
        "wet", "size_scale", "critical_small", "critical_medium", "cast_professor", "charge_up",
        "bloody_water", "cold_water", "super_skill_power", "powerful_shoot"
    }},
    {"time", {
        "learn_from_cast", "exp_gain", "magic_control", "super_chance", "cast_speed", "skill_power",
        "time_control", "percent_damage", "instant_death", "critical_small", "critical_medium",
        "cast_professor", "charge_up", "effect_master", "all_for_damage", "all_for_effect",
        "super_skill_power", "powerful_shoot"
    }},
    {"black_hole", {
        "learn_from_cast", "exp_gain", "magic_control", "super_chance", "cast_speed", "size_scale",
        "size_scale_p", "skill_power", "percent_damage", "instant_death", "drag", "critical_small",
        "critical_medium", "cast_professor", "charge_up", "effect_master", "all_for_damage", "all_for_effect",
        "super_skill_power", "powerful_shoot"
    }},
    {"bat", {
        "shoot_closest", "exp_gain", "magic_control", "super_chance", "blind", "bleeding", "curse",
        "cast_speed", "skill_power", "more_projectile", "more_projectile_2", "critical_small",
        "critical_medium", "cast_professor", "charge_up", "lighting_bat", "wind_bat", "fire_bat",
        "super_skill_power", "powerful_shoot"
    }},
    {"wind", {
        "learn_from_cast", "exp_gain", "magic_control", "more_projectile", "super_chance", "size_scale",
        "cast_speed", "skill_power", "knock_back", "repeat_cast", "critical_small", "critical_medium",
        "cast_professor", "charge_up", "smaller_bullet", "bigger_bullet", "zipped_bullet", "super_skill_power",
        "powerful_shoot"
    }},
    {"lighting", {
        "shoot_closest", "exp_gain", "magic_control", "super_chance", "cast_speed", "skill_power", "split",
        "split_count", "split_damage", "more_split", "perfect_split", "rebounce", "rebounce_count",
        "rebounce_range", "rebounce_nerf_ignore", "rebounce_master", "paralyze", "critical_small",
        "critical_medium", "critical_big", "cast_professor", "charge_up", "effect_master", "all_for_damage",
        "all_for_effect", "super_skill_power", "powerful_shoot"
    }},
    {"dice", {
        "researcher", "shoot_closest", "focused_shoot", "exp_gain", "magic_control", "super_chance",
        "cast_speed", "skill_power", "critical_small", "critical_medium", "more_projectile",
        "more_projectile_2", "cast_professor", "charge_up", "super_skill_power", "powerful_shoot",
        "focus_on_work", "focus_on_dice"
    }},
    {"throw_box", {
        "exp_gain", "super_chance", "blind", "skill_power", "more_projectile", "more_projectile_2",
        "fly_speed_scale", "size_scale", "aiming", "shoot_closest", "reload_speed", "max_ammo",
        "critical_small", "critical_medium", "smaller_bullet", "bigger_bullet", "ammo_master",
        "smaller_magazine", "magic_magazine", "powerful_bullet", "super_powerful_bullet"
    }},
    {"throw_spear", {
        "exp_gain", "super_chance", "mark", "skill_power", "more_projectile", "more_projectile_2",
        "fly_speed_scale", "size_scale", "aiming", "shoot_closest", "reload_speed", "max_ammo",
        "critical_small", "critical_medium", "smaller_bullet", "bigger_bullet", "ammo_master",
        "smaller_magazine", "magic_magazine", "powerful_bullet", "super_powerful_bullet"
    }},
    {"jester_hammer", {
        "movement", "magic_control", "cast_speed", "exp_gain", "knock_back", "skill_power", "size_scale",
        "super_chance", "critical_small", "critical_medium", "health", "revive", "shield_breaker",
        "cast_professor", "charge_up", "effect_master", "super_skill_power", "powerful_shoot", "hasty", "calm",
        "steady", "long_stand", "glass_cannon"
    }},
    {"paladin_attack", {
        "movement", "magic_control", "cast_speed", "exp_gain", "skill_power", "size_scale", "super_chance",
        "critical_small", "critical_medium", "health", "revive", "cast_professor", "charge_up",
        "effect_master", "super_skill_power", "powerful_shoot", "hasty", "calm", "steady", "long_stand",
        "glass_cannon"
    }},
    {"barbarian_wind", {
        "movement", "magic_control", "cast_speed", "exp_gain", "knock_back", "skill_power", "super_chance",
        "critical_small", "critical_medium", "health", "revive", "bounce", "bounce_max", "more_projectile",
        "more_projectile_2", "cast_professor", "charge_up", "effect_master", "super_skill_power",
        "powerful_shoot", "hasty", "calm", "steady", "long_stand", "glass_cannon"
    }},
    {"summon_fox", {
        "learn_from_cast", "magic_control", "cast_speed", "exp_gain", "mob_pierce", "mob_pierce_count",
        "mob_pierce_nerf_ignore", "mob_damage", "mob_hp", "mob_attack_speed", "mob_range", "mob_speed",
        "mob_master", "super_chance", "curse", "critical_small", "critical_medium", "elite_mob", "more_mob",
        "longer_mob", "cast_professor", "charge_up", "super_skill_power", "powerful_shoot"
    }},
    {"summon_elements", {
        "learn_from_cast", "magic_control", "cast_speed", "exp_gain", "mob_damage", "mob_hp", "mob_speed",
        "mob_attack_speed", "mob_duration", "mob_master", "mob_size", "burn", "freeze", "knock_back",
        "super_chance", "repeat_cast", "critical_small", "critical_medium", "elite_mob", "more_mob",
        "longer_mob", "cast_professor", "charge_up", "super_skill_power", "powerful_shoot"
    }},
    {"repair", {
        "magic_control", "cast_speed", "learn_from_cast", "exp_gain", "skill_power", "super_chance", "repair",
        "harden", "interval_repair", "critical_small", "critical_medium", "cast_professor", "effect_master",
        "super_skill_power", "powerful_shoot"
    }},
    {"cheer", {
        "exp_gain", "learn_from_cast", "magic_control", "super_chance", "cast_speed", "damage_boost",
        "cast_professor", "effect_master"
    }},
    };
    return offers;
}

// One hero row before it becomes a recipe. Rows fill it by position, so the member order is part
// of the row format: swapping two members of the same type, such as test_boosts and exclude or
// mana_cost and cast_time, still compiles and silently gives the rows wrong values. The key serves
// only to find the offers.
struct Hero {
    std::string key, res, name, icon;
    std::optional<engine::Color> tint;
    std::optional<CardRecolor> recolor;
    // A key may be repeated in the first two lists, because build() adds it once per entry: the
    // test list of gun_shot adds head_shot_p three times. The exclude list is copied to the skill
    // and read by last_choice().
    Keys default_boosts, test_boosts, exclude;
    std::vector<int> elements;
    double mana_cost, cast_time;
    // A number left empty writes no attribute; repair and cheer leave all three empty.
    Maybe count, free_count, damage_scale;
    std::string super_name, sfx;
    SkillAttributes further;
};

// Lays the attributes out as sfx, the shared fields, super_name, super_chance and then the row's
// own. The attack interval is passed as absent because a hero row has no field for it; build()
// gives the skill its owner's interval.
SkillRecipe hero(Hero h) {
    SkillRecipe r;
    r.res = std::move(h.res);
    r.name = std::move(h.name);
    r.icon = std::move(h.icon);
    r.tint = h.tint;
    r.change_color = std::move(h.recolor);
    // at() throws std::out_of_range when the key has no list of offers, so a hero row added
    // without one stops the first SKILLS() call instead of yielding a skill that has nothing to
    // offer.
    r.boosts = hero_offers().at(h.key);
    r.default_boosts = std::move(h.default_boosts);
    r.test_boosts = std::move(h.test_boosts);
    r.exclude = std::move(h.exclude);
    r.attributes.push_back(text("sfx", h.sfx));
    // The vector returned by shared() is a temporary, but the loop keeps it alive until it ends,
    // so its attributes can be moved out one by one. The call, with its std::move of the elements,
    // runs once before the first pass.
    for (auto& a : shared(std::move(h.elements), h.mana_cost, h.cast_time, std::nullopt, h.count, h.free_count,
                          h.damage_scale))
        r.attributes.push_back(std::move(a));
    r.attributes.push_back(text("super_name", h.super_name));
    // Stands before the row's own attributes, so a super_chance added to a row would not replace
    // it: attribute() would still find this 0.0 first.
    r.attributes.push_back(num("super_chance", 0.0));
    for (auto& a : h.further) r.attributes.push_back(std::move(a));
    return r;
}

// One monster, boss or minion row, filled by position like Hero. It has no offers, so
// available_boosts() can give such a skill only the additional keys its caller passes. It has no
// test traits or exclude list either.
struct Monster {
    std::string res;
    std::vector<int> elements;
    double cast_time;
    Maybe attack_interval, count, free_count, damage_scale;
    SkillAttributes further;
    Keys default_boosts;
};

SkillRecipe monster(Monster m) {
    SkillRecipe r;
    r.res = std::move(m.res);
    // The 0.0 is the mana cost. Monster rows have no field for it, so it is written as zero for
    // each of them.
    r.attributes = shared(std::move(m.elements), 0.0, m.cast_time, m.attack_interval, m.count, m.free_count,
                          m.damage_scale);
    for (auto& a : m.further) r.attributes.push_back(std::move(a));
    r.default_boosts = std::move(m.default_boosts);
    return r;
}

// Copied as the exclude list of the hero rows for which last_choice() must leave this key out. As
// a namespace-level vector it is filled during static initialisation, so the first SKILLS() call
// has to come after that.
const Keys kNoHp = {"last_choice_hp"};
// Alpha is fixed at 1. The channels are passed on unclamped, and the rows do go above 1, for
// example 2.1 for time.
constexpr engine::Color tint(float r, float g, float b) { return {r, g, b, 1.0f}; }

// A hero row writes its key twice, as the map key and as the first Hero field, and both must
// agree; otherwise the row takes another skill's offers or at() throws. Map keys must be unique
// across heroes and monsters, since a second assignment replaces the earlier row without a
// message.
Catalogue make_catalogue() {
    Catalogue c;
    // ---- Hero skills -----------------------------------------------------------------------
    c["gun_shot"] = hero({"gun_shot", "GunShot", "JAX_SKILL", "ammo", {}, {}, {"knock_back"},
                          {"head_shot", "head_shot_p", "head_shot_p", "head_shot_p"}, kNoHp, {FI, N}, 6, 0.8, 1, 1,
                          3.5, "super_bullet", "gunshot",
                          {flag("aim_bullet_offset", false), num("max_bullet", 5), num("bullet_reload", 6.5),
                           num("speed", 300), num("percent_damage", 0.0)}});
    // After the exclude list the positions read: elements {FI}, mana_cost 6, cast_time 1.2, count
    // 1, free_count 1, damage_scale 3.5, then super_name and sfx. The last braces hold attributes
    // only this kind of row needs.
    c["fire_shot"] = hero({"fire_shot", "FireShot", "SPARKY_SKILL", "fire_bolt", tint(1.3f, 1.3f, 1.3f), {},
                           {"explode", "aiming"},
                           {"last_rebounce", "keep_rebouncing", "keep_rebouncing", "keep_rebouncing"}, kNoHp, {FI}, 6,
                           1.2, 1, 1, 3.5, "bullet_hell", "fire",
                           {num("max_bullet", 5), num("bullet_reload", 5), num("speed", 150)}});
    c["ice_bolt"] = hero({"ice_bolt", "IceShot", "ICY_SKILL", "ice_bolt", tint(1.3f, 1.3f, 1.3f), {}, {"split"},
                          {"stronger_pierce", "freeze_killer", "freeze_killer", "freeze_killer"}, kNoHp, {WA}, 6, 1.2,
                          1, 1, 3.0, "bullet_god", "ice", {num("speed", 220)}});
    // The std::nullopt stands in the free_count position, so this skill gets count 1 and
    // damage_scale 1.4 but no free_count attribute at all.
    c["water"] = hero({"water", "WaterSkill", "WAX_SKILL", "water", tint(1.2f, 1.4f, 1.4f), {}, {"wet"},
                       {"viscous_water", "drowning", "drowning", "drowning"}, kNoHp, {WA}, 28, 2.0, 1, std::nullopt,
                       1.4, "flood", "water",
                       {flag("need_holding", true), flag("need_target", true), num("holding_duration", 0.5)}});
    // Carries both a tint and a card recolouring. The colour text is stored unread and parsed only
    // when card_recolor_color() is called, so a misspelt one does not show while the catalogue is
    // built.
    c["time"] = hero({"time", "TimeSkill", "KAI_SKILL", "time", tint(2.1f, 2.1f, 2.1f), CardRecolor{0.3, 0.5, "b5a654"},
                      {"time_control"}, {"keep_in_distance", "glitch_in_time", "glitch_in_time", "glitch_in_time"},
                      kNoHp, {LI}, 25, 2.5, 1, std::nullopt, 2.5, "time_master", "time",
                      {flag("sfx_scale", false), flag("need_holding", true), flag("need_target", true),
                       num("holding_duration", 1.5)}});
    c["black_hole"] = hero({"black_hole", "BlackHoleSkill", "BLACK_HOLE_SKILL", "time", {}, {}, {"drag"},
                            {"double_drag", "gravity_master", "gravity_master", "gravity_master"}, kNoHp, {DA, EA}, 28,
                            3.0, 1, std::nullopt, 1.0, "super_black_hole", "black_hole",
                            {flag("sfx_scale", false), flag("need_holding", false), flag("need_target", true)}});
    c["bat"] = hero({"bat", "BatSkill", "GRIM_SKILL", "bat", {}, {}, {"aiming", "homing", "bleeding"},
                     {"ultrasound", "blood_hunting", "blood_hunting", "blood_hunting"}, kNoHp, {DA}, 8, 1.5, 1, 1, 7.0,
                     "bat_colony", "bat", {num("speed", 100)}});
    c["wind"] = hero({"wind", "WindSkill", "FINN_SKILL", "wind", tint(1.4f, 1.5f, 1.5f), {}, {"knock_back"},
                      {"compressed_air", "farther_better", "farther_better", "farther_better"}, kNoHp, {WI}, 24, 2.0, 1,
                      std::nullopt, 2.6, "blow_all_away", "wind", {num("speed", 240), flag("need_target", true)}});
    c["lighting"] = hero({"lighting", "Lighting", "AELLA_SKILL", "lighting", {}, {}, {"rebounce", "rebounce_nerf_ignore"},
                          {"more_projectile_lighting", "paralyze_killer", "paralyze_killer", "paralyze_killer"}, kNoHp,
                          {LI}, 9, 1.0, 1, 1, 2.5, "rebounce_hell", "thunder1", {}});
    c["dice"] = hero({"dice", "DiceSkill", "RESEARCHER_SKILL", "lighting", {}, {}, {"researcher"},
                      {"paper_master", "dice_master", "dice_master", "dice_master"}, kNoHp, {AB}, 8, 2.5, 2,
                      std::nullopt, 5.0, "raining_dice", "roll_dice", {}});
    c["throw_box"] = hero({"throw_box", "ThrowBox", "DANTA_SKILL", "box", {}, {}, {"aiming"},
                           {"deadly_gift", "cursed_gift", "cursed_gift", "cursed_gift"}, kNoHp, {DA}, 8, 1.0, 2,
                           std::nullopt, 3.6, "huge_explosion", "shoot",
                           {flag("sfx_scale", true), num("max_bullet", 4), num("bullet_reload", 10), num("speed", 210),
                            num("size_scale", 1.0)}});
    c["throw_spear"] = hero({"throw_spear", "ThrowSpear", "ORC_HUNTER_SKILL", "box", {}, {}, {"aiming"},
                             {"boss_hunter", "terminator", "terminator", "terminator"}, kNoHp, {EA}, 6, 0.9, 1,
                             std::nullopt, 5.0, "massive_spear", "throw_spear",
                             {flag("sfx_scale", true), num("max_bullet", 3), num("bullet_reload", 4), num("speed", 260),
                              num("size_scale", 1.0)}});
    // The empty braces after the test traits are the exclude list. For this row, paladin_attack
    // and barbarian_wind, last_choice() therefore returns all of LAST_CHOICE.
    c["jester_hammer"] = hero({"jester_hammer", "HammerAreaSkill", "JESTER_ATTACK", "cheer", {}, {}, {"knock_back"},
                               {"hero_teleport", "hammer_everywhere", "hammer_everywhere", "hammer_everywhere"}, {},
                               {EA}, 8, 1.5, 1, std::nullopt, 2.5, "earth_shake", "jester_hammer",
                               {flag("sfx_scale", true), flag("need_target", true)}});
    c["paladin_attack"] = hero({"paladin_attack", "PaladinAttack", "PALADIN_ATTACK", "cheer", {}, {}, {"taunt"},
                                {"dedication", "taunt_master", "taunt_master", "taunt_master"}, {}, {LI}, 12, 2.0, 1,
                                std::nullopt, 3.0, "paladin_super", "paladin_attack",
                                {flag("sfx_scale", false), flag("need_target", true)}});
    c["barbarian_wind"] = hero({"barbarian_wind", "BarbarianWindSkill", "BARBARIAN_ATTACK", "cheer", {}, {}, {"bounce"},
                                {"suffocation", "berserker", "berserker", "berserker"}, {}, {WI}, 10, 1.5, 2,
                                std::nullopt, 2.0, "circle_wind", "throw_spear",
                                {flag("sfx_scale", true), flag("need_target", true)}});
    // Summoning rows leave damage_scale out and give mob_damage and mob_hp instead, here 1.2 and
    // 2.0 with a count of 2. The monsters' SummonSkill rows below follow the same pattern.
    c["summon_fox"] = hero({"summon_fox", "SummonFoxSkill", "RENZO_SKILL", "fox", {}, CardRecolor{0.05, 0.08, "c46a00"},
                            {"mob_pierce"}, {"keep_in_formation", "fox_master", "fox_master", "fox_master"}, kNoHp,
                            {DA}, 35, 3.0, 2, std::nullopt, std::nullopt, "super_fox", "summon",
                            {flag("sfx_scale", false), mobs({"fox"}), num("mob_damage", 1.2), num("mob_hp", 2.0),
                             num("duration", 8), flag("need_target", true)}});
    c["summon_elements"] = hero({"summon_elements", "SummonElementalSkill", "LYRA_SKILL", "fox", {}, {},
                                 {"burn", "freeze", "knock_back"},
                                 {"one_mob_at_a_time", "rapid_mob", "rapid_mob", "rapid_mob"}, kNoHp, {WI}, 32, 3, 3,
                                 std::nullopt, std::nullopt, "super_mob", "summon",
                                 {flag("sfx_scale", false),
                                  mobs({"leaf_element", "fire_element", "earth_element", "ice_element"}),
                                  num("mob_damage", 1.5), flag("random_order", false), num("mob_hp", 3.0),
                                  num("duration", 10), flag("need_target", true), flag("to_target", true)}});
    c["repair"] = hero({"repair", "RepairSkill", "BRUNO_SKILL", "repair", {}, {}, {"learn_from_cast", "repair"},
                        {"castle_reflect", "repair_master", "repair_master", "repair_master"}, kNoHp, {N}, 30, 2.5,
                        std::nullopt, std::nullopt, std::nullopt, "super_repair", "repair",
                        {flag("sfx_scale", false), flag("need_target", false), flag("need_holding", false),
                         num("holding_duration", 5.0)}});
    // The five scroll_boost entries are intended as separate additions, so the list must not be
    // reduced to unique keys. This is the one hero row that excludes two last choices.
    c["cheer"] = hero({"cheer", "BoostSkill", "SIRENA_SKILL", "cheer", {}, {}, {"learn_from_cast", "damage_boost"},
                       {"scroll_boost", "scroll_boost", "scroll_boost", "scroll_boost", "scroll_boost", "double_effect",
                        "longer_buff"},
                       {"last_choice_damage", "last_choice_hp"}, {N}, 40, 2.5, std::nullopt, std::nullopt,
                       std::nullopt, "super_cheer", "cheer",
                       {flag("sfx_scale", false), flag("need_target", false), flag("support_skill", true),
                        flag("need_holding", true), num("holding_duration", 5.0)}});

    // ---- Monster, boss and minion skills ---------------------------------------------------
    const Maybe none;
    // After the class the positions read: elements, cast_time, attack_interval, count, free_count,
    // damage_scale, further attributes, default traits. This row and normal_attack_e differ only
    // in damage_scale, 1 against 2.
    c["normal_attack"] = monster({"NormalAttack", {N}, 1.0, none, 1, 1, 1, {}, {}});
    c["normal_attack_e"] = monster({"NormalAttack", {N}, 1.0, none, 1, 1, 2, {}, {}});
    c["normal_aoe_attack"] = monster({"NormalAoeAttack", {N}, 1.0, none, 1, -1, 1, {}, {}});
    c["boss_aoe_ranged_attack"] =
        monster({"BossAreaShot", {N}, 1.0, none, 1, -1, 1, {num("speed", 200), num("additional_waves", 1)}, {}});
    c["ranged_attack"] = monster({"RangedAttack", {N}, 1.0, none, 1, 1, 1, {num("size_scale", 2.0)}, {}});
    c["ranged_attack_e"] = monster({"RangedAttack", {N}, 1.0, none, 1, 1, 2.0, {num("size_scale", 2.5)}, {}});
    c["rabbit_shot"] = monster({"RabbitShot", {N}, 1.0, none, 1, 1, 1, {num("speed", 180), num("size_scale", 1)}, {}});
    c["rabbit_laser"] = monster({"RabbitLaser", {DA}, 1.0, none, 1, -1, 0.3,
                                 {num("attack_amount", 5), num("size_scale", 0.5), flag("need_holding", true),
                                  num("holding_duration", 1.2)},
                                 {}});
    // Copied into both imp_shot and fox_shot, so editing it changes the two together. imp_shot_e
    // writes its own list because its size_scale is 1.5, and does not follow a change made here.
    const SkillAttributes imp = {num("max_bullet", 4), num("bullet_reload", 5), num("speed", 220), num("size_scale", 1)};
    c["imp_shot"] = monster({"ImpShot", {FI}, 1.0, none, 1, 1, 1, imp, {}});
    c["imp_shot_e"] = monster({"ImpShot", {FI}, 1.0, none, 1, 1, 2.0,
                               {num("max_bullet", 4), num("bullet_reload", 5), num("speed", 220), num("size_scale", 1.5)},
                               {}});
    c["fox_shot"] = monster({"FoxShot", {FI}, 1.0, none, 1, 1, 1, imp, {}});
    c["golem_attack"] = monster({"GolemAttack", {N}, 1.0, none, 1, 1, 1, {num("size_scale", 1)}, {}});
    c["golem_laser"] = monster({"GolemLaser", {LI}, 1.0, none, 1, -1, 0.4,
                                {num("attack_amount", 3), num("size_scale", 1), flag("need_holding", true),
                                 num("holding_duration", 1.5)},
                                {}});
    // The empty braces leave the elements attribute out, 5.0 is the attack_interval and 3 the
    // count. The two absent numbers are free_count and damage_scale.
    c["summon_mini_golem"] = monster({"SummonSkill", {}, 1.0, 5.0, 3, none, none,
                                      {mobs({"mini_golem"}), num("mob_damage", 2.0), num("mob_hp", 2.0),
                                       num("duration", 0), flag("need_target", true)},
                                      {"summoner_boost"}});
    c["summon_car"] = monster({"SummonSkill", {}, 1.0, 3.0, 2, none, none,
                               {mobs({"car"}), num("mob_damage", 2.0), num("mob_hp", 2.0), num("duration", 0),
                                flag("need_target", true)},
                               {"summoner_boost"}});
    c["car_shot"] = monster({"CarShot", {N}, 1.0, none, 1, 1, 1, {num("size_scale", 3)}, {}});
    // pierce_count appears twice on purpose of the format: build() makes one add_boost call per
    // entry, so this trait is added two times after pierce.
    c["cyclops_stone"] = monster({"CyclopsStone", {N}, 1.0, none, none, 1, 1, {num("speed", 220), num("size_scale", 1)},
                                  {"pierce", "pierce_count", "pierce_count"}});
    c["cyclops_laser"] = monster({"CyclopsLaser", {LI}, 1.0, none, none, -1, 0.3,
                                  {num("attack_amount", 4), num("size_scale", 1), flag("need_holding", true),
                                   num("holding_duration", 2.0)},
                                  {}});
    // The increase trait and the increase_max attribute come as a pair: the rows that list the
    // trait also set the attribute, to 3 here, 6 for envy_summon_skeleton and 5 for maou_balls.
    c["greed_coin_bag"] = monster({"CoinBagSkill", {N}, 1.0, none, 1, 1, 1,
                                   {num("speed", 220), num("size_scale", 2), num("cost_gold_on_hit", 1000),
                                    num("increase_max", 3)},
                                   {"increase", "aiming"}});
    c["greed_dirt"] = monster({"HammerAreaSkill", {EA}, 2, 5.0, 1, none, 5,
                               {num("size_scale", 5.0), flag("need_target", true)}, {}});
    c["greedy_heal"] = monster({"Heal", {N}, 2.0, 5.0, none, none, none, {flag("need_target", true)}, {"self_heal_10"}});
    c["envy_summon_skeleton"] = monster({"SummonSkill", {}, 1.0, 4.0, 2, none, none,
                                         {mobs({"mob_skeleton"}), num("mob_damage", 5.0), num("mob_hp", 5.0),
                                          num("duration", 0), flag("need_target", true), num("increase_max", 6)},
                                         {"increase", "summoner_boost"}});
    c["beast_fire"] = monster({"BeastFireSkill", {FI}, 3.0, 5.0, 1, none, 0.5, {flag("need_target", true)}, {}});
    c["beast_remove"] = monster({"DebuffSkill", {N}, 2.0, 4.0, none, none, none, {flag("need_target", true)},
                                 {"remove_mp_and_ammo"}});
    c["turtle_remove"] = monster({"DebuffSkill", {N}, 2.0, 5.0, none, none, none, {flag("need_target", true)},
                                  {"remove_mobs"}});
    // Five entries of slow lead to five add_boost calls, so the length of this list sets how
    // strongly the trait is applied at the start.
    c["turtle_slow_strike"] = monster({"TurtleSlowSkill", {EA, WI}, 2.0, 5.0, 1, none, 1.0,
                                       {flag("need_target", true), flag("need_holding", true),
                                        num("holding_duration", 2.0)},
                                       {"slow", "slow", "slow", "slow", "slow"}});
    c["turtle_strike"] = monster({"TurtleStrikeSkill", {EA, WI}, 2.0, 4.0, 3, none, 1.0, {flag("need_target", true)}, {}});
    // Also reached under the name gorilla_attack1 through kAliases. A skill built that way has
    // gorilla_attack as its skill_name.
    c["gorilla_attack"] = monster({"NormalAoeAttack", {N}, 1.0, 2.0, 1, -1, 1, {}, {}});
    c["gorilla_attack2"] = monster({"NormalAoeAttack", {N}, 1.0, 3.0, 1, -1, 2, {}, {}});
    c["gorilla_banana"] = monster({"BananaSkill", {N}, 2.0, 3.0, 1, none, 0.5,
                                   {flag("need_holding", true), num("holding_duration", 2.0), num("speed", 400)}, {}});
    c["gorilla_eat_bullets"] = monster({"DebuffSkill", {N}, 2.0, 3.0, none, none, none, {},
                                        {"cancel_bullets", "self_heal", "self_heal", "self_heal", "self_heal",
                                         "self_heal"}});
    c["sprider_net_all"] = monster({"DebuffSkill", {N}, 2.0, 3.0, none, none, none, {}, {"net_all"}});
    c["sprider_net"] = monster({"NetShot", {N}, 2.0, 2.0, 3, 1, 1.0, {}, {"net", "aiming"}});
    c["pride_attack"] = monster({"NormalAoeAttack", {LI, DA}, 1.0, none, 1, -1, 1, {num("percent_damage", 0.2)},
                                 {"teleport_instead_of_move"}});
    c["maou_balls"] = monster({"DarkBallSkill", {DA}, 2, 4.0, 1, -1, 0.5,
                               {flag("need_target", true), num("increase_max", 5)}, {"curse", "increase"}});
    c["maou_balls_circle"] = monster({"DarkBallSkill", {DA}, 2, 4.0, 24, -1, 0.2,
                                      {flag("need_target", true), flag("need_holding", true),
                                       num("holding_duration", 1.5)},
                                      {"bounce", "organized_hit", "curse"}});
    c["maou_clean"] = monster({"DebuffSkill", {N}, 2.0, 4.0, none, none, none, {flag("need_target", true)},
                               {"remove_mobs", "cancel_bullets"}});
    c["dragon_laser"] = monster({"DragonLaser", {DA}, 1.0, 4.0, 1, -1, 0.2,
                                 {num("attack_amount", 3), num("size_scale", 1), flag("need_holding", true),
                                  num("holding_duration", 1.5), num("cost_gold_on_hit", 1000)},
                                 {"burn"}});
    c["dragon_slash"] = monster({"DragonSlashSkill", {DA}, 2.0, 4.0, 3, -1, 1.0, {num("speed", 800)}, {}});
    c["dragon_roar"] = monster({"DebuffSkill", {N}, 2.0, 4.0, none, none, none, {flag("need_target", true)},
                                {"remove_mp_and_ammo", "remove_mobs", "cancel_bullets", "stun"}});
    c["switch_element"] = monster({"SwitchElementSkill", {LI}, 1.0, none, none, none, none, {}, {}});
    return c;
}

// Fighter skill names that stand for another row.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {{"gorilla_attack1", "gorilla_attack"}};

// has_services() is asked first so that svc() is not touched when a skill is built without
// services, for instance with a table passed straight to build(). After that both test mode and
// its use_test_boosts switch must be on.
bool test_traits_on() { return has_services() && svc().test.test() && svc().test.use_test_boosts; }

}  // namespace

// The local static is made once, on the first call, and C++ guards that step against concurrent
// first calls. Being const and never replaced, it lets find() hand out pointers to rows that stay
// valid for the rest of the run.
const Catalogue& SKILLS() {
    static const Catalogue catalogue = make_catalogue();
    return catalogue;
}

// Follows one step only, so an alias must name a real row and not another alias. Aliases are
// tested before the catalogue, so a row stored under an alias name could not be reached. A name
// without an alias comes back as the caller's own view, valid only while the caller's string
// lives.
std::string_view resolve(std::string_view key) {
    for (const auto& [from, to] : kAliases)
        if (from == key) return to;
    return key;
}

// Gives nullptr for a name that has no row, after aliases are applied. The row belongs to the
// catalogue, so the caller neither changes nor releases it.
const SkillRecipe* find(std::string_view key) {
    const Catalogue& all = SKILLS();
    auto it = all.find(resolve(key));
    return it == all.end() ? nullptr : &it->second;
}

// Uses find(), so an alias such as gorilla_attack1 counts as known. Each unknown name is returned
// once, in the order first met: {"x", "bat", "x"} gives {"x"}.
std::vector<std::string> unknown_skill_names(std::span<const std::string> names) {
    std::vector<std::string> unknown;
    for (const std::string& n : names)
        if (!find(n) && std::find(unknown.begin(), unknown.end(), n) == unknown.end()) unknown.push_back(n);
    return unknown;
}

// Filled with the game's classes before the first caller sees it. The reference is not const:
// adding or removing a class here changes what every later build() can make.
SkillClassRegistry& classes() {
    static SkillClassRegistry registry = [] {
        SkillClassRegistry r;
        SkillClasses::register_all(r);
        return r;
    }();
    return registry;
}

// Returns nullptr, with nothing added to the owner, when the name has no row or the row's class is
// not registered. Otherwise ownership goes to the owner's skill parent, and the pointer returned
// is only for access; the caller must not delete it.
Skill* build(std::string_view key, SkillOwner& owner, const SkillBoosts& table) {
    // Searches the map itself instead of using find(), because the stored key is needed for
    // skill_name as well as the row.
    auto it = SKILLS().find(resolve(key));
    if (it == SKILLS().end()) return nullptr;
    const SkillRecipe& recipe = it->second;
    std::unique_ptr<Skill> made = classes().make(recipe.res);
    if (!made) return nullptr;

    // The table and the owner's values are set before init() and the trait calls, so those already
    // find them in place. available_boosts() reads the table back from the skill later.
    made->use_trait_table(table);
    // Stores the catalogue key and not the name asked for, so a skill requested through an alias
    // reports the name of its real row.
    made->skill_name = it->first;
    made->focus_on_current_enemy = owner.focus_on_current_enemy();
    made->character_size_scale = owner.character_size_scale();
    made->attack_interval = owner.attack_interval();
    made->exclude = recipe.exclude;
    // The unique_ptr is empty after this move, so everything below has to go through the returned
    // pointer.
    Skill* skill = owner.skill_parent().add(std::move(made));

    // Base attributes come first, then default traits, then test traits, and start() follows, so
    // it runs with the complete starting set.
    skill->init(recipe.attributes);
    // Each entry is one call with a level of 1, and repeated keys are passed on as they stand. No
    // level, prerequisite or conflict is tested here; those rules belong to available_boosts().
    for (const std::string& boost : recipe.default_boosts) owner.add_boost(*skill, boost, 1, false);
    if (test_traits_on())
        for (const std::string& boost : recipe.test_boosts) owner.add_boost(*skill, boost, 1, false);
    skill->start(owner);
    // Connected after start(), so a message sent during start() does not reach the owner this way,
    // while one sent by refresh_boost() below can. The handler holds a reference to the owner,
    // which must therefore outlive the connection.
    skill->show_message.connect(skill, [&owner](const std::string& text) { owner.bubble_show_text(text); });
    skill->refresh_boost();
    return skill;
}

// Takes the trait table from the services, so they must exist when it is called. Code that runs
// without services uses the overload that receives a table.
Skill* build(std::string_view key, SkillOwner& owner) { return build(key, owner, svc().skill_boosts); }

// Parses the text on every call, so a bad one logs its warning each time. It does not fail: the
// caller gets a usable colour in either case.
engine::Color card_recolor_color(const CardRecolor& recolor) {
    if (auto c = engine::Color::from_html(recolor.color)) return *c;
    log::warning("card recolouring \"" + recolor.color + "\" is not a colour; using white");
    return engine::colors::kWhite;
}

// Gathers the keys the rows use together with the fixed key lists, in the form SkillBoosts::check
// takes as named_keys. Repeats are kept: last_choice_hp appears once for each row that excludes
// it. A new list of trait keys in a recipe has to be added here too, or its keys are left out of
// that check.
std::vector<std::string> named_trait_keys() {
    std::vector<std::string> keys;
    auto add = [&](std::string_view k) { keys.emplace_back(k); };
    for (const auto& [name, recipe] : SKILLS()) {
        for (const auto& k : recipe.boosts) add(k);
        for (const auto& k : recipe.default_boosts) add(k);
        for (const auto& k : recipe.test_boosts) add(k);
        for (const auto& k : recipe.exclude) add(k);
        // The super trait is stored as a text attribute and not in one of the lists above, so it
        // is picked out separately. Monster rows have no such attribute, which is why the pointer
        // is tested before use.
        if (const auto* super = recipe.attribute("super_name"))
            if (const auto* s = std::get_if<std::string>(super); s && !s->empty()) add(*s);
    }
    add(UNLOCK_SUPER);
    for (auto k : LAST_CHOICE) add(k);
    for (auto k : EXTRA_CHECK) add(k);
    for (auto k : COST_MORE_MP) add(k);
    for (auto k : ALL_BOOSTS) add(k);
    for (auto k : TraitKeys::FACTORS) add(k);
    for (auto k : TraitKeys::LOWEST_DIE_FACE) add(k);
    for (auto k : TraitKeys::FLAGS) add(k);
    for (auto k : TraitKeys::MINION_HANDED_DOWN) add(k);
    return keys;
}

// Supplies the base_repeat value of SkillBoosts::check. Only a repeat_cast attribute counts, not
// the trait of that name in an offers list. No present row sets the attribute, so the result is
// the starting 0.0.
double highest_base_repeat_cast() {
    double highest = 0.0;
    for (const auto& [name, recipe] : SKILLS())
        if (const auto* v = recipe.attribute("repeat_cast"))
            if (const auto* d = std::get_if<double>(v)) highest = std::max(highest, *d);
    return highest;
}

namespace {

// The mana a trait would cost after one more level of it, from the skill's current reductions.
bool passes_mana_test(const Skill& skill, const SkillBoostRow& t, double mp) {
    const SkillBoosts& table = skill.trait_table();
    auto raises_cost = [](std::string_view k) {
        return std::find(COST_MORE_MP.begin(), COST_MORE_MP.end(), k) != COST_MORE_MP.end();
    };
    // Extra levels per mana-raising trait. They are summed by key first, so that each trait is
    // valued once with its total.
    std::vector<std::pair<std::string, double>> cost;
    // Adds to an existing entry instead of making a second one. With a growth of 0.5, a key listed
    // twice in the combinations ends at 1.0 extra level, in line with SkillBoosts::combinations().
    auto add = [&](const std::string& k, double v) {
        auto it = std::find_if(cost.begin(), cost.end(), [&](const auto& e) { return e.first == k; });
        if (it == cost.end()) cost.emplace_back(k, v);
        else it->second += v;
    };
    // The new level itself counts as 1.0, and the list is still empty, so no search is needed. If
    // the trait also feeds itself with a growth of 0.5, add() brings it to 1.5.
    if (raises_cost(t.key)) cost.emplace_back(t.key, 1.0);
    for (const std::string& b : t.combinations)
        if (raises_cost(b)) add(b, t.growth);
    // Starts from the reduction the skill has now and takes off what the new levels would add.
    // They are passed as additional levels on top of level 0, because the cap in value() applies
    // only to a trait's own level.
    double reduce = Skill::mp_reduce(skill);
    for (const auto& [b, levels] : cost) reduce -= table.value(b, 0, levels);
    // With a mana_cost of 28, a present reduction of 0.1 and an added cost of 0.2, reduce becomes
    // -0.1 and the price 28 * 1.1 = 30.8: 30 mana fails and 31 passes. A price equal to mp also
    // passes.
    return skill.mana_cost * (1.0 - reduce) <= mp;
}

// Reads the text as alternatives separated by '/', each a list of keys separated by blanks. One
// alternative with all its keys held is enough: "a b/c" is met by a and b together or by c alone.
// An empty text asks for nothing.
bool prerequisites_met(const std::string& q_skills, const TraitLevels& levels) {
    if (q_skills.empty()) return true;
    // A key stored with level 0 counts as not held, the same as a key that is absent.
    auto held = [&](std::string_view k) {
        auto it = levels.find(k);
        return it != levels.end() && it->second != 0;
    };
    std::size_t start = 0;
    // For "a b/c", of length 5, the first pass ends at 3 and moves start to 4. The second finds no
    // '/', so std::min turns npos into 5; start becomes 6 and the loop ends.
    while (start <= q_skills.size()) {
        const std::size_t end = std::min(q_skills.find('/', start), q_skills.size());
        const std::string_view alternative = std::string_view(q_skills).substr(start, end - start);
        start = end + 1;
        // An alternative without keys, such as the one after a trailing '/', would leave `all`
        // true. `any` keeps it from counting as met.
        bool any = false, all = true;
        std::size_t at = 0;
        while (at < alternative.size()) {
            const std::size_t blank = std::min(alternative.find(' ', at), alternative.size());
            const std::string_view key = alternative.substr(at, blank - at);
            at = blank + 1;
            // Two blanks in a row produce an empty key, which is skipped because it could not be
            // held and would fail the whole alternative.
            if (key.empty()) continue;
            any = true;
            if (!held(key)) all = false;
        }
        if (any && all) return true;
    }
    return false;
}

}  // namespace

// Filters by the skill's own exclude list, which build() copied from the row, so a later change on
// the skill takes effect here. The order of LAST_CHOICE is kept.
std::vector<std::string> last_choice(const Skill& skill) {
    std::vector<std::string> out;
    for (std::string_view k : LAST_CHOICE)
        if (std::find(skill.exclude.begin(), skill.exclude.end(), k) == skill.exclude.end()) out.emplace_back(k);
    return out;
}

// Adds the caller's keys to the row's offers, removes banned and conflicting ones, then tests each
// key that is left. The result keeps the list order, the row's keys before the additional ones.
// Banning comes after adding, so a key passed in both lists is not offered.
std::vector<std::string> available_boosts(const Skill& skill, double mp, const std::vector<std::string>& additional_boosts,
                                          const std::vector<std::string>& banned, int level) {
    std::vector<std::string> list;
    // Copies the row's offers, so the erasing below leaves the catalogue as it is. Without a row
    // the list starts empty and only additional keys can be offered.
    if (const SkillRecipe* row = find(skill.skill_name)) list = row->boosts;
    // A key already in the list is not added again, so an additional key cannot make a row's trait
    // appear twice.
    for (const std::string& k : additional_boosts)
        if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
    for (const std::string& k : banned)
        if (auto it = std::find(list.begin(), list.end(), k); it != list.end()) list.erase(it);
    const SkillBoosts& table = skill.trait_table();
    const TraitLevels& levels = skill.boosts();
    // Conflicts are read from the rows of the traits in the skill's levels, not from the
    // candidate's row. A pair that must shut each other out in either order therefore needs an
    // entry in both rows. Keys without a table row are passed over.
    for (const auto& [held, _] : levels)
        if (const SkillBoostRow* r = table.row(held))
            for (const std::string& c : r->conflicts) std::erase(list, c);
    std::vector<std::string> out;
    for (const std::string& k : list) {
        const SkillBoostRow* r = table.row(k);
        if (!r) continue;  // the load check names every offered key; a stray one is never offered
        // The required level itself is enough: a trait that requires level 5 is held back at 4 and
        // goes on to the other tests at 5.
        if (r->level_required > level) continue;
        if (!prerequisites_met(r->q_skills, levels)) continue;
        // Every trait listed must already be maxed. An empty list passes, since all_of is true for
        // an empty range.
        if (!std::all_of(r->maxed_q_skills.begin(), r->maxed_q_skills.end(),
                         [&](const std::string& q) { return table.maxed(q, levels); }))
            continue;
        // The mana test runs only for rows marked cost_more_mp, so other traits stay on offer even
        // when the skill's present price is above mp.
        if (r->cost_more_mp && !passes_mana_test(skill, *r, mp)) continue;
        auto held = levels.find(k);
        // A trait not taken yet counts as level 0. With a max of 3 it is still offered at level 2
        // and no longer at 3, so taking an offer cannot push a level past the cap by one step.
        if (!(r->max > (held == levels.end() ? 0 : held->second))) continue;
        out.push_back(k);
    }
    return out;
}

}  // namespace SkillFactory
}  // namespace game
