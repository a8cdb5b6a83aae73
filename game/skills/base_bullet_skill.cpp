/*
 * Makes bullets for the skills built on it, from pool to battlefield. add_bullet() runs the path:
 * create_bullet() draws one from the pool and loads it with the skill's and caster's values,
 * config_bullet() lets the subclass adjust it, and place() hands it to a node that owns it. Pools
 * must be registered under the keys that scenes() returns before the first shot. Any step may
 * yield null, and callers must then stop.
 */
#include "game/skills/base_bullet_skill.hpp"

#include <algorithm>
#include <cmath>

#include "engine/util/random.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullet_scenes.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {

// Keys not listed here fall through to Skill, which decides what happens to unknown ones.
AttributeWrite BaseBulletSkill::set_attribute(std::string_view key, const SkillAttributeValue& value) {
    if (key == "aim_bullet_offset") return write_attribute(aim_bullet_offset, value);
    if (key == "count") return write_attribute(count, value);
    if (key == "damage_scale") return write_attribute(damage_scale, value);
    if (key == "percent_damage") return write_attribute(percent_damage, value);
    if (key == "size_scale") return write_attribute(size_scale, value);
    if (key == "speed") return write_attribute(speed, value);
    return Skill::set_attribute(key, value);
}

void BaseBulletSkill::register_bullet(std::string_view key, Pool::Scene scene) {
    if (!has_services()) return;
    const Bullets::PoolSpec* spec = Bullets::spec(key);
    // A key without a spec gets a pool of 10 that is not kept.
    svc().pool.register_pool(key, std::move(scene), spec ? spec->cap : 10, spec && spec->keep);
}

void BaseBulletSkill::register_bullet(std::string_view key, int cap, bool keep) {
    if (!has_services()) return;
    svc().pool.register_pool(key, [k = std::string(key)] { return BulletScenes::make(k); }, cap, keep);
}

std::string BaseBulletSkill::next_source(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    const int n = static_cast<int>(list.size());
    // The index moves before it is used, and the modulo keeps it inside the list even if the list
    // has become shorter since the last shot.
    if (type == Type::ORDERED) next_index = (next_index + 1) % n;
    else next_index = static_cast<int>(engine::global_random().randi_range(0, n - 1));
    return list[static_cast<std::size_t>(next_index)];
}

std::unique_ptr<Bullet> BaseBulletSkill::bullet_scene() {
    const std::string key = next_source(scenes());
    if (key.empty()) return nullptr;
    std::unique_ptr<Bullet> bullet = svc().pool.create_as<Bullet>(key);
    if (!bullet) return nullptr;
    // The bullet carries its pool key so that it can be returned to the pool it came from, as
    // place() does on failure.
    bullet->recycle_key = key;
    bullet->can_recycle = true;
    return bullet;
}

double BaseBulletSkill::bullet_size_scale() const {
    return size_scale * skill_boost_f("size_scale") * skill_boost_f("shrink") * skill_boost_f("size_scale_p");
}

void BaseBulletSkill::scale_bullet(Bullet& bullet) const {
    const auto s = static_cast<float>(bullet_size_scale());
    bullet.set_scale({s * character_size_scale.x, s * character_size_scale.y});
}

// Rounds up before doubling: 4 projectiles with a "less_projectile" of 0.4 give 2.4, so 3, and
// doubled 6; doubling first would give 5.
int BaseBulletSkill::projectile_count() const {
    const double n = (count + increased + skill_boost_f("projectile_count")) * (1.0 - skill_boost_f("less_projectile"));
    const int whole = static_cast<int>(std::ceil(n));
    return skill_boost_b("double_projectile") ? whole * 2 : whole;
}

