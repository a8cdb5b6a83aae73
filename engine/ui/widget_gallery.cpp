/*
 * Builds a still page of sample widgets, with states and values set by hand instead of by input. A
 * grid holds one titled panel per topic; each block asks section() for a column and fills it. The
 * blocks share only the grid, so one can be added or changed without touching the rest. Setters
 * that depend on content, such as selecting an item or disabling a tab, come after that content is
 * added.
 */
#include "engine/ui/widget_gallery.hpp"

#include <string>

#include "engine/resources/texture_table.hpp"
#include "engine/ui/backdrop_blur.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/h_slider.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/margin_container.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/shine_sweep.hpp"
#include "engine/ui/tab_container.hpp"
#include "engine/ui/texture_progress_bar.hpp"
#include "engine/ui/texture_rect.hpp"
#include "engine/ui/vignette.hpp"

namespace engine {
namespace {

// Adds a titled panel to the parent and returns the column inside it, so whatever the caller adds
// lands below the heading. Both expand flags let the panel fill its grid cell.
VBoxContainer* section(Control* parent, const std::string& title) {
    auto* panel = parent->make_child<PanelContainer>(title);
    panel->set_h_size_flags(kSizeExpandFill);
    panel->set_v_size_flags(kSizeExpandFill);
    auto* column = panel->make_child<VBoxContainer>();
    auto* heading = column->make_child<Label>(title);
    // The bold font is looked up once, here, and stored as an override. The heading already has
    // its parent by then, so the lookup can go through the theme chain.
    heading->add_theme_font_override("font", heading->theme_font("bold_font"));
    return column;
}

}  // namespace

// The root is handed over to the parent, which owns it; the returned pointer is for reference and
// must not be deleted by the caller.
Control* build_widget_gallery(Node* parent) {
    auto* root = parent->add(std::make_unique<ColorRect>(Color{0.05f, 0.06f, 0.08f}, "WidgetGallery"));
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margin = root->make_child<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margin_all(12);
    auto* grid = margin->make_child<GridContainer>(4);
    grid->add_theme_constant_override("h_separation", 10);
    grid->add_theme_constant_override("v_separation", 10);

    // Buttons in every state.
    {
        auto* c = section(grid, "Buttons");
        const std::pair<const char*, BaseButton::DrawMode> states[] = {
            {"Normal", BaseButton::DrawMode::Normal},   {"Hover", BaseButton::DrawMode::Hover},
            {"Pressed", BaseButton::DrawMode::Pressed}, {"Disabled", BaseButton::DrawMode::Disabled}};
        for (const auto& [label, mode] : states) {
            auto* b = c->make_child<Button>(label);
            // Pins the look, since no pointer hovers or presses in a still picture.
            b->set_draw_mode_override(mode);
            if (mode == BaseButton::DrawMode::Disabled) {
                // This button is disabled for real as well as drawn that way, to match its tooltip
                // text.
                b->set_disabled(true);
                b->set_tooltip_text("Shown while disabled");
            }
        }
        auto* row = c->make_child<HBoxContainer>();
        auto* square = row->make_child<Button>("Sq");
        square->set_theme_type_variation("SquareButton");
        auto* toggle = row->make_child<Button>("Toggle");
        toggle->set_toggle_mode(true);
        toggle->set_pressed_no_signal(true);
    }
    // Toggles, sliders and bars.
    {
        auto* c = section(grid, "Values");
        auto* on = c->make_child<CheckBox>("Check on");
        on->set_pressed_no_signal(true);
        c->make_child<CheckBox>("Check off");
        auto* off = c->make_child<CheckBox>("Disabled");
        off->set_disabled(true);
        auto* slider = c->make_child<HSlider>();
        slider->set_value_no_signal(0.35);
        auto* bar = c->make_child<ProgressBar>();
        bar->set_value(0.6);
        bar->set_show_percentage(true);
        auto* tinted = c->make_child<ProgressBar>();
        tinted->set_value(0.3);
        tinted->set_fill_color({0.85f, 0.3f, 0.25f});
    }
    // Text.
    {
        auto* c = section(grid, "Text");
        auto* wrapped = c->make_child<Label>("A label that wraps its words at the width of its box.");
        wrapped->set_autowrap(true);
        auto* centred = c->make_child<Label>("Centred");
        centred->set_horizontal_alignment(HAlign::Center);
        auto* typed = c->make_child<Label>("Typed half way");
        typed->set_percent_visible(0.5f);
        auto* rich = c->make_child<RichTextLabel>(
            "[b]Bold[/b], [i]italic[/i], [color=#ff7050]red[/color] and a [url=burn]Burn[/url] link.\n"
            "[center]centred[/center]");
        rich->set_fit_content(true);
        auto* edit = c->make_child<LineEdit>();
        edit->set_text("Typed name");
        // Selects the first five characters, "Typed", so the highlight shows next to unselected
        // text.
        edit->select(0, 5);
        auto* empty = c->make_child<LineEdit>();
        empty->set_placeholder("Placeholder");
    }
    // Lists and choices.
    {
        auto* c = section(grid, "Lists");
        auto* option = c->make_child<OptionButton>();
        for (const char* item : {"Easy", "Normal", "Hard"}) option->add_item(item);
        option->select(1);
        auto* scroll = c->make_child<ScrollContainer>();
        // Gives the scroll area a height of its own, independent of the eight rows, so that the
        // rows can overflow it and there is something to scroll.
        scroll->set_custom_minimum_size({0, 110});
        scroll->set_vertical_mode(ScrollContainer::ScrollMode::AlwaysShow);
        auto* list = scroll->make_child<VBoxContainer>();
        list->set_h_size_flags(kSizeExpandFill);
        for (int i = 1; i <= 8; ++i) list->make_child<Button>("Row " + std::to_string(i));
        // Set last, once the rows are there to scroll past; the offset shows the list part way
        // down.
        scroll->set_v_scroll(40);
    }
    // Containers and panels.
    {
        auto* c = section(grid, "Containers");
        auto* tabs = c->make_child<TabContainer>();
        tabs->set_custom_minimum_size({0, 90});
        tabs->make_child<Label>("First page")->set_name("One");
        tabs->make_child<Label>("Second page")->set_name("Two");
        // The tab is chosen by index, so both pages must exist first.
        tabs->set_tab_disabled(1, true);
        auto* row = c->make_child<HBoxContainer>();
        // Square, slightly rounded and strongly rounded corners side by side; fill, border and
        // shadow stay the same, so only the radius differs.
        for (float radius : {0.0f, 6.0f, 14.0f}) {
            auto* p = row->make_child<Panel>();
            p->set_custom_minimum_size({50, 40});
            StyleBox box = StyleBox::flat({0.25f, 0.45f, 0.7f}, radius, 2, {0.8f, 0.9f, 1.0f});
            box.shadow_size = 4;
            box.shadow_offset = {2, 3};
            p->add_theme_stylebox_override("panel", box);
        }
    }
    // Pictures.
    {
        auto* c = section(grid, "Pictures");
        // A generated picture, so the gallery needs no art on disk.
        const TextureId sheet = textures().add_generated("gallery/sheet", 32, 32);
        auto* row = c->make_child<HBoxContainer>();
        auto* pic = row->make_child<TextureRect>(sheet);
        pic->set_expand(true);
        pic->set_custom_minimum_size({48, 48});
        pic->set_stretch(TextureRect::Stretch::KeepAspectCentered);
        // The same 32 pixel sheet in the same 48 pixel box as the picture before it. Enlarging by
        // 1.5 makes the effect of the nearest filter easy to compare.
        auto* pixel = row->make_child<TextureRect>(sheet);
        pixel->set_expand(true);
        pixel->set_custom_minimum_size({48, 48});
        pixel->set_nearest_filter(true);
        pixel->set_outline(2, {1.0f, 0.85f, 0.3f});
        auto* tex_bar = c->make_child<TextureProgressBar>();
        // One sheet serves as both layers, so the two tints are what tells the filled part from
        // the rest.
        tex_bar->set_textures(sheet, sheet);
        tex_bar->set_tints({0.2f, 0.2f, 0.2f}, {0.4f, 0.9f, 0.5f});
        tex_bar->set_custom_minimum_size({0, 14});
        tex_bar->set_value(0.7);
        auto* swatch = c->make_child<ColorRect>(Color{0.9f, 0.6f, 0.2f});
        swatch->set_custom_minimum_size({0, 16});
    }
    // Effects.
    {
        auto* c = section(grid, "Effects");
        auto* card = c->make_child<ColorRect>(Color{0.35f, 0.25f, 0.55f});
        // The effect inside is anchored to the full rectangle and takes its size from the card, so
        // the card needs a height of its own.
        card->set_custom_minimum_size({0, 60});
        auto* shine = card->make_child<ShineSweep>();
        shine->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        shine->set_progress(0.45f);
        auto* vignette_box = c->make_child<ColorRect>(Color{0.6f, 0.7f, 0.5f});
        vignette_box->set_custom_minimum_size({0, 60});
        auto* vignette = vignette_box->make_child<Vignette>();
        vignette->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        vignette->set_opacity_amount(0.8f);
        // Reaches a quarter of the way in from each edge: on a box 60 high, 60 * 0.5 * 0.5 gives a
        // band of 15.
        vignette->set_intensity(0.5f);
    }
    {
        auto* c = section(grid, "Backdrop");
        auto* behind = c->make_child<Label>("Text under a dimmed, blurred backdrop");
        behind->set_autowrap(true);
        // A plain Control does not arrange its children, so they are positioned by hand and the
        // height is set here.
        auto* holder = c->make_child<Control>();
        holder->set_custom_minimum_size({0, 50});
        holder->make_child<Label>("Sharp above")->set_position({8, 4});
        auto* backdrop = holder->make_child<BackdropBlur>();
        backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        backdrop->set_blur(6);
        // Made after the backdrop, so that it comes later in child order and lies over the blur.
        holder->make_child<Button>("On top")->set_position({8, 14});
    }
    return root;
}

}  // namespace engine
