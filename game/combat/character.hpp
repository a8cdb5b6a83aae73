#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/time/task.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/hit_source.hpp"
#include "game/combat/hitable.hpp"
#include "game/core/recyclable.hpp"
#include "game/skills/skill_owner.hpp"

namespace engine {
class AnimatedSprite2D;
class Shape2D;
class Timer;
}  // namespace engine

namespace game {

class Bars;
class HitRange;
class SeekRange;
class Skill;
class SpeechBubble;
class Status;

// One entry of a fighter's skill list: the catalogue key and its options.
// A sprite set an element-switching boss can wear: the texture and the element it stands for.
struct SpriteSkin {
    engine::TextureId sprite = 0;
    Elements::E element = Elements::E::Normal;
};

struct SkillEntry {
    std::string name;
    double weight = 1.0;      // missing means 1; capped at 10, cut toward zero
    int difficulty = 0;       // the lowest difficulty at which the skill is in the list
    engine::Vec2 position{};  // where the skill sits (× the holder's scale); zero: the sprite centre
    std::string attack = "attack0";  // the animation of a normal cast
};

// The fighter of the battlefield: every hero, monster, boss and summoned minion is one.
//
// A character carries a stat block (a child node), a weighted list of skills built from
// catalogue rows, a one-shot attack timer, a current target and straight-line movement inside the
// field. Its body (HitRange) is what enemy areas see; the side's shared seek area (given by the
// castle) lists its possible targets.
//
// How subclasses and neighbours use it:
// - Creation: set the settings and `s_names`, `set_status`, `seek_range`, add it to the field,
//   then `init_and_start()`. A pooled character comes back through `recycle()`.
// - The attack cycle runs by itself: timer → `attack()` → attack animation lasting the cast time
//   → `do_attack()` on the last frame (pays, casts through `Skill::shoot`) → next skill → timer.
// - Bullets call `on_hit(area, elements, s, percent)` where `area` implements HitSource.
// - Subclass hooks are the protected virtuals (dodge, taunt resistance, death hooks, closest
//   choice, found-enemy and all-gone reactions).
//
// Every coroutine started here is bound to this node, and the pool renews the node's identity
// when it takes it back, so a pending fade or wait never touches a reused fighter.
class Character : public Hitable, public SkillOwner, public Recyclable, public HitSource {
public:
    static constexpr std::string_view SUPER = "super_attack";
    static constexpr std::array<std::string_view, 3> AlternativeAttack = {"attack", "attack2", "attack3"};
    static constexpr double ELITE_SCALE = 1.25;
    static constexpr double CLAMP_CHECK_INTERVAL = 3.0;
    static constexpr double CHECK_STUCK = 0.5;
    static constexpr double MIN_TIMER = 0.1;
    // The smallest divisor a speed may give a cast time or timer: a speed of 0 or below (slowing
    // effects stacked past every bonus) would otherwise make an endless cast that freezes the fighter.
    static constexpr double MIN_SPEED = 0.01;
    static constexpr float BAR_MARGIN = 8.0f;
    static constexpr float FIELD_TOP = 20.0f;
    static constexpr float FIELD_BOTTOM = 556.0f;

    explicit Character(std::string name = "Character");
    ~Character() override;

    // ---- Settings (given by the character's scene) ----------------------------------------
    bool flip = false;
    std::string die_type = "alpha";  // "alpha", "shrink_x", "shrink_y"
    std::string type = "player";     // side
    bool moveable = true;
    bool hurtable = true;
    bool ranged = false;
    double move_fps_scale = 1.0;
    double speed = 100.0;
    double y_speed = 0.0;
    double bar_x_scale = 1.0;
    double bar_y_scale = 1.0;
    double die_duration = 0.8;
    bool can_recycle = false;
    double bar_margin_scale = 1.0;
    bool need_clamp_x = true;

