/*
 * Breaks UTF-8 text into measured lines and offers helpers for finding break points, replacing
 * missing glyphs and turning code point counts into byte offsets. Lines are byte ranges into the
 * caller's text, not copies, so they are of use only with that same text. wrap_text breaks at
 * newlines and spaces by itself; next_word_end is a separate scan that also knows where CJK text
 * may break.
 */
#include "engine/ui/text_layout.hpp"

#include "engine/render/font_metrics.hpp"

namespace engine {

std::vector<TextLine> wrap_text(std::string_view text, FontId font, int size, float width) {
    std::vector<TextLine> lines;
    wrap_text(text, font, size, width, lines);
    return lines;
}

// Each paragraph gives at least one line, so an empty text yields one empty line and "a\n" yields
// two. With 10 units per character and a width of 50, "aa bb cc" becomes bytes 0-5 and 6-8.
void wrap_text(std::string_view text, FontId font, int size, float width, std::vector<TextLine>& lines) {
    const FontMetrics& fm = font_metrics();
    lines.clear();
    std::size_t para = 0;
    while (true) {
        const std::size_t nl = text.find('\n', para);
        const std::size_t para_end = nl == std::string_view::npos ? text.size() : nl;
        const std::string_view p = text.substr(para, para_end - para);
        if (width <= 0.0f) {
            lines.push_back({para, para_end, fm.text_width(font, size, p)});
        } else {
            // From here to the push, positions count from the start of the paragraph; adding para
            // turns them into offsets into the text.
            std::size_t pos = 0;
            while (true) {
                const std::size_t line_begin = pos;
                std::size_t line_end = pos;
                float line_w = 0.0f;
                bool broke = false;
                std::size_t cursor = pos;
                while (true) {
                    std::size_t word_end = p.find(' ', cursor);
                    if (word_end == std::string_view::npos) word_end = p.size();
                    // Measures the whole line so far, not the new word alone, so the spaces
                    // between words are counted.
                    const float w = fm.text_width(font, size, p.substr(line_begin, word_end - line_begin));
                    if (w <= width) {
                        line_end = word_end;
                        line_w = w;
                        if (word_end >= p.size()) break;
                        cursor = word_end + 1;
                        continue;
                    }
                    if (line_end == line_begin) {
                        // A word wider than the line breaks between characters (one at least).
                        std::size_t i = line_begin;
                        // The first character is taken even if it is too wide; otherwise the line
                        // would be empty and the loop would never advance.
                        utf8_next(p, i);
                        line_end = i;
                        while (i < word_end) {
                            std::size_t next = i;
                            utf8_next(p, next);
                            if (fm.text_width(font, size, p.substr(line_begin, next - line_begin)) > width) break;
                            line_end = i = next;
                        }
                        line_w = fm.text_width(font, size, p.substr(line_begin, line_end - line_begin));
                        broke = true;
                    }
                    break;
                }
                lines.push_back({para + line_begin, para + line_end, line_w});
                std::size_t next = line_end;
                // The spaces at a word break belong to neither line. After a break inside a word
                // the next line starts at the very next byte.
                if (!broke)
                    while (next < p.size() && p[next] == ' ') ++next;
                if (next >= p.size()) break;
                pos = next;
            }
        }
        if (nl == std::string_view::npos) break;
        para = nl + 1;
    }
}

namespace {

bool is_cjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x2026 || c == 0x201C || c == 0x201D;
}

bool is_closing(char32_t c) {
    for (char32_t p : {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'》', U'」', U'』', U'】', U'〕', U'…', U'”',
                       U'～', U'%', U')', U',', U'.', U'!', U'?', U':', U';'})
        if (c == p) return true;
    return false;
}

bool is_opening(char32_t c) {
    for (char32_t p : {U'（', U'《', U'「', U'『', U'【', U'〔', U'“', U'(', U'+', U'-'})
        if (c == p) return true;
    return false;
}

}  // namespace

// In "你好，吗" calls from 0, 3 and 9 return 3, 9 and 12: the comma stays with the character before
// it. Between two non-CJK characters only a space ends the word.
std::size_t next_word_end(std::string_view text, std::size_t from) {
    if (from >= text.size()) return text.size();
    std::size_t i = from;
    // A start on a space returns `from` itself, so a caller that loops must step over spaces on
    // its own.
    if (text[i] == ' ') return i;
    char32_t prev = utf8_next(text, i);
    while (i < text.size()) {
        if (text[i] == ' ') return i;
        std::size_t next = i;
        const char32_t c = utf8_next(text, next);
        if ((is_cjk(prev) || is_cjk(c)) && !is_closing(c) && !is_opening(prev)) return i;
        prev = c;
        i = next;
    }
    return text.size();
}

// A replacement may take more or fewer bytes than the original character, so measure and index the
// returned string, not the input. Newlines are kept whether or not the font has a glyph for them.
std::string with_fallback_glyphs(std::string_view text, FontId font) {
    const FontMetrics& fm = font_metrics();
    const bool has_replacement = fm.has_glyph(font, 0xFFFD);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8_next(text, i);
        if (cp == '\n' || (cp != 0xFFFD && fm.has_glyph(font, cp))) out.append(text.substr(start, i - start));
        else if (has_replacement) out.append("\xEF\xBF\xBD");
        else out.push_back('?');
    }
    return out;
}

std::size_t utf8_offset(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < text.size(); ++n) utf8_next(text, i);
    return i;
}

}  // namespace engine
