/*
 * Builds the battlefield and the town as one node tree, and runs the wall as a target, the hero
 * formation, the portals, the view and the strolling heroes. The constructor makes the children,
 * ready() ties them to the services, recreate() gives the wall a stat block for a run, and clear()
 * takes it away again. Hits enter through on_hit() and come back as changes of the stat block,
 * where on_status_changed() decides between a repair and the end of the run. Coroutines that wait
 * on portals or stroll-ins check a flag or a counter after each wait, since the field may have
 * changed meanwhile.
 */
#include "game/battle/castle.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/battle/cloud.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/field_clear.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/hero_spots.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/portal.hpp"
#include "game/battle/portal_gate.hpp"
#include "game/battle/quarn_logo.hpp"
#include "game/battle/town_layout.hpp"
#include "game/battle/trees.hpp"
#include "game/battle/wanderer.hpp"
#include "game/battle/weather.hpp"
#include "game/battle/analyzer.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/skills/buff.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/message_label.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/side.hpp"
#include "game/combat/status.hpp"
#include "game/core/achievements.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/records.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/progression/mysterious.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/missions.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/castle_effect.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace game {
namespace {

double rand01() { return engine::global_random().randf(); }

// The stat block behind whatever struck: a bullet's (or a fighter's reflected hit), else the
// block of the object it belongs to.
Status* attacker_of(engine::Node* area) {
    if (!area) return nullptr;
    if (const auto* source = dynamic_cast<const HitSource*>(area)) {
        // A source without a stat block does not end the search; the parent is still asked.
        if (Status* s = source->source_status()) return s;
    }
    if (const auto* source = dynamic_cast<const HitSource*>(area->parent())) return source->source_status();
    return nullptr;
}

// Looks at the striking object itself and, unlike attacker_of(), not at its parent. Anything that
// is neither a bullet nor a character robs nothing.
double gold_robbing_of(engine::Node* area) {
    if (const auto* b = dynamic_cast<const Bullet*>(area)) return b->cost_gold_on_hit;
    if (const auto* c = dynamic_cast<const Character*>(area)) return c->cost_gold_on_hit;
    return 0.0;
}

std::string replace_all(std::string text, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not replaced again. The pattern must not be empty, because an empty one matches
    // everywhere and the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

Castle::Castle() : Hitable("Castle") {
    castle = true;
    height = 32.0f;
    hit_radius = 32.0f;
    // The ground first: everything else stands on it.
    ground_ = make_child<GrassAndSand>();
    trees_ = make_child<Trees>();
    buildings_ = make_child<engine::Node2D>("Buildings");
    wall_ = make_child<engine::Node2D>("Wall");
    engine::TextureTable& art = engine::textures();
    auto* wall_sprite = wall_->make_child<engine::Sprite2D>("WallSprite");
    wall_sprite->set_texture(art.load("art/battlefield/castle.png"));
    wall_sprite->set_hframes(2);
    wall_sprite->set_vframes(2);
    wall_sprite->set_position({-40.0f, Global::GAME_SIZE.y / 2.0f});
    armor_icon = art.load("art/buffs/armor.png");
    attach_holder_ = make_child<engine::Node2D>("SkillSpot");
    label_holder_ = make_child<engine::Node2D>("LabelHolder");
    hero_line_ = make_child<engine::Node2D>("HeroPosition");
    hero_line_->set_position({HERO_LINE_X, 0.0f});
    hero_spots_ = make_child<HeroSpots>();
    monster_spot_ = make_child<engine::Node2D>("MonsterSpot");
    monster_spot_->set_position({Global::GAME_SIZE.x - 150.0f, Global::GAME_SIZE.y / 2.0f});
    mob_spot_ = make_child<engine::Node2D>("MobSpot");
    mob_spot_->set_position({HERO_LINE_X + 60.0f, Global::GAME_SIZE.y / 2.0f});
    // Index 0 is the central portal: the first monster of every wave and every boss use it.
    for (float y : {0.0f, PORTAL_GAP, -PORTAL_GAP}) {
        // A ring on the ground marks where each portal opens, also while it is closed.
        auto* gate = monster_spot_->make_child<PortalGate>();
        // The gate is named before its portal is pushed, so both get the same number: PortalGate0
        // belongs to Portal0.
        gate->set_name("PortalGate" + std::to_string(portals_.size()));
        gate->set_position({0.0f, y + 24.0f});
        gate->set_radius(34.0f);
        gate->set_color(engine::Color{0.32f, 0.18f, 0.42f, 0.55f});
        portal_gates_.push_back(gate);
        auto* p = monster_spot_->make_child<Portal>("Portal" + std::to_string(portals_.size()));
        p->set_position({0.0f, y});
        portals_.push_back(p);
    }
    hint_ = make_child<engine::Node2D>("CursorHint");
    hint_->set_visible(false);
    hint_->make_child<engine::Sprite2D>("Hand")->set_texture(art.load("art/battlefield/hint.png"));
    sweep_ = make_child<engine::Node2D>("SwipeAll");
    sweep_->set_visible(false);

    const engine::Vec2 half{Global::GAME_SIZE.x / 2.0f, Global::GAME_SIZE.y / 2.0f};
    auto make = [&](std::string_view side) {
        auto* seek = make_child<SeekRange>(std::string(side) + "_seek");
        seek->set_type(side);
        seek->set_shape(engine::Shape2D::rectangle(half));
        seek->set_shape_offset(half);
        return seek;
    };
    // Both ranges have the same shape and offset and differ only in their side. Heroes and
    // friendly mobs are given the first, monsters and enemy mobs the second.
    player_seek_ = make(Side::PLAYER);
    enemy_seek_ = make(Side::ENEMY);

    // The wall face monsters walk up to: a vertical line at the left hit point.
    body_ = make_child<HitRange>("HurtArea");
    body_->castle = true;
    body_->set_type(Side::PLAYER);
    body_->set_shape(engine::Shape2D::rectangle({8.0f, half.y}));
    body_->set_shape_offset({left_hit_x, half.y});
    // Only a wall with a stat block is a target: none between runs.
    body_->set_monitorable(false);
    hurt_area = body_;

    day_night_timer_ = make_child<engine::Timer>("DayNightTimer");
    // One shot, because change_day_night() starts it again itself and so reads the current length
    // for every round.
    day_night_timer_->set_one_shot(true);
    day_night_timer_->timeout.connect(this, [this] { change_day_night(); });
    trait_timer_ = make_child<engine::Timer>("TraitCheckTimer");
    // One shot as well: on_trait_check() starts the next round, with the speed scale of that
    // moment.
    trait_timer_->set_one_shot(true);
    trait_timer_->timeout.connect(this, [this] { on_trait_check(); });
    speech_timer_ = make_child<engine::Timer>("SpeechTimer");
    speech_timer_->set_wait_time(SPEECH_INTERVAL);
    speech_timer_->set_autostart(true);
    speech_timer_->timeout.connect(this, [this] { on_speech_timer(); });

    // In the town, left of the wall.
    mysterious_ = make_child<Mysterious>();
    mysterious_->set_position({-330.0f, 430.0f});
    mysterious_->set_visible(false);
    // The castle can be built without services, so the handler asks for them when the click comes.
    mysterious_->mysterious_clicked.connect(this, [] {
        if (has_services()) svc().signals.mysterious_clicked();
    });
    fireworks_ = make_child<engine::CPUParticles2D>("Fireworks");
    fireworks_->set_position({-500.0f, 120.0f});
    engine::CPUParticles2D::Emission& e = fireworks_->emission();
    e.shape = engine::CPUParticles2D::Shape::Rect;
    e.extents = {400.0f, 60.0f};
    e.direction = {0.0f, -1.0f};
    e.spread_degrees = 180.0f;
    e.velocity_min = 60.0f;
    e.velocity_max = 160.0f;
    e.gravity = {0.0f, 60.0f};
    e.color = engine::Color{1.0f, 0.85f, 0.35f, 1.0f};
    e.circle_radius = 3.0f;
    fireworks_->set_amount(120);
    fireworks_->set_lifetime(1.6);
    fireworks_->set_emitting(false);
    // Comes last because it fills the ground, the trees and the building holder made above.
    build_town();
}

Castle::~Castle() = default;

void Castle::build_town() {
    using namespace TownLayout;
    for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS()) {
        auto* node = buildings_->make_child<BuildingNode>(std::string(row.key), std::string(row.key));
        const std::optional<BuildingSpot> at = spot(row.key);
        // A building without a spot is still made, at the fallback place and scale, so
        // building_node() finds it.
        if (!at) log::warning("building \"" + std::string(row.key) + "\" has no spot in the town; it stands aside");
        node->sprite_scale = at ? at->scale : BUILDING_SCALE;
        node->change_with_season = at ? at->change_with_season : true;
        node->set_position(town_local(at ? at->screen : FALLBACK_SPOT));
        // Wanderers walk around the building's picture.
        const float side = 128.0f * node->sprite_scale;
        // The rectangle reaches half a side to the left and right of the position and a whole side
        // towards smaller y. With a scale of 0.5 the side is 64, so a building at (100, 200)
        // blocks x from 68 to 132 and y from 136 to 200.
        ground_->add_obstacle({node->position() - engine::Vec2{side / 2.0f, side}, {side, side}});
    }
    // The pool stands among the first trees and shows with them.
    engine::Node2D* grove = trees_->group(0);
    auto* pool = (grove ? grove : static_cast<engine::Node2D*>(this))->make_child<WishPool>();
    // Under the grove the position counts from the grove, so the grove's own offset is taken off.
    // With the castle itself as parent there is nothing to take off.
    pool->set_position(town_local(WISH_POOL) - (grove ? grove->position() : engine::Vec2{}));
    wish_pool = pool;
    // Obstacles are given as a corner and a full size, so the half size is taken off the centre
    // and then doubled.
    ground_->add_obstacle({town_local(WISH_POOL) - WISH_POOL_HALF, WISH_POOL_HALF * 2.0f});
    ground_->add_obstacle({town_local(CASTLE.position), CASTLE.size});
    logo_ = make_child<QuarnLogo>();
    logo_->set_position(town_local(LOGO));
    logo_->set_scale({LOGO_SCALE, LOGO_SCALE});
}

std::vector<BuildingNode*> Castle::building_nodes() const {
    std::vector<BuildingNode*> out;
    for (const auto& child : buildings_->children())
        if (auto* b = dynamic_cast<BuildingNode*>(child.get())) out.push_back(b);
    return out;
}

BuildingNode* Castle::building_node(std::string_view key) const {
    for (BuildingNode* b : building_nodes())
        if (b->building_name == key) return b;
    return nullptr;
}

// Any side that is not the enemy's gets the player's range, including an unknown or empty name.
SeekRange* Castle::seek_range(std::string_view side) const {
    return Side::is_enemy(side) ? enemy_seek_ : player_seek_;
}

// Both edges are converted from local coordinates at each call, because move_camera() shifts the
// castle itself and the edges move with it.
float Castle::left_edge() const { return to_global({left_hit_x, 0.0f}).x; }

float Castle::right_edge() const { return to_global({right_hit_x, 0.0f}).x; }

Status* Castle::last_hitter() const { return last_hitter_.get(); }

// The castle's place in the world is taken to be the hero line, not the node's own origin.
engine::Vec2 Castle::real_global_position() const { return hero_line_->global_position(); }

engine::Node* Castle::icons() {
    if (!has_services()) return nullptr;
    return svc().global.castle_icons.get();
}

// Gives the striker's height in the castle's own coordinates, so the number appears where the blow
// fell. A striker at global y 420 and a castle at 20 give 400. Without a striker in the tree the
// fixed height is used.
engine::Vec2 Castle::text_base_position() const {
    const auto* from = dynamic_cast<const engine::Node2D*>(hitter.get());
    if (from && from->is_inside_tree()) return {0.0f, from->global_position().y - global_position().y};
    return {0.0f, TEXT_BASE_Y};
}

// The castle that entered the tree last is the one other code finds through Global.
void Castle::enter_tree() {
    Hitable::enter_tree();
    if (has_services()) svc().global.castle = this;
}

// Connections to the services are kept in links_, while those to the castle's own buildings are
// not. Without services the node stays unconnected and the formation is not laid out.
void Castle::ready() {
    Hitable::ready();
    if (!has_services()) return;
    Services& sv = svc();
    // The range runs from the hero line to the monster spot, both in the castle's own coordinates.
    sv.global.battle_range = {hero_line_->position().x, monster_spot_->position().x};
    links_.emplace_back(sv.all_boosts.castle_hp_boost_changed.connect(this, [this] { on_castle_hp_boost_changed(); }));
    links_.emplace_back(sv.all_boosts.more_hero_changed.connect(this, [this] {
        // The slots must be laid out again before the heroes are placed, since hero_y() reads
        // them.
        refresh_position_array();
        put_characters();
    }));
    // A weather change starts the wait for the next day or night afresh, at the length the
    // research gives by then.
    links_.emplace_back(sv.all_boosts.weather_changed.connect(this, [this] { start_day_night_timer(); }));
    links_.emplace_back(sv.monster_manager.die.connect(this, [this](Status* s, double v) { monster_killed(s, v); }));
    links_.emplace_back(sv.monster_manager.boss_killed.connect(this, [this](Monster* m) { on_boss_killed(m); }));
    links_.emplace_back(sv.signals.swipe_all_signal.connect(this, [this] { show_swipe_all(); }));
    links_.emplace_back(sv.building_boosts.level_changed.connect(
        this, [this] { trees_->show_tree(svc().building_boosts.level(BuildingBoosts::CASTLE)); }));
    // The signal reports later changes only, so the trees for the present level are shown once
    // here.
    trees_->show_tree(sv.building_boosts.level(BuildingBoosts::CASTLE));
    links_.emplace_back(sv.heroes.init_heroes.connect(this, [this] { refresh_character(); }));
    links_.emplace_back(sv.heroes.unlock_hero.connect(this, [this](const std::string& key) {
        // refresh_character() may have brought this hero in already; the check keeps a second
        // figure out.
        if (!wanderer(key)) add_wanderer(key);
    }));
    links_.emplace_back(sv.missions.mission_start.connect(this, [this](const Missions::Task& t) { on_mission(t.hero, true); }));
    links_.emplace_back(
        sv.missions.mission_complete.connect(this, [this](const Missions::Task& t) { on_mission(t.hero, false); }));
    links_.emplace_back(sv.signals.show_ending_signal.connect(this, [this] { fireworks_->set_emitting(true); }));
    links_.emplace_back(sv.signals.dialogues_over_signal.connect(this, [this] {
        fireworks_->set_emitting(false);
        check_show_mysterious();
    }));
    // Every building of this town passes its press on.
    for (engine::Node* n : tree()->nodes_in_group(BuildingNode::GROUP)) {
        auto* b = dynamic_cast<BuildingNode*>(n);
        // The group spans the whole tree, so buildings that do not stand under this castle are
        // skipped.
        if (b && is_ancestor_of(b))
            b->building_pressed.connect(this, [this](const std::string& key) {
                // Presses that land while the view slides are dropped, so no building opens in the
                // middle of a camera move.
                if (!camera_moving()) building_pressed.emit(key);
            });
    }
    check_show_mysterious();
    refresh_position_array();
}

void Castle::start_scene() {
    Services& sv = svc();
    // Puts the view on the town at once, without a tween, and leaves y alone.
    set_position({Global::CASTLE_OFFSET_X, position().y});
    change_color(0.0, false);
    start_day_night_timer();
    sv.all_boosts.reset();
    hide_hint();
    check_show_mysterious();
}

void Castle::check_show_mysterious() {
    if (!has_services()) return;
    const Ascensions& a = svc().ascensions;
    const bool saved = a.world_saved();
    // Shown once an ascension is possible or the world is saved, unless hide_mysterious is set.
    // The hint stays until the ending was watched, and the staff shows only in a saved world.
    mysterious_->set_visible((a.can_ascension() || saved) && !hide_mysterious);
    mysterious_->show_hint(!a.ending_watched);
    mysterious_->show_staff(saved);
}

// ---- The wall as a target --------------------------------------------------------------------

void Castle::on_hit(engine::Node* area, std::span<const Elements::E> elements, double damage_scale,
                    double percent_damage) {
    Services& sv = svc();
    Status* wall = status.get();
    // Between runs there is no wall to hit.
    if (!wall) return;
    // The record makes this happen once. It is written before the effect test below returns, so
    // the hint also shows in such a test.
    if (sv.records.value(Records::MISCS::FIRST_WALL_HIT) == 0.0) {
        sv.records.record(Records::MISCS::FIRST_WALL_HIT, 1.0);
        sv.notifications.emit(engine::tr("WALL_FIRST_HIT_HINT"));
        show_hint();
    }
    if (sv.test.effect_test) return;
    // Kept for text_base_position(), which takes the height of the text from it. It is set even
    // when no attacker can be found.
    hitter = area;
    Status* attacker = attacker_of(area);
    if (!attacker || attacker->released()) return;

    // A fallen wall neither reflects nor takes damage.
    if (wall->dead()) return;
    // Reflection comes before the checks for invincibility, armor and a miss, so a blow that does
    // no harm to the wall still hurts its attacker.
    if (const double boost = sv.all_boosts.boosts()[Boosts::CASTLE_REFLECT]; boost > 0.0) {
        // Bosses take a tenth of the reflection. With a boost of 0.2 and 1000 max HP an ordinary
        // monster is hit for 200, a boss for 20.
        const double r = attacker->type() == C::TYPE::BOSS ? boost * 0.1 : boost;
        const double reflected = attacker->max_hp_r() * r;
        // Read before the hit, since the real figure may not exceed the HP that was left. With 50
        // HP left and 200 reflected, the analyzer gets 200 raw and 50 real; an HP below 0 counts
        // as 0. Nothing is recorded unless bruno() finds a stat block.
        const double before = attacker->hp();
        attacker->hit(reflected, Colors::ELEMENT_COLORS[Elements::index(Elements::E::Absolute)]);
        if (bruno()) sv.analyzer.record_damage(Heroes::BRUNO, reflected, std::min(std::max(before, 0.0), reflected));
    }
    if (wall->invincible) return;
    if (armor > 0) {
        // One point of armor swallows a whole hit, however large. An attacker that ignores the
        // shield strips all points at once, but this hit is still swallowed.
        const int spent = attacker->ignore_wall_shield ? armor : 1;
        armor -= spent;
        // The icon is lowered by the same number, so the count on it and the armor stay equal.
        remove_icon(armor_icon, true, spent);
        sv.sound_player.play_sfx("armor");
        if (sv.global.damage_number) show_text("-0", Colors::ARMOR);
        return;
    }
    // The chance is capped at 0.8, so even an attacker with a miss chance of 1 lands about one
    // blow in five. The roll comes after the armor, so a blow stopped by armor is never rolled.
    if (std::min(attacker->miss_chance, 0.8) > rand01()) {
        if (sv.global.damage_number) show_text(engine::tr("MISS"), Colors::POP_TEXT);
        return;
    }
    // A hit with scale 0 ends here, without robbing, shake or percent damage; its reflection and
    // its cost in armor have already happened.
    if (damage_scale == 0.0) return;
    if (const double robbing = gold_robbing_of(area); robbing > 0.0) {
        sv.currencies.cost_gold_on_hit(robbing);
        attacker->gold_robbed += robbing;
    }
    // The shake grows as the wall weakens: a fifth of the maximum at full HP, and the full maximum
    // from a fifth of the HP downwards. It does not fall below 2, so the maximum itself must be at
    // least 2 for the clamp to be valid.
    shake_screen.emit(std::clamp(C::CASTLE_SHAKE_MAX * (1.2 - wall->hp_ratio()), 2.0,
                                 static_cast<double>(C::CASTLE_SHAKE_MAX)));
    // The two percentages are added and count a tenth of the max HP per unit: 0.5 in total against
    // 1000 max HP adds 50. The damage scale applies to the attacker's flat damage, not to this
    // part.
    const double percent_part = (attacker->percent_damage + percent_damage) * 0.1 * wall->max_hp_r();
    double damage = attacker->damage() * damage_scale + percent_part;
    // The reductions add up in the divisor, so they weaken a hit without ever cancelling it. A sum
    // of 1 halves the damage and a sum of 3 leaves a quarter.
    damage *= 1.0 / (1.0 + sv.all_boosts.wall_damage_reduce() + sv.building_boosts.value("damage_reduce"));
    if (sv.difficulty.bribe() && damage > 0.0) {
        // Ten gold buy off one hit point, up to 90 % of the hit.
        const double paid = std::min(std::ceil(damage * 0.9 * 10.0), std::max(sv.currencies.gold(), 0.0));
        if (paid > 0.0) {
            sv.currencies.cost_gold_on_hit(paid);
            damage -= paid / 10.0;
        }
    }
    wall->hit_by_elements(damage, elements, attacker);
    sv.sound_player.play_sfx(on_hit_sfx);
}

// Readies the wall for a run; current_hp is a share of the max HP, not a number of points. With
// 500 max HP, 0.4 gives 200, and anything above 1 gives 500.
void Castle::recreate(double current_hp) {
    Services& sv = svc();
    // Starts the run's boosts first, as the regeneration below is read from them.
    sv.all_boosts.start_run();
    // Lets monsters come out again; while the flag from clear() stands, place_monster() puts none
    // on the field.
    cleaning_ = false;
    losing = false;
    if (Status* old = status.get()) old->wait_to_recycle();
    const double max_hp = sv.global.castle_hp();
    auto block = std::make_unique<Status>(0.0, max_hp);
    block->max_hp = max_hp;
    block->set_hp(std::min(current_hp, 1.0) * max_hp);
    block->hp_reg_interval = 0.5;
    block->set_hp_regeneration(sv.all_boosts.castle_hp_reg());
    block->set_type(C::TYPE::CASTLE);
    block->parent_type = std::string(Side::PLAYER);
    block->character_key = character_key;
    // The castle takes the block over here; the plain pointer is used below to wire it up.
    Status* s = add(std::move(block));
    status = s;
    sv.global.castle_status = s;
    body_->set_shape_offset({left_hit_x, Global::GAME_SIZE.y / 2.0f});
    // The wall can be hit only from here on, when a stat block is there to take the damage. The
    // constructor and clear() switch this off.
    body_->set_monitorable(true);
    dead = false;
    fallen_ = false;
    s->changed.connect(this, [this] { on_status_changed(); });
    s->show_number.connect(this, [this](double v, engine::Color c, bool d, bool crit, const std::string& extra) {
        show_number(v, c, d, crit, extra);
    });
    // The signal was connected after the HP was set, so the starting values are passed on by hand.
    on_status_changed();
    refresh_position_array();
}

// Runs on every change of the stat block, so it must bear being called again while the wall is
// down. The flag fallen_ makes one fall end the run once, and it is lowered as soon as the wall
// stands again.
void Castle::on_status_changed() {
    Status* s = status.get();
    if (!s) {
        log::print("castle: a change without a stat block");
        return;
    }
    hp_changed.emit(s->hp(), s->hp_ratio());
    dead = s->dead();
    if (!dead) {
        fallen_ = false;
        return;
    }
    if (fallen_) return;
    Services& sv = svc();
    // With a repair of 0.3, 1000 max HP and the wall at -50, the heal is 300 + 50, which leaves
    // the wall at 300.
    const double repair = sv.global_tree.emergency_repair();
    if (revive > 0 && repair > 0.0) {
        // Spent before the heal, so a change that the heal reports finds the lower count.
        revive -= 1;
        // The heal lands on 0 even when the last hit went below it; a curse does not block it.
        s->heal(repair * s->max_hp_r() + std::max(0.0, -s->hp()), true, false, true);
        if (sv.global.other_text) show_text("Emergency Repair", Colors::HEAL, 1.5f);
        return;
    }
    // Raised before the tint and the signal, so a further change caused by their handlers does not
    // announce the defeat again.
    fallen_ = true;
    change_color(1.0, false, true);
    game_over.emit();
}

void Castle::restore(double ratio, bool forced) {
    // Forgets the last striker, so text_base_position() goes back to its fixed height and a heal
    // is not shown where the last blow fell.
    hitter.reset();
    Status* s = status.get();
    if (!s) return;
    // A negative ratio stands for the share given by research. 0 is a real value and heals
    // nothing.
    if (ratio < 0.0) ratio = svc().global_tree.castle_restore();
    s->heal(ratio * s->max_hp_r(), true, false, forced);
}

void Castle::wave_finished() {
    restore(svc().global_tree.castle_restore());
    // Trait checks belong to a running wave; start_wave() starts them again.
    stop_check_traits();
}

void Castle::add_armor(int v) {
    // Zero and negative amounts are ignored, so the icon count cannot drift away from the armor.
    if (v <= 0) return;
    armor += v;
    add_icon(armor_icon, true, v);
}

void Castle::remove_armor() {
    if (armor > 0) remove_icon(armor_icon, true, armor);
    armor = 0;
}

void Castle::on_castle_hp_boost_changed() {
    Status* s = status.get();
    // Between runs there is no block to change.
    if (!s) return;
    const Services& sv = svc();
    // The scale is applied to the base HP each time and not to the present maximum, so repeated
    // boosts do not compound here. A base of 400 and a scale of 1.5 give 600 however often this
    // runs.
    s->set_max_hp(sv.all_boosts.castle_hp_scale() * sv.global.castle_hp());
    s->set_hp_regeneration(sv.all_boosts.castle_hp_reg());
}

// ---- Heroes ----------------------------------------------------------------------------------

std::vector<Hero*> Castle::heroes() const {
    // Heroes come in child order, which put_characters() uses as their index. Those already queued
    // for deletion are left out, so a leaving hero takes no slot and no experience.
    std::vector<Hero*> out;
    for (const auto& c : hero_spots_->children())
        if (auto* h = dynamic_cast<Hero*>(c.get()); h && !h->is_queued_for_deletion()) out.push_back(h);
    return out;
}

std::vector<std::string> Castle::hero_keys() const {
    std::vector<std::string> out;
    for (const Hero* h : heroes()) out.push_back(h->character_key);
    return out;
}

const Hero* Castle::hero_of(std::string_view key) const {
    // Walked in place: asked on every attack, so no list is made for it.
    for (const auto& c : hero_spots_->children())
        if (auto* h = dynamic_cast<const Hero*>(c.get()); h && !h->is_queued_for_deletion() && h->character_key == key)
            return h;
    return nullptr;
}

// Null when this hero is not in the formation, which is how on_hit() knows whether to credit the
// reflected damage.
Status* Castle::bruno() const {
    const Hero* h = hero_of(Heroes::BRUNO);
    return h ? h->status.get() : nullptr;
}

// Fills the slots from the middle outwards: each entry holds the index of the hero who stands
// there. Every step takes the side with more free slots, and the left on a tie, so neither side
// overruns. Four heroes give [2, 0, 1, 3] and five give [3, 1, 0, 2, 4]. There is always at least
// one slot.
void Castle::refresh_position_array() {
    const int n = has_services() ? std::max(svc().difficulty.max_hero_count(), 1) : 1;
    position_array_.assign(static_cast<std::size_t>(n), 0);
    int left = (n + 1) / 2 - 1;
    int right = left + 1;
    for (int i = 0; i < n; ++i) {
        if (left + 1 >= n - right) position_array_[static_cast<std::size_t>(left--)] = i;
        else position_array_[static_cast<std::size_t>(right++)] = i;
    }
}

float Castle::hero_y(int index) const {
    const int n = static_cast<int>(position_array_.size());
    // Searches the layout backwards, from hero to slot. An index that is not in the layout serves
    // as its own slot, so surplus heroes continue past the last one.
    int slot = index;
    for (int s = 0; s < n; ++s)
        if (position_array_[static_cast<std::size_t>(s)] == index) slot = s;
    // Dividing by n + 0.4 leaves 0.7 of a spacing free at both ends. With four heroes the spacing
    // is the height divided by 4.4; hero 0 stands in slot 1, at 1.7 spacings, and the last slot
    // lies at 3.7.
    const double spacing = FORMATION_HEIGHT / (n + 0.4);
    return static_cast<float>(std::round(spacing * (slot + 0.7) + HERO_Y_OFFSET));
}

void Castle::put_characters() {
    int i = 0;
    for (Hero* h : heroes()) {
        const engine::Vec2 slot{hero_line_->position().x, hero_y(i++)};
        if (!h->battle_field) {
            h->set_position(slot);
            continue;
        }
        // The field hero leaves its anchor at the slot and fights 100 px further right; it waits
        // for enemies 300 px beyond that.
        h->create_anchor_sprite();
        h->set_position(slot + engine::Vec2{100.0f, 0.0f});
        // The copy moves with its hero, so -100 brings it back to the slot.
        if (auto* copy = h->anchor_sprite()) copy->set_position({-100.0f, copy->position().y});
        h->anchor().set_position({300.0f, 0.0f});
    }
}

void Castle::put_hero(std::unique_ptr<Hero> hero) {
    if (!hero) return;
    Hero* h = hero.get();
    // Noted even when no figure walks in the town yet: add_wanderer() reads this list and hides a
    // figure that is made later.
    hiding_wanderers.push_back(h->character_key);
    if (Wanderer* w = wanderer(h->character_key)) {
        if (Character* c = w->character()) c->bubble_show_text(engine::tr("COMING"), 0.5, false);
        w->disappear();
    }
    if (svc().global.in_battle) h->set_visible(false);
    // The range is set before the hero joins the formation, so the hero has it from the start.
    h->seek_range = player_seek_;
    hero_spots_->add_hero(std::move(hero));
    h->bubble_show_text(engine::tr("COMING"), 0.5, false);
    // A newcomer can shift the others, so the whole line is placed again.
    put_characters();
}

void Castle::gain_exp(double value, const Status* exclude) {
    // The killer is passed as the exception, as monster_killed() has already paid it in full.
    if (value == 0.0) return;
    for (Hero* h : heroes())
        if (Status* s = h->status.get(); s && s != exclude) s->gain_exp(value);
}

void Castle::gain_level(int lv) {
    for (Hero* h : heroes())
        if (Status* s = h->status.get()) s->gain_level(lv);
}

void Castle::monster_killed(Status* killer, double exp_value) {
    if (!killer) return;
    const Services& sv = svc();
    const double value = exp_value * sv.all_boosts.monster_exp_scale();
    // The share is paid in full to every other hero and not split between them. A value of 10 with
    // a scale of 1.5 is 15; with a ratio of 0.2 the killer gets 15 and each other hero 3.
    double share = value * sv.building_boosts.value("team_share_exp_ratio");
    if (killer->character_key == C::MOUSE_NAME) {
        // A kill by the pointer has no hero to reward, so the value is split evenly on top of the
        // share. With 15 and three heroes, each gets 5 + 3 = 8.
        if (const auto n = heroes().size(); n > 0) share += value / static_cast<double>(n);
    } else {
        killer->gain_exp(value);
    }
    if (share > 0.0) gain_exp(share, killer);
}

void Castle::on_boss_killed(Monster* boss) {
    if (!boss) return;
    // Without a known last hitter there is no message and no achievement.
    Status* killer = boss->last_hitter();
    if (!killer) return;
    // A character's name is shown as it is (it was translated when the character was made); a
    // killer without one is named by its key.
    std::string name = killer->character_key;
    bool translated = false;
    if (const auto* c = dynamic_cast<const Character*>(killer->parent()); c && !c->character_name().empty()) {
        name = c->character_name();
        translated = true;
    }
    Services& sv = svc();
    if (killer->character_key == C::MOUSE_NAME || name == C::MOUSE_NAME) sv.achievements.gain_achievement("KILL_BY_SWIPE");
    std::string text = engine::tr("HERO_KILLED_BOSS");
    // Only a bare key goes through the translation; a character's own name is put in as it is.
    text = replace_all(std::move(text), "{hero}", translated ? name : engine::tr(name));
    text = replace_all(std::move(text), "{boss}", boss->character_name());
    sv.notifications.emit(text, true, true);
}

// ---- Monsters and mobs -----------------------------------------------------------------------

void Castle::add_monster(Monster* monster, int index) {
    if (!monster) return;
    // With the side portals closed everything comes through the central one. Other indexes are
    // clamped, so a number out of range still finds a portal.
    if (svc().all_boosts.close_portals()) index = 0;
    index = std::clamp(index, 0, portal_count() - 1);
    // The portal takes time to open and the monster may be gone by then, so the coroutine gets a
    // weak handle.
    engine::start(this, place_monster(engine::Weak<Monster>(monster), index));
}

// Waits for the portal, then moves the monster onto the field. Whatever was known before the wait
// is looked up again after it.
engine::Task Castle::place_monster(engine::Weak<Monster> weak, int index) {
    Portal* portal = portals_[static_cast<std::size_t>(index)];
    const bool boss = weak.get() && weak.get()->is_boss();
    co_await portal->summon(boss);
    Monster* m = weak.get();
    // Stops when clear() has run in the meantime or the monster no longer exists.
    if (cleaning_ || !m) co_return;
    std::unique_ptr<Monster> owned;
    // A monster that already hangs in a tree is detached; one without a parent is taken from the
    // manager. If neither gives ownership, nothing is placed.
    if (m->parent()) owned.reset(static_cast<Monster*>(m->detach().release()));
    else owned = svc().monster_manager.take(m);
    if (!owned) co_return;
    monster_spot_->add(std::move(owned));
    m->seek_range = enemy_seek_;
    m->init_and_start();
    engine::Random& rng = engine::global_random();
    // The portal and the monster are both children of the monster spot, so the portal's position
    // can be used directly.
    engine::Vec2 at = portal->position() + m->y_offset;
    if (m->is_boss()) {
        at.y += static_cast<float>(rng.randf_range(-10.0, 10.0));
        m->set_position(at);
        svc().notifications.emit(engine::format_text(engine::tr("BOSS_APPEARS"), {m->character_name()}), true, true);
        co_return;
    }
    // Larger monsters scatter less, but never by less than their own radius. If the padding were
    // 10, a radius of 20 would give 50 to either side, while a radius of 40 would leave only 10
    // and so gives 40.
    const double r = std::max(100.0 - MONSTER_PADDING - 2.0 * m->radius, static_cast<double>(m->radius));
    at.y += static_cast<float>(rng.randf_range(-r, r));
    m->set_position(at);
}

void Castle::add_mob(std::unique_ptr<Mob> mob, const Status* owner) {
    if (!mob) return;
    Mob* m = mob.get();
    // The owner's side decides; the mob's own type counts only without an owner or when the owner
    // has no side.
    const std::string side = owner && !owner->parent_type.empty() ? owner->parent_type : m->type;
    if (!Side::is_enemy(side)) {
        // Mobs of both sides become children of the monster spot, so a friendly one is shifted by
        // the distance between the spots. A mob at (0, 0) then lands on the mob spot beside the
        // heroes.
        m->set_position(m->position() + (mob_spot_->position() - monster_spot_->position()));
        m->seek_range = player_seek_;
    } else {
        m->seek_range = enemy_seek_;
    }
    m->add_to_group(side);
    monster_spot_->add(std::move(mob));
    m->set_position(m->position() + m->y_offset);
}

Mob* Castle::add_mob(std::unique_ptr<Mob> mob, std::string_view side) {
    if (!mob) return nullptr;
    Mob* m = mob.get();
    // With no owner passed on, the other overload falls back to this type.
    m->type = std::string(side);
    add_mob(std::move(mob), nullptr);
    return m;
}

void Castle::end_summon() {
    std::vector<int> order;
    for (int i = 0; i < portal_count(); ++i) order.push_back(i);
    engine::Random& rng = engine::global_random();
    // Shuffles from the back: with three portals, the last place swaps with one of 0 to 2, then
    // the middle one with 0 or 1.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(i) - 1))]);
    engine::start(this, close_portals(std::move(order), summon_wave_));
}

engine::Task Castle::close_portals(std::vector<int> order, int wave) {
    for (int i : order) {
        // Checked before each portal, because a new wave may begin while an earlier one closes. A
        // closing that belongs to an old wave then leaves the remaining portals open.
        if (wave != summon_wave_) co_return;
        co_await portals_[static_cast<std::size_t>(i)]->stop_summon();
    }
}

void Castle::stop_portals() {
    // Stops all portals at once, without the one-by-one wait of end_summon().
    for (Portal* p : portals_) p->force_stop();
}

// ---- Waves and runs --------------------------------------------------------------------------

void Castle::start_wave() {
    // The new number ends a closing that is still under way from the wave before.
    ++summon_wave_;
    // Armor does not carry over from one wave to the next.
    remove_armor();
    put_characters();
    start_check_traits();
}

void Castle::start_check_traits() {
    // The scale is read at every start, so a change of game speed takes effect from the next
    // round.
    trait_timer_->start(TRAIT_CHECK_INTERVAL * svc().global.speed_scale());
}

void Castle::stop_check_traits() { trait_timer_->stop(); }

bool Castle::checking_traits() const { return !trait_timer_->is_stopped(); }

void Castle::on_trait_check() {
    const Services& sv = svc();
    // Returning here does not start the timer again, so the checks rest until start_check_traits()
    // is called.
    if (!sv.global.in_battle || !can_process()) return;
    if (sv.global_tree.auto_show_hero_traits() && !sv.global_tree.quick_choose_hero_boost()) {
        // Stops at the first hero that answers true, so at most one of them gets its turn per
        // round.
        for (Hero* h : heroes())
            if (h->check_point(false)) break;
    }
    start_check_traits();
}

void Castle::clear() {
    // Raised first, so a monster still waiting for its portal is not put on the emptied field.
    // recreate() lowers it again.
    cleaning_ = true;
    hero_spots_->clear();
    if (tree())
        FieldClear::recycle_groups(*tree(), {MessageLabel::GROUP, "effect", Bullet::GROUP, Buff::GROUP, "character"});
    for (Hero* h : heroes()) h->queue_free();
    if (Status* s = status.get()) {
        s->wait_to_recycle();
        // With the handle empty, on_hit() and on_castle_hp_boost_changed() return early until the
        // next run.
        status.reset();
    }
    svc().global.castle_status.reset();
    // Nothing can aim at the wall once its stat block is gone.
    body_->set_monitorable(false);
    remove_armor();
    svc().all_boosts.end_run();
    end_summon();
}

// ---- Views and weather -----------------------------------------------------------------------

void Castle::move_camera(bool left, double duration) {
    Services& sv = svc();
    if (left) stop_check_traits();
    check_show_mysterious();
    // A duration of 0 or less asks for the usual one, and the way to the town takes twice the
    // normal animation time.
    const double d = duration > 0.0 ? duration
                                    : sv.global.normal_anim_duration() * (left ? 2.0 : TO_BATTLE_TIME_SCALE);
    // An unfinished move is stopped, or two tweens would pull at the same x.
    if (camera_move_tween_) camera_move_tween_->kill();
    camera_move_tween_ = engine::create_tween(this);
    camera_move_tween_->set_parallel(true);
    camera_move_tween_->set_trans(engine::TransitionType::Quad).set_ease(engine::EaseType::InOut);
    const float to = left ? Global::CASTLE_OFFSET_X : Global::CASTLE_OFFSET_X_BATTLE;
    camera_move_tween_->tween_property<float>([this] { return position().x; },
                                              [this](float x) { set_position({x, position().y}); }, to, d);
    if (Cloud* cloud = sv.global.cloud()) {
        // The cloud may vanish during the slide, so both functions look it up each time through a
        // weak handle.
        engine::Weak<Cloud> weak(cloud);
        const float cloud_to = cloud->position().x + (left ? Global::CASTLE_OFFSET_X : -Global::CASTLE_OFFSET_X);
        camera_move_tween_->tween_property<float>(
            [weak] { return weak.get() ? weak.get()->position().x : 0.0f; },
            [weak](float x) {
                if (Cloud* c = weak.get()) c->set_position({x, c->position().y});
            },
            cloud_to, d);
    }
}

void Castle::start_day_night_timer() {
    // The research cuts the wait to a quarter: 60 would become 15.
    const double t = svc().global_tree.faster_weather_change() ? DAY_NIGHT_TIME / 4.0 : DAY_NIGHT_TIME;
    day_night_timer_->start(t);
}

void Castle::change_day_night() {
    Services& sv = svc();
    sv.weather.change_day();
    // Colours move on only when the change leads to day, not at nightfall.
    if (sv.weather.is_day) change_color();
    start_day_night_timer();
}

void Castle::change_color(double d, bool add_index, bool lose, bool force_change) {
    Services& sv = svc();
    losing = lose;
    // Seasons turn only with their research (or when forced); the defeat tint always shows.
    if (lose) sv.weather.change_color(d, false, true);
    else if (sv.global_tree.seasons() || force_change) sv.weather.change_color(d, add_index, false);
    // A defeat tints the field but is not announced as weather. In every other case the change is
    // announced, even when the season's colours stay as they are.
    if (!losing) sv.all_boosts.emit_weather_changed();
}

bool Castle::camera_moving() const { return camera_move_tween_ && camera_move_tween_->is_running(); }

void Castle::change_tile_map(int seed) {
    tile_seed_ = seed;
    // The cast to 32 bits without sign comes first, so a negative seed is not widened with its
    // sign: -1 becomes 4294967295.
    ground_->fill_noise(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
}

// ---- Town ------------------------------------------------------------------------------------

Wanderer* Castle::wanderer(std::string_view key) const {
    // The entries are weak handles, so a key can be listed while its figure is gone; the result is
    // then null, as for an unknown key.
    for (const auto& [k, w] : wanderers_)
        if (k == key) return w.get();
    return nullptr;
}

std::vector<std::string> Castle::wanderer_keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, w] : wanderers_)
        if (w.get()) keys.push_back(k);
    return keys;
}

