/*
 * Keeps a control's rectangle, minimum size, theme values and clipping up to date as its
 * surroundings change. Anchors and offsets are the lasting form of a rectangle; apply_rect turns
 * them into position and size and passes a size change down to the children. Minimum sizes travel
 * the other way: update_minimum_size measures again and tells the parent, which a container
 * answers with a sort. Theme changes walk down the tree and end in new measures. Focus, hover and
 * event acceptance live in the Gui, which a control reaches through its tree and does without
 * while outside one.
 */
#include "engine/ui/control.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/ui/container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}
Control::~Control() {
    if (clip_contents_) set_subtree_clip(*this, std::nullopt);
}

Gui* Control::gui() const { return Gui::find(tree()); }

// Looks at the direct parent alone, so a plain node in between ends anchoring, theme look-up and
// layout notices alike.
Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

// --- Rectangle ------------------------------------------------------------------------------

Rect2 Control::parent_anchor_rect() const {
    // Positions are relative to the parent, so its rectangle starts at zero. A top-level control
    // is anchored to the window, and one outside a tree to the design size, so that anchors give
    // usable numbers before it is added.
    if (const Control* p = parent_control()) return {{}, p->size_};
    if (const Gui* g = gui()) return g->window_rect();
    return {{}, {Gui::kDesignWidth, Gui::kDesignHeight}};
}

// The inverse of refresh_anchor_rect: it finds the offsets that make the present anchors yield
// this rectangle. In a parent 800 wide, a control at x 700 and 80 wide with its right anchor at 1
// gets a right offset of 780 - 800 = -20.
void Control::compute_offsets_from_rect(Vec2 p, Vec2 s) {
    const Vec2 ps = parent_anchor_rect().size;
    offsets_[kSideLeft] = p.x - anchors_[kSideLeft] * ps.x;
    offsets_[kSideTop] = p.y - anchors_[kSideTop] * ps.y;
    offsets_[kSideRight] = p.x + s.x - anchors_[kSideRight] * ps.x;
    offsets_[kSideBottom] = p.y + s.y - anchors_[kSideBottom] * ps.y;
}

// Works out each edge as anchor times parent size plus offset. A right anchor of 1 with offset -20
// puts the edge at 780 in a parent 800 wide and at 980 once the parent is 1000 wide.
void Control::refresh_anchor_rect() {
    const Vec2 ps = parent_anchor_rect().size;
    const Vec2 p{anchors_[kSideLeft] * ps.x + offsets_[kSideLeft], anchors_[kSideTop] * ps.y + offsets_[kSideTop]};
    const Vec2 e{anchors_[kSideRight] * ps.x + offsets_[kSideRight], anchors_[kSideBottom] * ps.y + offsets_[kSideBottom]};
    apply_rect(p, e - p);
}

// The size is raised to the minimum here, but the offsets keep what was asked for. A control asked
// to be 50 wide with a minimum of 80 shows 80, and can return to 50 when the minimum shrinks and
// the anchors are applied again.
void Control::apply_rect(Vec2 p, Vec2 s) {
    const Vec2 min = combined_minimum_size();
    s = {std::max(s.x, min.x), std::max(s.y, min.y)};
    position_ = p;
    // A plain move stops here: children are placed relative to this control, so neither they nor
    // its own drawing depend on the position.
    if (s == size_) return;
    size_ = s;
    queue_redraw();
    if (clip_contents_) refresh_subtree_clip();
    // on_resized or a resized handler may set the size again and land here. The inner call stores
    // the new size but sends no second notice, which stops endless recursion; the outer call then
    // places the children by the size that was stored last.
    if (in_rect_update_) return;
    in_rect_update_ = true;
    on_resized();
    resized.emit();
    // Children anchored to this control follow it; children of containers are placed by the
    // container's sort instead.
    for (const auto& c : children())
        if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->refresh_anchor_rect();
    in_rect_update_ = false;
}

void Control::set_position(Vec2 p) {
    // The offsets are written first, so the next anchor refresh arrives at this same rectangle
    // instead of undoing the move.
    compute_offsets_from_rect(p, size_);
    apply_rect(p, size_);
}

