#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/camera_2d.hpp"  // Weak<Camera2D> needs the complete type

namespace engine {

class SceneTree;
class CanvasItem;

// Builds a frame's draw list from the tree. Only visible items draw (a hidden item or canvas layer
// hides everything below it). Each item's retained drawing is placed with its global transform,
// its modulate chain (times its self_modulate) and sorted by canvas layer, absolute z, then tree
// order, where children follow their parent unless they show behind it and y-sorted children
// follow their y. The world (layer 0, items under no CanvasLayer) is seen through the current
// Camera2D. Clip rectangles come out in canvas (design) pixels with an identity transform.
//
// A plain Node between two items starts a fresh transform, modulate and z chain below it, as
// CanvasItem::global_transform does. Buffers are kept between frames, so an unchanged frame
// allocates nothing.
class CanvasCollector {
public:
    void collect(SceneTree& tree, DrawList& out);

    std::size_t items_drawn() const { return entries_.size(); }
    // The camera the last collection used, or nullptr.
    Camera2D* camera() const { return camera_.get(); }

private:
    struct Context {
        Transform2D base;  // the canvas layer's transform (identity for the world)
        Transform2D xform;
        Color modulate;
        std::int32_t layer = 0;
        std::int32_t z = 0;
        bool world = true;
    };
    struct Entry {
        CanvasItem* item;
        Transform2D xform;
        Color modulate;
        std::int32_t layer;
        std::int32_t z;
        std::uint32_t order;
        bool world;
    };
    struct Frame {
        Node* node;
        CanvasItem* item;  // nullptr for canvas layers and plain nodes
        Context ctx;       // the context this node gives its children
        std::uint32_t child_begin, child_end, next;
        bool front;        // past the children drawn behind it
    };

    struct Child {
        Node* node;
        CanvasItem* item;
    };
    struct SortKey {
        std::int64_t layer_z;
        std::uint32_t order;
        std::uint32_t entry;
    };

    void push(Node* node, CanvasItem* item, const Context& parent);
    void emit(CanvasItem* item, const Context& ctx);
    static void place(const DrawList& src, const Transform2D& xform, const Entry& e, DrawList& out);
    Camera2D* find_camera(SceneTree& tree);

    std::vector<Entry> entries_;
    std::vector<Frame> stack_;
    std::vector<Child> children_;
    std::vector<SortKey> keys_;
    std::vector<std::pair<float, std::uint32_t>> y_keys_;
    Weak<Camera2D> camera_;
    std::uint32_t order_ = 0;
};

// The engine-wide collector, for the frame loop.
void collect_canvas(SceneTree& tree, DrawList& out);

}  // namespace engine
