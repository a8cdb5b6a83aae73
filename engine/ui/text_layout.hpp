#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

// One laid-out line of a text: a byte range (without the breaking space or newline) and its width.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

// Splits at newlines and, when `width` > 0, at spaces so that each line fits; a word wider than
// the width breaks between characters. Measured with font_metrics().
std::vector<TextLine> wrap_text(std::string_view text, FontId font, int size, float width);
// The same into `lines` (emptied first), keeping its capacity for the next layout.
void wrap_text(std::string_view text, FontId font, int size, float width, std::vector<TextLine>& lines);

// Where the word that begins at `from` ends: at the next space, at the end, or where a line may
// break without one. Chinese and Japanese texts have no spaces: a line may break before or after
// any of their characters, but not before closing punctuation ("，", "。", "）") nor after opening
// punctuation ("（", "《"), so a comma never starts a line.
std::size_t next_word_end(std::string_view text, std::size_t from);

// The text with every code point the font cannot draw replaced by U+FFFD (or '?' when the font
// lacks that too), so missing glyphs show as a visible stand-in rather than nothing.
std::string with_fallback_glyphs(std::string_view text, FontId font);

// Byte offset of the code point number `chars` (the end when the text is shorter).
std::size_t utf8_offset(std::string_view text, std::size_t chars);

}  // namespace engine
