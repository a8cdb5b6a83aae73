#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/style_box.hpp"
#include "engine/util/string_map.hpp"

namespace engine {

// Named look items by control type ("Button", "Label", ...): colours, constants, fonts, font sizes
// and style boxes. A type variation ("SquareButton" based on "Button") answers from its own items
// first and then from its base type's. Controls look items up through their theme chain and then
// the default theme; see Control::theme_color and friends.
class Theme {
public:
    void set_color(std::string_view type, std::string_view name, Color c);
    void set_constant(std::string_view type, std::string_view name, int v);
    void set_font(std::string_view type, std::string_view name, FontId font);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_stylebox(std::string_view type, std::string_view name, const StyleBox& box);

    const Color* color(std::string_view type, std::string_view name) const;
    const int* constant(std::string_view type, std::string_view name) const;
    const FontId* font(std::string_view type, std::string_view name) const;
    const int* font_size(std::string_view type, std::string_view name) const;
    const StyleBox* stylebox(std::string_view type, std::string_view name) const;

    // "SquareButton" looks like a "Button" except where it says otherwise.
    void set_type_variation(std::string_view variation, std::string_view base_type);
    std::string_view variation_base(std::string_view type) const;  // empty when not a variation

    // Every item of `other` copied over this theme's own.
    void merge(const Theme& other);
    // Changes in a batch emit `changed` once, at the end.
    void begin_update() { ++batch_; }
    void end_update();

    // Font sizes, constants, margins and radii multiplied by `factor` (the bigger variant for
    // phones and tablets).
    std::unique_ptr<Theme> scaled(float factor) const;

    Signal<> changed;

private:
    template <class T>
    using Table = StringMap<T>;
    static std::string key(std::string_view type, std::string_view name);
    template <class T>
    static const T* find_in(const Table<T>& table, std::string_view type, std::string_view name);
    void touch();

    Table<Color> colors_;
    Table<int> constants_;
    Table<FontId> fonts_;
    Table<int> font_sizes_;
    Table<StyleBox> styleboxes_;
    Table<std::string> variations_;
    int batch_ = 0;
    bool dirty_ = false;
};

enum class ThemeVariant { Standard, Large };

// The engine's built-in look: every item a control asks for exists here, so lookups that miss a
// game theme still find something sensible. Built on first use.
const Theme& default_theme();
// A standalone copy of the built-in look, for games to start their theme from.
std::unique_ptr<Theme> make_default_theme(ThemeVariant variant = ThemeVariant::Standard);

}  // namespace engine
