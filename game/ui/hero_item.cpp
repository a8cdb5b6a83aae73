/*
 * Draws one hero tile out of stacked layers: a tinted background, a shine, the picture with name,
 * caption and stars, an outline, a transparent button and small corner marks. init gives the tile
 * its key and can be called again to show another hero; the other methods switch single layers on
 * or off. Optional layers start hidden. The click, pin and ban signals carry the key held at that
 * moment, so listeners need no new connection after another init.
 */
#include "game/ui/hero_item.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/constants.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/pin.hpp"
#include "game/ui/shine.hpp"
#include "game/ui/stars.hpp"

namespace game {

namespace {

constexpr std::string_view kCursorPicture = "art/ui/cursor.png";
constexpr engine::Color kOutline{1.0f, 0.85f, 0.29f, 1.0f};

// The tile's background is a light veil so that its tint shows as the tier colour (white for
// the swipe) over what lies behind; the toolkit's dark panel would turn every tint nearly black.
constexpr float kVeil = 0.3f;

engine::StyleBox tile_box() {
    engine::StyleBox box = engine::StyleBox::flat({1.0f, 1.0f, 1.0f, kVeil}, 8, 2, {1.0f, 1.0f, 1.0f, 0.8f});
    box.set_content_margin_all(0);
    return box;
}

// Scales the colour but keeps the alpha. Results above 1 are intended: white times 1.3 is brighter
// than plain white, which makes the glow.
engine::Color times(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The selection outline: a frame only, so the tile shows through.
class Outline : public engine::Panel {
public:
    Outline() : engine::Panel("Outline") { set_mouse_filter(engine::MouseFilter::Ignore); }

protected:
    void draw_control() override {
        constexpr float kWidth = 3.0f;
        // The frame is inset by half its stroke. On a tile 100 wide it runs from 1.5 to 98.5, so a
        // stroke of 3 centred on it ends at 0 and 100 and stays inside the tile.
        draw_rect({{kWidth / 2, kWidth / 2}, {size().x - kWidth, size().y - kWidth}}, kOutline, false, kWidth);
    }
};

}  // namespace

HeroItem::HeroItem(std::string name) : engine::MarginContainer(std::move(name)) {
    set_margin_all(0);
    set_mouse_filter(engine::MouseFilter::Ignore);
    panel_ = make_child<engine::Panel>("Panel");
    panel_->set_mouse_filter(engine::MouseFilter::Ignore);
    panel_->add_theme_stylebox_override("panel", tile_box());
    shine_ = make_child<Shine>();
    shine_->hide();

    inner_ = make_child<engine::MarginContainer>("Inner");
    inner_->set_margin_all(10);
    inner_->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* column = inner_->make_child<engine::VBoxContainer>("Column");
    column->set_mouse_filter(engine::MouseFilter::Ignore);
    picture_ = column->make_child<CutTextureRect>("Picture");
    picture_->set_expand(true);
    picture_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    picture_->set_v_size_flags(engine::kSizeExpandFill);
    picture_->set_mouse_filter(engine::MouseFilter::Ignore);
    name_ = column->make_child<engine::Label>("", "Name");
    // The name is shown exactly as init sets it, without another pass through the translations.
    name_->set_auto_translate(false);
    name_->set_horizontal_alignment(engine::HAlign::Center);
    caption_ = column->make_child<engine::Label>("", "Caption");
    caption_->set_horizontal_alignment(engine::HAlign::Center);
    caption_->hide();
    stars_ = column->make_child<Stars>();
    stars_->set_h_size_flags(engine::kSizeShrinkCenter);
    stars_->set_star_size(16);
    stars_->hide();

    outline_ = make_child<Outline>();
    outline_->hide();

    button_ = make_child<engine::Button>("", "Button");
    button_->set_flat(true);
    button_->set_focus_mode(engine::FocusMode::None);
    button_->set_modulate({1, 1, 1, 0});
    // Hidden until enable_button, so a tile does not react to clicks unless its owner asks for it.
    button_->hide();
    button_->pressed.connect(this, [this] { clicked.emit(current_); });

    // The small marks over the tile: pin at the top left, ban at the top right, rate-up between.
    auto* marks = make_child<engine::Control>("Marks");
    // This layer lies over the button and must let the mouse through, or the tile could not be
    // clicked. The pin and the ban button on it still take their own clicks.
    marks->set_mouse_filter(engine::MouseFilter::Ignore);
    pin_ = marks->make_child<Pin>();
    pin_->set_anchors_and_offsets_preset(engine::LayoutPreset::TopLeft, 2);
    pin_->hide();
    pin_->toggled.connect(this, [this](bool b) { pinned.emit(b, current_); });
    ban_ = marks->make_child<engine::Button>("\u2715", "Ban");
    ban_->set_auto_translate(false);
    ban_->set_toggle_mode(true);
    ban_->set_focus_mode(engine::FocusMode::None);
    ban_->set_anchors_and_offsets_preset(engine::LayoutPreset::TopRight, 2);
    ban_->hide();
    ban_->toggled.connect(this, [this](bool b) { banned.emit(b, current_); });
    rate_up_ = marks->make_child<engine::Label>("UP", "RateUp");
    rate_up_->set_auto_translate(false);
    rate_up_->add_theme_color_override("font_color", kOutline);
    rate_up_->set_anchors_and_offsets_preset(engine::LayoutPreset::CenterTop, 2);
    rate_up_->hide();
}

// The minimum height comes before the minimum width: a call with 140, 120 makes a tile 120 wide
// and 140 high. An empty text hides the caption. For a hero key without services, picture and name
// stay as they were and the tint is white.
void HeroItem::init(std::string_view key, std::string_view text, float min_y, float min_x) {
    current_ = std::string(key);
    set_custom_minimum_size({min_x, min_y});
    caption_->set_text(std::string(text));
    caption_->set_visible(!text.empty());
    engine::Color tier = engine::colors::kWhite;
    if (key == C::MOUSE_NAME) {
        picture_->set_picture(engine::textures().load(kCursorPicture));
        // Clears the recolouring that an earlier hero may have left on the same tile.
        picture_->change_color(std::nullopt);
        name_->set_text(std::string(C::MOUSE_NAME));
    } else if (has_services()) {
        const Heroes& heroes = svc().heroes;
        const Heroes::HeroRow* row = heroes.find(key);
        // The row's own icon comes first. A key without a row, or a row without an icon, falls
        // back to the portrait.
        if (row && row->icon) picture_->set_cut_icon(row->icon);
        else picture_->set_picture(heroes.portrait(key));
        if (row && !row->change_color.empty()) picture_->change_color(row->change_color);
        else picture_->change_color(std::nullopt);
        name_->set_text(heroes.show_name(key));
        tier = heroes.tier_color(key);
    }
    // The tier goes into the panel's self-modulate, while tween_bg animates its modulate, so the
    // flash does not overwrite the tier colour.
    panel_->set_self_modulate(tier);
    shine_->set_color(tier);
}

void HeroItem::show_name(bool b) { name_->set_visible(b); }
void HeroItem::show_out(bool b) { outline_->set_visible(b); }
void HeroItem::shining(bool b) { shine_->set_visible(b); }
void HeroItem::enable_button(bool b) { button_->set_visible(b); }

void HeroItem::show_stars(int n, bool show_animation) {
    stars_->show();
    stars_->show_stars(n, show_animation);
}

// Shares the name's visibility with show_name, so the later call wins: smaller(false) shows a name
// that show_name(false) had hidden.
void HeroItem::smaller(bool b) {
    name_->set_visible(!b);
    inner_->set_margin_all(b ? 4.0f : 10.0f);
}

void HeroItem::show_rate_up(bool b) {
    rate_up_->set_visible(b);
    // The old glow is stopped first, or two of them would write the same colour. It may stop
    // halfway, so the mark is set back to white before anything else.
    if (rate_up_tween_) rate_up_tween_->kill();
    rate_up_tween_.reset();
    rate_up_->set_modulate(engine::colors::kWhite);
    if (!b) return;
    // Glows for as long as it shows.
    engine::Label* mark = rate_up_;
    auto set = [mark](engine::Color c) { mark->set_modulate(c); };
    rate_up_tween_ = engine::create_tween(rate_up_);
    rate_up_tween_->set_loops(0);
    // One round takes 5 s: 2 s up to 1.3 times white and 3 s back. It ends on the colour it began
    // with, so the repeat shows no jump.
    rate_up_tween_->tween_property<engine::Color>(set, engine::colors::kWhite, times(engine::colors::kWhite, 1.3f), 2.0);
    rate_up_tween_->tween_property<engine::Color>(set, times(engine::colors::kWhite, 1.3f), engine::colors::kWhite, 3.0);
}

void HeroItem::show_pin(bool show, bool b) { pin_->show_pin(show, b); }

void HeroItem::show_ban(bool show, bool b) {
    ban_->set_visible(show);
    // Restores a known state without a signal, so showing the tile is not reported as a new ban.
    ban_->set_pressed_no_signal(b);
}

void HeroItem::tween_bg() {
    engine::Panel* bg = panel_;
    const engine::Color base = bg->modulate();
    auto tween = engine::create_tween(this);
    // Two stages: brightness and scale rise together for 0.5 s, to 2.2 times the colour and 1.2
    // times the size. With parallel mode off and chain called, the way back waits for both, and
    // parallel joins the shrinking to the fading for the last 0.3 s.
    tween->set_parallel(true);
    tween->tween_property<engine::Color>([bg](engine::Color c) { bg->set_modulate(c); }, base, times(base, 2.2f), 0.5);
    tween->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, {1, 1}, {1.2f, 1.2f}, 0.5);
    tween->set_parallel(false);
    tween->chain();
    tween->tween_property<engine::Color>([bg](engine::Color c) { bg->set_modulate(c); }, times(base, 2.2f), base, 0.3);
    tween->parallel();
    tween->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, {1.2f, 1.2f}, {1, 1}, 0.3);
}

// Keeps the pivot in the middle, so tween_bg grows the tile evenly to all sides. It depends on the
// size and is therefore worked out again at each resize.
void HeroItem::on_resized() { set_pivot_offset(size() * 0.5f); }

}  // namespace game
