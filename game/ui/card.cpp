/*
 * Builds a selectable card from a picture and a scrolling text, and turns pointer and key input
 * into signals. Pointer presses on the card or its text go through on_pointer, and action keys
 * through on_unhandled; both end in press, which toggles the outline. show_outline then adjusts
 * scale, text and picture, and draw_control paints the face and the outline.
 */
#include "game/ui/card.hpp"

#include <cmath>
#include <optional>

#include "engine/input/action_map.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/colors.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/handle_meta.hpp"

namespace game {

namespace {

constexpr engine::Color kOutline{1.0f, 0.86f, 0.35f, 1.0f};
constexpr engine::Rect2 kTextRect{{20.0f, 120.0f}, {192.0f, 190.0f}};

// A closed outline of a rectangle with rounded corners, like the card frame's.
std::vector<engine::Vec2> rounded_ring(const engine::Rect2& r, float radius) {
    constexpr int kSegments = 6;
    constexpr float kPi = 3.14159265f;
    // Corner centres run clockwise on screen from the top right, matching the angles below.
    const engine::Vec2 centres[4] = {{r.end().x - radius, r.position.y + radius},
                                     {r.end().x - radius, r.end().y - radius},
                                     {r.position.x + radius, r.end().y - radius},
                                     {r.position.x + radius, r.position.y + radius}};
    std::vector<engine::Vec2> points;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= kSegments; ++k) {
            // Each corner sweeps a quarter turn in 7 points: corner 0 goes from -90 degrees
            // (straight up) to 0 (right), corner 1 from 0 to 90 (down).
            const float a = (static_cast<float>(c) - 1.0f + static_cast<float>(k) / kSegments) * kPi * 0.5f;
            points.push_back(centres[c] + engine::Vec2{std::cos(a), std::sin(a)} * radius);
        }
    // Repeating the first point closes the line, making 4 * 7 + 1 = 29 points.
    points.push_back(points.front());
    return points;
}

}  // namespace

Card::Card(std::string name) : engine::Control(std::move(name)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_pivot_offset(SIZE * 0.5f);
    picture_ = make_child<CutTextureRect>("Picture");
    picture_->set_expand(true);
    picture_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    // Centred across the card: x is (232 - 88) / 2 = 72, and the top is 65 - 44 = 21.
    picture_->set_rect({{(SIZE.x - PICTURE_SIZE.x) * 0.5f, TEXTURE_Y - PICTURE_SIZE.y * 0.5f}, PICTURE_SIZE});
    picture_->set_mouse_filter(engine::MouseFilter::Ignore);  // a press on it is a press on the card
    picture_->clickable = true;                                // so it may play its extra part
    picture_->set_animated(false);
    text_ = make_child<engine::RichTextLabel>("", "Text");
    text_->set_rect(kTextRect);
    text_->set_pivot_offset(kTextRect.size * 0.5f);
    text_->set_scroll_active(true);
    text_->set_auto_translate(false);
    text_centre_ = kTextRect.center();
    meta_.attach(*text_);
    // Presses on the text count as presses on the card; its links still open the tooltip.
    text_->gui_input_signal.connect(this, [this](const engine::InputEvent& ev) { on_pointer(ev); });
}

Card::~Card() = default;

void Card::enter_tree() {
    engine::Control::enter_tree();
    // The handler captures this card, so exit_tree has to remove it again.
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_unhandled(ev); });
}

void Card::exit_tree() {
    if (engine::Gui* g = gui()) g->remove_unhandled_input(this);
    engine::Control::exit_tree();
}

const std::vector<engine::ColorSwap>& Card::color_swaps() const { return picture_->color_swaps(); }

// The result indexes POS, so the two must keep the same order. Matching is case-sensitive, and an
// unknown or empty tier gives 4.
int Card::face_of_tier(std::string_view tier) {
    if (tier == "RARE") return 0;
    if (tier == "UNCOMMON") return 1;
    if (tier == "EPIC") return 2;
    if (tier == "LEGENDARY") return 3;
    return 4;
}