void Control::set_size(Vec2 s) {
    compute_offsets_from_rect(position_, s);
    apply_rect(position_, s);
}

void Control::set_rect(const Rect2& r) {
    compute_offsets_from_rect(r.position, r.size);
    apply_rect(r.position, r.size);
}

Vec2 Control::global_position() const { return global_transform().xform(Vec2{}); }

void Control::set_global_position(Vec2 p) {
    const CanvasItem* parent = parent_item();
    set_position(parent ? parent->global_transform().xform_inv(p) : p);
}

Rect2 Control::global_rect() const { return global_transform().xform_rect(Rect2({}, size_)); }

Transform2D Control::screen_transform() const { return engine::screen_transform(*this); }
Rect2 Control::screen_rect() const { return screen_transform().xform_rect(Rect2({}, size_)); }

void Control::set_anchor(Side side, float value, bool keep_offset) {
    const Rect2 r = rect();
    anchors_[side] = value;
    // Keeping the offset lets the edge jump to its new anchor. Otherwise the rectangle taken above
    // stays and the offset absorbs the change: a right edge at 200 in a parent 800 wide goes from
    // offset 200 to -600 when its anchor goes from 0 to 1.
    if (keep_offset) refresh_anchor_rect();
    else compute_offsets_from_rect(r.position, r.size);
}

void Control::set_offset(Side side, float value) {
    offsets_[side] = value;
    refresh_anchor_rect();
}

