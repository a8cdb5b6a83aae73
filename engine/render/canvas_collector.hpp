#pragma once
#include <cstdint>
#include <optional>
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
// An item with a subtree clip (see set_subtree_clip) clips its own drawing and everything below
// it; nested clips intersect. Each drawn item carries the clip of its ancestors, and the frame
// list gets a ClipPush/ClipPop pair around every run of items that share one, so children on
// another z still clip right. Rectangles, pictures and nine-patches wholly outside their clip
// are left out.
//
// A plain Node between two items starts a fresh transform, modulate and z chain below it, as
// CanvasItem::global_transform does. Buffers are kept between frames, so an unchanged frame
// allocates nothing.
class CanvasCollector {
public:
    void collect(SceneTree& tree, DrawList& out);

    std::size_t items_drawn() const { return entries_.size(); }
    // The camera the last collection used, or nullptr.
    Camera2D* camera() const;

private:
    struct Context {
        Transform2D base;  // the canvas layer's transform (identity for the world)
        Transform2D xform;
        Color modulate;
        std::int32_t layer = 0;
        std::int32_t z = 0;
        bool world = true;
        std::int32_t clip = -1;  // into clips_, or -1
    };
    struct Entry {
        CanvasItem* item;
        Transform2D xform;
        Color modulate;
        std::int32_t layer;
        std::int32_t z;
        std::uint32_t order;
        bool world;
        std::int32_t clip;
        bool partial;  // only partly inside its clip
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
    static void place(const DrawList& src, const Transform2D& xform, const Entry& e, const Rect2* clip, DrawList& out);
    Camera2D* find_camera(SceneTree& tree);

    std::vector<Entry> entries_;
    std::vector<Frame> stack_;
    std::vector<Child> children_;
    std::vector<SortKey> keys_;
    std::vector<std::pair<float, std::uint32_t>> y_keys_;
    std::vector<Rect2> clips_;  // screen space, already cut by the enclosing clips
    struct Bounds {
        std::uint32_t generation = 0;
        bool valid = false;
        Rect2 rect;  // of the item's drawing, local
    };
    std::vector<Bounds> bounds_;  // by object slot, for items under a clip
    Transform2D view_;
    Weak<Camera2D> camera_;
    std::uint32_t order_ = 0;
};

// The engine-wide collector, for the frame loop.
void collect_canvas(SceneTree& tree, DrawList& out);

// Clips the item's own drawing and its whole subtree to `local_rect` (in the item's space);
// nullopt removes the clip. Freed or recycled items lose it.
void set_subtree_clip(const Node& item, std::optional<Rect2> local_rect);
std::optional<Rect2> subtree_clip(const Node& item);

// The current camera of the world (not one under a canvas layer), or nullptr.
Camera2D* current_camera(const SceneTree& tree);
// How the node's canvas maps onto the screen (design pixels): its canvas layer's transform, or
// the current camera's view for the world. A plain node counts as the canvas it lies in.
Transform2D canvas_to_screen(const Node& node);
// An item's local space to the screen: what the collector draws it with, and what input in
// design pixels must be taken back through.
Transform2D screen_transform(const CanvasItem& item);

}  // namespace engine
