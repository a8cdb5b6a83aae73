/*
 * Declares a popup that shows one hero and lets the player act on it. A caller runs init with a
 * hero key and then pop, or browse, which does both; the arrow buttons take the same path through
 * browse_step. The hero and the selected node are held by key and name, while the hero's record
 * stays in the Heroes service.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Control;
class Label;
class ProgressBar;
class RichTextLabel;
}  // namespace engine

namespace game {

class CutTextureRect;
class HintButton;
class NodeInfo;
class Stars;
class TeamWidget;
class TreeHolder;
class TreeNode;

// One owned hero: its summon chance, tier, name, portrait and stats; its trait tree, where rank
// points are spent; its synergy teams; the rank progress and rank-up; tree reset, pin, ban and
// the trait ban list; and browsing to the previous and next hero of the roster's order.
class HeroPopup : public Pop {
public:
    static constexpr bool MOVE_TREE = true;
    // Name of the node that init passes to show_default after loading a tree.
    static constexpr std::string_view TREE_START = "s";
    static constexpr int DEFAULT = 0;
    // Slot values that select_node describes from their own trait row instead of as a starting or
    // unlocked trait.
    static constexpr std::array<std::string_view, 2> SPECIAL = {"start_points", "all_damage"};
    // The order is fixed by code that uses bare indexes: update_drag tests for 1, and pop locks 2.
    static constexpr std::array<std::string_view, 3> TABS = {"STATS", "TRAIT", "SYNERGY"};
    static constexpr engine::Vec2 TREE_START_POSITION{30.0f, 16.0f};

    explicit HeroPopup(std::string name = "HeroPopup");

    // With refresh set, updates the summon chance alone, and only while visible.
    void init(std::string_view key, bool refresh = false);
    void pop() override;
    void show_tab(int index);
    int current_tab() const { return tab_; }
    // Browsing: nothing for an empty key or the hero already shown by a synergy member.
    void browse(std::string_view key);
    void browse_step(int diff);
    void rank_up();
    void reset_tree();
    void learn();
    void select_node(TreeNode* node);

    const std::string& current() const { return current_; }
    engine::Label* chance() const { return chance_; }
    engine::Label* tier_label() const { return tier_; }
    engine::RichTextLabel* stats() const { return stats_; }
    TreeHolder* view() const { return view_; }
    NodeInfo* node_info() const { return info_; }
    // The index is not checked; it must be 0 to 2.
    engine::Button* tab_button(int i) const { return tabs_[static_cast<std::size_t>(i)]; }
    engine::Button* rank_up_button() const { return rank_up_; }
    engine::Button* reset_button() const { return reset_; }
    engine::Button* pin_toggle() const { return pin_; }
    engine::Button* ban_toggle() const { return ban_; }
    engine::Button* ban_traits_button() const { return ban_traits_; }
    engine::ProgressBar* copy_bar() const { return copy_bar_; }
    engine::ProgressBar* exp_bar() const { return exp_bar_; }
    engine::Label* copy_label() const { return copy_label_; }
    engine::Label* exp_label() const { return exp_label_; }
    engine::RichTextLabel* rank_points() const { return rank_points_; }
    TeamWidget* team() const { return team_; }

    // Carries the current hero's key when the trait ban button is pressed.
    engine::Signal<std::string> ban_boosts;

protected:
    void do_hide() override;

private:
    void refresh_rank(bool animate = false);
    void update_drag();
    bool node_affordable(std::string_view node) const;

    std::string current_;
    // A name, not a pointer, so it is resolved against the tree loaded at the time.
    std::string current_node_;
    // True during a full init; the pin and ban handlers ignore toggles meanwhile.
    bool is_init_ = false;
    int tab_ = DEFAULT;
    engine::Label* chance_ = nullptr;
    engine::Label* tier_ = nullptr;
    CutTextureRect* portrait_ = nullptr;
    // Runs parallel to panels_: equal indexes belong together.
    std::vector<engine::Button*> tabs_;
    std::vector<engine::Control*> panels_;
    engine::RichTextLabel* stats_ = nullptr;
    TreeHolder* view_ = nullptr;
    NodeInfo* info_ = nullptr;
    TeamWidget* team_ = nullptr;
    engine::ProgressBar* copy_bar_ = nullptr;
    engine::ProgressBar* exp_bar_ = nullptr;
    engine::Label* copy_label_ = nullptr;
    engine::Label* exp_label_ = nullptr;
    engine::Button* rank_up_ = nullptr;
    Stars* stars_ = nullptr;
    engine::RichTextLabel* rank_points_ = nullptr;
    engine::Button* reset_ = nullptr;
    engine::Button* pin_ = nullptr;
    engine::Button* ban_ = nullptr;
    engine::Button* ban_traits_ = nullptr;
};

}  // namespace game
