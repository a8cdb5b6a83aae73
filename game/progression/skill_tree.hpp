#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/core/colors.hpp"
#include "game/core/save_json.hpp"

namespace game {

class TreeNode;
class TreeResource;

// A layout of tree nodes (names, places, prerequisites) with the prerequisite lines drawn under
// them. The same layout serves every tree of its type; the slots come from the tree shown.
//
// A layout is {"nodes": [names], "positions": {name: [x, y]}, "previous": {name: [names]}}. A node
// without a position is placed on a grid after the others; a prerequisite that is no node of the
// layout is skipped.
class SkillTree : public engine::Control {
public:
    static constexpr float LINE_WIDTH = 10.0f;
    static constexpr float LINE_TRIM = 32.0f;
    static constexpr float LOCKED_LINE_ALPHA = 0.2f;
    static constexpr float GRID_STEP = 96.0f;
    static constexpr int GRID_COLUMNS = 8;

    explicit SkillTree(std::string name = "SkillTree");

    // The layout file of a tree type, read once ("trees/layouts/<type>.json"); null when it does
    // not read (logged once).
    static const Json& layout(std::string_view type);
    // Makes the nodes of a layout.
    void build(const Json& layout);

    engine::Color inner_color = Colors::TREE_NODE_NORMAL;
    bool hide_locked = false;
    // Asks each node whether it can be paid now and stores the answer in it.
    void set_can_afford(std::function<bool(std::string_view)> test);
    bool can_afford(std::string_view node) const { return can_afford_ && can_afford_(node); }

    void try_learn(TreeNode* node);
    void unchoose_all();
    TreeNode* node(std::string_view key) const;
    const std::vector<TreeNode*>& nodes() const { return nodes_; }
    std::vector<std::string> all() const;
    // Every node with a present slot takes it and its learned state; `normal_icons` gives nodes
    // without an icon of their own the icon of their trait.
    void refresh(const TreeResource& slots, const std::vector<std::string>& learned = {}, bool normal_icons = false);
    // The bounding box of the visible nodes, in layout coordinates (empty when none shows).
    engine::Rect2 tree_rect() const;
    // Lines drawn last time (tests).
    int line_count() const { return line_count_; }

    engine::Signal<TreeNode*> try_learn_signal;

protected:
    void draw_control() override;

private:
    std::vector<TreeNode*> nodes_;
    std::function<bool(std::string_view)> can_afford_;
    int line_count_ = 0;
};

}  // namespace game