    // ---- Identity and data ---------------------------------------------------------------
    std::string character_key;
    // The pool the character came from (a monster's skin has its own); empty: character_key's.
    std::string pool_key;
    std::vector<SkillEntry> s_names{SkillEntry{"normal_attack"}};
    bool elite = false;
    bool has_reward = false;
    std::vector<std::string> immune;

    // ---- Skills --------------------------------------------------------------------------
    std::vector<Skill*> skills;  // the weighted list: a skill stands once per weight
    Skill* skill = nullptr;      // the current skill
    bool focus_on_current_enemy_flag = true;
    std::string super_attack;
    double super_attack_chance = 0.0;
    bool is_super_attack = false;
    double attack_speed_scale = 1.0;
    double mana_cost_scale = 1.0;
    bool use_bullet = false;
    bool reloading = false;
    // Shots left. The ammo bar shows the refill; the count becomes the maximum when it ends.
    int bullet_count() const { return bullet_count_; }

    // ---- Cycle flags ---------------------------------------------------------------------
    bool standby = false;
    bool try_attack = false;
    bool enough_mp = false;
    bool attack_blocked_by_freeze = false;
    bool lock_animation = false;

    // ---- Targeting -----------------------------------------------------------------------
    engine::Weak<SeekRange> seek_range;
    double seek_radius = 600.0;
    double extra_attack_range = 20.0;
    engine::Weak<HitRange> current_enemy;
    bool target_locked = false;
    int focus_on_castle = 0;
    int attack_count = 0;
    bool keep_attack_even_target_is_gone = false;
    bool move_to_target = false;
    bool waiting = false;
    bool waiting_for_new_enemy = false;

    // ---- Movement and size ---------------------------------------------------------------
    engine::Vec2 direction{1.0f, 0.0f};
    int facing = 1;
    double boost_speed_scale = 1.0;
    bool teleport_instead_of_move = false;
    engine::Vec2 y_offset{};
    float radius = 0.0f;
    float radius_x = 0.0f;
    engine::Vec2 size_scale{1.0f, 1.0f};
    engine::Vec2 clamp_x{0.0f, 1000.0f};
    engine::Vec2 clamp_y{0.0f, 576.0f};
    bool window_resized = false;
    bool need_hiding = false;

    // ---- Look ----------------------------------------------------------------------------
    std::vector<engine::Color> tints;
    engine::Color default_tint = engine::colors::kWhite;
    engine::Color skill_tint = engine::colors::kWhite;
    bool show_bars = true;
    double tween_alpha_duration = 1.0;

    // ---- Defence and death ---------------------------------------------------------------
    double dodge = 0.0;
    double extra_dodge = 0.0;
    double revive_scale = 1.0;
    std::vector<double> hp_notifications;
    // The block that hit last; a summoned minion's hit names its summoner's block.
    Status* last_hitter() const { return last_hitter_.get(); }
    void set_last_hitter(Status* s);
    bool freezed() const { return freezed_; }
    bool paralyzed() const { return paralyzed_; }
    bool stunned() const { return stun_; }
    // Hit-source fields: nothing sets them on a character, so a reflected hit carries none.
    double fatal_and_cannot_revive_v = 0.0;
    double instant_death_boss_v = 0.0;
    double cost_gold_on_hit = 0.0;
    int recycled = 0;

    // ---- Signals -------------------------------------------------------------------------
    engine::Signal<> shown;        // the fade-in has ended
    engine::Signal<> freeze_over;  // processing resumed after a control state

    // ---- Parts ---------------------------------------------------------------------------
    HitRange& hit_range() const { return *hit_range_; }
    engine::AnimatedSprite2D& sprite() const { return *sprite_; }
    engine::Node2D& sprite_holder() const { return *sprite_holder_; }
    engine::Timer& attack_timer() const { return *attack_timer_; }
    Bars& bars() const { return *bars_; }
    engine::Node2D& attach_holder() const { return *attach_holder_; }
    engine::Node* effect_holder() override { return attach_holder_; }
    // The frames the sprite plays; the attack animations are made non-looping.
    void set_frames(std::shared_ptr<const engine::SpriteFrames> frames);
    // The body's shape (kept for recycling: each character scales its own copy).
    void set_hit_shape(std::shared_ptr<engine::Shape2D> shape);

