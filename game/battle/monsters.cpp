/*
 * Builds the four monster catalogues from hand-written entries and answers lookups by key over
 * them and over the specials table. Each maker function fills local entries, adjusts them with
 * small helpers, stamps name and scene keys on a copy and appends it; a last pass pairs the
 * entries with their kind keys purely by position. The order of appends in a maker and the order
 * of keys in its accessor therefore form one contract and must change together. The public
 * accessors keep each finished catalogue in a function-local static that is built on the first
 * call and handed out as const, so pointers found in it stay valid for the rest of the run.
 */
#include "game/battle/monsters.hpp"

#include "game/battle/monster_manager.hpp"

namespace game::Monsters {

// Linear search with an exact, case-sensitive match. The result points into MONSTER_SPECIALS
// itself, so the caller must not delete it and must check for nullptr on an unknown key.
const Special* find_special(std::string_view key) {
    for (const auto& s : MONSTER_SPECIALS)
        if (s.key == key) return &s;
    return nullptr;
}

// Takes the name as displayed, not the special's key: the loop turns each key into its display
// name and compares that. With no name of its own, "hp_regeneration" is found as "Hp
// Regeneration", while passing "hp_regeneration" falls through to the empty string.
std::string buff_description(std::string_view key) {
    // These three labels are answered before the table is searched, so they win over a special
    // whose display name happened to be the same.
    if (key == "ELITE") return "ELITE_DESP";
    if (key == "MUTATION") return "MUTATION_DESP";
    if (key == "TALENT") return "TALENT_DESP";
    for (const auto& s : MONSTER_SPECIALS)
        if (MonsterManager::buff_name(s.key) == key) return std::string(s.description);
    return {};
}

// The keys of the specials not marked exclude, in table order. The list is filtered once, on the
// first call, and each caller shares that same vector.
const std::vector<std::string_view>& normal_buffs() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const auto& s : MONSTER_SPECIALS)
            if (!s.exclude) out.push_back(s.key);
        return out;
    }();
    return keys;
}

}  // namespace game::Monsters

