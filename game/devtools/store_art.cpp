/*
 * Composes store pictures and a measuring overlay as small control trees. Children are added back
 * to front, so backgrounds come before pictures and captions. The screenshot takes its size from
 * the loaded texture and derives its band and caption from that, while the capsule and the
 * announcement card work from their SIZE constants. The measuring rectangle sends both of its
 * setters through one apply step.
 */
#include "game/devtools/store_art.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/io/paths.hpp"
#include "engine/os/os.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/colors.hpp"

namespace game {
namespace {

engine::Label* caption_label(engine::Control& parent, std::string_view text, int font_size, std::string name) {
    auto* l = parent.make_child<engine::Label>(std::string(text), std::move(name));
    l->set_auto_translate(false);
    l->set_horizontal_alignment(engine::HAlign::Center);
    l->set_vertical_alignment(engine::VAlign::Center);
    l->add_theme_font_size_override("font_size", font_size);
    l->add_theme_color_override("font_color", engine::colors::kWhite);
    return l;
}

engine::TextureRect* picture(engine::Control& parent, std::string_view path, engine::Rect2 rect, std::string name) {
    auto* t = parent.make_child<engine::TextureRect>(engine::textures().load(path), std::move(name));
    t->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    t->set_expand(true);
    t->set_rect(rect);
    return t;
}

}  // namespace

// ---- ScreenshotTool -----------------------------------------------------------------------------

std::optional<std::string> ScreenshotTool::check(std::string_view picture, std::string_view text) {
    // The caption is tested before the file, so a wrong one is reported without touching the disk.
    if (std::find(CAPTIONS.begin(), CAPTIONS.end(), text) == CAPTIONS.end()) {
        std::string known;
        for (std::string_view c : CAPTIONS) known += (known.empty() ? "\"" : ", \"") + std::string(c) + "\"";
        return "unknown caption \"" + std::string(text) + "\"; the captions are " + known;
    }
    // Tested before the name is turned into a path, so one that leads out of the resources is
    // refused before a file is opened. The extension match is case-sensitive: "a.PNG" is refused.
    if (!engine::is_contained_name(std::string(picture)) || std::filesystem::path(picture).extension() != ".png")
        return "the picture must be a .png inside the resources: " + std::string(picture);
    int w = 0, h = 0;
    if (!engine::read_png_size(engine::resource_path(picture), w, h))
        return "no PNG picture " + std::string(picture) + " in the resources";
    return std::nullopt;
}

ScreenshotTool::ScreenshotTool(std::string path, std::string name) : engine::Control(std::move(name)) {
    const engine::TextureId id = engine::textures().load(path);
    // Without texture info size_ stays at its default, and layout still gives the band a height of
    // at least 1.
    if (const engine::TextureInfo* info = engine::textures().info(id))
        size_ = {static_cast<float>(info->width), static_cast<float>(info->height)};
    picture_ = make_child<engine::TextureRect>(id, "Picture");
    picture_->set_expand(true);
    band_ = make_child<engine::ColorRect>(BAND_COLOR, "Band");
    caption_ = caption_label(*this, text_, 32, "Caption");
    layout();
}

bool ScreenshotTool::set_text(std::string_view text) {
    if (std::find(CAPTIONS.begin(), CAPTIONS.end(), text) == CAPTIONS.end()) return false;
    text_ = std::string(text);
    // Band and font size depend on the picture alone, so a new caption needs no layout call.
    caption_->set_text(text_);
    return true;
}

void ScreenshotTool::layout() {
    set_rect({{0.0f, 0.0f}, size_});
    picture_->set_rect({{0.0f, 0.0f}, size_});
    const float band = std::max(1.0f, size_.y * BAND);
    band_->set_rect({{0.0f, size_.y - band}, {size_.x, band}});
    caption_->set_rect({{0.0f, size_.y - band}, {size_.x, band}});
    // Half the band's height, held within 8 to 96: a picture 720 high has a band of 144 and a font
    // of 72, while 1080 gives 216 and stops at 96.
    caption_->add_theme_font_size_override("font_size", std::clamp(static_cast<int>(band * 0.5f), 8, 96));
}

// ---- Rule ---------------------------------------------------------------------------------------

Rule::Rule(std::string name) : engine::Control(std::move(name)) {
    // Set on this control and on its rectangle, so that neither catches clicks meant for the game
    // below.
    set_mouse_filter(engine::MouseFilter::Ignore);
    rect_ = make_child<engine::ColorRect>(COLOR, "Rect");
    rect_->set_mouse_filter(engine::MouseFilter::Ignore);
    apply();
}

bool Rule::set_width(int w) {
    if (w < MIN || w > MAX) return false;
    width_ = w;
    apply();
    return true;
}

bool Rule::set_height(int h) {
    if (h < MIN || h > MAX) return false;
    height_ = h;
    apply();
    return true;
}

// Brings the child and this control to the stored size. Passing position() back keeps a rule that
// was moved where it is.
void Rule::apply() {
    const engine::Vec2 s{static_cast<float>(width_), static_cast<float>(height_)};
    rect_->set_custom_minimum_size(s);
    rect_->set_rect({{0.0f, 0.0f}, s});
    set_rect({position(), s});
}

// ---- CapsuleMaker -------------------------------------------------------------------------------

CapsuleMaker::CapsuleMaker(std::string name) : engine::Control(std::move(name)) {
    set_rect({{0.0f, 0.0f}, SIZE});
    make_child<engine::ColorRect>(SKY, "Sky")->set_rect({{0.0f, 0.0f}, SIZE});
    auto* ground = make_child<engine::TextureRect>(engine::textures().load("art/town/grass.png"), "Ground");
    ground->set_stretch(engine::TextureRect::Stretch::Scale);
    ground->set_expand(true);
    // Starts at 229.45 and is 123.55 high, together the capsule's 353. The two factors must keep
    // adding up to 1 for the ground to end at the foot.
    ground->set_rect({{0.0f, SIZE.y * 0.65f}, {SIZE.x, SIZE.y * 0.35f}});
    picture(*this, "art/battlefield/castle.png", {{16.0f, 60.0f}, {260.0f, 260.0f}}, "Castle");
    picture(*this, "art/ui/logo.png", {{280.0f, 90.0f}, {320.0f, 120.0f}}, "Logo");
}

// ---- UpComingTimeline ---------------------------------------------------------------------------

UpComingTimeline::UpComingTimeline(std::string name) : engine::Control(std::move(name)) {
    set_rect({{0.0f, 0.0f}, SIZE});
    make_child<engine::ColorRect>(BACK, "Back")->set_rect({{0.0f, 0.0f}, SIZE});
    make_child<engine::ColorRect>(Colors::LEGENDARY, "Stripe")->set_rect({{0.0f, SIZE.y * 0.62f}, {SIZE.x, 8.0f}});
    picture(*this, "art/ui/logo.png", {{SIZE.x * 0.25f, 80.0f}, {SIZE.x * 0.5f, 180.0f}}, "Logo");
    // Spans 324 to 424 on the 720 high card, between the logo, which ends at 260, and the stripe
    // at 446.4.
    caption_label(*this, TITLE, 56, "Title")->set_rect({{0.0f, SIZE.y * 0.45f}, {SIZE.x, 100.0f}});
}

void UpComingTimeline::enter_tree() {
    // The base class enters the tree first. Going full screen here and not in the constructor
    // means that building the card leaves the window alone.
    engine::Control::enter_tree();
    engine::os().set_fullscreen(true);
}

}  // namespace game
