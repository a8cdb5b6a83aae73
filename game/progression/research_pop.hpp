#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/combat/tree_resource.hpp"
#include "game/core/save_json.hpp"
#include "game/ui/pop.hpp"

namespace game {

class ConfirmPop;
class GlobalTreeHolder;
class NodeInfo;
class TreeNode;

// The research screen: the research tree in a view that keeps its pan and zoom, the selected
// node's title, effect and price, and learning with paper at once or with ruby after asking.
class ResearchPop : public Pop {
public:
    static constexpr std::string_view PAPER_ICON = "art/currencies/paper.png";
    static constexpr std::string_view RUBY_ICON = "art/currencies/ruby.png";
    static constexpr std::string_view TREE_START = "currency_start";

    explicit ResearchPop(std::string name = "ResearchPop");
    ~ResearchPop() override;

    // The node can be bought again or for the first time, and the wallet holds its price.
    bool can_afford(std::string_view node) const;
    void try_learn(TreeNode* node);
    void hide_node_info();
    // The learn button: paper at once, ruby after the confirmation.
    void learn_pressed();
    void refresh();

    GlobalTreeHolder* view() const { return view_; }
    NodeInfo* node_info() const { return info_; }
    ConfirmPop* confirm() const { return confirm_; }
    TreeNode* current_node() const;
    double current_price() const { return current_price_; }

protected:
    void show_over() override;
    void do_hide() override;

private:
    void bind_tree();
    void learn();
    bool use_ruby(const TreeNode* node) const;

    GlobalTreeHolder* view_ = nullptr;
    NodeInfo* info_ = nullptr;
    ConfirmPop* confirm_ = nullptr;
    std::string current_node_;
    double current_price_ = 0.0;
    const TreeResource* bound_ = nullptr;
    Json layout_;
};

}  // namespace game
