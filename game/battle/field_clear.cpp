/*
 * Empties scene-tree groups, letting members that can recycle themselves do so and queueing the
 * rest for deletion.
 */
#include "game/battle/field_clear.hpp"

#include <vector>

#include "engine/core/scene_tree.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/self_recycle.hpp"

namespace game::FieldClear {

void recycle_groups(engine::SceneTree& tree, std::initializer_list<std::string_view> groups) {
    for (std::string_view group : groups) {
        // Handles: returning one member may free others before their turn.
        std::vector<engine::Weak<engine::Node>> nodes;
        for (engine::Node* n : tree.nodes_in_group(group)) nodes.emplace_back(n);
        for (const auto& weak : nodes) {
            engine::Node* n = weak.get();
            // Checked right before each turn, which also skips a node already queued through an
            // earlier group.
            if (!n || !n->is_inside_tree() || n->is_queued_for_deletion()) continue;
            // Character is tested first, so its own recycle_self wins for a node matching both
            // types.
            if (auto* c = dynamic_cast<Character*>(n)) c->recycle_self();
            else if (auto* r = dynamic_cast<SelfRecycle*>(n)) r->recycle_self();
            else n->queue_free();
        }
    }
}

}  // namespace game::FieldClear
