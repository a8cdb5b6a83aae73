/*
 * Turns one cast into a wave of minions that join the castle's field one after another. A trait
 * refresh prepares a trait table per minion kind; the cast then starts a coroutine that fixes
 * count, targets, damage and hit points once, and creates, configures and places a minion per
 * step. The coroutine waits between steps, so the skill, its parent, the castle and the targets
 * can vanish midway and are looked up anew on each pass.
 */
#include "game/skills/summon_skill.hpp"

#include <algorithm>
#include <numeric>

#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/side.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {

AttributeWrite SummonSkill::set_attribute(std::string_view key, const SkillAttributeValue& value) {
    if (key == "mobs") return write_attribute(mobs, value);
    if (key == "count") return write_attribute(count, value);
    if (key == "duration") return write_attribute(duration, value);
    if (key == "mob_hp") return write_attribute(mob_hp, value);
    if (key == "mob_damage") return write_attribute(mob_damage, value);
    if (key == "random_order") return write_attribute(random_order, value);
    if (key == "to_target") return write_attribute(to_target, value);
    return Skill::set_attribute(key, value);
}

// Rebuilds the tables from scratch, so lost traits drop out. Only traits the kind's row lists, and
// at a level above zero, are passed on. A kind without a row gets an empty table, which
// summon_wave() skips.
void SummonSkill::refresh_boost() {
    Skill::refresh_boost();
    mob_boosts.clear();
    const bool evolve = skill_boost_b("mob_evolve");
    for (const std::string& kind : mobs) {
        TraitLevels table;
        const Mobs::Row* row = Mobs::find(kind);
        if (row) {
            for (std::string_view key : row->available_boosts)
                if (const int l = level(key); l > 0) table[std::string(key)] = l;
            // Evolving adds one level on top of what was inherited: a trait at level 2 becomes 3.
            if (evolve && row->evolve)
                for (std::string_view key : row->evolve->boosts) table[std::string(key)] += 1;
        }
        mob_boosts[kind] = std::move(table);
    }
}

int SummonSkill::total() const {
    const std::string_view side = parent() ? parent()->side() : Side::PLAYER;
    const int boost = has_services() ? svc().all_boosts.summon_count(side) : 0;
    // The cast drops fractions: a mob_count of 1.9 adds one minion.
    return count + increased + static_cast<int>(skill_boost_f("mob_count")) + boost;
}

// The factors multiply, so a single zero removes all damage; skill_power_add is a share instead,
// 0.2 giving 1.2.
double SummonSkill::base_damage() const {
    return mob_damage * mob_damage_scale * skill_boost_f("mob_damage") * skill_boost_f("skill_power") *
           skill_boost_f("double_power") * skill_boost_f("all_damage") * (1.0 + skill_boost_f("skill_power_add")) *
           last_choice_damage();
}

std::string SummonSkill::next_kind() {
    if (mobs.empty()) return {};
    const int n = static_cast<int>(mobs.size());
    if (random_order) return mobs[static_cast<std::size_t>(engine::global_random().randi_range(0, n - 1))];
    // Steps before reading and wraps: with three kinds, index 2 is followed by 0. The index
    // outlives the wave, so the next cast continues the rotation.
    mob_index = (mob_index + 1) % n;
    return mobs[static_cast<std::size_t>(mob_index)];
}

void SummonSkill::do_shoot() { engine::start(this, summon_wave()); }

// Must run once per minion, since size and seek radius are multiplied in place. The summon scale
// reaches damage in full, but hit points only through hp_cap, which the caller has limited to
// HP_CAP_SCALE.
void SummonSkill::configure(Mob& m, double damage, double hp, double hp_cap) {
    Status* summoner = status();
    const auto* owner = dynamic_cast<const Character*>(parent());
    const double scale = owner ? owner->summon_mob_scale : 1.0;
    auto block = std::make_unique<Status>(damage * m.mob_damage_scale * scale, hp * m.mob_hp_scale * hp_cap);
    block->set_type(C::TYPE::MOB);
    block->parent_type = std::string(parent()->side());
    block->reflection = (mob_reflection + skill_boost_f("mob_reflection")) * counter_scale;
    block->creator = summoner;
    if (summoner) {
        block->ignore_wall_shield = summoner->ignore_wall_shield;
        // Copies: the blocks keep their tables by value, so a later change to one stays its own.
        block->element_boost = summoner->element_boost;
        block->element_resistance = summoner->element_resistance;
        block->critical_chance = summoner->all_critical_chance();
        block->critical_damage = summoner->critical_scale();
        block->instant_death = summoner->instant_death + skill_boost_f("instant_death");
    }
    m.set_status(std::move(block));
    m.default_tint = tint;
    m.size_scale = m.size_scale * static_cast<float>(skill_boost_f("mob_size") + 1.0);
    double move = 1.0 + skill_boost_f("mob_speed");
    double attack = 1.0 + skill_boost_f("mob_attack_speed");
    const bool player = !Side::is_enemy(parent()->side());
    if (player && has_services() && svc().difficulty.slow_motion()) move *= 0.5;
    // For enemies this trait replaces the speeds worked out above with the summoner's own, so
    // mob_speed and mob_attack_speed no longer count.
    if (!player && owner && skill_boost_b("summoner_boost")) {
        move = owner->move_speed_scale();
        attack = owner->attack_speed();
        m.attach_resistance = owner->attach_resistance;
    }
    m.set_move_speed_scale(move);
    m.set_attack_speed(attack);
    m.range_scale = 1.0 + skill_boost_f("mob_range");
    // Such a minion stands still, so its range has to cover the field; summon_wave() also leaves
    // out its random sideways shift.
    if (skill_boost_b("remove_range_limit")) {
        m.moveable = false;
        m.range_scale = UNLIMITED_RANGE;
    }
    // Comes after both range branches so that seeking matches the final range: a mob_range of 0.5
    // turns a radius of 200 into 300.
    m.seek_radius *= m.range_scale;
}

