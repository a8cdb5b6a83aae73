/*
 * Shows the research tree next to an info panel and sells its nodes. The view's try_learn signal
 * fills the panel and stores the node's name and price; the panel's learn signal then leads to
 * learn, directly for paper or through the confirmation for ruby. The purchase works from that
 * stored name and price, so a node has to be selected first. Currency changes call refresh, which
 * does nothing while the popup is hidden.
 */
#include "game/progression/research_pop.hpp"

#include <cmath>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/progression/node_info.hpp"
#include "game/progression/screen_text.hpp"
#include "game/progression/skill_tree.hpp"
#include "game/progression/tree_node.hpp"
#include "game/services.hpp"
#include "game/ui/confirm_pop.hpp"

namespace game {

ResearchPop::ResearchPop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("RESEARCH");
    auto* row = content()->make_child<engine::HBoxContainer>("Body");
    row->add_theme_constant_override("separation", 12);
    // The view is hidden until the first refresh; its place is kept so the popup keeps its size.
    auto* stage = row->make_child<engine::Control>("Stage");
    stage->set_custom_minimum_size({620.0f, 420.0f});
    stage->set_h_size_flags(engine::kSizeExpandFill);
    stage->set_v_size_flags(engine::kSizeExpandFill);
    stage->set_mouse_filter(engine::MouseFilter::Ignore);
    view_ = stage->make_child<GlobalTreeHolder>("Tree");
    view_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    view_->can_scale = true;
    // Movement starts switched off; show_over turns it on and do_hide turns it off again.
    view_->moveable = false;
    view_->set_visible(false);
    view_->try_learn.connect(this, [this](TreeNode* n) { try_learn(n); });
    view_->hide_node_info.connect(this, [this] { hide_node_info(); });
    // The panel stands beside the tree, so the whole view is empty space.
    view_->resized.connect(this, [this] { view_->resize_button(0.0f); });
    // The panel's place is kept while it is hidden, so the popup keeps its size.
    auto* side = row->make_child<engine::Control>("Side");
    side->set_custom_minimum_size({300.0f, 0.0f});
    side->set_mouse_filter(engine::MouseFilter::Ignore);
    info_ = side->make_child<NodeInfo>("NodeInfo");
    info_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    info_->set_visible(false);
    info_->learn.connect(this, [this] { learn_pressed(); });
    confirm_ = make_child<ConfirmPop>("Confirm");
    confirm_->accept_cancel = true;
    confirm_->set_title("RESEARCH");
    confirm_->on_confirm.connect(this, [this] { learn(); });
    // While the confirmation is open the tree stays still.
    confirm_->hide_over.connect(this, [this] { view_->moveable = is_visible(); });
    // A changed balance can change which nodes are affordable, so they are all tested again.
    svc().currencies.number_changed.connect(this, [this] { refresh(); });
    bind_tree();
}

ResearchPop::~ResearchPop() = default;

// Gives the view the research tree with a layout built from its nodes. It returns at once when
// this tree is bound and the view still holds it, so refresh can call it every time without
// rebuilding the layout.
void ResearchPop::bind_tree() {
    GlobalTree& research = svc().global_tree;
    TreeResource* tree = research.tree();
    if (tree == bound_ && view_->boosts() == tree) return;
    bound_ = tree;
    // The research tree's own layout (the one its prices and prerequisites come from).
    layout_ = Json::object();
    Json names = Json::array(), positions = Json::object(), previous = Json::object();
    for (const GlobalTree::Node& n : research.nodes()) {
        names.push_back(n.name);
        positions[n.name] = Json::array({n.position.x, n.position.y});
        // A node without prerequisites gets no entry at all; SkillTree::build reads a missing
        // entry as none.
        if (!n.previous.empty()) previous[n.name] = n.previous;
    }
    layout_["nodes"] = names;
    layout_["positions"] = positions;
    layout_["previous"] = previous;
    // The layout is passed by address, so it is a member and not a local that would end with this
    // call.
    view_->set_boosts(tree, &layout_);
}

// The selection is kept as a name and looked up on each call, so no node pointer is held between a
// click and the purchase. The result can be null, which callers check.
TreeNode* ResearchPop::current_node() const { return view_->find_tree_node(current_node_); }

// The currency comes from the row of the slot's value, not from the node's own name. A null node,
// a node without a slot and a value without a row all count as paper.
bool ResearchPop::use_ruby(const TreeNode* node) const {
    if (!node || !node->detail) return false;
    const GlobalTree::Row* row = svc().global_tree.row(node->detail->value);
    return row && row->use_ruby;
}

// An unknown name, or a node whose can_learn refuses, is not affordable whatever the balance.
// Price and balance are read in the same currency, and an equal balance is enough: 50 paper buys a
// node that costs 50.
bool ResearchPop::can_afford(std::string_view name) const {
    const TreeNode* node = view_->find_tree_node(name);
    if (!node) return false;
    const GlobalTree& research = svc().global_tree;
    if (!node->can_learn(research.force_learn(name))) return false;
    const bool ruby = use_ruby(node);
    return svc().currencies.balance(ruby ? "ruby" : "paper") >= research.price(name, ruby);
}

