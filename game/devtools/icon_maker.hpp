#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class ColorRect;
class TextureRect;
}  // namespace engine

namespace game {

// The store-art renderer: the game icon (or one of its two layers), the store banner and the
// achievement pictures, drawn at a 512-pixel design and scaled to the size asked for. The
// command line renders it offscreen and writes the PNG it names (see output_file).
class IconMaker : public engine::Control {
public:
    static constexpr int ICON_BASE = 512;
    static constexpr engine::Vec2 BANNER_SIZE{1024.0f, 500.0f};
    static constexpr int MAX_SIZE = 4096;
    static constexpr std::string_view ICON_FILE = "icons/game_icon_%s.png";
    static constexpr std::string_view BANNER_FILE = "icons/banner.png";
    static constexpr std::string_view ACHIEVEMENT_FILE = "achievements/%s.png";
    static constexpr std::string_view PICTURE = "art/buildings/castle.png";
    static constexpr std::string_view LOGO = "art/ui/logo.png";

    struct Settings {
        bool banner = false;
        bool transparent_black = false;  // exact #000000 turns fully transparent when saved
        int size = ICON_BASE;
        std::string save_name = "icon";  // "icon", "foreground" or "background"
        std::string extra_name;          // set: saved as the achievement picture of this name
        std::string bg = "NORMAL";       // NORMAL, RARE, EPIC or LEGENDARY
    };

    // Why the settings cannot be rendered, or nothing when they can.
    static std::optional<std::string> check(const Settings& s);
    // The render area: the banner's, else size × size.
    static engine::Vec2 render_size(const Settings& s);
    // The design's scale: size / 512 (1 for the banner, which is drawn at its own size).
    static float icon_scale(const Settings& s);
    // The file, relative to the output folder: the achievement picture wins over the banner,
    // the banner over the icon layer.
    static std::string output_file(const Settings& s);
    static engine::Color background(std::string_view bg);
    // Every pixel that is exactly opaque black (ARGB 0xff000000) becomes fully transparent;
    // near-black stays.
    static void clear_black(std::uint32_t* argb, int width, int height, int stride);

    explicit IconMaker(Settings settings, std::string name = "IconMaker");
    ~IconMaker() override;

    const Settings& settings() const { return settings_; }
    engine::ColorRect* back() const { return back_; }
    engine::TextureRect* picture() const { return picture_; }

private:
    void layout();

    Settings settings_;
    engine::ColorRect* back_ = nullptr;
    engine::TextureRect* picture_ = nullptr;
    engine::TextureRect* logo_ = nullptr;
};

}  // namespace game