void Castle::clear_wanderers() {
    // Tells an add_wanderers() that is still waiting that its list is out of date.
    ++wanderer_generation_;
    for (const auto& [k, w] : wanderers_)
        if (Wanderer* node = w.get()) node->queue_free();
    wanderers_.clear();
}

void Castle::refresh_character() {
    check_show_mysterious();
    clear_wanderers();
    std::vector<std::string> keys;
    // Heroes without a row in the catalogue are left out, since no figure can be made for them.
    for (const auto& [key, record] : svc().heroes.all_heroes())
        if (svc().heroes.row(key)) keys.push_back(key);
    engine::Random& rng = engine::global_random();
    for (std::size_t i = keys.size(); i > 1; --i)
        std::swap(keys[i - 1], keys[static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(i) - 1))]);
    // Started after clear_wanderers(), so it carries the new number. The order was shuffled so
    // that the heroes do not arrive in the same sequence each time.
    engine::start(this, add_wanderers(std::move(keys), wanderer_generation_));
}

engine::Task Castle::add_wanderers(std::vector<std::string> keys, int generation) {
    for (const std::string& key : keys) {
        // Looked at again after each wait: a newer refresh has its own run, and two of them would
        // fill the town together.
        if (generation != wanderer_generation_) co_return;
        if (!svc().heroes.unlocked(key)) break;
        // A hero unlocked during the waits was already added by its signal.
        if (wanderer(key)) continue;
        add_wanderer(key);
        // Heroes stroll in one after another rather than all at once.
        if (!svc().heroes.is_out(key)) co_await engine::wait(engine::global_random().randf_range(0.2, 0.6));
    }
    // Missions are checked once the figures are there, so that on_mission() finds them. A run that
    // was overtaken leaves this to the newer one.
    if (generation == wanderer_generation_) svc().missions.start_check();
}

