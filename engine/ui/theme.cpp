/*
 * Stores colours, constants, fonts, font sizes and style boxes in tables keyed by control type and
 * item name, and builds the default look. Setters write an entry and pass through touch, which
 * emits the change signal at once or, inside a batch, leaves it to the end_update that closes the
 * outermost one. Lookups are exact: they return null for a missing entry and do not follow
 * variations or "Default" themselves. Scaling makes a separate theme and leaves the source as it
 * was.
 */
#include "engine/ui/theme.hpp"

#include <cmath>
#include <cstring>

#include "engine/resources/texture_table.hpp"

namespace engine {

// "Button" and "normal" give "Button/normal". find_in builds the same layout by hand, so the two
// must change together.
std::string Theme::key(std::string_view type, std::string_view name) {
    std::string k;
    k.reserve(type.size() + name.size() + 1);
    k.append(type).push_back('/');
    k.append(name);
    return k;
}

void Theme::touch() {
    if (batch_ > 0) {
        dirty_ = true;
        return;
    }
    changed.emit();
}

// Batches nest: only the call that brings the count to zero emits, once, and only if something was
// touched. A call without an open batch does nothing.
void Theme::end_update() {
    if (batch_ > 0 && --batch_ == 0 && dirty_) {
        // Reset before emitting, so a listener that opens its own batch starts with no pending
        // change.
        dirty_ = false;
        changed.emit();
    }
}

void Theme::set_color(std::string_view type, std::string_view name, Color c) {
    colors_[key(type, name)] = c;
    touch();
}
void Theme::set_constant(std::string_view type, std::string_view name, int v) {
    constants_[key(type, name)] = v;
    touch();
}
void Theme::set_font(std::string_view type, std::string_view name, FontId f) {
    fonts_[key(type, name)] = f;
    touch();
}
void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    font_sizes_[key(type, name)] = size;
    touch();
}
void Theme::set_stylebox(std::string_view type, std::string_view name, const StyleBox& box) {
    styleboxes_[key(type, name)] = box;
    touch();
}
void Theme::set_type_variation(std::string_view variation, std::string_view base_type) {
    variations_[std::string(variation)] = std::string(base_type);
    touch();
}

// Goes one step up; a caller following a chain of variations has to repeat the call. The view
// points into the stored string and must not outlive that entry. An empty view means the type is
// no variation.
std::string_view Theme::variation_base(std::string_view type) const {
    auto it = variations_.find(type);
    return it == variations_.end() ? std::string_view{} : std::string_view(it->second);
}

// Looked up many times a frame: the key is put together on the stack, not in a new string.
template <class T>
const T* Theme::find_in(const Table<T>& table, std::string_view type, std::string_view name) {
    // Holds a key of up to 128 bytes with the slash included and no terminator, since the view
    // carries the length. Longer keys take the slower path through key() and find the same
    // entries.
    char buffer[128];
    const std::size_t n = type.size() + name.size() + 1;
    typename Table<T>::const_iterator it;
    if (n <= sizeof buffer) {
        std::memcpy(buffer, type.data(), type.size());
        buffer[type.size()] = '/';
        std::memcpy(buffer + type.size() + 1, name.data(), name.size());
        it = table.find(std::string_view(buffer, n));
    } else {
        it = table.find(key(type, name));
    }
    // The pointer leads into the table itself, so it is no copy and is valid only while the entry
    // exists.
    return it == table.end() ? nullptr : &it->second;
}

const Color* Theme::color(std::string_view type, std::string_view name) const { return find_in(colors_, type, name); }
const int* Theme::constant(std::string_view type, std::string_view name) const { return find_in(constants_, type, name); }
const FontId* Theme::font(std::string_view type, std::string_view name) const { return find_in(fonts_, type, name); }
const int* Theme::font_size(std::string_view type, std::string_view name) const { return find_in(font_sizes_, type, name); }
const StyleBox* Theme::stylebox(std::string_view type, std::string_view name) const {
    return find_in(styleboxes_, type, name);
}

