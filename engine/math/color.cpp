/*
 * Parses hex text into float channels from 0 to 1 and writes channels back as text or a packed
 * integer. Eight-digit text has alpha first in both directions, while to_rgba32 puts alpha in the
 * lowest byte.
 */
#include "engine/math/color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int byte_of(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::from_html(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    int d[8] = {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        d[i] = hex_digit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Times 17 repeats the digit: 8 becomes 136, which is 0x88.
    if (text.size() == 3) return Color{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
    auto pair = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
    if (text.size() == 6) return Color{pair(0), pair(2), pair(4), 1.0f};
    return Color{pair(2), pair(4), pair(6), pair(0)};
}

std::string Color::to_argb_hex() const {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte_of(a), byte_of(r), byte_of(g), byte_of(b));
    return buf;
}

std::string Color::to_rgb_hex() const {
    char buf[7];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte_of(r), byte_of(g), byte_of(b));
    return buf;
}

std::uint32_t Color::to_rgba32() const {
    // Widened to unsigned before shifting, as 255 << 24 does not fit a signed 32-bit int. Opaque
    // red gives 0xff0000ff.
    return (static_cast<std::uint32_t>(byte_of(r)) << 24) | (static_cast<std::uint32_t>(byte_of(g)) << 16) |
           (static_cast<std::uint32_t>(byte_of(b)) << 8) | static_cast<std::uint32_t>(byte_of(a));
}

}  // namespace engine
