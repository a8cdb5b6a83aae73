#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input/input_event.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/ui/style_box.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

class Gui;

enum class FocusMode : std::uint8_t {
    None,   // never takes focus
    Click,  // takes focus when clicked, skipped by keyboard moves
    All,    // clicked or reached by keyboard and controller moves
};

enum class MouseFilter : std::uint8_t {
    Stop,    // takes pointer events; they go no further
    Pass,    // sees pointer events, then its parent does; untaken ones reach the unhandled pass
    Ignore,  // invisible to the pointer (its children still count)
};

// How a container sizes a child along one axis; flags combine.
enum SizeFlags : std::uint8_t {
    kSizeShrinkBegin = 0,
    kSizeFill = 1u << 0,
    kSizeExpand = 1u << 1,
    kSizeShrinkCenter = 1u << 2,
    kSizeShrinkEnd = 1u << 3,
    kSizeExpandFill = kSizeFill | kSizeExpand,
};

enum class LayoutPreset {
    TopLeft, TopRight, BottomLeft, BottomRight,
    CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
    LeftWide, TopWide, RightWide, BottomWide, FullRect,
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

// Base of every UI element: a rectangle placed by anchors and offsets in its parent control (or
// the window), with a minimum size computed from its content, size flags for containers, pivot
// and scale, focus, a mouse filter, clipping, a tooltip and a theme. Input arrives through the
// tree's Gui (see gui.hpp) in the control's own coordinates.
class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // --- Rectangle ------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect2& r);
    Vec2 global_position() const;
    void set_global_position(Vec2 p);
    Rect2 global_rect() const;  // axis-aligned bounds on the canvas
    // The rectangle anchors refer to: the parent control's, or the window for the top control.
    Rect2 parent_anchor_rect() const;

    float anchor(Side side) const { return anchors_[side]; }
    float offset(Side side) const { return offsets_[side]; }
    void set_anchor(Side side, float value, bool keep_offset = false);
    void set_offset(Side side, float value);
    void set_anchors_preset(LayoutPreset preset);
    // Anchors and offsets so that the control sits at the preset spot at its minimum (or current)
    // size, `margin` away from the edges; FullRect fills the parent.
    void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f);
    // Centred in the parent at its current size, staying centred on resizes.
    void center_in_parent() { set_anchors_and_offsets_preset(LayoutPreset::Center); }

    // --- Minimum size ---------------------------------------------------------------------
    void set_custom_minimum_size(Vec2 s);
    Vec2 custom_minimum_size() const { return custom_min_; }
    // max(custom minimum, content minimum), cached until update_minimum_size().
    Vec2 combined_minimum_size() const;
    // Content changed in a way that changes the minimum size: parents re-lay out.
    void update_minimum_size();

    // --- Container hints ------------------------------------------------------------------
    void set_h_size_flags(std::uint8_t flags);
    void set_v_size_flags(std::uint8_t flags);
    std::uint8_t h_size_flags() const { return h_flags_; }
    std::uint8_t v_size_flags() const { return v_flags_; }
    void set_stretch_ratio(float r);
    float stretch_ratio() const { return stretch_ratio_; }

    // --- Transform ------------------------------------------------------------------------
    void set_pivot_offset(Vec2 p);
    Vec2 pivot_offset() const { return pivot_; }
    void set_scale(Vec2 s);
    Vec2 scale() const { return scale_; }
    void set_rotation(float radians);
    float rotation() const { return rotation_; }
    Transform2D local_transform() const override;
    Vec2 to_local(Vec2 canvas_point) const { return global_transform().xform_inv(canvas_point); }
    Vec2 to_canvas(Vec2 local_point) const { return global_transform().xform(local_point); }
    // Local space to the screen (design pixels, where pointer input arrives): through the canvas
    // layer's transform, or the current camera's view for controls in the world.
    Transform2D screen_transform() const;
    Vec2 screen_to_local(Vec2 screen_point) const { return screen_transform().xform_inv(screen_point); }
    Vec2 to_screen(Vec2 local_point) const { return screen_transform().xform(local_point); }
    Rect2 screen_rect() const;  // axis-aligned bounds on the screen

    // Opacity: a shortcut for the alpha of modulate (passes to children) and self_modulate.
    void set_opacity(float a) { set_modulate(modulate().with_alpha(a)); }
    float opacity() const { return modulate().a; }

    // --- Focus ----------------------------------------------------------------------------
    void set_focus_mode(FocusMode m);
    FocusMode focus_mode() const { return focus_mode_; }
    void grab_focus();
    void release_focus();
    bool has_focus() const;

    // --- Pointer --------------------------------------------------------------------------
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    MouseFilter mouse_filter() const { return mouse_filter_; }
    // Clips the drawing of the control and its whole subtree (sprites too) and the pointer input
    // its descendants receive.
    void set_clip_contents(bool on);
    bool clips_contents() const { return clip_contents_; }
    virtual bool has_point(Vec2 local) const { return Rect2({}, size_).has_point(local); }
    bool is_hovered() const;
    // Marks the event being delivered as taken: it goes to no other control and no unhandled pass.
    void accept_event();

    // --- Tooltip --------------------------------------------------------------------------
    void set_tooltip_text(std::string text) { tooltip_ = std::move(text); }
    const std::string& tooltip_text() const { return tooltip_; }
    // The tooltip for a point (links in rich text answer per point); translated by the caller.
    virtual std::string tooltip_at(Vec2 /*local*/) const { return tooltip_; }

    // --- Theme ----------------------------------------------------------------------------
    // The theme of this control and its subtree (nullptr: the parent's). Kept alive here; changes
    // to it re-apply to the subtree.
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& theme() const { return theme_; }
    // A variation ("SquareButton") looked up before the control's own type.
    void set_theme_type_variation(std::string variation);
    const std::string& theme_type_variation() const { return variation_; }
    virtual std::string_view theme_type() const { return "Control"; }

    Color theme_color(std::string_view name, std::string_view type = {}) const;
    int theme_constant(std::string_view name, std::string_view type = {}) const;
    FontId theme_font(std::string_view name = "font", std::string_view type = {}) const;
    int theme_font_size(std::string_view name = "font_size", std::string_view type = {}) const;
    StyleBox theme_stylebox(std::string_view name, std::string_view type = {}) const;
    bool has_theme_stylebox(std::string_view name, std::string_view type = {}) const;

    void add_theme_color_override(std::string_view name, Color c);
    void add_theme_constant_override(std::string_view name, int v);
    void add_theme_font_override(std::string_view name, FontId f);
    void add_theme_font_size_override(std::string_view name, int size);
    void add_theme_stylebox_override(std::string_view name, const StyleBox& box);
    void clear_theme_overrides();

    // --- Texts ----------------------------------------------------------------------------
    // Visible texts are translation keys, looked up at display time and again when the locale
    // changes. Off for texts that are data (a player's name, a number).
    void set_auto_translate(bool on);
    bool auto_translate() const { return auto_translate_; }
    std::string translate(std::string_view key) const;

    // --- Signals --------------------------------------------------------------------------
    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> size_flags_changed;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<const InputEvent&> gui_input_signal;  // every event delivered, before gui_input runs
    Signal<> theme_changed;

    // --- Called by the engine -------------------------------------------------------------
    void deliver_gui_input(const InputEvent& local_event);
    void notify_mouse_entered();
    void notify_mouse_exited();
    void notify_focus(bool entered);
    void propagate_theme_changed();
    void propagate_translation_changed();
    // The parent control, or nullptr at the top of a UI subtree.
    Control* parent_control() const;
    // Repositions from anchors after the anchor rectangle changed (window resize, parent resize).
    void refresh_anchor_rect();
    // A pointer press captured by this control was taken over (a scroll list started dragging).
    virtual void pointer_cancelled() {}
    // Lets an ancestor take a pointer gesture from a descendant; true takes it (see ScrollContainer).
    virtual bool intercept_pointer(Control* /*target*/, const InputEvent& /*canvas_event*/) { return false; }
    Gui* gui() const;
    // The rectangle (local) that clipping ancestors leave visible; false when none clips.
    bool ancestor_clip(Rect2& local_clip) const;
    void redraw_subtree();