// Entries of `other` replace those with the same key; the rest stay. One touch at the end means
// one signal for the whole merge.
void Theme::merge(const Theme& other) {
    for (const auto& [k, v] : other.colors_) colors_[k] = v;
    for (const auto& [k, v] : other.constants_) constants_[k] = v;
    for (const auto& [k, v] : other.fonts_) fonts_[k] = v;
    for (const auto& [k, v] : other.font_sizes_) font_sizes_[k] = v;
    for (const auto& [k, v] : other.styleboxes_) styleboxes_[k] = v;
    for (const auto& [k, v] : other.variations_) variations_[k] = v;
    touch();
}

// Colours, fonts and variations are copied as they are. In style boxes the content margins, corner
// radii and shadow size are scaled; border widths, texture margins and the shadow offset keep
// their values. Listeners of this theme are not carried over.
std::unique_ptr<Theme> Theme::scaled(float factor) const {
    auto t = std::make_unique<Theme>();
    t->colors_ = colors_;
    t->fonts_ = fonts_;
    t->variations_ = variations_;
    // Negative values pass through because a content margin of -1 is a marker, not a length.
    // Others round to whole numbers, halves away from zero: at 1.25, 16 becomes 20 and 14 becomes
    // 18 (17.5).
    auto scale = [factor](float v) { return v < 0 ? v : std::round(v * factor); };
    for (const auto& [k, v] : constants_) t->constants_[k] = static_cast<int>(scale(static_cast<float>(v)));
    for (const auto& [k, v] : font_sizes_) t->font_sizes_[k] = static_cast<int>(scale(static_cast<float>(v)));
    for (const auto& [k, v] : styleboxes_) {
        StyleBox b = v;
        for (int i = 0; i < 4; ++i) {
            b.content_margin[i] = scale(b.content_margin[i]);
            b.corner_radius[i] = scale(b.corner_radius[i]);
        }
        b.shadow_size = scale(b.shadow_size);
        t->styleboxes_[k] = b;
    }
    return t;
}

namespace {

// Order matters: a later set on the same key replaces the earlier one, and several boxes below are
// edited and stored again, each store taking the values of that moment.
void fill_default(Theme& t) {
    // Batches the many sets below into a single change signal at end_update.
    t.begin_update();
    const Color text{0.93f, 0.93f, 0.93f};
    const Color text_dim{0.55f, 0.55f, 0.58f};
    const Color accent{0.95f, 0.72f, 0.25f};
    const FontId regular = fonts().find("regular");
    const FontId bold = fonts().find("bold");
    const FontId outlined = fonts().find("outlined");

    // Fonts every type falls back to through "Default".
    t.set_font("Default", "font", regular);
    t.set_font("Default", "bold_font", bold);
    t.set_font("Default", "italics_font", regular);
    t.set_font("Default", "outline_font", outlined);
    t.set_font_size("Default", "font_size", 16);
    t.set_color("Default", "font_color", text);
    t.set_color("Default", "font_disabled_color", text_dim);
    t.set_color("Default", "font_outline_color", colors::kBlack);
    t.set_constant("Default", "outline_size", 0);
    t.set_constant("Default", "line_spacing", 2);
    StyleBox any_focus = StyleBox::flat(colors::kTransparent, 4, 2, accent);
    // Only the border is to be seen, so the focus box does not cover the control it marks.
    any_focus.draw_center = false;
    t.set_stylebox("Default", "focus", any_focus);

    // Gives the button-like boxes and the tabs the same content margins, 10 at the sides and 6
    // above and below.
    auto box = [](Color bg, float radius, float border = 0, Color bc = colors::kWhite) {
        StyleBox s = StyleBox::flat(bg, radius, border, bc);
        s.content_margin = {10, 6, 10, 6};
        return s;
    };
    StyleBox normal = box({0.20f, 0.22f, 0.27f}, 6, 1, {0.32f, 0.35f, 0.42f});
    StyleBox hover = box({0.27f, 0.30f, 0.37f}, 6, 1, {0.45f, 0.50f, 0.60f});
    StyleBox pressed = box({0.13f, 0.14f, 0.18f}, 6, 1, {0.30f, 0.33f, 0.40f});
    StyleBox disabled = box({0.17f, 0.18f, 0.21f, 0.8f}, 6, 1, {0.24f, 0.25f, 0.28f});
    StyleBox focus = box(colors::kTransparent, 6, 2, accent);
    focus.draw_center = false;
    for (const char* type : {"Button", "OptionButton", "CheckBox"}) {
        t.set_stylebox(type, "normal", normal);
        t.set_stylebox(type, "hover", hover);
        t.set_stylebox(type, "pressed", pressed);
        t.set_stylebox(type, "disabled", disabled);
        t.set_stylebox(type, "focus", focus);
        t.set_color(type, "font_hover_color", {1, 1, 1});
        t.set_color(type, "font_pressed_color", accent);
        t.set_constant(type, "h_separation", 6);
        t.set_constant(type, "min_side", 0);
    }
    t.set_constant("OptionButton", "arrow_margin", 6);
    StyleBox plain = StyleBox::empty();
    plain.content_margin = {2, 2, 2, 2};
    // Must come after the loop above, which gave CheckBox the button boxes; this replaces the four
    // state boxes and leaves the focus box in place.
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) t.set_stylebox("CheckBox", state, plain);
    t.set_color("CheckBox", "check_color", accent);
    t.set_color("CheckBox", "box_color", {0.32f, 0.35f, 0.42f});
    t.set_constant("CheckBox", "check_size", 18);