namespace {
// The entries run left, top, right, bottom. Equal values on an axis pin it to one point of the
// parent, while 0 and 1 stretch it.
std::array<float, 4> preset_anchors(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TopLeft: return {0, 0, 0, 0};
        case LayoutPreset::TopRight: return {1, 0, 1, 0};
        case LayoutPreset::BottomLeft: return {0, 1, 0, 1};
        case LayoutPreset::BottomRight: return {1, 1, 1, 1};
        case LayoutPreset::CenterLeft: return {0, 0.5f, 0, 0.5f};
        case LayoutPreset::CenterTop: return {0.5f, 0, 0.5f, 0};
        case LayoutPreset::CenterRight: return {1, 0.5f, 1, 0.5f};
        case LayoutPreset::CenterBottom: return {0.5f, 1, 0.5f, 1};
        case LayoutPreset::Center: return {0.5f, 0.5f, 0.5f, 0.5f};
        case LayoutPreset::LeftWide: return {0, 0, 0, 1};
        case LayoutPreset::TopWide: return {0, 0, 1, 0};
        case LayoutPreset::RightWide: return {1, 0, 1, 1};
        case LayoutPreset::BottomWide: return {0, 1, 1, 1};
        case LayoutPreset::FullRect: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset) {
    const Rect2 r = rect();
    anchors_ = preset_anchors(preset);
    // The control stays where it is, and only its way of following the parent changes. With
    // FullRect, a control at x 10 and 100 wide in a parent of 800 gets offsets 10 and -690, so a
    // parent of 900 makes it 200 wide.
    compute_offsets_from_rect(r.position, r.size);
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    anchors_ = preset_anchors(preset);
    const Vec2 ps = parent_anchor_rect().size;
    const Vec2 min = combined_minimum_size();
    const Vec2 s{std::max(size_.x, min.x), std::max(size_.y, min.y)};
    // Per axis: a stretched axis keeps `margin` from both edges, a pinned one sits at its anchor.
    auto axis = [&](int lo, int hi, float parent_len, float len) {
        const float a0 = anchors_[lo], a1 = anchors_[hi];
        // With a margin of 10 and a length of 100, a stretched axis gets offsets 10 and -10, one
        // pinned at 0 gets 10 and 110, and one pinned at 1 gets -110 and -10. An axis pinned in
        // between is centred on its anchor with -50 and 50, and the margin plays no part.
        if (a0 != a1) {
            offsets_[lo] = margin;
            offsets_[hi] = -margin;
        } else if (a0 == 0.0f) {
            offsets_[lo] = margin;
            offsets_[hi] = margin + len;
        } else if (a0 == 1.0f) {
            offsets_[lo] = -margin - len;
            offsets_[hi] = -margin;
        } else {
            offsets_[lo] = -len * 0.5f;
            offsets_[hi] = len * 0.5f;
        }
        (void)parent_len;
    };
    axis(kSideLeft, kSideRight, ps.x, s.x);
    axis(kSideTop, kSideBottom, ps.y, s.y);
    refresh_anchor_rect();
}

// --- Minimum size ---------------------------------------------------------------------------

void Control::set_custom_minimum_size(Vec2 s) {
    if (custom_min_ == s) return;
    custom_min_ = s;
    update_minimum_size();
}

// The content is measured only when the cache is invalid, so whatever changes the content has to
// call update_minimum_size, or callers go on getting the old size.
Vec2 Control::combined_minimum_size() const {
    if (!min_valid_) {
        const Vec2 content = content_minimum_size();
        min_cache_ = {std::max(content.x, custom_min_.x), std::max(content.y, custom_min_.y)};
        min_valid_ = true;
    }
    return min_cache_;
}

void Control::update_minimum_size() {
    // No measured size is negative, so -1 makes an invalid cache count as a change and the parent
    // is told.
    const Vec2 old = min_valid_ ? min_cache_ : Vec2{-1, -1};
    min_valid_ = false;
    const Vec2 now = combined_minimum_size();
    queue_redraw();
    // Stopping at an unchanged size keeps a redraw-only change from setting off sorts all the way
    // up the tree.
    if (now == old) return;
    minimum_size_changed.emit();
    Control* p = parent_control();
    // Hidden controls take no room in a container, so the parent is not told; on_notification
    // tells it when the control is shown again.
    if (p && is_visible()) p->child_layout_changed(this);
    // Outside a container the anchors place the control again: it grows to a larger minimum and
    // returns to its anchored size when the minimum shrinks.
    if (!dynamic_cast<Container*>(p)) refresh_anchor_rect();
}

void Control::notify_parent_layout() {
    if (Control* p = parent_control()) p->child_layout_changed(this);
}

void Control::set_h_size_flags(std::uint8_t flags) {
    if (h_flags_ == flags) return;
    h_flags_ = flags;
    size_flags_changed.emit();
    notify_parent_layout();
}

void Control::set_v_size_flags(std::uint8_t flags) {
    if (v_flags_ == flags) return;
    v_flags_ = flags;
    size_flags_changed.emit();
    notify_parent_layout();
}

void Control::set_stretch_ratio(float r) {
    if (stretch_ratio_ == r) return;
    stretch_ratio_ = r;
    notify_parent_layout();
}

// A new order concerns no single child, hence the null; overrides of child_layout_changed have to
// accept it.
void Control::on_child_order_changed() { child_layout_changed(nullptr); }

// --- Transform ------------------------------------------------------------------------------

void Control::set_pivot_offset(Vec2 p) { pivot_ = p; }
// Scale, pivot and rotation act on the transform alone. The size and the parent's layout stay as
// they are, so changing them queues no sort.
void Control::set_scale(Vec2 s) { scale_ = s; }
void Control::set_rotation(float radians) { rotation_ = radians; }

Transform2D Control::local_transform() const {
    if (scale_ == Vec2{1, 1} && rotation_ == 0.0f) return Transform2D::translation(position_);
    // Read from the right: the pivot moves to the origin, the control is scaled and turned there,
    // and then it moves to its place. With position 0, pivot (50, 20) and scale 2, the pivot stays
    // at (50, 20) and the top left corner goes to (-50, -20).
    return Transform2D::translation(position_ + pivot_) * Transform2D::make(rotation_, {}, scale_) *
           Transform2D::translation(-pivot_);
}

// --- Focus and pointer ----------------------------------------------------------------------

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    if (m == FocusMode::None && has_focus()) release_focus();
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::None) return;
    if (Gui* g = gui()) g->set_focus(this);
}

void Control::release_focus() {
    // The owner test keeps this control from clearing a focus that belongs to another one.
    if (Gui* g = gui(); g && g->focus_owner() == this) g->set_focus(nullptr);
}

bool Control::has_focus() const {
    const Gui* g = gui();
    return g && g->focus_owner() == this;
}

bool Control::is_hovered() const {
    const Gui* g = gui();
    return g && g->hovered() == this;
}