    // ---- Set-up and skills ---------------------------------------------------------------
    // Starts a placed character: size, bars, radius, skills, ammunition, get_ready, fade-in,
    // bounds, one status-change step. An enemy starts at start_hp_enemy × its maximum HP.
    virtual void init_and_start();
    // Resets for a new wave: mana to the start share, HP full, ammo refill, flags cleared.
    virtual void get_ready();
    const std::vector<SkillEntry>& all_skills() const { return s_names; }
    // Builds the weighted list from all_skills(); nothing without a status.
    void init_skill();
    // "start_points" goes to the status's points; any other key to the current skill.
    void add_boost(std::string_view key, int count = 1, bool refresh = false);
    void remove_boost(std::string_view key, int count = 1, bool refresh = false);
    void modify_element(const std::vector<int>& elements);
    virtual std::string character_name() const { return {}; }

    // ---- Stat block ----------------------------------------------------------------------
    // Uses a block that is already this character's child: its changes reach the bars, the
    // death test and the attack cycle, its numbers float over the character. The same block
    // again changes nothing.
    void set_status(Status* s);
    // Adds a new block as a child and uses it.
    Status* set_status(std::unique_ptr<Status> s);
    // Forgets the block; it waits in the pool's extras so bullets and effects holding it stay valid.
    void remove_status();
    bool is_boss() const;
    void heal(double v) override;

    // ---- Attack cycle --------------------------------------------------------------------
    void attack();
    void do_attack();
    // True when the sprite has that animation (or one played in its place).
    bool play(std::string name, bool force_play = false, double time = -1.0);
    // Mana to 0; ammo emptied and reloading.
    void burn_mp_and_ammo();
    double attack_speed() const { return attack_speed_; }
    void set_attack_speed(double s);
    double attack_interval() const override { return attack_interval_; }
    void set_attack_interval(double i);
    double damage_scale() const { return damage_scale_; }
    void set_damage_scale(double v);
    int armor() const { return armor_; }
    void set_armor(int a);
    // The attack timer's wait: max(interval / speed / scale, 0.1), each divisor kept positive.
    double timer_wait() const;
    // The current skill's cast time for this character, at least one frame of the animation.
    double cast_time(std::string_view animation = "attack") const;
    int max_ammo() const;
    // Whether the costs of the current skill are met now.
    bool fit_attack_requirement() const;

    // ---- Targeting and movement ----------------------------------------------------------
    // The alive enemies of the seek area (seek or ranged), else those touching the body.
    std::vector<HitRange*> enemies(bool seek = false) const override;
    void refresh_enemy(bool seek);
    bool target_in_distance(double distance) const;
    bool target_in_distance() const { return target_in_distance(extra_attack_range); }
    // A taunt: resisted when taunt resistance × (1 − reduce) beats a roll.
    void change_target(HitRange* e, double taunt_resistance_reduce);
    HitRange* to_hit() const override { return hit_range_; }
    // speed × move_speed_scale × boost_speed_scale × the registry's, kept positive.
    double current_speed() const;
    bool moving() const;
    bool can_not_move() const;
    double move_speed_scale() const { return move_speed_scale_; }
    void set_move_speed_scale(double v);
    // Recomputes the movement bounds.
    void compute_clamp();
    void clamp_position();
    // The current target when it is still valid (not freed, in the tree), else none.
    HitRange* valid_target() const;
    void clear_target();