    t.set_type_variation("SquareButton", "Button");
    // Starts from the normal button box, so the hover and pressed versions below keep its border
    // colour and differ only in background. No disabled box is set for this type, which is left to
    // the base type.
    StyleBox square = normal;
    square.set_corner_radius_all(0);
    square.content_margin = {6, 6, 6, 6};
    t.set_stylebox("SquareButton", "normal", square);
    square.bg_color = hover.bg_color;
    t.set_stylebox("SquareButton", "hover", square);
    square.bg_color = pressed.bg_color;
    t.set_stylebox("SquareButton", "pressed", square);
    t.set_constant("SquareButton", "min_side", 40);

    t.set_stylebox("Panel", "panel", StyleBox::flat({0.11f, 0.12f, 0.15f, 0.96f}, 8, 1, {0.26f, 0.28f, 0.34f}));
    StyleBox pc = StyleBox::flat({0.11f, 0.12f, 0.15f, 0.96f}, 8, 1, {0.26f, 0.28f, 0.34f});
    pc.content_margin = {12, 10, 12, 10};
    // Unlike the plain Panel above, this one sets its own content margins and casts a shadow.
    pc.shadow_size = 6;
    pc.shadow_offset = {3, 4};
    t.set_stylebox("PanelContainer", "panel", pc);
    StyleBox tip = StyleBox::flat({0.06f, 0.06f, 0.08f, 0.94f}, 4, 1, {0.40f, 0.40f, 0.45f});
    tip.content_margin = {8, 5, 8, 5};
    t.set_stylebox("TooltipPanel", "panel", tip);
    t.set_font_size("TooltipLabel", "font_size", 14);
    t.set_constant("TooltipPanel", "max_width", 360);
    t.set_constant("TooltipPanel", "pointer_gap", 16);

    t.set_constant("BoxContainer", "separation", 4);
    t.set_constant("GridContainer", "h_separation", 4);
    t.set_constant("GridContainer", "v_separation", 4);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        t.set_constant("MarginContainer", side, 0);

    StyleBox bar_bg = StyleBox::flat({0.08f, 0.09f, 0.11f, 0.8f}, 3);
    StyleBox bar_grab = StyleBox::flat({0.45f, 0.48f, 0.56f}, 3);
    t.set_stylebox("ScrollContainer", "bar", bar_bg);
    t.set_stylebox("ScrollContainer", "grabber", bar_grab);
    t.set_constant("ScrollContainer", "bar_width", 8);