void Control::accept_event() {
    if (Gui* g = gui()) g->accept_event();
}

void Control::set_clip_contents(bool on) {
    if (on == clip_contents_) return;
    clip_contents_ = on;
    refresh_subtree_clip();
}

void Control::refresh_subtree_clip() {
    // The clip is this control's own rectangle by its present size, which is why apply_rect calls
    // this again after a size change.
    set_subtree_clip(*this, clip_contents_ ? std::optional<Rect2>(Rect2({}, size_)) : std::nullopt);
}

void Control::deliver_gui_input(const InputEvent& local_event) {
    // Listeners hear the event before the control's own handler, and the handler runs whether or
    // not a listener accepted it.
    gui_input_signal.emit(local_event);
    gui_input(local_event);
}

void Control::notify_mouse_entered() {
    on_mouse_enter();
    mouse_entered.emit();
}

void Control::notify_mouse_exited() {
    on_mouse_exit();
    mouse_exited.emit();
}

void Control::notify_focus(bool entered) {
    queue_redraw();
    on_focus_changed(entered);
    if (entered) focus_entered.emit();
    else focus_exited.emit();
}

// --- Theme ----------------------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<Theme> theme) {
    if (theme_ == theme) return;
    // The old theme's connection has to go before the new one is made, or changes in a theme no
    // longer used would still reach this control.
    theme_connection_.disconnect();
    theme_ = std::move(theme);
    if (theme_) theme_connection_ = theme_->changed.connect(this, [this] { propagate_theme_changed(); });
    propagate_theme_changed();
}

void Control::set_theme_type_variation(std::string variation) {
    if (variation_ == variation) return;
    variation_ = std::move(variation);
    propagate_theme_changed();
}

void Control::propagate_theme_changed() {
    std::vector<Control*> stack{this};
    while (!stack.empty()) {
        Control* c = stack.back();
        stack.pop_back();
        // The hook runs before the measuring, so a control that keeps derived data, such as
        // Button's shown text, rebuilds it first and is measured with the new values.
        c->on_theme_changed();
        c->theme_changed.emit();
        c->update_minimum_size();
        c->queue_redraw();
        for (const auto& child : c->children())
            if (auto* ctl = dynamic_cast<Control*>(child.get()); ctl && !ctl->theme_) stack.push_back(ctl);
    }
}

template <class T, class Get>
std::optional<T> Control::lookup(std::string_view name, std::string_view type, Get get) const {
    // The chain of themes: each control's own from here up, then the default.
    const Theme* chain[32];
    int chain_len = 0;
    // Stops at 31 themes so that the last of the 32 places stays free for the default theme.
    for (const Control* c = this; c && chain_len < 31; c = c->parent_control())
        if (c->theme_) chain[chain_len++] = c->theme_.get();
    chain[chain_len++] = &default_theme();

    // The types: the variation (or the asked type) and the bases it names, the control's own type,
    // then "Default".
    std::string_view types[8];
    int type_len = 0;
    auto push_type = [&](std::string_view t) {
        for (int i = 0; i < type_len; ++i)
            if (types[i] == t) return;
        if (type_len < 8) types[type_len++] = t;
    };
    std::string_view first = !type.empty() ? type : (!variation_.empty() ? std::string_view(variation_) : theme_type());
    // The variation and its bases may fill at most 6 of the 8 places, which leaves one for the
    // control's own type and one for "Default".
    for (std::string_view t = first; !t.empty() && type_len < 6;) {
        push_type(t);
        std::string_view base;
        // The nearest theme that names a base for this type decides how the chain goes on.
        for (int i = 0; i < chain_len && base.empty(); ++i) base = chain[i]->variation_base(t);
        t = base;
    }
    if (type.empty()) push_type(theme_type());
    push_type("Default");

    // Themes are the outer loop, so a nearer theme wins with any of the types before a farther one
    // is asked. If the parent's theme has a font_color for "Default" and the default theme has one
    // for "Button", a button gets the parent's.
    for (int i = 0; i < chain_len; ++i)
        for (int k = 0; k < type_len; ++k)
            if (const T* v = get(*chain[i], types[k], name)) return *v;
    return std::nullopt;
}

