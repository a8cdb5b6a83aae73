/*
 * Assembles the popup theme from a base theme, sheet images and a few colours. theme() merges the
 * base into a new object first, then lays the panel, button and title entries over it. panel() and
 * button() each cut a nine-patch box from a texture, whose corners keep their size when the box is
 * stretched.
 */
#include "game/ui/pop_look.hpp"

#include <array>

#include "engine/resources/texture_table.hpp"
#include "engine/ui/theme.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game::PopLook {

engine::StyleBox panel() {
    engine::StyleBox box = engine::StyleBox::nine_patch(engine::textures().load(PANEL), {}, PANEL_MARGIN);
    // Separate from the patch margin: this is the space kept for content, not where the image is
    // cut.
    box.content_margin = {18, 14, 18, 16};
    return box;
}

engine::StyleBox button(std::string_view sheet, std::string_view state) {
    static constexpr std::array<std::string_view, 4> STATES = {"normal", "hover", "pressed", "disabled"};
    // An unknown state name keeps row 0, the normal look. "disabled" is row 3, so its cell starts
    // at y = 144.
    int row = 0;
    for (std::size_t i = 0; i < STATES.size(); ++i)
        if (STATES[i] == state) row = static_cast<int>(i);
    const engine::Rect2 cell{{0.0f, BUTTON_CELL * static_cast<float>(row)}, {BUTTON_CELL, BUTTON_CELL}};
    engine::StyleBox box = engine::StyleBox::nine_patch(engine::textures().load(sheet), cell, BUTTON_MARGIN);
    box.content_margin = {16, 8, 16, 9};
    return box;
}

std::shared_ptr<engine::Theme> theme() {
    // Edits go to a fresh copy, so the shared game theme stays as it is, and a popup can change
    // its own theme without affecting others.
    auto t = std::make_shared<engine::Theme>();
    // Without services, or before the hub has a theme, the engine's default serves as the base.
    if (has_services() && svc().global.theme()) t->merge(*svc().global.theme());
    else t->merge(*engine::make_default_theme());
    t->begin_update();
    t->set_stylebox("Popup", "panel", panel());
    const engine::FontId bold = engine::fonts().find("bold");
    for (std::string_view state : {"normal", "hover", "pressed", "disabled"}) {
        t->set_stylebox("Button", state, button(BUTTON, state));
        t->set_stylebox("BlueButton", state, button(BUTTON_BLUE, state));
    }
    engine::StyleBox focus = engine::StyleBox::flat(engine::colors::kTransparent, 8, 2, Colors::POP_TEXT);
    // Leaves only the outline, so the button's current state shows through the focus box.
    focus.draw_center = false;
    t->set_stylebox("Button", "focus", focus);
    t->set_font("Button", "font", bold);
    t->set_color("Button", "font_color", BUTTON_TEXT);
    t->set_color("Button", "font_hover_color", BUTTON_TEXT);
    t->set_color("Button", "font_pressed_color", engine::Color{0.45f, 0.22f, 0.05f});
    t->set_color("Button", "font_disabled_color", engine::Color{0.32f, 0.30f, 0.28f});
    // What isn't set for BlueButton, such as the font and the pressed and disabled text colours,
    // comes from Button.
    t->set_type_variation("BlueButton", "Button");
    t->set_color("BlueButton", "font_color", engine::Color{0.06f, 0.14f, 0.28f});
    t->set_color("BlueButton", "font_hover_color", engine::Color{0.06f, 0.14f, 0.28f});
    t->set_type_variation("PopTitle", "Label");
    t->set_font("PopTitle", "font", bold);
    t->set_font_size("PopTitle", "font_size", TITLE_SIZE);
    t->set_color("PopTitle", "font_color", Colors::POP_TEXT);
    t->set_color("PopTitle", "font_outline_color", engine::Color{0.12f, 0.07f, 0.03f});
    t->set_constant("PopTitle", "outline_size", 3);
    t->set_color("RichTextLabel", "default_color", engine::Color{0.96f, 0.92f, 0.84f});
    t->set_color("RichTextLabel", "link_color", Colors::POP_TEXT);
    t->end_update();
    return t;
}

}  // namespace game::PopLook