void Castle::add_wanderer(const std::string& key) {
    Services& sv = svc();
    const Heroes::HeroRow* row = sv.heroes.row(key);
    // A hero whose scene is not registered has no figure to walk about with.
    if (!row || !ground_->is_inside_tree() || !engine::scenes().has(row->scene)) return;
    std::unique_ptr<Hero> hero = engine::scenes().make_as<Hero>(row->scene);
    if (!hero) return;
    // The figure is turned into a harmless stroller before it enters the tree: no bars, no own
    // movement and no way to be hurt or recycled.
    hero->mode = std::string(Hero::WANDERER);
    hero->character_key = key;
    hero->hero_name = sv.heroes.show_name(key);
    hero->default_tint = row->modulate;
    hero->show_bars = false;
    hero->can_recycle = false;
    hero->moveable = false;
    hero->hurtable = false;
    hero->s_names.clear();
    Hero* h = hero.get();
    auto* w = ground_->make_child<Wanderer>();
    ground_->add(std::move(hero));
    // Set-up that needs the figure's click area, made when it entered the tree.
    h->set_can_abort_click(false);
    h->set_handle_drag(true);
    h->remove_from_group("mob");
    // Outside this group the figure is not swept up when clear() recycles the fighters.
    h->remove_from_group("character");
    h->show_hero_name();
    h->play("idle");
    (void)h->show_hero.connect(h, [this](const std::string& k) { show_hero.emit(k); });
    // The figure's drag handler can outlast the wanderer, hence the weak handle.
    engine::Weak<Wanderer> weak(w);
    (void)h->drag_to.connect(h, [this, weak, h](engine::Vec2 p) {
        if (Wanderer* wd = weak.get()) {
            wd->do_action("move", wd->to_local(p));
            say(*h, true);
        }
    });
    w->add_character(h, ground_, sv.heroes.is_out(key));
    // A hero who already stands in the formation must not be seen strolling as well.
    if (std::find(hiding_wanderers.begin(), hiding_wanderers.end(), key) != hiding_wanderers.end()) w->disappear();
    wanderers_.emplace_back(key, w);
}