    // ---- Incoming hits, control states, death ---------------------------------------------
    void on_hit(engine::Node* area, std::span<const Elements::E> elements, double s = 1.0,
                double percent_damage = 0.0) override;
    void set_freezed(bool b);
    void set_paralyzed(bool b);
    void set_stun(bool b);
    // Pauses or resumes the timer and the sprite; resuming after a refused attack attacks once.
    virtual void process_enabled(bool p);
    void hidden(bool b);
    bool hidding() const;
    void teleport_x(double distance);
    void teleport_y();
    // Effect nodes under the attach holder; cure() removes only those in REMOVABLE_GROUP (by
    // default the negative effects put themselves there).
    static constexpr std::string_view REMOVABLE_GROUP = "removable";
    void add_attach(std::unique_ptr<engine::Node> node);
    // Clears the three control flags (without resuming) and removes the attached effects.
    virtual void remove_attach(bool cure = false);
    void cure() { remove_attach(true); }
    virtual void die();
    void recycle() override;
    void recycle_self();
    void set_as_a_puppet(bool remove = true);
    // Stops the sprite on the last frame of that animation.
    void stop_at(const std::string& name);
    void remove_physics(bool remove = true);

    // ---- Element-switching sprite sets ----------------------------------------------------
    // The sets this character can switch between, by key (none here; the switching bosses).
    virtual std::map<std::string, SpriteSkin, std::less<>> replace_sprites() const { return {}; }
    // Wears the set of key (empty: a uniform pick among the other keys), moving one whole point
    // of element resistance from the old set's element to the new one's.
    void switch_element(const std::string& key = "");
    const std::string& sprite_key() const { return sprite_key_; }

    // ---- Position, facing and look --------------------------------------------------------
    engine::Vec2 real_global_position() const override;
    void set_facing(int f, bool need_tween = false);
    void add_tint(engine::Color c);
    void remove_tint(engine::Color c);
    void show_tint();
    void show_on_start(double d = -1.0);
    void hide_bars();
    // A still copy of the sprite at half alpha, facing right, in the battlefield's misc holder
    // (the town's shadow figures); it takes no part in the cycle and is freed with the character.
    void duplicate_sprite();
    engine::AnimatedSprite2D* shadow_sprite() const;
    void bubble_show_text(std::string_view text) override;
    void bubble_show_text(std::string_view text, double duration_scale, bool use_tween = true);
    SpeechBubble& bubble() const { return *bubble_; }
    // The last text given to the speech bubble (empty while the characters are muted).
    const std::string& bubble_text() const { return bubble_text_; }

    // ---- SkillOwner and HitSource ----------------------------------------------------------
    engine::Node& skill_parent() override { return *this; }
    std::string_view side() const override { return type; }
    bool focus_on_current_enemy() const override { return focus_on_current_enemy_flag; }
    engine::Vec2 character_size_scale() const override { return size_scale; }
    void add_boost(Skill& skill, std::string_view key, int count, bool refresh) override;
    const RegistryQueries& registry() const override;
    Status* source_status() const override;
    Status* skill_status() const override { return status.get(); }
    std::string_view source_type() const override { return type; }
    const Skill* source_skill() const override { return skill; }
    double fatal_and_cannot_revive() const override { return fatal_and_cannot_revive_v; }
    double instant_death_boss() const override { return instant_death_boss_v; }
    bool reflected() const override { return reflecting_; }

protected:
    void enter_tree() override;
    void physics_process(double delta) override;

    // ---- Hooks (nothing or the plain answer here) -------------------------------------------
    virtual void setup_size();
    virtual void init_scale_and_radius();
    virtual void hp_to(double /*ratio*/) {}
    virtual bool choose_closest() const { return true; }
    virtual void on_seek_range_find_enemy(HitRange* area);
    virtual double dodge_chance() const;
    virtual void on_hit_tween() {}
    virtual void before_free() {}
    virtual void all_enemies_gone();
    virtual double get_taunt_resistance() const { return taunt_resistance; }
    virtual void cannot_revive() {}
    virtual void on_dodge() {}
    // Whether the fighter is a hero (experience per cast, codex, hero dodge).
    virtual bool is_hero() const { return false; }

