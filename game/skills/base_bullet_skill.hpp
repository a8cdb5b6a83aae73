#pragma once
#include <string>
#include <vector>

#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/skills/skill.hpp"

namespace game {

class Bullet;

// A skill that fires bullets: it makes one bullet at a time from its list of bullet sources
// (pool keys), gives it every number the skill's traits decide and places it on the battlefield.
class BaseBulletSkill : public Skill {
public:
    enum class Type { ORDERED, RANDOM };

    bool add_to_global = true;  // under the battle holder; false: under the skill, moving with it
    Type type = Type::ORDERED;
    int next_index = 0;
    double free_time = -1.0;
    double damage_scale = 1.0;
    double percent_damage = 0.0;
    double speed = 200.0;
    double size_scale = 1.0;
    int count = 1;
    bool aim_bullet_offset = true;

    // The bullet sources: pool keys.
    virtual std::vector<std::string> scenes() const { return {}; }
    // Per-skill set-up of a new bullet.
    virtual void config_bullet(Bullet& /*bullet*/) {}
    // A configured bullet placed at the skill and not yet started; none without fighter, stat
    // block, source or battle holder. The caller starts it.
    virtual Bullet* add_bullet();
    int projectile_count() const;
    double fatal_and_cannot_revive() const { return skill_boost_f("deadly_gift"); }
    // The size factor on both axes.
    double bullet_size_scale() const;

protected:
    AttributeWrite set_attribute(std::string_view key, const SkillAttributeValue& value) override;
    virtual void scale_bullet(Bullet& bullet) const;
    // The next source's bullet, configured (a split child carries no effects); none without
    // fighter or stat block.
    std::unique_ptr<Bullet> create_bullet(bool is_split = false);
    // Places a bullet where the skill places its bullets; false (the bullet back to its pool)
    // when there is no holder.
    Bullet* place(std::unique_ptr<Bullet> bullet, engine::Vec2 at);
    // Registers a bullet pool the first time a skill of the class is ready.
    static void register_bullet(std::string_view key, Pool::Scene scene);
    // Registers the key's shipped scene with the class's cap and keep flag; the first class of
    // the program to register a key fixes both.
    static void register_bullet(std::string_view key, int cap, bool keep);
    // The next key of the list, in turn or at random by `type`; the index is the one bullets use.
    std::string next_source(const std::vector<std::string>& list);

private:
    std::unique_ptr<Bullet> bullet_scene();
};

}  // namespace game
