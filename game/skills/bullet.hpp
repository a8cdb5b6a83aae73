#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/time/task.hpp"
#include "game/combat/hit_source.hpp"
#include "game/combat/elements.hpp"
#include "game/core/self_recycle.hpp"
#include "game/skills/skill.hpp"

namespace engine {
class CanvasItem;
class Shape2D;
class Timer;
}  // namespace engine

namespace game {

class HitArea;
class HitRange;
class Hitable;
class SeekRange;
class Status;
class Wall;

// Whatever a skill sends out to deal damage. Holds what every bullet shares (the caster's block,
// the damage factors, elements, the hit limit, piercing, rebounds, wall bounces, the split request
// and the effects that ride on it) and the routine that turns a contact into a hit. The kinds
// decide how a bullet moves, when it hits and when it ends.
//
// Bullets are pooled: a skill takes one, configures it, places and starts it; the bullet hands
// itself back at the end of the frame in which it is done. Each use of a pooled bullet is a new
// identity (the pool renews it), so work put off to the end of the frame or waiting for a frame
// checks that it still runs for the same use and stops otherwise.
//
// The bullet holds its skill weakly: a skill freed with its fighter leaves its bullets flying and
// striking, without splits, explosion growth or the caster's taunt. The effects list is shared
// with the skill and outlives it.
class Bullet : public SelfRecycle, public HitSource {
public:
    static constexpr std::string_view GROUP = "bullet";
    static constexpr double PIERCE_NERF = 0.9;
    static constexpr double PIERCE_BOOST = 1.1;
    static constexpr double REBOUNCE_NERF = 0.85;
    static constexpr double REBOUNCE_MASTER = 1.08;
    // Bullets at least this fast stretch their hit shape with the game speed, up to MAX_STRETCH.
    static constexpr double FAST_SPEED = 500.0;
    static constexpr double MAX_STRETCH = 2.0;
    static constexpr std::string_view NOT_IN_TREE = "%s bullet not inside tree";

    // A kind that strikes directly has no hit area.
    explicit Bullet(std::string name = "Bullet", bool with_hit_area = true);
    ~Bullet() override;

    // ---- Settings of the scene -----------------------------------------------------------
    Elements::E default_element = Elements::E::None;
    // Tint the sprite alone (its material's colour) instead of the whole bullet.
    bool tint_material = false;
    bool handle_game_speed = false;
    bool disable_hit_area = false;
    engine::Color split_modulate = engine::colors::kWhite;

    // ---- Run-time fields -----------------------------------------------------------------
    bool handle_hit = true;
    double attach_effect_scale = 1.0;
    double attach_effect_scale_always = 1.0;
    engine::Weak<SeekRange> search_area;
    bool reach_wall = false;
    bool auto_free = false;
    int free_count = 1;  // hit limit; 0 or less: none
    engine::Vec2 direction{};
    double speed = 200.0;
    bool homing = false;
    double damage_scale = 1.0;
    double bounce_damage_scale = 1.0;
    double extra_damage_scale = 1.0;
    std::vector<Elements::E> elements{Elements::E::Normal};
    double instant_death_v = 0.0;
    double instant_death_boss_v = 0.0;
    double fatal_and_cannot_revive_v = 0.0;
    double damage_scale_by_distance = 1.0;
    double damage_scale_by_distance_check = 1000.0;
    double explosion_scale = 1.0;
    bool bounce = false;
    int bounce_count = 0;
    int bounce_max = 0;  // below 0: unlimited
    bool pierce = false;
    bool pierce_nerf_ignore = false;
    bool pierce_boost_damage = false;
    bool split = false;
    bool splitted = false;
    bool exploded = false;
    int rebounce = 0;
    double rebounce_range = SkillBoosts::DEFAULT_REBOUNCE_RANGE;
    bool rebounce_nerf_ignore = false;
    bool rebounce_master = false;
    double percent_damage = 0.0;
    bool taunt = false;
    double taunt_resistance_reduce = 0.0;
    engine::Color tint = engine::colors::kWhite;
    engine::Weak<Status> status;
    engine::Weak<Skill> skill;
    engine::Weak<HitRange> target;
    int attack_count = 0;
    std::shared_ptr<const AttachEffects> attach_effects = std::make_shared<const AttachEffects>();
    engine::Weak<HitRange> ignore;
    std::vector<engine::Vec2> ignore_walls;  // wall directions the bullet passes
    bool first_hit_on_wall = true;
    bool attach_bullet = false;
    double attach_damage_interval = 2.0;
    int attack_amount = 1;
    double cost_gold_on_hit = 0.0;
    double pre_x_scale = 1.0;