    void on_status_changed();
    void on_hit_range_attack_enemy(HitRange* area);
    void on_seek_range_all_enemies_gone();
    engine::Node* label_holder() override;
    engine::Node* icons() override;
    engine::Vec2 text_base_position() const override;

private:
    struct ReflectedHit;

    bool can_attack();
    // Hears the side's seek area (once per area).
    void link_seek_range();
    void choose_next_skill();
    void setup_ammo();
    void start_reload(double time);
    void refresh_ammo_max();
    void on_reload_completed();
    void on_sprite_frame_changed();
    void on_sprite_animation_finished();
    void after_attack();
    void on_attack_timer_timeout();
    void target_check();
    void stuck_check();
    void enemy_in_range(HitRange* area);
    bool is_attack_animation(std::string_view name) const;
    engine::Vec2 reset_facing();
    void move_step(double delta);
    bool target_valid(const HitRange* t) const;
    bool target_hides(const HitRange* t) const;
    void set_control(bool& flag, bool b);
    engine::Task cast(Skill* s, HitRange* target, bool super);
    engine::Task die_sequence();
    engine::Task restart_timer_after_freeze();
    void take_hit(const HitSource& source, engine::Node* area, std::span<const Elements::E> elements, double s,
                  double percent_damage);

    HitRange* hit_range_ = nullptr;
    engine::Node2D* sprite_holder_ = nullptr;
    engine::AnimatedSprite2D* sprite_ = nullptr;
    engine::Timer* attack_timer_ = nullptr;
    engine::Node2D* bar_holder_ = nullptr;
    Bars* bars_ = nullptr;
    engine::Node2D* attach_holder_ = nullptr;
    engine::Node2D* icon_grid_ = nullptr;
    engine::Node2D* label_holder_ = nullptr;
    SpeechBubble* bubble_ = nullptr;
    std::shared_ptr<engine::Shape2D> initial_shape_;
    std::vector<engine::Connection> links_;  // to the parts' signals; cut in the destructor
    engine::Connection status_changed_link_;
    engine::Connection status_number_link_;
    engine::Connection seek_find_link_;
    engine::Connection seek_gone_link_;
    engine::Connection resize_link_;
    engine::TaskHandle turn_task_;
    engine::Weak<engine::AnimatedSprite2D> shadow_sprite_;
    void show_super_shadow(double time);
    float turn_full_x_ = 1.0f;
    const SeekRange* linked_seek_ = nullptr;

    double attack_speed_ = 1.0;
    double attack_interval_ = 1.0;
    double damage_scale_ = 1.0;
    double move_speed_scale_ = 1.0;
    int armor_ = 0;
    bool freezed_ = false;
    bool paralyzed_ = false;
    bool stun_ = false;
    int bullet_count_ = 0;
    bool reflecting_ = false;  // set while this character is the source of a reflected hit
    bool hit_landed_ = false;  // the current cast's hit has landed
    bool super_pending_ = false;
    double stuck_timer_ = 0.0;
    double clamp_refresh_timer_ = 0.0;
    std::vector<std::size_t> skill_entries_;  // the s_names entry of each skills slot
    std::size_t entry_index_ = 0;              // that of the current skill
    engine::Weak<Status> last_hitter_;
    engine::Weak<Status> owned_status_;
    engine::Vec2 initial_holder_scale_{1.0f, 1.0f};
    double initial_speed_ = 100.0;
    engine::Vec2 last_global_position_{};
    std::string bubble_text_;
    std::map<std::string, SpriteSkin, std::less<>> to_replace_sprites_;
    std::map<std::string, std::shared_ptr<const engine::SpriteFrames>, std::less<>> skin_frames_;
    std::string sprite_key_;
    mutable std::vector<HitRange*> scratch_;
    mutable bool speed_warned_ = false;
};

}  // namespace game
