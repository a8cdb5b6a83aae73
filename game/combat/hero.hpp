#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "engine/time/task.hpp"
#include "game/combat/character.hpp"
#include "game/core/save_json.hpp"

namespace engine {
class AnimatedSprite2D;
class Label;
class Node2D;
}  // namespace engine

namespace game {

class Clickable;
class Hint;

// The player's fighter. In battle it stands on a castle spot (ranged, invincible) or walks the
// field in melee; in town the same scene wanders about. A battle hero gains trait points with
// its levels and spends them on one of three offered traits, or lets the game choose; a field
// hero goes down and revives. The roster builds heroes (Heroes::create_hero) and the castle
// places them.
class Hero : public Character {
public:
    static constexpr std::array<std::string_view, 5> LEVEL_UP_TEXT = {"LEVEL_UP_TALK_1", "LEVEL_UP_TALK_2",
                                                                      "LEVEL_UP_TALK_3", "LEVEL_UP_TALK_4",
                                                                      "LEVEL_UP_TALK_5"};
    static constexpr std::string_view BATTLE = "battle";
    static constexpr std::string_view WANDERER = "wanderer";
    // Spare points from which the hand pointer joins the shaking hint.
    static constexpr int HAND_POINTS = 5;
    static constexpr std::string_view HAND_PICTURE = "art/ui/cursor.png";
    // The marker and the hand are drawn over the other heroes and the monsters.
    static constexpr int HINT_Z = 20;
    static constexpr double REGENERATION_INTERVAL = 0.5;

    Hero();
    ~Hero() override;

    // ---- Settings ------------------------------------------------------------------------
    std::string mode = std::string(BATTLE);
    bool battle_field = false;
    bool choose_closest_flag = false;
    std::string hero_name;
    // Trait key -> levels, from the learned tree slots: given at start, and added to the offers.
    std::vector<std::pair<std::string, int>> init_boosts;
    std::vector<std::pair<std::string, int>> additional_boosts;
    // Trait key -> times picked this run.
    std::vector<std::pair<std::string, int>> chose_boosts;
    bool new_hero = true;
    std::int64_t choice_seed = 0;
    double revive = 10.0;

    bool clickable() const { return clickable_; }
    void set_clickable(bool b);
    bool handle_drag() const { return handle_drag_; }
    void set_handle_drag(bool b);
    // A long press on the click area is then no click.
    void set_can_abort_click(bool b);
    bool choosing() const { return choosing_; }

    // ---- Signals (the offer's signal is offer_choices: the method keeps the name show_choices)
    engine::Signal<Hero*, std::vector<std::string>> offer_choices;
    engine::Signal<Hero*> show_boosts;
    engine::Signal<std::string> show_hero;
    engine::Signal<engine::Vec2> drag_to;

    // ---- Traits ----------------------------------------------------------------------------
    // With a spare point, offers traits and answers true; else a click shows the hero's traits.
    bool check_point(bool from_click);
    // Emits offer_choices with three traits; nothing when no trait is available.
    void show_choices();
    // What the hero may be offered now (the fallback traits when nothing else is, or in the mode
    // without choices).
    std::vector<std::string> available_boosts();
    // The fallback traits the skill does not exclude.
    std::vector<std::string> last_choices() const;
    // The three cards of the current seed. Drawn from a generator of their own, so reopening the
    // offer (the castle asks every 2 s) never rewinds the battle's shared random draws.
    std::vector<std::string> current_choices();
    // The player's pick from the cards.
    void select_boost(std::string_view key);
    int chose_count(std::string_view key) const;

    // ---- Record and texts ------------------------------------------------------------------
    // The run record: "chose_boosts", "experience", "level", "boosted_level", "unused_point",
    // "all_point", "key", "choice_seed".
    Json save() const;
    void show_hero_name();
    const std::string& name_text() const { return name_text_; }
    std::string character_name() const override { return hero_name; }

    // ---- Hint and anchor -------------------------------------------------------------------
    bool hint_shaking() const { return hint_shaking_; }
    bool hand_visible() const { return hand_visible_; }
    Hint* hint_marker() const { return hint_; }
    void update_hint();
    // Field heroes: a translucent copy of the sprite marks the spot the hero fights for.
    void create_anchor_sprite();
    engine::AnimatedSprite2D* anchor_sprite() const { return anchor_sprite_; }
    engine::Node2D& anchor() const { return *anchor_; }
    Clickable& click_area() const { return *click_area_; }

    // The click area's handlers (also reached from the anchor copy's area).
    void on_click();
    void on_dragging(engine::Vec2 pointer);
    void on_drag_to_origin();
    void on_drag_to(engine::Vec2 pointer);
    engine::AnimatedSprite2D* drag_copy() const { return drag_copy_; }

    void get_ready() override;

protected:
    void enter_tree() override;
    void init_scale_and_radius() override;
    bool choose_closest() const override { return battle_field && choose_closest_flag; }
    void on_seek_range_find_enemy(HitRange* area) override;
    void all_enemies_gone() override;
    void on_dodge() override;
    bool is_hero() const override { return true; }

private:
    void init_click_area();
    void add_choose_boost(std::string_view key);
    void start_auto_choose();
    engine::Task auto_choose();
    void on_level_up(bool gain_global_exp, int amount);
    void on_exp_gained(double amount);
    void on_hero_dying();
    void on_revived();
    void on_hero_hp_reg_changed();
    engine::Task going_down();
    engine::Task coming_back();
    void free_drag_copy();
    void set_hand(bool b);

    engine::Node2D* anchor_ = nullptr;
    engine::Node2D* anchor_holder_ = nullptr;
    engine::Node2D* hand_ = nullptr;
    Hint* hint_ = nullptr;
    engine::Label* name_label_ = nullptr;
    Clickable* click_area_ = nullptr;
    Clickable* anchor_click_area_ = nullptr;
    engine::AnimatedSprite2D* anchor_sprite_ = nullptr;
    engine::AnimatedSprite2D* drag_copy_ = nullptr;
    bool anchor_made_ = false;
    bool started_ = false;
    bool clickable_ = true;
    bool handle_drag_ = false;
    bool choosing_ = false;
    bool hint_shaking_ = false;
    bool hand_visible_ = false;
    std::string name_text_;
    std::vector<engine::ScopedConnection> links_;
};

}  // namespace game
