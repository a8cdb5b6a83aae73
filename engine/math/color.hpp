#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Straight (not premultiplied) RGBA in 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#rgb", "#rrggbb", "#aarrggbb" (alpha first, as the rich-text colour tag writes it), with
    // or without '#'. Nothing on malformed text.
    static std::optional<Color> from_html(std::string_view text);
    // Lower-case "aarrggbb".
    std::string to_argb_hex() const;
    // Lower-case "rrggbb" (alpha dropped).
    std::string to_rgb_hex() const;
    std::uint32_t to_rgba32() const;
};

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kTransparent{0, 0, 0, 0};
inline constexpr Color kMagenta{1, 0, 1, 1};
}  // namespace colors

}  // namespace engine