void Castle::on_speech_timer() {
    // Nobody talks in a battle; no draw either, so the town's talk leaves the battle's draws be.
    if (svc().global.in_battle) return;
    const auto& catalogue = svc().heroes.HEROES;
    if (catalogue.empty()) return;
    // Draws from the whole catalogue and stays silent if that hero is not in town. Talk therefore
    // gets more frequent as more heroes walk about.
    const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(catalogue.size()) - 1);
    const std::string& key = catalogue[static_cast<std::size_t>(i)].key;
    Wanderer* w = wanderer(key);
    if (!w || w->out() || svc().heroes.is_out(key)) return;
    if (Character* c = w->character(); c && c->is_visible()) say(*c, false);
}

void Castle::say(Character& character, bool is_drag) {
    if (svc().global.in_battle) return;
    engine::Random& rng = engine::global_random();
    // A dragged hero always gives a hint. Otherwise it is a hint half of the time and small talk
    // the other half.
    if (is_drag || rng.randf() < 0.5) {
        const auto i = rng.randi_range(0, static_cast<std::int64_t>(C::HINTS.size()) - 1);
        character.bubble_show_text(engine::tr(C::HINTS[static_cast<std::size_t>(i)]), 3.0, false);
        return;
    }
    std::vector<std::string> lines(TALK.begin(), TALK.end());
    const std::string key = character.character_key;
    // A hero's own lines join the common ones with equal weight: 2 beside 10 common ones come up
    // once in six times.
    for (std::string& special : svc().heroes.special_talk(key)) lines.push_back(std::move(special));
    const auto i = rng.randi_range(0, static_cast<std::int64_t>(lines.size()) - 1);
    character.bubble_show_text(small_talk(key, lines[static_cast<std::size_t>(i)]), 1.0, false);
}