    t.set_stylebox("TabContainer", "panel", StyleBox::flat({0.13f, 0.14f, 0.18f}, 0, 1, {0.26f, 0.28f, 0.34f}));
    StyleBox tab = box({0.16f, 0.17f, 0.21f}, 4);
    // Rounds the top corners only, since the bottom edge meets the panel that TabContainer draws
    // right below the bar.
    tab.corner_radius = {4, 4, 0, 0};
    t.set_stylebox("TabContainer", "tab_unselected", tab);
    // The same box with another background: equal margins matter because TabContainer measures
    // tabs with the selected style only, even where it draws the unselected one.
    tab.bg_color = {0.24f, 0.26f, 0.32f};
    t.set_stylebox("TabContainer", "tab_selected", tab);
    t.set_color("TabContainer", "font_selected_color", accent);

    t.set_stylebox("ProgressBar", "background", StyleBox::flat({0.08f, 0.09f, 0.11f}, 4, 1, {0.25f, 0.26f, 0.30f}));
    t.set_stylebox("ProgressBar", "fill", StyleBox::flat({0.30f, 0.70f, 0.35f}, 4));

    t.set_stylebox("HSlider", "slider", StyleBox::flat({0.08f, 0.09f, 0.11f}, 3));
    t.set_stylebox("HSlider", "grabber_area", StyleBox::flat(accent.with_alpha(0.6f), 3));
    t.set_color("HSlider", "grabber_color", {0.92f, 0.92f, 0.95f});
    t.set_color("HSlider", "grabber_disabled_color", text_dim);
    t.set_constant("HSlider", "grabber_radius", 9);

    StyleBox edit = StyleBox::flat({0.07f, 0.08f, 0.10f}, 4, 1, {0.32f, 0.35f, 0.42f});
    edit.content_margin = {8, 5, 8, 5};
    t.set_stylebox("LineEdit", "normal", edit);
    // Shares the button's focus box, a border without a centre, so the text and the normal
    // background stay visible under it.
    t.set_stylebox("LineEdit", "focus", focus);
    t.set_color("LineEdit", "caret_color", {1, 1, 1});
    t.set_color("LineEdit", "selection_color", accent.with_alpha(0.35f));
    t.set_color("LineEdit", "font_placeholder_color", text_dim);

    StyleBox menu = StyleBox::flat({0.10f, 0.11f, 0.14f, 0.98f}, 4, 1, {0.35f, 0.37f, 0.44f});
    menu.content_margin = {4, 4, 4, 4};
    menu.shadow_size = 4;
    // Scaling leaves this offset alone while the shadow size grows, so 2, 3 holds in the large
    // variant too.
    menu.shadow_offset = {2, 3};
    t.set_stylebox("PopupMenu", "panel", menu);
    t.set_stylebox("PopupMenu", "hover", StyleBox::flat({0.28f, 0.31f, 0.40f}, 3));
    t.set_constant("PopupMenu", "item_height", 28);
    t.set_constant("PopupMenu", "item_padding", 10);
    t.set_color("PopupMenu", "separator_color", {0.30f, 0.32f, 0.38f});

    t.set_color("RichTextLabel", "default_color", text);
    t.set_color("RichTextLabel", "link_color", {0.55f, 0.78f, 1.0f});
    t.set_constant("RichTextLabel", "image_size", 0);

    t.set_color("Label", "font_shadow_color", colors::kTransparent);
    // An empty box draws no background, so a label shows only its text unless a theme replaces
    // this entry.
    t.set_stylebox("Label", "normal", StyleBox::empty());
    t.set_font_size("Label", "font_size", 16);
    t.end_update();
}

}  // namespace

// The large variant is the same theme scaled by 1.25: font size 16 becomes 20, a minimum side of
// 40 becomes 50 and a check size of 18 becomes 23 (22.5 rounded). The unscaled one is dropped on
// return.
std::unique_ptr<Theme> make_default_theme(ThemeVariant variant) {
    auto t = std::make_unique<Theme>();
    fill_default(*t);
    if (variant == ThemeVariant::Large) return t->scaled(1.25f);
    return t;
}

// Built at the first call and shared by all callers until the program ends. The font ids are
// looked up at that moment, so the fonts must be registered before anything asks for this theme.
const Theme& default_theme() {
    static const std::unique_ptr<Theme> theme = make_default_theme();
    return *theme;
}

}  // namespace engine