void Control::warn_missing(std::string_view kind, std::string_view type, std::string_view name) const {
    // Look-ups happen on every measure and draw, so each type and name pair is logged once for the
    // whole run and not once per frame.
    static std::set<std::string> warned;
    std::string key = std::string(type) + "/" + std::string(name);
    if (!warned.insert(key).second) return;
    log_warning("ui", "theme " + std::string(kind) + " '" + std::string(name) + "' of '" + std::string(type) +
                          "' is missing; using the default theme's");
}

namespace {
template <class T>
const T* find_override(const std::unordered_map<std::string, T>& table, std::string_view name) {
    auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : &it->second;
}
}  // namespace

// An override on this control wins whatever type is asked for; it is not looked for on the
// parents. A colour found nowhere is logged and comes back as magenta, which stands out on screen,
// where the other getters fall back to 0, 16 or an empty box.
Color Control::theme_color(std::string_view name, std::string_view type) const {
    if (overrides_)
        if (const Color* c = find_override(overrides_->colors, name)) return *c;
    auto v = lookup<Color>(name, type, [](const Theme& t, std::string_view ty, std::string_view n) { return t.color(ty, n); });
    if (!v) warn_missing("colour", type.empty() ? theme_type() : type, name);
    return v.value_or(colors::kMagenta);
}

int Control::theme_constant(std::string_view name, std::string_view type) const {
    if (overrides_)
        if (const int* c = find_override(overrides_->constants, name)) return *c;
    auto v = lookup<int>(name, type, [](const Theme& t, std::string_view ty, std::string_view n) { return t.constant(ty, n); });
    if (!v) warn_missing("constant", type.empty() ? theme_type() : type, name);
    return v.value_or(0);
}

FontId Control::theme_font(std::string_view name, std::string_view type) const {
    if (overrides_)
        if (const FontId* c = find_override(overrides_->fonts, name)) return *c;
    auto v = lookup<FontId>(name, type, [](const Theme& t, std::string_view ty, std::string_view n) { return t.font(ty, n); });
    if (!v) warn_missing("font", type.empty() ? theme_type() : type, name);
    return v.value_or(0);
}

int Control::theme_font_size(std::string_view name, std::string_view type) const {
    if (overrides_)
        if (const int* c = find_override(overrides_->font_sizes, name)) return *c;
    auto v = lookup<int>(name, type, [](const Theme& t, std::string_view ty, std::string_view n) { return t.font_size(ty, n); });
    if (!v) warn_missing("font size", type.empty() ? theme_type() : type, name);
    return v.value_or(16);
}

StyleBox Control::theme_stylebox(std::string_view name, std::string_view type) const {
    if (overrides_)
        if (const StyleBox* c = find_override(overrides_->styleboxes, name)) return *c;
    auto v = lookup<StyleBox>(name, type,
                              [](const Theme& t, std::string_view ty, std::string_view n) { return t.stylebox(ty, n); });
    if (!v) warn_missing("style box", type.empty() ? theme_type() : type, name);
    return v.value_or(StyleBox::empty());
}

// A quiet test that logs nothing. It asks for the exact type alone, without variations, their
// bases or "Default", so theme_stylebox may still find a box where this returns false.
bool Control::has_theme_stylebox(std::string_view name, std::string_view type) const {
    if (overrides_ && find_override(overrides_->styleboxes, name)) return true;
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme_ && c->theme_->stylebox(type.empty() ? theme_type() : type, name)) return true;
    return default_theme().stylebox(type.empty() ? theme_type() : type, name) != nullptr;
}

void Control::add_theme_color_override(std::string_view name, Color c) {
    // The tables are made at the first override, so a control without any carries just a null
    // pointer, which the getters test for.
    if (!overrides_) overrides_ = std::make_unique<Overrides>();
    overrides_->colors[std::string(name)] = c;
    propagate_theme_changed();
}
void Control::add_theme_constant_override(std::string_view name, int v) {
    if (!overrides_) overrides_ = std::make_unique<Overrides>();
    overrides_->constants[std::string(name)] = v;
    propagate_theme_changed();
}
void Control::add_theme_font_override(std::string_view name, FontId f) {
    if (!overrides_) overrides_ = std::make_unique<Overrides>();
    overrides_->fonts[std::string(name)] = f;
    propagate_theme_changed();
}
void Control::add_theme_font_size_override(std::string_view name, int size) {
    if (!overrides_) overrides_ = std::make_unique<Overrides>();
    overrides_->font_sizes[std::string(name)] = size;
    propagate_theme_changed();
}
void Control::add_theme_stylebox_override(std::string_view name, const StyleBox& box) {
    if (!overrides_) overrides_ = std::make_unique<Overrides>();
    overrides_->styleboxes[std::string(name)] = box;
    propagate_theme_changed();
}
void Control::clear_theme_overrides() {
    overrides_.reset();
    propagate_theme_changed();
}