    HitArea* hit_area() const { return hit_area_; }
    engine::Timer& life_timer() const { return *life_timer_; }

    // ---- Operations ----------------------------------------------------------------------
    void init(Status* s);
    const std::string& type() const { return type_; }
    // Also the hit area's side, which chooses the bodies it detects.
    virtual void set_type(std::string_view t);
    double free_time() const { return free_time_; }
    void set_free_time(double t);
    bool working() const { return working_; }
    void set_working(bool b);
    virtual void set_shape(std::shared_ptr<engine::Shape2D> s);
    std::shared_ptr<engine::Shape2D> get_shape() const;

    // Launches the bullet.
    virtual void start();
    // Begins sticking to a struck body; nothing here.
    virtual void start_attach_attack(HitRange* /*area*/) {}
    // Moves on to the current target; nothing here.
    virtual void hit_next_target() {}
    // Whether the firing skill must give the bullet a search range.
    virtual bool need_search() const { return rebounce > 0; }
    // The point rebound distances are measured from.
    virtual engine::Vec2 real_global_position() const { return global_position(); }
    // A per-target damage factor.
    virtual double extra_scale(const Hitable& /*enemy*/) const { return 1.0; }
    void recycle() override;

    // A body entered the hit area, or the kind hands one over.
    void on_hit_area_hit(HitRange* area);
    void on_hit_area_hit_on_wall(Wall* wall);
    // Strikes every body in the hit area, at most REDUCED_COUNT a frame.
    void hit_all_in_area();
    void config_modulate();
    void do_more_on_hit(Hitable& enemy);
    // The rebound candidates: the search range's visible bodies, shuffled, within reach.
    std::vector<HitRange*> next_enemies() const;
    double pierce_nerf() const;
    double rebounce_damage_scale() const;
    // A pulse near 0.1 s of real time up to double speed: game speed × 0.1 in [0.1, 0.2].
    double wait_time() const;
    // Ends the bullet at the end of the frame.
    void end_later();
    // Whether an end has been asked for in this use.
    bool ending() const { return ending_; }
    // The hit limit is reached.
    bool reach_hit_limit() const { return free_count > 0 && attack_count >= free_count; }

    // ---- HitSource -------------------------------------------------------------------------
    Status* source_status() const override { return status.get(); }
    std::string_view source_type() const override { return type_; }
    const Skill* source_skill() const override { return skill.get(); }
    double fatal_and_cannot_revive() const override { return fatal_and_cannot_revive_v; }
    double instant_death_boss() const override { return instant_death_boss_v; }
    double instant_death() const override { return instant_death_v; }

protected:
    void ready() override;
    virtual void on_timer_timeout() { end_later(); }
    // Sprite and ground shadow, when the scene has them.
    engine::CanvasItem* sprite_node() const;
    engine::CanvasItem* oval_node() const;

private:
    struct Use {
        engine::Weak<Bullet> ref;
        // Still the same use of the bullet and inside the tree.
        Bullet* get() const;
    };
    Use use() { return Use{engine::Weak<Bullet>(this)}; }

    engine::Task rebound_then(engine::Weak<HitRange> struck);
    engine::Task strike_all();
    void after_hit(HitRange* area);
    void redirect_to(const HitRange& next);
    void apply_effect(Hitable& enemy, const std::string& key, double value);
    void explode(double strength);
    void handle_speed_stretch();
    bool should_handle_speed() const;

    HitArea* hit_area_ = nullptr;
    engine::Timer* life_timer_ = nullptr;
    std::string type_ = "player";
    double free_time_ = -1.0;
    bool working_ = false;
    bool ending_ = false;
};

}  // namespace game