namespace game::Monsters {
namespace {

using E = Elements::E;
// Splits a 0xRRGGBB number into channels from 0 to 1 with full alpha. For 0x713737, red is 0x71 =
// 113, giving about 0.44, and green and blue are 0x37 = 55, giving about 0.22. Bits above the
// lowest 24 are masked away.
constexpr engine::Color hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}

// The name and codex keys every entry derives from its key; the slime king's name is its own.
Entry named(Entry e, std::string_view show_name, std::string_view description, std::string_view scene) {
    // The entry came in by value, so these writes touch a copy and the caller's local stays as it
    // was. The kind key is not set here; keyed() does that later.
    e.show_name = show_name;
    e.description = description;
    e.scene = scene;
    return e;
}

// Melee kinds with the shared pair of attacks: the normal one and its stronger version.
std::vector<SkillSlot> melee(std::string_view second) { return {{"normal_attack", 2}, {second, -1}}; }

// Both slots get the same origin, so a kind's normal and stronger shot leave from one point. The
// weights go into the slots unchanged, negative ones included.
std::vector<SkillSlot> shots(std::string_view first, double w1, std::string_view second, double w2, engine::Vec2 from) {
    return {{.key = first, .weight = w1, .position = from}, {.key = second, .weight = w2, .position = from}};
}

// A dino of one element: weak against the element it loses to, heals from attacks.
Entry dino(E element, E weak) {
    // dino(E::Water, E::Earth) gives 0.85 against water and -0.3 against earth. Skills and buffs
    // are left for the caller to fill in, and the immunity list starts empty.
    return {.heal_from_attack = true,
            .element_resistance = {{element, 0.85}, {weak, -0.3}},
            .elements = {element},
            .immune = {}};
}

// One equal value for each of the seven elements, for kinds that have neither a favoured nor a
// weak element. An element added to the enum has to be added here too, or those kinds would have
// no value for it.
const std::vector<std::pair<E, double>> all_seven(double v) {
    return {{E::Normal, v}, {E::Earth, v}, {E::Wind, v}, {E::Fire, v}, {E::Dark, v}, {E::Water, v}, {E::Light, v}};
}

// The defence columns every boss fills: instant death, knock-back, control, percent damage,
// speed-nerf, taunt and the first attacks at the wall.
void boss_defence(Entry& e, double knock, double control, double percent, double nerf, double taunt, int focus) {
    // Instant death resistance is the one column that is not a parameter: it is 1.0 for whoever
    // passes through here. The five doubles that follow share a type, so swapped arguments still
    // compile; check their order when editing a call.
    e.instant_death_resistance = 1.0;
    e.knock_back_resistance = knock;
    e.control_resistance = control;
    e.percent_damage_resistance = percent;
    e.speed_nerf_resistance = nerf;
    e.taunt_resistance = taunt;
    e.focus_on_castle = focus;
}

// Sets the flag and the distance together so that neither is changed without the other. Kinds that
// skip this call keep the defaults of Entry for both.
void ranged(Entry& e, double range) {
    e.ranged = true;
    e.range = range;
}

// A slot with its own animation, for bosses whose skills do not share one. The animation name goes
// into the attack field. Leaving out the last two arguments means a zero origin and difficulty 0.
SkillSlot cast(std::string_view key, double weight, std::string_view anim, engine::Vec2 from = {}, int difficulty = 0) {
    return {.key = key, .weight = weight, .attack = anim, .position = from, .difficulty = difficulty};
}

// The append order here must match the key list in MONSTERS(). Designated initialisers have to
// follow the declaration order of Entry's fields, and a field not named keeps its default. A new
// kind also needs a row in the "monster" table, which MonsterManager::validate() checks for.
Catalogue make_monsters() {
    Catalogue c;
    Entry slime{.skill = melee("normal_aoe_attack"),
                .element_resistance = {{E::Normal, 0.3}, {E::Water, 0.3}},
                .elements = {E::Water},
                .buffs = {{"split", 0.8}, {"hp_regeneration", 0}}};
    c.push_back(named(slime, "SLIME", "SLIME_DESP", "MonsterSlime"));
    Entry skeleton{.skill = melee("normal_attack_e"),
                   .instant_death_resistance = 0.5,
                   .element_resistance = {{E::Dark, 0.4}, {E::Light, -0.2}},
                   .elements = {E::Dark},
                   .buffs = {{"revive", -1}},
                   .immune = {"bleeding"},
                   .skins = {{"skeleton warrior", "MonsterSkeletonSkeletonWarrior", 100}}};
    c.push_back(named(skeleton, "SKELETON", "SKELETON_DESP", "MonsterSkeleton"));
    Entry crab{.skill = melee("normal_attack_e"),
               .knock_back_resistance = 0.3,
               .element_resistance = {{E::Normal, 0.3}, {E::Water, 0.4}, {E::Fire, -0.2}},
               .elements = {E::Normal, E::Water},
               .buffs = {{"invincible_m", 0}}};
    c.push_back(named(crab, "CRAB", "CRAB_DESP", "MonsterCrab"));
    Entry cobra{.skill = melee("normal_attack_e"),
                .taunt_resistance = 1.0,
                .element_resistance = {{E::Dark, 0.3}},
                .elements = {E::Dark},
                .buffs = {{"dash", 0}}};
    c.push_back(named(cobra, "COBRA", "COBRA_DESP", "MonsterCobra"));
    // The two rabbits mirror each other: this one has 1.0 against light and -1.0 against dark, the
    // black one the reverse. Change both if the pair is to stay balanced.
    Entry white_rabbit{.skill = melee("normal_attack_e"),
                       .speed_nerf_resistance = 0.5,
                       .taunt_resistance = 0.2,
                       .element_resistance = {{E::Light, 1.0}, {E::Dark, -1.0}},
                       .elements = {E::Light},
                       .buffs = {{"teleport", 0}}};
    c.push_back(named(white_rabbit, "WHITE_RABBIT", "WHITE_RABBIT_DESP", "MonsterWhiteRabbit"));
    Entry black_rabbit{.skill = shots("rabbit_shot", 3, "rabbit_laser", -2, {26, -22}),
                       .taunt_resistance = 0.2,
                       .focus_on_castle = 1,
                       .element_resistance = {{E::Dark, 1.0}, {E::Light, -1.0}},
                       .elements = {E::Dark},
                       .buffs = {{"aggressive", 0}}};
    // Must come before named(), which copies the entry into the catalogue. A change made to the
    // local after push_back would never reach the stored entry. The same order holds for each
    // ranged() and boss_defence() call below.
    ranged(black_rabbit, 250);
    c.push_back(named(black_rabbit, "BLACK_RABBIT", "BLACK_RABBIT_DESP", "MonsterBlackRabbit"));
    Entry long_tongue{.skill = melee("normal_attack_e"),
                      .instant_death_resistance = 0.5,
                      .element_resistance = {{E::Normal, 0.3}, {E::Fire, 0.3}},
                      .elements = {E::Normal, E::Fire},
                      .buffs = {{"rampage", 0}}};
    c.push_back(named(long_tongue, "LONG_TONGUE", "LONG_TONGUE_DESP", "MonsterLongTongue"));

    // The second argument names the element the dino is weak to. Four of them form a ring: water
    // is weak to earth, earth to wind, wind to fire and fire to water. Light and dark are weak to
    // each other.
    Entry water = dino(E::Water, E::Earth);
    water.buffs = {{"hp_regeneration", 0}};
    water.immune = {"wet", "slow"};
    Entry fire = dino(E::Fire, E::Water);
    fire.buffs = {{"rampage", 0}};
    fire.immune = {"burn"};
    Entry wind = dino(E::Wind, E::Fire);
    wind.buffs = {{"dash", 0}};
    // Wind has both the knock-back immunity and full knock-back resistance, while earth below has
    // only the resistance. They are separate fields, and setting one does not set the other.
    wind.immune = {"knock_back"};
    wind.knock_back_resistance = 1.0;
    Entry earth = dino(E::Earth, E::Wind);
    earth.buffs = {{"tough", 0}};
    earth.knock_back_resistance = 1.0;
    Entry light = dino(E::Light, E::Dark);
    light.buffs = {{"hidden", 0}};
    light.immune = {"paralyze"};
    light.speed_nerf_resistance = 0.8;
    Entry dark = dino(E::Dark, E::Light);
    dark.buffs = {{"armor", 0}};
    dark.immune = {"blind"};
    // Loops over pointers because a list of the entries themselves would hold copies, and the
    // locals would keep their old skills. It has to run before the appends below for the same
    // reason.
    for (Entry* d : {&water, &fire, &wind, &earth, &light, &dark}) d->skill = melee("normal_aoe_attack");
    c.push_back(named(water, "DINO_WATER", "DINO_WATER_DESP", "MonsterDinoWater"));
    c.push_back(named(fire, "DINO_FIRE", "DINO_FIRE_DESP", "MonsterDinoFire"));
    c.push_back(named(wind, "DINO_WIND", "DINO_WIND_DESP", "MonsterDinoWind"));
    c.push_back(named(earth, "DINO_EARTH", "DINO_EARTH_DESP", "MonsterDinoEarth"));
    c.push_back(named(light, "DINO_LIGHT", "DINO_LIGHT_DESP", "MonsterDinoLight"));
    c.push_back(named(dark, "DINO_DARK", "DINO_DARK_DESP", "MonsterDinoDark"));

    // Eye ball and dark mage use the same two skill keys with the same weights; what sets their
    // shots apart in this table is the origin, the range and the tint.
    Entry eye_ball{.skill = shots("ranged_attack", 2, "ranged_attack_e", -1, {4, -6}),
                   .instant_death_resistance = 0.5,
                   .taunt_resistance = 0.5,
                   .focus_on_castle = 1,
                   .element_resistance = {{E::Dark, 0.3}, {E::Light, -0.2}},
                   .elements = {E::Dark},
                   .buffs = {{"rampage", 0}},
                   .immune = {"blind"},
                   .skill_tint = hex(0x713737)};
    ranged(eye_ball, 280);
    c.push_back(named(eye_ball, "EYE_BALL", "EYE_BALL_DESP", "MonsterEyeBall"));
    Entry dark_mage{.skill = shots("ranged_attack", 2, "ranged_attack_e", -1, {5, -4}),
                    .instant_death_resistance = 0.5,
                    .focus_on_castle = 1,
                    .element_resistance = {{E::Dark, 0.4}, {E::Light, -0.2}},
                    .elements = {E::Dark},
                    .buffs = {{"revive", -1}},
                    .immune = {"bleeding"},
                    .skill_tint = hex(0x208733)};
    ranged(dark_mage, 400);
    c.push_back(named(dark_mage, "DARK_MAGE", "DARK_MAGE_DESP", "MonsterDarkMage"));
    // The imp has shot skills of its own and sets no tint, and it is the one entry in these
    // catalogues that turns use_bullet off.
    Entry imp{.skill = shots("imp_shot", 2, "imp_shot_e", -1, {5, -5}),
              .instant_death_resistance = 0.5,
              .focus_on_castle = 1,
              .element_resistance = {{E::Fire, 0.3}, {E::Water, -0.2}, {E::Light, -0.2}, {E::Dark, 0.3}},
              .elements = {E::Fire, E::Dark},
              .buffs = {{"rampage", 0}},
              .immune = {"burn"},
              .use_bullet = false};
    ranged(imp, 350);
    c.push_back(named(imp, "IMP", "IMP_DESP", "MonsterImp"));
    return c;
}

// A catalogue of a single kind. It does not go through boss_defence(), so its full instant death
// resistance is written out, and it has one attack in place of the usual pair.
Catalogue make_rare_monsters() {
    Entry goblin{.skill = {{"normal_attack", 1}},
                 .instant_death_resistance = 1.0,
                 .element_resistance = {{E::Normal, 0.3}},
                 .elements = {E::Normal}};
    return {named(goblin, "LOOT_GOBLIN", "LOOT_GOBLIN_DESP", "MonsterLootGoblin")};
}

// The append order must match the key list in BOSSES(). Each boss needs its boss_defence() call
// before it is appended, since the entries do not set those columns themselves.
Catalogue make_bosses() {
    Catalogue c;
    // The skill list holds one slot with only its key given, so weight, animation and origin are
    // the defaults of SkillSlot. The ghoul below does the same.
    Entry slime{.skill = {{"normal_aoe_attack"}},
                .element_resistance = {{E::Normal, 0.3}, {E::Water, 0.7}},
                .elements = {E::Water},
                .buffs = {{"split", 1.8}, {"cure", 0}, {"hp_regeneration", 0}},
                .skins = {{"skeleton warrior", "MonsterBossSlimeSkeletonWarrior", 200}},
                .show_time = 0.7};
    boss_defence(slime, 0.5, 0.5, 0.9, 0.6, 0.5, 5);
    c.push_back(named(slime, "SLIME_KING", "SLIME_KING_DESP", "MonsterBossSlime"));
    // The trailing 1 and 2 are the slots' difficulty values; the first attack leaves it at 0. The
    // summon passes {} as its origin just to reach that last parameter.
    Entry golem{.skill = {cast("golem_attack", 2, "attack", {35, -32}), cast("golem_laser", 1, "attack2", {2, -37}, 1),
                          cast("summon_mini_golem", 1, "attack3", {}, 2)},
                .element_resistance = {{E::Normal, 0.5}, {E::Earth, 0.7}, {E::Water, -0.3}, {E::Fire, -0.3}},
                .elements = {E::Earth},
                .buffs = {{"aggressive", 0}, {"tough", 0}, {"hp_regeneration", 0}},
                .immune = {"bleeding"},
                .show_time = 0.5};
    boss_defence(golem, 1.0, 0.5, 0.9, 0.6, 1.0, 5);
    ranged(golem, 410);
    c.push_back(named(golem, "BOSS_GOLEM", "BOSS_GOLEM_DESP", "MonsterBossGolem"));
    Entry ghoul{.skill = {{"normal_aoe_attack"}},
                .element_resistance = {{E::Normal, 0.4}, {E::Dark, 0.7}, {E::Fire, -0.2}},
                .elements = {E::Dark},
                .buffs = {{"revive", 0}, {"dash", 0}, {"hp_regeneration", 0}},
                .show_time = 0.2};
    boss_defence(ghoul, 0.5, 0.5, 0.9, 0.6, 0.0, 5);
    c.push_back(named(ghoul, "BOSS_GHOUL", "BOSS_GHOUL_DESP", "MonsterBossGhoul"));
    Entry slayer{.skill = {{.key = "boss_aoe_ranged_attack", .position = {26, -20}}},
                 .element_resistance = {{E::Normal, 0.1}, {E::Wind, 0.7}},
                 .elements = {E::Wind, E::Dark},
                 .buffs = {{"hidden", 0}, {"dash", 0}, {"hp_regeneration", 0}},
                 .show_time = 0.8};
    boss_defence(slayer, 0.5, 0.5, 0.9, 0.6, 0.5, 5);
    ranged(slayer, 510);
    c.push_back(named(slayer, "BOSS_SOUL_SLAYER", "BOSS_SOUL_SLAYER_DESP", "MonsterBossSoulSlayer"));
    Entry cyclops{.skill = {cast("cyclops_stone", 2, "attack", {13, -30}), cast("cyclops_laser", 1, "attack2", {2, -32}, 1)},
                  .element_resistance = {{E::Normal, 0.3}, {E::Light, 0.7}, {E::Dark, -0.3}},
                  .elements = {E::Normal, E::Light},
                  .buffs = {{"aggressive", 0}, {"invincible_m", 0}, {"hp_regeneration", 0}},
                  .immune = {"paralyze"},
                  .show_time = 0.7};
    // The focus value of 50 is ten times the 5 that the other bosses of this function pass, and
    // the speed-nerf resistance of 0.9 is above their 0.6.
    boss_defence(cyclops, 0.5, 0.5, 0.9, 0.9, 0.8, 50);
    ranged(cyclops, 550);
    c.push_back(named(cyclops, "BOSS_CYCLOPS", "BOSS_CYCLOPS_DESP", "MonsterBossCyclops"));
    // All seven elements are listed by hand because all_seven() cannot express the split: five at
    // 0.55, and water and light at -0.5 as the weak spots.
    Entry rider{.skill = {cast("normal_aoe_attack", 4, "attack"), cast("summon_car", 1, "attack2", {}, 2)},
                .element_resistance = {{E::Normal, 0.55}, {E::Earth, 0.55}, {E::Wind, 0.55}, {E::Fire, 0.55},
                                       {E::Dark, 0.55}, {E::Water, -0.5}, {E::Light, -0.5}},
                .elements = {E::Normal},
                .buffs = {{"dash", 0}, {"armor", 1}, {"hp_regeneration", 0}},
                .immune = {"bleeding"},
                .show_time = 0.6};
    boss_defence(rider, 0.5, 0.5, 1.0, 0.6, 0.6, 5);
    c.push_back(named(rider, "BOSS_GOBLIN_RIDER", "BOSS_GOBLIN_RIDER_DESP", "MonsterBossGoblinRider"));
    return c;
}

// The append order must match the key list in RARE_BOSSES(). Resistances are stored as written,
// with no clamping here, so values above 1 such as 1.5 and below 0 such as -0.5 reach the entry.
Catalogue make_rare_bosses() {
    Catalogue c;
    // Finishes a rare boss: writes its sin and ascension, then names and appends it. The catalogue
    // is captured by reference so that the append reaches the local above, while the entry is a
    // copy that can be moved on. Defence and range must be set before the call.
    auto sin = [&c](Entry e, std::string_view key, std::string_view sin_key, int ascension, std::string_view name,
                    std::string_view desp, std::string_view scene) {
        e.sin = sin_key;
        e.ascension = ascension;
        (void)key;
        c.push_back(named(std::move(e), name, desp, scene));
    };
    Entry greed{.skill = {cast("greed_coin_bag", 4, "attack", {20, -18}), cast("greedy_heal", 1, "attack3"),
                          cast("greed_dirt", 1, "attack2", {0, -2})},
                .element_resistance = {{E::Normal, 0.5}, {E::Earth, 1.1}, {E::Fire, 1.1}, {E::Dark, 0.5},
                                       {E::Light, 0.5}, {E::Water, -0.1}, {E::Wind, -0.1}},
                .elements = {E::Fire, E::Earth},
                .buffs = {{"hidden", 0}, {"dash", 0}, {"hp_regeneration", 5}},
                .immune = {"blind"},
                .show_time = 0.5};
    boss_defence(greed, 0.8, 0.8, 0.98, 0.8, 0.8, 5);
    ranged(greed, 500);
    // The number is the ascension stored with the boss. It runs from 1 here to 5 for the last two,
    // and several bosses may share one: wrath and sloth both have 3.
    sin(greed, "boss_greed", "greed", 1, "BOSS_GREED", "BOSS_GREED_DESP", "MonsterBossGreed");
    Entry envy{.skill = {cast("envy_summon_skeleton", 1, "attack2")},
               .heal_from_attack = true,
               .element_resistance = {{E::Normal, 0.5}, {E::Wind, 0.5}, {E::Water, 0.5}, {E::Dark, 1.5},
                                      {E::Earth, 1.5}, {E::Light, -0.5}, {E::Fire, -0.5}},
               .elements = {E::Dark},
               .buffs = {{"hp_regeneration", 5}, {"revive", 0}, {"cure", 0}},
               .immune = {"bleeding"},
               .show_time = 0.3};
    boss_defence(envy, 0.8, 0.8, 0.98, 0.8, 0.8, 0);
    ranged(envy, 450);
    sin(envy, "boss_envy", "envy", 2, "BOSS_ENVY", "BOSS_ENVY_DESP", "MonsterBossEnvy");
    Entry wrath{.skill = {cast("beast_fire", 2, "attack2"), cast("beast_remove", 1, "attack")},
                .heal_from_attack = true,
                .element_resistance = {{E::Normal, 0.5}, {E::Earth, 0.5}, {E::Wind, 0.5}, {E::Fire, 1.5},
                                       {E::Dark, 0.5}, {E::Water, -0.5}, {E::Light, 0.5}},
                .elements = {E::Fire},
                .buffs = {{"dash", 0}, {"rampage", 0}, {"hp_regeneration", 5}},
                .immune = {"burn"},
                .show_time = 0.5};
    boss_defence(wrath, 0.8, 0.8, 0.98, 0.8, 0.8, 0);
    ranged(wrath, 450);
    sin(wrath, "boss_wrath", "wrath", 3, "BOSS_WRATH", "BOSS_WRATH_DESP", "MonsterBossWrath");
    Entry sloth{.skill = {cast("turtle_remove", 1, "attack2"), cast("turtle_slow_strike", 1, "attack"),
                          cast("turtle_strike", 3, "attack")},
                .heal_from_attack = true,
                .element_resistance = {{E::Normal, 0.55}, {E::Earth, 1.5}, {E::Wind, 1.5}, {E::Fire, -1.0},
                                       {E::Dark, 0.55}, {E::Water, 0.55}, {E::Light, 0.55}},
                .elements = {E::Earth, E::Wind},
                .buffs = {{"invincible_m", 0}, {"armor", 0}, {"hp_regeneration", 5}},
                .immune = {"knock_back"},
                .show_time = 0.5};
    // Unlike the other bosses of this function, this one has only 0.5 against knock-back and
    // control and 0.6 against speed-nerf and taunt, but a full 1.0 against percent damage.
    boss_defence(sloth, 0.5, 0.5, 1.0, 0.6, 0.6, 5);
    ranged(sloth, 600);
    sin(sloth, "boss_sloth", "sloth", 3, "BOSS_SLOTH", "BOSS_SLOTH_DESP", "MonsterBossSloth");
    // Two of the skills share the animation "attack3", so the animation name does not identify a
    // skill; the key does. Neither this boss nor pride calls ranged(), so both keep the default
    // reach.
    Entry gluttony{.skill = {cast("gorilla_attack1", 3, "attack"), cast("gorilla_attack2", 1, "attack2"),
                             cast("gorilla_banana", 1, "attack3"), cast("gorilla_eat_bullets", 1, "attack3")},
                   .element_resistance = all_seven(0.5),
                   .elements = {E::Normal},
                   .buffs = {{"rampage", 0}, {"cure", 0}, {"hp_regeneration", 5}},
                   .immune = {"stun"},
                   .show_time = 0.5};
    boss_defence(gluttony, 0.8, 0.8, 0.98, 0.8, 0.8, 5);
    sin(gluttony, "boss_gluttony", "gluttony", 4, "BOSS_GLUTTONY", "BOSS_GLUTTONY_DESP", "MonsterBossGluttony");
    Entry lust{.skill = {cast("sprider_net", 4, "attack", {-14, -25}), cast("sprider_net_all", 1, "attack2")},
               .heal_from_attack = true,
               .element_resistance = {{E::Normal, 0.5}, {E::Earth, 0.5}, {E::Dark, 0.5}, {E::Wind, 1.1},
                                      {E::Water, 1.1}, {E::Light, 0.5}, {E::Fire, -0.5}},
               .elements = {E::Wind, E::Water},
               .buffs = {{"rampage", 0}, {"hidden", 0}, {"hp_regeneration", 5}},
               .immune = {"slow"},
               .show_time = 0.8};
    boss_defence(lust, 0.8, 0.8, 0.98, 0.8, 0.8, 5);
    ranged(lust, 400);
    sin(lust, "boss_lust", "lust", 4, "BOSS_LUST", "BOSS_LUST_DESP", "MonsterBossLust");
    Entry pride{.skill = {cast("pride_attack", 5, "attack"), cast("switch_element", 1, "attack3")},
                .heal_from_attack = true,
                .element_resistance = all_seven(0.5),
                .elements = {E::Light, E::Dark},
                .buffs = {{"teleport", 0}, {"hp_regeneration", 5}, {"cure", 10}},
                .immune = {"paralyze"},
                .show_time = 0.2};
    boss_defence(pride, 0.8, 0.8, 0.98, 0.8, 0.8, 0);
    sin(pride, "boss_pride", "pride", 4, "BOSS_PRIDE", "BOSS_PRIDE_DESP", "MonsterBossPride");
    // The last two bosses carry the highest ascension and also the strongest defence of this
    // function, 0.9 in most columns and 0.99 against percent damage. They go through the same
    // helper as the others, so they have a sin key too.
    Entry maou{.skill = {cast("maou_balls", 2, "attack2", {60, -25}), cast("maou_balls_circle", 2, "attack"),
                         cast("maou_clean", 1, "attack")},
               .element_resistance = all_seven(0.6),
               .elements = {E::Dark},
               .buffs = {{"teleport", 0}, {"hidden", 0}, {"hp_regeneration", 5}},
               .immune = {"curse"},
               .show_time = 0.5};
    boss_defence(maou, 0.9, 0.9, 0.99, 0.9, 0.9, 1);
    ranged(maou, 400);
    sin(maou, "boss_maou", "maou", 5, "BOSS_MAOU", "BOSS_MAOU_DESP", "MonsterBossMaou");
    Entry dragon{.skill = {cast("switch_element", 2, "attack2"), cast("dragon_laser", 2, "attack3", {36, -41}),
                           cast("dragon_slash", 4, "attack", {46, -22}), cast("dragon_roar", 1, "attack2")},
                 .heal_from_attack = true,
                 .element_resistance = all_seven(0.5),
                 .elements = {E::Dark},
                 .buffs = {{"cure", 10}, {"rampage", 10}, {"hp_regeneration", 10}},
                 .immune = {"curse", "blind", "knock_back"},
                 .show_time = 0.5};
    boss_defence(dragon, 0.9, 0.9, 0.99, 0.9, 0.9, 1);
    ranged(dragon, 400);
    sin(dragon, "boss_dragon", "dragon", 5, "BOSS_DRAGON", "BOSS_DRAGON_DESP", "MonsterBossDragon");
    return c;
}

// Each entry's key is its scene's kind key; set here once so the tables above stay short.
Catalogue keyed(Catalogue c, std::initializer_list<std::string_view> keys) {
    // Walks both lists in step, giving the first key to the first entry and so on. The lengths are
    // not compared, so there must be at least as many keys as entries. An entry inserted in the
    // middle without its key would shift the key of each entry after it. The views refer to string
    // literals and so outlive the list.
    auto k = keys.begin();
    for (Entry& e : c) e.key = *k++;
    return c;
}

}  // namespace

