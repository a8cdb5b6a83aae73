/*
 * Builds the nodes of a skill tree from a layout, shows them from a tree's slots and draws the
 * lines between them. layout reads and caches the JSON, build creates hidden nodes from it, and
 * refresh makes those with a slot show their state. build has to come before refresh, which only
 * works on existing nodes. A node's click passes through try_learn, which marks it as chosen and
 * passes the signal on.
 */
#include "game/progression/skill_tree.hpp"

#include <algorithm>
#include <map>

#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/log.hpp"
#include "game/core/util.hpp"
#include "game/progression/tree_node.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"

namespace game {

SkillTree::SkillTree(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
}

// Reads each type's file once. A failed read or parse is cached as a null value too, so the error
// is logged once and build makes an empty tree of it. The returned reference stays valid as other
// types are added, because std::map does not move its elements.
const Json& SkillTree::layout(std::string_view type) {
    static std::map<std::string, Json, std::less<>> cache;
    if (auto it = cache.find(type); it != cache.end()) return it->second;
    const std::string file = std::string(TreeResource::LAYOUT_FOLDER) + std::string(type) + ".json";
    const std::string path = engine::resource_path(file);
    Json doc;
    auto text = path.empty() ? engine::Result<std::string>(engine::Error{"the path leaves the resources"})
                             : engine::read_text(path);
    if (!text) log::error(file + ": " + text.error().message);
    else {
        // With exceptions off, a syntax error comes back as a discarded value, which is tested
        // next.
        doc = Json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            log::error(file + ": a layout is an object with its node names under \"nodes\"");
            doc = Json();
        }
    }
    return cache.emplace(std::string(type), std::move(doc)).first->second;
}

void SkillTree::build(const Json& layout) {
    // Out of the tree at once, so the new nodes' names are free; freed at the end of the frame.
    Util::clear_children(this);
    // Emptied before the layout is checked, so a bad layout leaves an empty tree and no pointers
    // to the removed nodes.
    nodes_.clear();
    if (!layout.is_object()) return;
    const auto names = layout.find("nodes");
    if (names == layout.end() || !names->is_array()) return;
    const Json none = Json::object();
    const Json& positions = layout.contains("positions") ? layout["positions"] : none;
    const Json& previous = layout.contains("previous") ? layout["previous"] : none;
    int unplaced = 0;
    for (const Json& n : *names) {
        if (!n.is_string()) continue;
        const std::string name = n.get<std::string>();
        if (node(name)) continue;  // a name listed twice makes one node
        auto* node = make_child<TreeNode>(name);
        engine::Vec2 at;
        const auto p = positions.is_object() ? positions.find(name) : positions.end();
        if (positions.is_object() && p != positions.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() &&
            (*p)[1].is_number()) {
            at = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        } else {
            // Nodes without a usable position fill a grid row by row. If GRID_COLUMNS were 5, the
            // eighth such node (unplaced 7) would stand in column 2 of row 1, counted from 0.
            at = {static_cast<float>(unplaced % GRID_COLUMNS) * GRID_STEP, static_cast<float>(unplaced / GRID_COLUMNS) * GRID_STEP};
            ++unplaced;
        }
        node->set_position(at);
        // Only the names are stored at this point, since a prerequisite may be listed after the
        // node that needs it.
        if (const auto q = previous.is_object() ? previous.find(name) : previous.end();
            previous.is_object() && q != previous.end() && q->is_array())
            for (const Json& r : *q)
                if (r.is_string()) node->previous_nodes_paths.push_back(r.get<std::string>());
        node->set_visible(false);  // until a slot shows it
        node->try_learn.connect(this, [this](TreeNode* t) { try_learn(t); });
        node->refresh_lines.connect(this, [this] { queue_redraw(); });
        node->moved.connect(this, [this] { queue_redraw(); });
        nodes_.push_back(node);
    }
    // Every node exists now: the prerequisites can be found.
    for (TreeNode* n : nodes_) n->resolve_previous();
    queue_redraw();
}

// Each node gets the answer for its own name as of this call, so the test has to be set again once
// a balance has changed.
void SkillTree::set_can_afford(std::function<bool(std::string_view)> test) {
    can_afford_ = std::move(test);
    for (TreeNode* n : nodes_) n->set_can_afford(can_afford(n->name()));
}

// Nothing is learned here. The choice moves to this node before the signal goes out, so listeners
// find exactly one node chosen.
void SkillTree::try_learn(TreeNode* node) {
    for (TreeNode* n : nodes_)
        if (n != node && n->chosen()) n->set_choose(false);
    node->set_choose(true);
    try_learn_signal.emit(node);
}

void SkillTree::unchoose_all() {
    for (TreeNode* n : nodes_)
        if (n->chosen()) n->set_choose(false);
}

// build makes each name once, so the first match is the only one. An unknown name gives null.
TreeNode* SkillTree::node(std::string_view key) const {
    for (TreeNode* n : nodes_)
        if (n->name() == key) return n;
    return nullptr;
}

std::vector<std::string> SkillTree::all() const {
    std::vector<std::string> out;
    out.reserve(nodes_.size());
    for (const TreeNode* n : nodes_) out.push_back(n->name());
    return out;
}

void SkillTree::refresh(const TreeResource& slots, const std::vector<std::string>& learned, bool normal_icons) {
    for (TreeNode* n : nodes_) {
        auto slot = slots.slot(n->name());
        // A node without a slot, or with a slot that has no type, is skipped and stays as it was,
        // which is hidden after a build.
        if (!slot || slot->type.empty()) continue;
        if (normal_icons && slot->icon.empty() && !slot->value.empty()) slot->icon = svc().skill_boosts.icon(slot->value);
        n->hide_locked = hide_locked;
        n->show_node(*slot, std::find(learned.begin(), learned.end(), n->name()) != learned.end());
    }
    queue_redraw();
}

// The smallest rectangle around the visible nodes. Nodes of size 40 by 40 at (100, 50) and (300,
// 20) give the corner (100, 20) and the size 240 by 70. Without a visible node it is a default
// rectangle.
engine::Rect2 SkillTree::tree_rect() const {
    bool any = false;
    engine::Vec2 lo, hi;
    for (const TreeNode* n : nodes_) {
        if (!n->is_visible()) continue;
        const engine::Vec2 a = n->position(), b = n->position() + n->size();
        // The first visible node sets both corners; starting from zero would pull the origin into
        // the rectangle.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        }
    }
    return any ? engine::Rect2(lo, hi - lo) : engine::Rect2();
}

// Draws a line from each prerequisite to its node, counting them afresh on every draw. Both ends
// are shortened by LINE_TRIM: centres 100 apart with a trim of 20 would leave a line of 60. The
// line is opaque once the prerequisite is learned and fainter until then.
void SkillTree::draw_control() {
    line_count_ = 0;
    for (const TreeNode* n : nodes_) {
        if (!n->is_visible()) continue;
        for (const TreeNode* p : n->previous_nodes) {
            const engine::Vec2 from = p->centre(), to = n->centre();
            const engine::Vec2 d = to - from;
            const float length = d.length();
            if (length <= 2.0f * LINE_TRIM) continue;  // the nodes touch: nothing shows between them
            // The length is above zero here, since shorter distances were skipped, so the division
            // is defined.
            const engine::Vec2 u = d / length;
            draw_line(from + u * LINE_TRIM, to - u * LINE_TRIM,
                      inner_color.with_alpha(p->is_learned() ? 1.0f : LOCKED_LINE_ALPHA), LINE_WIDTH, false);
            ++line_count_;
        }
    }
}

}  // namespace game
