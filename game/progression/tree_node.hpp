#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/texture_button.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/colors.hpp"

namespace engine {
class Label;
}

namespace game {

class TreeCircle;

// One purchasable node of a tree view: its icon, its ring and a selection ring. A node is
// unlocked once every prerequisite is learned; how bright it is and which rings show tell the
// player whether it is learned, can be bought now, or neither.
class TreeNode : public engine::TextureButton {
public:
    static constexpr float SIZE = 64.0f;
    static constexpr std::string_view DEFAULT_ICON = "art/ui/logo.png";
    static constexpr engine::Color OUTER_NOT_CHOOSE = Colors::hex(0xcf932b);
    static constexpr engine::Color OUTER_CHOOSE = engine::colors::kWhite;
    static constexpr float ACTIVE_ALPHA = 1.0f;
    static constexpr float CAN_LEARN_ALPHA = 0.5f;
    static constexpr float INACTIVE_ALPHA = 0.2f;
    // The look follows a visibility change after this long.
    static constexpr double REDRAW_DELAY = 0.1;

    explicit TreeNode(std::string name = "TreeNode");

    std::vector<std::string> previous_nodes_paths;  // prerequisite node names, from the layout
    std::vector<TreeNode*> previous_nodes;          // the same, resolved (missing ones skipped)
    bool hide_locked = false;
    bool hide_circle_for_mobile = true;
    std::optional<TreeResource::Slot> detail;  // the node's slot, once shown

    bool unlocked() const { return unlocked_; }
    bool is_learned() const { return learned_; }
    bool important() const { return important_; }
    bool chosen() const { return choose_; }
    bool can_afford() const { return can_afford_; }
    void set_learned(bool b);
    void set_choose(bool b);
    void set_important(bool b);
    // Stored for the next delayed redraw.
    void set_can_afford(bool b) { can_afford_ = b; }

    bool can_learn(bool force_learn = false) const { return unlocked_ && (!learned_ || force_learn); }
    void learn() { set_learned(true); }
    // Takes the slot and learned state; the icon is the slot's when it loads, else the default.
    void show_node(const TreeResource::Slot& slot, bool learned, std::string_view default_icon = "");
    // Finds the prerequisites among the siblings and follows their learned state.
    void resolve_previous();
    // Visibility by timeline, test mode and hide_locked; the look follows after REDRAW_DELAY.
    void update_visible();
    // The look now: ring colour and visibility, opacity, selection ring.
    void redraw_state();

    engine::Vec2 centre() const { return position() + engine::Vec2{SIZE / 2.0f, SIZE / 2.0f}; }
    TreeCircle* ring() const { return ring_; }
    TreeCircle* outer_ring() const { return outer_; }
    engine::TextureId icon() const { return current_texture(); }

    engine::Signal<TreeNode*> try_learn;
    engine::Signal<> refresh_lines;
    engine::Signal<> learned_changed;
    engine::Signal<> moved;

protected:
    void enter_tree() override;
    void on_pressed() override;
    void draw_control() override;

private:
    void check_unlocked();

    bool unlocked_ = true;
    bool learned_ = false;
    bool important_ = false;
    bool choose_ = false;
    bool can_afford_ = false;
    std::uint64_t redraw_generation_ = 0;
    std::vector<engine::Connection> previous_links_;
    TreeCircle* ring_ = nullptr;
    TreeCircle* outer_ = nullptr;
};

}  // namespace game