std::string Castle::small_talk(std::string_view key, std::string_view line) const {
    const Services& sv = svc();
    std::string season = sv.all_boosts.season_text();
    // The translation keys for seasons are upper case. The cast matters because toupper() is
    // undefined for negative char values.
    for (char& c : season) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string text = engine::tr(line);
    text = replace_all(std::move(text), "{name}", sv.heroes.show_name(key));
    text = replace_all(std::move(text), "{time}", engine::tr(sv.weather.is_day ? "MORNING" : "EVENING"));
    return replace_all(std::move(text), "{season}", engine::tr(season));
}

void Castle::show_all_wanderers() {
    // Cleared first, so figures made from now on are visible too.
    hiding_wanderers.clear();
    for (const auto& [k, w] : wanderers_)
        if (Wanderer* node = w.get()) node->show_character();
}

void Castle::move_wanderers(bool out, const std::vector<std::string>& keys) {
    Heroes& heroes = svc().heroes;
    for (const std::string& key : keys) {
        Wanderer* w = wanderer(key);
        // A hero without a figure is skipped altogether, and its record stays as it was.
        if (!w) continue;
        if (Heroes::Record* r = heroes.record(key)) r->out = out;
        w->move(out);
        if (Character* c = w->character()) c->bubble_show_text(engine::tr("START_MISSION"), 1.0, false);
    }
}