// Built on the first call, which the language makes safe against simultaneous first calls, and
// returned by reference from then on. Callers during start-up do not depend on the initialisation
// order of other source files. These accessors have the signature that MonsterManager::Config
// stores as a function pointer.
const Catalogue& MONSTERS() {
    static const Catalogue c = keyed(make_monsters(), {"slime", "skeleton", "crab", "cobra", "white_rabbit", "black_rabbit",
                                                       "long_tongue", "dino_water", "dino_fire", "dino_wind",
                                                       "dino_earth", "dino_light", "dino_dark", "eye_ball",
                                                       "dark_mage", "imp"});
    return c;
}

const Catalogue& RARE_MONSTERS() {
    static const Catalogue c = keyed(make_rare_monsters(), {"loot_goblin"});
    return c;
}

// Keys and name keys need not agree: the first entry is "boss_slime" here but carries the name
// SLIME_KING. Look kinds up by the key in this list.
const Catalogue& BOSSES() {
    static const Catalogue c = keyed(make_bosses(), {"boss_slime", "boss_golem", "boss_ghoul", "boss_soul_slayer",
                                                     "boss_cyclops", "boss_goblin_rider"});
    return c;
}

// These keys carry the "boss_" prefix, while the sin field of the same entry does not:
// "boss_greed" has the sin "greed". The two are not interchangeable in a lookup.
const Catalogue& RARE_BOSSES() {
    static const Catalogue c = keyed(make_rare_bosses(), {"boss_greed", "boss_envy", "boss_wrath", "boss_sloth",
                                                          "boss_gluttony", "boss_lust", "boss_pride", "boss_maou",
                                                          "boss_dragon"});
    return c;
}

// Returns the first match, or nullptr. The pointer leads into the catalogue passed in, so that
// catalogue must outlive it; a temporary would leave it dangling.
const Entry* find(const Catalogue& catalogue, std::string_view key) {
    for (const Entry& e : catalogue)
        if (e.key == key) return &e;
    return nullptr;
}

// For callers that do not know which catalogue a kind belongs to. The result does not say where it
// was found, and nullptr means that none of the four has the key. A key present in two catalogues
// would give the entry from the one searched first, with common monsters ahead of rare ones and
// bosses after both.
const Entry* find_entry(std::string_view key) {
    // The list evaluates all four accessors before the search begins, so the first call builds
    // every catalogue even when the key is in the first one.
    for (const Catalogue* c : {&MONSTERS(), &RARE_MONSTERS(), &BOSSES(), &RARE_BOSSES()})
        if (const Entry* e = find(*c, key)) return e;
    return nullptr;
}

}  // namespace game::Monsters