// --- Texts ----------------------------------------------------------------------------------

void Control::set_auto_translate(bool on) {
    if (auto_translate_ == on) return;
    auto_translate_ = on;
    // The text itself is unchanged but its shown form is not, so the control has to rebuild it as
    // it would after a change of language. Children keep their own setting and are not visited.
    on_translation_changed();
}

std::string Control::translate(std::string_view key) const {
    return auto_translate_ ? translations().tr_shown(key) : std::string(key);
}

void Control::propagate_translation_changed() {
    std::vector<Control*> stack{this};
    while (!stack.empty()) {
        Control* c = stack.back();
        stack.pop_back();
        c->on_translation_changed();
        for (const auto& child : c->children())
            if (auto* ctl = dynamic_cast<Control*>(child.get())) stack.push_back(ctl);
    }
}

// --- Tree -----------------------------------------------------------------------------------

void Control::enter_tree() {
    if (clip_contents_) refresh_subtree_clip();  // a pooled control may come back with a new identity
    // The theme (and so every measure) may differ where the control now sits.
    on_theme_changed();
    // The hook above has rebuilt what depends on the theme. Dropping the cache now makes
    // refresh_anchor_rect measure again, against a parent size that may be new, and the parent is
    // told once the rectangle is in place.
    min_valid_ = false;
    refresh_anchor_rect();
    notify_parent_layout();
}

void Control::exit_tree() {
    if (Gui* g = gui()) g->control_exiting(this);
}

void Control::on_notification(int what) {
    CanvasItem::on_notification(what);
    if (what == kNotificationVisibilityChanged) {
        if (Gui* g = gui()) g->control_visibility_changed(this);
        // Containers leave hidden children out, so both showing and hiding a child mean that the
        // others have to be placed again.
        notify_parent_layout();
    }
}

// Intersects the global rectangles of the clipping ancestors and converts the result to this
// control's own space. Clips covering x 0 to 100 and 50 to 200 leave 50 to 100. When no ancestor
// clips, it returns false and leaves local_clip untouched.
bool Control::ancestor_clip(Rect2& local_clip) const {
    // Each item's drawing clips itself to what its clipping ancestors show, so a scrolled list
    // never draws outside its window.
    bool any = false;
    Rect2 clip;
    for (const Control* a = parent_control(); a; a = a->parent_control()) {
        if (!a->clip_contents_) continue;
        const Rect2 r = a->global_rect();
        // The first rectangle is taken as it is, because there is no earlier clip to intersect it
        // with.
        clip = any ? clip.intersection(r) : r;
        any = true;
    }
    if (any) local_clip = global_transform().affine_inverse().xform_rect(clip);
    return any;
}

void Control::redraw_subtree() {
    // Walks canvas items and not just controls, so other drawn children are redrawn too; a child
    // that is no canvas item ends its branch.
    std::vector<CanvasItem*> stack{this};
    while (!stack.empty()) {
        CanvasItem* c = stack.back();
        stack.pop_back();
        c->queue_redraw();
        for (const auto& k : c->children())
            if (auto* item = CanvasItem::from_node(k.get())) stack.push_back(item);
    }
}

void Control::draw() {
    // Clipping by ancestors is the frame collector's (see set_subtree_clip), so moving a scroll
    // list redraws nothing.
    draw_control();
    // Drawn last, so the focus box lies over whatever draw_control has painted.
    if (draws_focus_box() && has_focus()) theme_stylebox("focus").draw(*this, Rect2({}, size_));
}

}  // namespace engine