void Card::set_face(int face) {
    // face_ stays a valid index into POS, which draw_control relies on; negative values become 0
    // too.
    face_ = face >= 0 && face < static_cast<int>(POS.size()) ? face : 0;
    queue_redraw();
}

void Card::show_card_info(const ChoiceRecord& record) {
    text_->set_text(HandleMeta::bold_links(record.info));
    // The icon wins when a record carries both an icon and a texture.
    if (record.icon) picture_->set_cut_icon(record.icon);
    else picture_->set_picture(record.texture);
    picture_->set_modulate(record.modulate);
    // The card's own copy of the recolouring; none when the record has none.
    picture_->change_color(record.color.empty() ? std::nullopt : std::optional(record.color));
    text_->scroll_to_top();
}

void Card::show_outline(bool b, bool play_extra) {
    outline_width_ = b ? OUTLINE_WIDTH : 0.0f;
    set_scale(b ? engine::Vec2{OUTLINE_SCALE, OUTLINE_SCALE} : engine::Vec2{1.0f, 1.0f});
    // The text keeps its size and its centre inside the larger card.
    const float k = b ? 1.0f / OUTLINE_SCALE : 1.0f;
    // The inverse scale cancels the card's own: 1.08 * (1 / 1.08) = 1. The text's pivot is its
    // middle, so its centre stays put.
    text_->set_scale({k, k});
    text_->set_position(text_centre_ - kTextRect.size * 0.5f);
    picture_->set_animated(b);
    if (play_extra && !show_selectable) picture_->play_extra(b);
    queue_redraw();
}

void Card::setup_tooltip(std::string tooltip_key, std::string choose_action, std::string select_action) {
    set_tooltip_text(std::move(tooltip_key));
    choose_action_ = std::move(choose_action);
    select_action_ = std::move(select_action);
}

void Card::gui_input(const engine::InputEvent& ev) {
    if (on_pointer(ev)) accept_event();
}

// Reacts to presses only; releases, motion and input to a hidden card return false and stay
// unhandled.
bool Card::on_pointer(const engine::InputEvent& ev) {
    if (!is_visible_in_tree()) return false;
    if (const auto* b = ev.as<engine::MouseButtonEvent>(); b && b->pressed) {
        press(b->double_click);
        return true;
    }
    if (const auto* t = ev.as<engine::TouchEvent>(); t && t->pressed) {
        press(t->double_tap);
        return true;
    }
    return false;
}

bool Card::on_unhandled(const engine::InputEvent& ev) {
    if (!is_visible_in_tree()) return false;
    const engine::ActionMap& map = engine::action_map();
    // Select is tested first, so an event matching both actions only selects. An empty action name
    // switches that key off.
    if (!select_action_.empty() && map.is_press(ev, select_action_)) {
        press(false);
        return true;
    }
    if (!choose_action_.empty() && map.is_press(ev, choose_action_)) {
        press(false);
        // press(false) does not send this signal, so the choose key adds it after the normal
        // press.
        double_clicked.emit();
        return true;
    }
    return false;
}

// Signal order matters to listeners: card_click_down still sees the old outline flag, clicked sees
// the new one, and double_clicked comes last.
void Card::press(bool double_click) {
    card_click_down.emit();
    outline = !outline;
    show_outline(outline, false);
    clicked.emit();
    if (double_click) double_clicked.emit();
}

void Card::draw_control() {
    const engine::Rect2 r({}, size());
    const std::string_view art = POS[static_cast<std::size_t>(face_)];
    const float margin = art == "art/ui/panel.png" ? 16.0f : 24.0f;
    engine::StyleBox::nine_patch(engine::textures().load(art), {}, margin).draw(*this, r);
    // Growing by half the width (3 of 6) puts the stroke's inner edge on the card's border, so it
    // does not cover the face.
    if (outline_width_ > 0.0f) draw_polyline(rounded_ring(r.grow(outline_width_ * 0.5f), 12.0f), kOutline, outline_width_, true);
}

}  // namespace game
