/*
 * Builds the town's tree groups and reveals them by level. Entering the tree hides them all, so
 * show_tree has to be called after that. The order of the children is the order in which groups
 * appear, both for show_tree and for group().
 */
#include "game/battle/trees.hpp"

#include <array>
#include <string>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/time/tween.hpp"
#include "game/battle/town_layout.hpp"

namespace game {

namespace {

constexpr std::array<std::string_view, 4> kArt = {"art/town/tree_pine.png", "art/town/tree_fruit.png",
                                                  "art/town/tree_birch.png", "art/town/tree_willow.png"};

}  // namespace

Trees::Trees(bool with_groups) : engine::Node2D("Trees") {
    if (!with_groups) return;
    // The first group stands around the wish pool; the others along the town's top and bottom
    // edges, from the castle outwards, so they frame the buildings rather than hide them.
    for (int g = 0; g < GROUPS; ++g) {
        auto* group = make_child<engine::Node2D>("Group" + std::to_string(g));
        if (g == 0) {
            group->set_position(TownLayout::town_local(TownLayout::POOL_GROUP));
        } else {
            const float x = -120.0f - 110.0f * static_cast<float>(g);
            // Odd groups stand along the top and even ones along the bottom: group 1 is at (-230,
            // 128), group 2 at (-340, 535).
            const float y = g % 2 ? 128.0f : 535.0f;
            group->set_position({x, y});
        }
        for (int t = 0; t < 3; ++t) {
            auto* tree = group->make_child<engine::Sprite2D>("Tree" + std::to_string(t));
            // Shifting the art by the group number varies the mix: group 3 gets the willow, the
            // pine and the fruit tree.
            tree->set_texture(engine::textures().load(kArt[static_cast<std::size_t>((g + t) % kArt.size())]));
            // Around the pool the trees spread 80 pixels apart with the middle one lower, which
            // leaves the centre free; the other groups stand closer.
            if (g == 0) tree->set_position({static_cast<float>(t * 80 - 80), t == 1 ? 45.0f : -10.0f});
            else tree->set_position({static_cast<float>(t * 34 - 34), static_cast<float>((t % 2) * 14)});
        }
    }
}

// Children that are not Node2D are skipped without using up an index, and a negative i finds
// nothing.
engine::Node2D* Trees::group(int i) const {
    int at = 0;
    for (const auto& child : children())
        if (auto* g = dynamic_cast<engine::Node2D*>(child.get()); g && at++ == i) return g;
    return nullptr;
}

void Trees::enter_tree() {
    for (const auto& child : children())
        if (auto* item = dynamic_cast<engine::CanvasItem*>(child.get())) item->set_visible(false);
}

void Trees::show_tree(int level) {
    int i = 0;
    for (const auto& child : children()) {
        auto* item = dynamic_cast<engine::CanvasItem*>(child.get());
        if (!item) continue;
        // The counter moves for shown and hidden items alike: level 3 shows items 0 to 2, and
        // level 0 hides them all.
        const bool show = i++ < level;
        if (!show) {
            item->set_visible(false);
            continue;
        }
        // Without this check each call would fade the groups already shown in again from nothing.
        if (item->is_visible()) continue;
        item->set_visible(true);
        // The alpha drops to 0 at once, so the group does not flash up at full opacity before the
        // tween's first step.
        item->set_modulate(item->modulate().with_alpha(0.0f));
        auto tween = engine::create_tween(item);
        tween->tween_property<float>([item](float a) { item->set_modulate(item->modulate().with_alpha(a)); }, 0.0f,
                                     1.0f, FADE_DURATION);
    }
}

}  // namespace game
