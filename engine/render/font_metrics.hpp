#pragma once
#include <memory>
#include <string_view>

#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// How text is measured for layout. The SDL back end installs real font metrics; headless runs
// use a deterministic metric so that layouts (and the game logic that reads them) are the same
// on every machine.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of one line of UTF-8 text (no line breaks).
    virtual float text_width(FontId font, int size, std::string_view text) const = 0;
    virtual float line_height(FontId font, int size) const = 0;
    virtual float ascent(FontId font, int size) const = 0;
    // Whether the font can draw this code point (a fallback glyph stands in otherwise).
    virtual bool has_glyph(FontId /*font*/, char32_t /*cp*/) const { return true; }
    Vec2 measure(FontId font, int size, std::string_view text) const {
        return {text_width(font, size, text), line_height(font, size)};
    }
};

// Every code point advances 0.6 of the size (wide characters 1.0), lines are 1.25 of the size.
class HeadlessFontMetrics : public FontMetrics {
public:
    float text_width(FontId font, int size, std::string_view text) const override;
    float line_height(FontId font, int size) const override;
    float ascent(FontId font, int size) const override;
};

FontMetrics& font_metrics();
void set_font_metrics(std::unique_ptr<FontMetrics> metrics);  // nullptr restores the headless one

// UTF-8 decoding shared by the text code: the next code point at `i`, advancing `i`; invalid
// bytes decode as U+FFFD one byte at a time.
char32_t utf8_next(std::string_view s, std::size_t& i);
std::size_t utf8_length(std::string_view s);

}  // namespace engine
