#pragma once
#include <span>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/math/color.hpp"
#include "engine/math/transform2d.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// Base of everything drawn: 2D nodes and UI controls. Drawing is retained: draw() runs when the
// item was marked with queue_redraw() and fills the item's own list in its local space; the frame
// collector places that list with the item's canvas transform, modulate, layer and z.
class CanvasItem : public Node {
public:
    CanvasItem();
    explicit CanvasItem(std::string name);
    ~CanvasItem() override;

    // The node as a canvas item, or nullptr: a table lookup, for walks over every node of a frame
    // where dynamic_cast would dominate.
    static CanvasItem* from_node(Node* node);

    // Visibility
    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    bool is_visible_in_tree() const;
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    Signal<> visibility_changed;

    // Colour: modulate passes to children, self_modulate only to this item's own drawing.
    void set_modulate(Color c);
    Color modulate() const { return modulate_; }
    void set_self_modulate(Color c);
    Color self_modulate() const { return self_modulate_; }
    Color modulate_in_tree() const;  // product of the modulates up to the canvas layer

    // Z order: relative to the parent's z unless made absolute.
    void set_z_index(int z) { z_index_ = z; }
    int z_index() const { return z_index_; }
    void set_z_as_relative(bool relative) { z_relative_ = relative; }
    bool z_as_relative() const { return z_relative_; }
    int absolute_z() const;
    // Drawn behind the parent: children with this set come before the parent in the draw order.
    void set_show_behind_parent(bool on) { behind_parent_ = on; }
    bool show_behind_parent() const { return behind_parent_; }

    void set_blend_mode(BlendMode m) {
        blend_ = m;
        queue_redraw();
    }
    BlendMode blend_mode() const { return blend_; }

    // Transforms
    virtual Transform2D local_transform() const { return {}; }
    Transform2D global_transform() const;  // up to the canvas layer
    // The nearest CanvasItem ancestor below the canvas layer, or nullptr.
    CanvasItem* parent_item() const;

    // Retained drawing
    void queue_redraw() { redraw_ = true; }
    bool needs_redraw() const { return redraw_; }
    const DrawList& draw_cache();  // runs draw() first when a redraw is queued

    // The drawing calls, for use inside draw(); coordinates are local.
    void draw_rect(const Rect2& r, Color c, bool filled = true, float width = 1.0f);
    void draw_circle(Vec2 centre, float radius, Color c, bool filled = true, float width = 1.0f);
    void draw_line(Vec2 a, Vec2 b, Color c, float width = 1.0f, bool antialiased = false);
    void draw_polyline(const std::vector<Vec2>& points, Color c, float width = 1.0f, bool antialiased = true,
                       bool closed = false);
    void draw_polygon(const std::vector<Vec2>& points, Color c, const std::vector<Color>& vertex_colors = {}) {
        draw_polygon_points(points, c, vertex_colors);
    }
    // The same from any run of points and colours (a fixed array drawn every frame makes no list).
    void draw_polygon_points(std::span<const Vec2> points, Color c, std::span<const Color> vertex_colors = {});
    void draw_texture_rect_region(TextureId tex, const Rect2& dst, const Rect2& src, Color tint = colors::kWhite,
                                  bool flip_h = false, bool flip_v = false);
    void draw_nine_patch(TextureId tex, const Rect2& dst, const Rect2& src, const float margins[4],
                         Color tint = colors::kWhite, bool tile_center = false);
    // `pos` is the baseline-left point of the first character.
    void draw_string(FontId font, int size, Vec2 pos, std::string_view text, Color c, float outline = 0.0f,
                     Color outline_color = colors::kBlack);
    void draw_clip_begin(const Rect2& r);
    void draw_clip_end();
    DrawItem& last_draw_item() { return cache_.items.back(); }
    // Gives the picture drawn last (a texture rect or nine-patch) a colour swap; an empty table
    // draws it as it is.
    void set_last_color_swap(std::span<const ColorSwap> swaps);

protected:
    // Redefine to draw; called only after queue_redraw().
    virtual void draw() {}
    void on_notification(int what) override;

private:
    DrawItem& push(DrawKind kind);

    DrawList cache_;
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    bool z_relative_ = true;
    bool visible_ = true;
    bool redraw_ = true;
    bool behind_parent_ = false;
    BlendMode blend_ = BlendMode::Mix;
};

}  // namespace engine
