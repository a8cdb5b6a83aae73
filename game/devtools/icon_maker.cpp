/*
 * Composes store art from a coloured background, the castle picture and, for the banner, a logo.
 * The static functions answer from the settings alone whether they are valid, how large the render
 * is and which file it goes to, so they can be asked before a control exists. The constructor
 * doesn't validate, so check() comes first; it then creates the children and leaves colours,
 * visibility and positions to layout(). clear_black() works separately, on finished pixels.
 */
#include "game/devtools/icon_maker.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/colors.hpp"
#include "game/devtools/console_command.hpp"

namespace game {
namespace {

std::string fill(std::string_view format, std::string_view value) {
    std::string out(format);
    // The value replaces the first %s as plain text and is never read as a format itself:
    // "foreground" in ICON_FILE gives icons/game_icon_foreground.png. A format without %s comes
    // back unchanged.
    if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

}  // namespace

std::optional<std::string> IconMaker::check(const Settings& s) {
    // The lower bound also keeps the scale above zero. The size is checked even for a banner,
    // which doesn't use it.
    if (s.size < 1 || s.size > MAX_SIZE) return "the icon size must be 1 to " + std::to_string(MAX_SIZE);
    if (s.save_name != "icon" && s.save_name != "foreground" && s.save_name != "background")
        return "the output name must be icon, foreground or background, not '" + s.save_name + "'";
    // The name becomes a file name: nothing that could reach another folder.
    if (!s.extra_name.empty() && !ConsoleCommand::valid_name(s.extra_name))
        return "an achievement name is 1 to 64 letters, digits, '_' or '-', not '" + s.extra_name + "'";
    if (s.bg != "NORMAL" && s.bg != "RARE" && s.bg != "EPIC" && s.bg != "LEGENDARY")
        return "the background must be NORMAL, RARE, EPIC or LEGENDARY, not '" + s.bg + "'";
    return std::nullopt;
}

engine::Vec2 IconMaker::render_size(const Settings& s) {
    if (s.banner) return BANNER_SIZE;
    return {static_cast<float>(s.size), static_cast<float>(s.size)};
}

float IconMaker::icon_scale(const Settings& s) {
    return s.banner ? 1.0f : static_cast<float>(s.size) / static_cast<float>(ICON_BASE);
}

std::string IconMaker::output_file(const Settings& s) {
    if (!s.extra_name.empty()) return fill(ACHIEVEMENT_FILE, s.extra_name);
    if (s.banner) return std::string(BANNER_FILE);
    return fill(ICON_FILE, s.save_name);
}

engine::Color IconMaker::background(std::string_view bg) {
    if (bg == "RARE") return Colors::RARE;
    if (bg == "EPIC") return Colors::EPIC;
    if (bg == "LEGENDARY") return Colors::LEGENDARY;
    // Any other name gets the normal colour; check() is what refuses unknown ones.
    return Colors::NORMAL;
}

// The stride is counted in pixels, not bytes, and may exceed the width; the padding at the end of
// a row is left alone. The whole value is compared, so 0xff000001 and a half-transparent black
// both stay.
void IconMaker::clear_black(std::uint32_t* argb, int width, int height, int stride) {
    for (int y = 0; y < height; ++y)
        for (std::uint32_t* p = argb + static_cast<std::ptrdiff_t>(y) * stride, *end = p + width; p != end; ++p)
            if (*p == 0xff000000u) *p = 0u;
}

IconMaker::IconMaker(Settings settings, std::string name)
    : engine::Control(std::move(name)), settings_(std::move(settings)) {
    // Reads the member because the parameter has already been moved from.
    back_ = make_child<engine::ColorRect>(background(settings_.bg), "Background");
    picture_ = make_child<engine::TextureRect>(engine::textures().load(PICTURE), "Icon");
    picture_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    picture_->set_expand(true);
    if (settings_.banner) {
        logo_ = make_child<engine::TextureRect>(engine::textures().load(LOGO), "Logo");
        logo_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        logo_->set_expand(true);
    }
    // Comes last, since layout() uses the children without testing for null, the logo included
    // when there is a banner.
    layout();
}

IconMaker::~IconMaker() = default;

void IconMaker::layout() {
    const engine::Vec2 area = render_size(settings_);
    set_rect({{0.0f, 0.0f}, area});
    back_->set_rect({{0.0f, 0.0f}, area});
    // The layers: the foreground stands on pure black (which "transparent black" then clears),
    // the background has no picture. The banner and achievement pictures are always whole.
    const bool layer = !settings_.banner && settings_.extra_name.empty();
    // Black replaces the rarity colour set at construction, so bg has no effect on a foreground
    // layer.
    if (layer && settings_.save_name == "foreground") back_->set_color(engine::colors::kBlack);
    picture_->set_visible(!layer || settings_.save_name != "background");
    if (settings_.banner) {
        // The castle on the left half, the logo over the right.
        picture_->set_rect({{40.0f, 50.0f}, {400.0f, 400.0f}});
        logo_->set_rect({{440.0f, 170.0f}, {560.0f, 160.0f}});
        return;
    }
    // The design is a 512-pixel square with the picture inset by 56 pixels, scaled as a whole.
    const float k = icon_scale(settings_);
    // Inset and side scale together, which keeps the picture centred: 56 + 400 + 56 = 512. At size
    // 256 the factor is 0.5, giving an inset of 28 and a side of 200.
    picture_->set_rect({{56.0f * k, 56.0f * k}, {400.0f * k, 400.0f * k}});
}

}  // namespace game