protected:
    // The minimum size that the content needs (text, icons, style margins, children).
    virtual Vec2 content_minimum_size() const { return {}; }
    // Events in local coordinates; call accept_event() to take one.
    virtual void gui_input(const InputEvent& /*event*/) {}
    virtual void on_resized() {}
    virtual void on_theme_changed() {}
    virtual void on_translation_changed() {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_exit() {}
    virtual void on_focus_changed(bool /*entered*/) {}
    void on_notification(int what) override;
    void enter_tree() override;
    void exit_tree() override;
    void draw() override;                // draws the focus box over what draw_control() drew
    virtual void draw_control() {}       // each control's own drawing
    virtual bool draws_focus_box() const { return focus_mode_ != FocusMode::None; }

    // Called when a child control's minimum size, flags or visibility changed.
    virtual void child_layout_changed(Control* /*child*/) {}
    void on_child_order_changed() override;

private:
    friend class Container;
    void apply_rect(Vec2 position, Vec2 size);
    void compute_offsets_from_rect(Vec2 position, Vec2 size);
    void notify_parent_layout();
    void refresh_subtree_clip();
    template <class T, class Get>
    std::optional<T> lookup(std::string_view name, std::string_view type, Get get) const;
    void warn_missing(std::string_view kind, std::string_view type, std::string_view name) const;

    Vec2 position_;
    Vec2 size_;
    std::array<float, 4> anchors_{0, 0, 0, 0};
    std::array<float, 4> offsets_{0, 0, 0, 0};
    Vec2 custom_min_;
    mutable Vec2 min_cache_;
    mutable bool min_valid_ = false;
    Vec2 pivot_;
    Vec2 scale_{1, 1};
    float rotation_ = 0.0f;
    float stretch_ratio_ = 1.0f;
    std::uint8_t h_flags_ = kSizeFill;
    std::uint8_t v_flags_ = kSizeFill;
    FocusMode focus_mode_ = FocusMode::None;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    bool clip_contents_ = false;
    bool auto_translate_ = true;
    bool in_rect_update_ = false;
    std::string tooltip_;
    std::shared_ptr<Theme> theme_;
    ScopedConnection theme_connection_;
    std::string variation_;
    struct Overrides {
        std::unordered_map<std::string, Color> colors;
        std::unordered_map<std::string, int> constants;
        std::unordered_map<std::string, FontId> fonts;
        std::unordered_map<std::string, int> font_sizes;
        std::unordered_map<std::string, StyleBox> styleboxes;
    };
    std::unique_ptr<Overrides> overrides_;
};

}  // namespace engine
