/*
 * Measures text for layout through one replaceable, process-wide metrics object, and decodes the
 * UTF-8 that measuring walks over. The headless metrics use only the size and the code points,
 * never the font.
 */
#include "engine/render/font_metrics.hpp"

namespace engine {
namespace {
std::unique_ptr<FontMetrics>& installed() {
    static std::unique_ptr<FontMetrics> m = std::make_unique<HeadlessFontMetrics>();
    return m;
}
bool is_wide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1FAFF);
}
}  // namespace

float HeadlessFontMetrics::text_width(FontId, int size, std::string_view text) const {
    float w = 0;
    // The decoder advances i. At size 20, one wide character and one ASCII letter give 20 + 12 =
    // 32.
    for (std::size_t i = 0; i < text.size();) w += (is_wide(utf8_next(text, i)) ? 1.0f : 0.6f) * size;
    return w;
}
float HeadlessFontMetrics::line_height(FontId, int size) const { return 1.25f * size; }
float HeadlessFontMetrics::ascent(FontId, int size) const { return 1.0f * size; }

FontMetrics& font_metrics() { return *installed(); }
// Installing destroys the previous metrics, so a reference obtained earlier from font_metrics()
// must not be used afterwards.
void set_font_metrics(std::unique_ptr<FontMetrics> metrics) {
    installed() = metrics ? std::move(metrics) : std::make_unique<HeadlessFontMetrics>();
}

// The caller must ensure i < s.size(), since the first byte is read unchecked.
char32_t utf8_next(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k)
        if (!cont(i + k)) {
            ++i;
            return 0xFFFD;
        }
    // The mask keeps the lead byte's payload bits: for E2 82 AC, len is 3, the mask is 0x0F and
    // the result is U+20AC.
    char32_t cp = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) utf8_next(s, i);
    return n;
}

}  // namespace engine