// Null without a caster, a parent or a scene. init() runs before the skill's values are written,
// so those written below it win.
std::unique_ptr<Bullet> BaseBulletSkill::create_bullet(bool is_split) {
    Status* block = status();
    if (!block || !parent()) return nullptr;
    std::unique_ptr<Bullet> bullet = bullet_scene();
    if (!bullet) return nullptr;
    bullet->skill = this;
    bullet->init(block);
    bullet->set_free_time(free_time);
    std::vector<Elements::E> own;
    for (int e : elements) own.push_back(static_cast<Elements::E>(e));
    // If the skill's elements include the bullet's own, the bullet keeps only that one: elements 1
    // and 3 with a default of 3 become just 3.
    if (std::find(own.begin(), own.end(), bullet->default_element) != own.end()) own = {bullet->default_element};
    bullet->elements = own;
    bullet->set_type(parent()->side());
    bullet->cost_gold_on_hit = cost_gold_on_hit;
    bullet->attach_effect_scale = attach_effect_scale();
    bullet->attach_effect_scale_always = attach_effect_scale_always();
    // The factors multiply, and "less_power" can cut the damage to a tenth at most: 0.95 leaves
    // 0.1, not 0.05.
    bullet->damage_scale = damage_scale * skill_boost_f("skill_power") * skill_boost_f("double_power") *
                           skill_boost_f("all_damage") * std::max(0.1, 1.0 - skill_boost_f("less_power")) *
                           (1.0 + skill_boost_f("skill_power_add")) * last_choice_damage();
    bullet->percent_damage = percent_damage + skill_boost_f("percent_damage");
    // The two boosts multiply instead of adding: 0.2 and -0.5 give 1.2 * 0.5 = 0.6 of the speed.
    bullet->speed = speed * (1.0 + skill_boost_f("fly_speed_scale")) * (1.0 + skill_boost_f("move_slower"));
    if (boost_tint.empty()) {
        const auto* fighter = dynamic_cast<const Character*>(parent());
        bullet->tint = fighter ? fighter->skill_tint : engine::colors::kWhite;
    } else {
        bullet->tint = boost_tint_color();
    }
    // This overwrites the scale, so the per-axis boosts have to be multiplied in afterwards.
    scale_bullet(*bullet);
    const engine::Vec2 s = bullet->scale();
    bullet->set_scale({s.x * static_cast<float>(skill_boost_f("scale_x")), s.y * static_cast<float>(skill_boost_f("scale_y"))});
    bullet->instant_death_v = skill_boost_f("instant_death") + block->instant_death;
    bullet->instant_death_boss_v = skill_boost_f("instant_death_boss");
    // Split bullets do not get the shared attach effects here, and their split flag is left as it
    // was.
    if (!is_split) {
        bullet->attach_effects = shared_attach_effects();
        bullet->split = false;
    }
    return bullet;
}

// Takes ownership in either case: the holder node gets the bullet, or it goes back to its pool
// when there is no holder. The returned pointer does not own it.
Bullet* BaseBulletSkill::place(std::unique_ptr<Bullet> bullet, engine::Vec2 at) {
    engine::Node* holder = add_to_global ? (has_services() ? svc().global.misc_holder.get() : nullptr) : this;
    if (!holder) {
        log::warning(skill_name + ": no battle holder for its bullets; none fired");
        // Copied first, because the key lives in the bullet that is being given away.
        const std::string key = bullet->recycle_key;
        svc().pool.recycle(key, std::unique_ptr<engine::Node>(bullet.release()));
        return nullptr;
    }
    Bullet* b = bullet.get();
    holder->add_child(std::move(bullet));
    // Set after add_child(), since a global position is resolved against the parent.
    b->set_global_position(at);
    return b;
}

// config_bullet() sees the bullet before it has a parent, while the colour and taunt are set once
// it is placed. Starting the bullet is left to the caller.
Bullet* BaseBulletSkill::add_bullet() {
    std::unique_ptr<Bullet> bullet = create_bullet();
    if (!bullet) return nullptr;
    config_bullet(*bullet);
    Bullet* b = place(std::move(bullet), global_position());
    if (!b) return nullptr;
    b->config_modulate();
    b->taunt = skill_boost_b("taunt");
    return b;
}

}  // namespace game