engine::Task SummonSkill::summon_wave() {
    if (!parent() || !has_services()) co_return;
    const engine::Weak<SummonSkill> me(this);
    const int all = total();
    const std::vector<HitRange*> list = enemies(all);
    if (list.empty() && need_target) co_return;
    // Weak, because a target may be freed during the waits; a lost one reads as null and its
    // minion takes a lane instead.
    const std::vector<engine::Weak<HitRange>> targets(list.begin(), list.end());
    // Lanes are centred on zero: three minions get -1, 0 and 1 times a quarter of the field
    // height.
    const float lane_start = -static_cast<float>(all - 1) / 2.0f;
    const float lane_gap = FIELD_HEIGHT / static_cast<float>(all + 1);
    double damage = base_damage();
    double hp = 0.0;
    const auto* owner = dynamic_cast<const Character*>(parent());
    Status* summoner = status();
    const bool player = !Side::is_enemy(parent()->side());
    if (player) {
        hp = mob_hp * (1.0 + skill_boost_f("mob_hp")) * PLAYER_HP;
        if (summoner) damage *= summoner->mob_bonus();
    } else {
        hp = mob_hp * (summoner ? summoner->wave_scale : 1.0) * svc().all_boosts.max_hp_enemy();
        damage *= svc().difficulty.damage_scale();
    }
    int number = all;
    if (skill_boost_f("one_mob") > 0.0) {
        number = 1;
        // The single minion carries the whole wave's damage, three times as much for a count of
        // three.
        damage *= all;
    }
    if (number <= 0) co_return;
    std::vector<int> order(static_cast<std::size_t>(number));
    std::iota(order.begin(), order.end(), 0);
    // Shuffling changes which lane or target is served first, not which ones are used.
    engine::global_random().shuffle(order);
    const double hp_cap = std::min(owner ? owner->summon_mob_scale : 1.0, HP_CAP_SCALE);
    const bool evolve = skill_boost_b("mob_evolve");
    const bool no_range_limit = skill_boost_b("remove_range_limit");
    for (const int index : order) {
        if (!me.get() || !parent()) co_return;
        Castle* castle = svc().global.castle.get();
        if (!castle) {
            log::warning(skill_name + ": no castle to put its minions on the field; none summoned");
            co_return;
        }
        const std::string kind = next_kind();
        std::unique_ptr<Mob> made = svc().mobs.create(kind, evolve);
        if (!made) co_return;
        configure(*made, damage, hp, hp_cap);
        Mob* m = castle->add_mob(std::move(made), parent()->side());
        if (!m) co_return;
        m->init_and_start();
        m->set_position(m->position() + engine::Vec2{0.0f, static_cast<float>(engine::global_random().randf_range(0.0, DROP))});
        // No target to stand on (none asked for, or none on the field) means the minion's lane.
        HitRange* t = targets.empty() ? nullptr : targets[static_cast<std::size_t>(index) % targets.size()].get();
        if (t && t->is_inside_tree() && m->to_target) {
            // This overwrites the random drop added above, whereas the lane branch adds to it.
            m->set_global_position(t->global_position());
        } else {
            float x = 0.0f;
            if (!no_range_limit) x = static_cast<float>(engine::global_random().randf_range(-SHIFT, SHIFT));
            m->set_position(m->position() + engine::Vec2{x, (lane_start + static_cast<float>(index)) * lane_gap});
        }
        m->modify_element(m->skill_elements);
        m->start(duration + skill_boost_f("mob_duration"));
        if (auto it = mob_boosts.find(kind); it != mob_boosts.end() && !it->second.empty()) m->set_boosts(it->second);
        co_await Util::wait_for(timer(), SUMMON_WAIT);
    }
}

}  // namespace game
