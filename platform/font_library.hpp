#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/font_metrics.hpp"

struct _TTF_Font;
struct SDL_Surface;

namespace platform {

// One glyph drawn white on transparent (ARGB8888), cropped to its ink. `left` and `top` place the
// image relative to the pen on the baseline, in the pixels it was drawn at.
struct GlyphImage {
    SDL_Surface* surface = nullptr;  // nullptr for a glyph without ink (a space); owned by the caller
    int left = 0;
    int top = 0;
};

// The game's fonts through SDL_ttf: the engine's font table names the files, each (font, size)
// opens once, and code points the font lacks come from a fallback font (the CJK one). Layout
// measures through the same advances and kerning that drawing uses, so text lands where the
// layout said. A font that cannot be opened is reported once and replaced by the default font.
class FontLibrary : public engine::FontMetrics {
public:
    // `fallback` is a font file under the resource root used for missing code points.
    explicit FontLibrary(std::string fallback = "fonts/DroidSansFallbackFull.ttf");
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The fonts shipped in assets/fonts under the names the theme uses: "regular" (the engine's
    // default), "bold" and "display".
    static void register_shipped_fonts();

    float text_width(engine::FontId font, int size, std::string_view text) const override;
    float line_height(engine::FontId font, int size) const override;
    float ascent(engine::FontId font, int size) const override;
    bool has_glyph(engine::FontId font, char32_t cp) const override;

    // Pen advance of `cp`, and the kerning between `prev` and `cp` that moves `cp` before it is drawn.
    // A line is as wide as the sum of both over its code points.
    float advance(engine::FontId font, int size, char32_t cp) const;
    float kerning(engine::FontId font, int size, char32_t prev, char32_t cp) const;
    // Draws `cp` at `pixel_size` with an outline of `outline` pixels (0: the plain glyph).
    GlyphImage render_glyph(engine::FontId font, int pixel_size, char32_t cp, int outline) const;
    // False when neither the font nor any stand-in could be opened: text then draws as boxes.
    bool usable(engine::FontId font) const;

private:
    struct Face {
        _TTF_Font* font = nullptr;
        _TTF_Font* fallback = nullptr;
    };
    const Face& face(engine::FontId font, int size, int outline) const;
    _TTF_Font* open_file(const std::string& relative, int size) const;
    _TTF_Font* face_for(const Face& f, char32_t cp) const;

    bool ttf_started_ = false;
    std::string fallback_path_;
    mutable std::unordered_map<std::uint64_t, Face> faces_;
    mutable std::unordered_map<std::uint64_t, float> advances_;
    // Kerning by pair: the glyph key of the second code point, then the first.
    struct PairKey {
        std::uint64_t glyph;
        char32_t prev;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>{}(k.glyph ^ (static_cast<std::uint64_t>(k.prev) * 0x9E3779B97F4A7C15ull));
        }
    };
    mutable std::unordered_map<PairKey, float, PairHash> kernings_;
    // Printable ASCII, asked on every line drawn, in a flat table made once per font and size
    // rather than a map entry for every new letter and pair (NaN: not asked yet).
    static constexpr char32_t kAsciiFirst = 0x20, kAsciiEnd = 0x7F;
    static constexpr std::size_t kAscii = kAsciiEnd - kAsciiFirst;
    struct AsciiMetrics {
        std::vector<float> advance, kerning;  // by code point; by first * kAscii + second
    };
    AsciiMetrics& ascii_metrics(engine::FontId font, int size) const;
    mutable std::unordered_map<std::uint64_t, AsciiMetrics> ascii_;
    mutable std::vector<std::string> reported_;
    engine::HeadlessFontMetrics no_font_;
};

}  // namespace platform