void Castle::on_mission(const std::string& hero, bool out) {
    if (hero.empty()) return;
    // The record is updated even when the hero has no figure, so one that is added later starts in
    // the right state.
    if (Heroes::Record* r = svc().heroes.record(hero)) r->out = out;
    Wanderer* w = wanderer(hero);
    if (!w) return;
    w->move(out);
    if (Character* c = w->character())
        c->bubble_show_text(engine::tr(out ? "START_MISSION" : "MISSION_COMPLETED"), 1.0, false);
}

void Castle::show_swipe_all() {
    Services& sv = svc();
    if (sv.global.less_effect) return;
    // A second sweep during the first takes over the same node, so the old tween must stop.
    if (swipe_tween_) swipe_tween_->kill();
    engine::Random& rng = engine::global_random();
    const float x0 = static_cast<float>(rng.randf_range(-100.0, 100.0));
    const float x1 = static_cast<float>(rng.randf_range(1000.0, 1200.0));
    const bool from_top = rng.randf() < 0.5;
    // The sweep crosses from top to bottom or the other way, starting and ending beyond the height
    // of the field.
    const float y0 = from_top ? -100.0f : 750.0f;
    const float y1 = from_top ? 750.0f : -100.0f;
    constexpr std::array<engine::TransitionType, 4> trans = {engine::TransitionType::Linear, engine::TransitionType::Sine,
                                                             engine::TransitionType::Circ, engine::TransitionType::Back};
    const auto ease = rng.randf() < 0.5 ? engine::EaseType::Out : engine::EaseType::In;
    // Only x gets the random curve while y runs evenly, which bends the path differently from
    // sweep to sweep.
    const auto tr = trans[static_cast<std::size_t>(rng.randi_range(0, 3))];
    const double d = 0.4 * sv.global.speed_scale();
    sweep_->set_visible(true);
    sweep_->set_position({x0, y0});
    swipe_tween_ = engine::create_tween(this);
    swipe_tween_->set_parallel(true);
    engine::Node2D* s = sweep_;
    swipe_tween_->tween_property<float>([s] { return s->position().x; }, [s](float x) { s->set_position({x, s->position().y}); },
                                        x1, d)
        .set_trans(tr)
        .set_ease(ease);
    swipe_tween_->tween_property<float>([s] { return s->position().y; }, [s](float y) { s->set_position({s->position().x, y}); },
                                        y1, d)
        .set_trans(engine::TransitionType::Linear)
        .set_ease(engine::EaseType::InOut);
    // Chained behind the two parallel moves, so the node is hidden only when both have ended.
    swipe_tween_->chain().tween_callback([s] { s->set_visible(false); });
}