void ResearchPop::refresh() {
    if (!is_visible()) return;
    bind_tree();
    view_->set_visible(true);
    view_->init_learned(svc().global_tree.learned(), [this](std::string_view n) { return can_afford(n); });
}

// Each opening starts with fresh node states, no selection and the stored position and scale.
// While the start node is not learned it is shown by default.
void ResearchPop::show_over() {
    Pop::show_over();
    refresh();
    hide_node_info();
    view_->moveable = true;
    const GlobalTree& research = svc().global_tree;
    if (!research.is_learned(TREE_START)) view_->show_default(TREE_START);
    view_->move_on_start(research.position, research.scale);
}

void ResearchPop::do_hide() {
    Pop::do_hide();
    view_->moveable = false;
}

void ResearchPop::hide_node_info() {
    info_->set_visible(false);
    view_->unchoose_all();
}

// Selects a node and fills the panel; nothing is bought here. Two keys are in use: the node's name
// finds its price, level and learned state, while the slot's value finds the row with its texts
// and growth.
void ResearchPop::try_learn(TreeNode* node) {
    if (!node || !node->detail) return;
    info_->set_visible(true);
    current_node_ = node->name();
    const TreeResource::Slot& slot = *node->detail;
    const GlobalTree& research = svc().global_tree;
    const Global& g = svc().global;
    const GlobalTree::Row* row = research.row(slot.value);
    // A default row stands in when the value has no row, so the code below can read its fields
    // without null checks.
    const GlobalTree::Row none;
    const GlobalTree::Row& r = row ? *row : none;

    // The title falls back in steps: the slot's name, then the row's name, then the key itself, so
    // "touch_damage" becomes "Touch Damage".
    std::string title = engine::tr(slot.show_name);
    if (slot.show_name.empty() || title.empty()) title = r.show_name.empty() ? "" : engine::tr(r.show_name);
    if (title.empty()) title = engine::tr(ScreenText::capitalize_key(slot.value));

    std::string description = r.description.empty() ? "" : engine::tr(r.description);
    if (!r.extra.empty()) description += "\n" + engine::tr(r.extra);
    if (description.find("%s") != std::string::npos || description.find("%d") != std::string::npos) {
        if (description.find("%s") != std::string::npos) description = Util::bold_number(description);
        // With count 2 and next_amount 3 the product is 6, and an infinite slot lowers it to 5. A
        // growth of 1.1 then gives 1.1^5, about 1.61, when exponential, or 5.5 when linear; a
        // percentage row shows 100 times that. An infinite amount of 1 or less is not lowered.
        double amount = static_cast<double>(slot.count) * research.next_amount(current_node_);
        if (slot.infinite && amount > 1.0) amount -= 1.0;
        amount = r.exponential ? std::pow(r.growth, amount) : amount * r.growth;
        if (r.percentage) amount *= 100.0;
        if (slot.value == "touch_damage") amount *= C::TOUCH_DAMAGE_SCALE;
        // The number is already text here; ScreenText::format treats "%d" like "%s", so either
        // placeholder takes it.
        description = ScreenText::fill_one(description, g.number(amount, false));
    }
    if (slot.infinite && research.level(current_node_) >= 1)
        title += " Lv." + std::to_string(research.level(current_node_));
    if (slot.keep_on_ascension) title += "\n" + engine::tr("WONT_RESET");
    const bool ruby = r.use_ruby;
    // Kept for the confirmation text and for learn, so the amount paid is the one worked out for
    // this panel.
    current_price_ = research.price(current_node_, ruby);
    info_->set_price_icon(engine::textures().load(ruby ? RUBY_ICON : PAPER_ICON));
    info_->show_info(Util::black_bold(title), description, g.number(current_price_), can_afford(current_node_),
                     node->is_learned(), research.force_learn(current_node_));
}

void ResearchPop::learn_pressed() {
    TreeNode* node = current_node();
    if (!node || !node->detail) return;
    // Ruby only opens the question here and returns; the purchase follows from the confirmation's
    // on_confirm signal.
    if (use_ruby(node)) {
        const std::string amount = engine::format_text("%d %s", {static_cast<std::int64_t>(std::llround(current_price_)),
                                                                 engine::tr("RUBY")});
        confirm_->set_message(ScreenText::fill_one(engine::tr("RESEARCH_HINT"), Util::add_color_and_bold(amount)));
        confirm_->init();
        view_->moveable = false;
        confirm_->pop();
        return;
    }
    learn();
}

// Buys the selected node. The node is looked up and can_learn asked again, because the
// confirmation may have been open since the selection.
void ResearchPop::learn() {
    TreeNode* node = current_node();
    if (!node || !node->detail) return;
    const bool ruby = use_ruby(node);
    svc().sound_player.play_sfx(ruby ? "purchase" : "use_paper", false);
    GlobalTree& research = svc().global_tree;
    // A copy, so the values stay the same even if the node's slot changes during the purchase.
    const TreeResource::Slot slot = *node->detail;
    if (!node->can_learn(research.force_learn(current_node_))) return;
    if (!research.learn(slot.value, current_price_, slot.count, ruby)) return;
    node->learn();
    research.append_learned(current_node_);
    // Selecting the node again updates the panel to its new level and next price; refresh then
    // updates the rest of the tree.
    try_learn(node);
    refresh();
}

}  // namespace game