void Castle::show_hint() {
    // Keeps a second call from starting another tween on the same hand.
    if (hint_showing_) return;
    hint_showing_ = true;
    hint_->set_visible(true);
    hint_->set_position({0.0f, 0.0f});
    hint_tween_ = engine::create_tween(this);
    hint_tween_->set_loops(0);
    // The hand travels 600 along y and back, one second each way.
    engine::Node2D* h = hint_;
    hint_tween_->tween_property<float>([h](float y) { h->set_position({h->position().x, y}); }, 0.0f, 600.0f, 1.0);
    hint_tween_->tween_property<float>([h](float y) { h->set_position({h->position().x, y}); }, 600.0f, 0.0f, 1.0);
}

void Castle::hide_hint() {
    hint_showing_ = false;
    hint_->set_visible(false);
    // Stopped before the handle is dropped, so it does not go on moving the hidden hand.
    if (hint_tween_) hint_tween_->kill();
    hint_tween_.reset();
}

void Castle::pointer_moved(engine::Vec2 relative) {
    // The limit is compared with the squared length, so it is a squared distance: a move of (30,
    // 40) counts as 2500, not 50. Small jitters leave the hint in place.
    if (hint_showing_ && relative.length_squared() > HINT_HIDE_MOTION) hide_hint();
}

}  // namespace game
