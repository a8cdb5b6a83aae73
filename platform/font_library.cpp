/*
 * Opens fonts through SDL_ttf on demand and answers measuring and glyph-drawing requests from
 * them. Requests pass through face, which opens and caches a main and a fallback font per font,
 * size and outline, and face_for then picks one of the two for a code point. Measured advances and
 * kernings are cached too, in flat tables for printable ASCII and in maps for the rest. The caches
 * are mutable and filled from const methods without a lock, so concurrent calls need outside
 * synchronisation. When no font could be opened, measuring falls back to the headless metrics.
 */
#include "platform/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/io/error_report.hpp"

namespace platform {
namespace {

// Also keeps sizes inside the bits the cache keys reserve for them.
constexpr int kMaxSize = 512;

int clamp_size(int size) { return std::clamp(size, 1, kMaxSize); }

// Outline in the low 8 bits, size from bit 8, font from bit 32: font 1, size 16, outline 2 gives
// 0x100001002.
std::uint64_t face_key(engine::FontId font, int size, int outline) {
    return (static_cast<std::uint64_t>(font) << 32) | (static_cast<std::uint64_t>(size) << 8) |
           static_cast<std::uint64_t>(std::clamp(outline, 0, 255));
}

// A code point needs 21 bits (the highest is 0x10FFFF), the size gets the next 16 and the font the
// rest.
std::uint64_t glyph_key(engine::FontId font, int size, char32_t cp) {
    return (static_cast<std::uint64_t>(font) << 37) | (static_cast<std::uint64_t>(size) << 21) |
           (static_cast<std::uint64_t>(cp) & 0x1FFFFF);
}

// The rows and columns that hold ink, so atlases store no empty margins.
bool ink_bounds(SDL_Surface* s, SDL_Rect& out) {
    // Starts as an inside-out box, so the first inked pixel sets all four edges and x1 stays -1
    // when there is none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The top byte is alpha; the caller has checked that pixels are four bytes wide.
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    out = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

}  // namespace

FontLibrary::FontLibrary(std::string fallback) : fallback_path_(std::move(fallback)) {
    // SDL_ttf counts its users, so each library balances its own start with a quit.
    ttf_started_ = TTF_Init() == 0;
    // Not fatal: face then hands out empty faces and text is measured by no_font_.
    if (!ttf_started_) engine::log_error("font", std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

// The fonts must be closed before TTF_Quit, which shuts down the library they belong to.
FontLibrary::~FontLibrary() {
    for (auto& [key, f] : faces_) {
        if (f.font) TTF_CloseFont(f.font);
        if (f.fallback) TTF_CloseFont(f.fallback);
    }
    faces_.clear();
    if (ttf_started_) TTF_Quit();
}

void FontLibrary::register_shipped_fonts() {
    engine::fonts().add("regular", "fonts/DejaVuSans.ttf");
    engine::fonts().add("bold", "fonts/DejaVuSans-Bold.ttf");
    engine::fonts().add("display", "fonts/CherryBomb-Regular.otf");
}

// Returns nullptr on failure. The error is logged once per path, so a missing file asked for at
// sizes 12 and 14 gives one message.
_TTF_Font* FontLibrary::open_file(const std::string& relative, int size) const {
    const std::string file = engine::resource_path(relative);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!f) {
        std::string message = "cannot open font '" + relative + "': " + (file.empty() ? "path leaves the resource folder" : TTF_GetError());
        if (std::find(reported_.begin(), reported_.end(), relative) == reported_.end()) {
            reported_.push_back(relative);
            engine::log_error("font", message);
        }
    }
    return f;
}

// Failures are cached like successes, so a broken file is not opened again for the same key. The
// reference survives later insertions, as unordered_map does not move its elements; render_glyph
// relies on this when it holds two faces at once.
const FontLibrary::Face& FontLibrary::face(engine::FontId font, int size, int outline) const {
    size = clamp_size(size);
    const std::uint64_t key = face_key(font, size, outline);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    Face f;
    if (!ttf_started_) return faces_.emplace(key, f).first->second;
    const engine::FontInfo* info = engine::fonts().info(font);
    if (info) f.font = open_file(info->path, size);
    if (!f.font && font != 0) {
        // A broken theme font falls back to the default font, then to the fallback font.
        if (const engine::FontInfo* def = engine::fonts().info(0)) f.font = open_file(def->path, size);
    }
    f.fallback = fallback_path_.empty() ? nullptr : open_file(fallback_path_, size);
    // After this a null font means that nothing could be opened, so callers need to test only that
    // member.
    if (!f.font) std::swap(f.font, f.fallback);
    // The outline is a setting of the opened font itself, hence its place in the key: plain and
    // outlined glyphs need separate handles.
    for (TTF_Font* t : {f.font, f.fallback})
        if (t && outline > 0) TTF_SetFontOutline(t, outline);
    return faces_.emplace(key, f).first->second;
}

// When neither font has the code point the main one is used. The result is null only for an empty
// face.
_TTF_Font* FontLibrary::face_for(const Face& f, char32_t cp) const {
    if (f.font && TTF_GlyphIsProvided32(f.font, cp)) return f.font;
    if (f.fallback && TTF_GlyphIsProvided32(f.fallback, cp)) return f.fallback;
    return f.font ? f.font : f.fallback;
}

bool FontLibrary::usable(engine::FontId font) const { return face(font, 16, 0).font != nullptr; }

// Code point 0 in the key stands for the whole table. A new entry gets 95 advances and 95 * 95 =
// 9025 kernings, all NaN until asked for.
FontLibrary::AsciiMetrics& FontLibrary::ascii_metrics(engine::FontId font, int size) const {
    AsciiMetrics& m = ascii_[glyph_key(font, size, 0)];
    if (m.advance.empty()) {
        m.advance.assign(kAscii, std::numeric_limits<float>::quiet_NaN());
        m.kerning.assign(kAscii * kAscii, std::numeric_limits<float>::quiet_NaN());
    }
    return m;
}

namespace {
bool is_ascii(char32_t cp) { return cp >= 0x20 && cp < 0x7F; }
}  // namespace

// The size is clamped before any key is built, so out-of-range sizes share the entries of the
// nearest allowed one.
float FontLibrary::advance(engine::FontId font, int size, char32_t cp) const {
    size = clamp_size(size);
    float* slot = is_ascii(cp) ? &ascii_metrics(font, size).advance[cp - kAsciiFirst] : nullptr;
    if (slot && !std::isnan(*slot)) return *slot;
    const std::uint64_t key = glyph_key(font, size, cp);
    if (!slot)
        if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    const Face& f = face(font, size, 0);
    float adv;
    if (!f.font) {
        // The headless metric's rule: wide scripts a full em, the rest 0.6 of it.
        adv = (cp >= 0x1100 ? 1.0f : 0.6f) * static_cast<float>(size);
    } else {
        // Starts at 0, so a failed metrics call counts as no advance.
        int minx, maxx, miny, maxy, a = 0;
        TTF_GlyphMetrics32(face_for(f, cp), cp, &minx, &maxx, &miny, &maxy, &a);
        adv = static_cast<float>(a);
    }
    if (slot) *slot = adv;
    else advances_.emplace(key, adv);
    return adv;
}

float FontLibrary::kerning(engine::FontId font, int size, char32_t prev, char32_t cp) const {
    // 0 means there is no previous code point, as at the start of a line.
    if (prev == 0) return 0.0f;
    size = clamp_size(size);
    // One row per first character: for 'A' then 'V' the index is 33 * 95 + 54 = 3189.
    float* slot = is_ascii(prev) && is_ascii(cp)
                      ? &ascii_metrics(font, size).kerning[(prev - kAsciiFirst) * kAscii + (cp - kAsciiFirst)]
                      : nullptr;
    if (slot && !std::isnan(*slot)) return *slot;
    const PairKey key{glyph_key(font, size, cp), prev};
    if (!slot)
        if (auto it = kernings_.find(key); it != kernings_.end()) return it->second;
    const Face& f = face(font, size, 0);
    TTF_Font* t = f.font ? face_for(f, cp) : nullptr;
    // Kerning exists only within one font; a pair split between the main and the fallback font
    // gets 0.
    const float k = t && t == face_for(f, prev) ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(t, prev, cp)) : 0.0f;
    if (slot) *slot = k;
    else kernings_.emplace(key, k);
    return k;
}

float FontLibrary::text_width(engine::FontId font, int size, std::string_view text) const {
    if (!face(font, size, 0).font) return no_font_.text_width(font, size, text);
    float w = 0;
    char32_t prev = 0;
    // No increment here: utf8_next moves i past the code point it reads.
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = engine::utf8_next(text, i);
        w += kerning(font, size, prev, cp) + advance(font, size, cp);
        prev = cp;
    }
    return w;
}

float FontLibrary::line_height(engine::FontId font, int size) const {
    const Face& f = face(font, size, 0);
    return f.font ? static_cast<float>(TTF_FontLineSkip(f.font)) : no_font_.line_height(font, size);
}

float FontLibrary::ascent(engine::FontId font, int size) const {
    const Face& f = face(font, size, 0);
    return f.font ? static_cast<float>(TTF_FontAscent(f.font)) : no_font_.ascent(font, size);
}

// Asks at size 16 like usable, so both share one opened face.
bool FontLibrary::has_glyph(engine::FontId font, char32_t cp) const {
    const Face& f = face(font, 16, 0);
    return (f.font && TTF_GlyphIsProvided32(f.font, cp)) || (f.fallback && TTF_GlyphIsProvided32(f.fallback, cp));
}

// Renders the whole glyph, crops it to its ink and works out where the crop sits relative to the
// pen. The caller must free the returned surface; it is nullptr when there is no ink or a step
// fails.
GlyphImage FontLibrary::render_glyph(engine::FontId font, int pixel_size, char32_t cp, int outline) const {
    const Face& f = face(font, clamp_size(pixel_size), outline);
    TTF_Font* t = face_for(f, cp);
    if (!t || cp == ' ' || cp == '\t') return {};
    SDL_Surface* full = TTF_RenderGlyph32_Blended(t, cp, SDL_Color{255, 255, 255, 255});
    if (!full) return {};
    GlyphImage g;
    SDL_Rect ink;
    if (full->format->BytesPerPixel == 4 && ink_bounds(full, ink)) {
        g.surface = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (g.surface) {
            // Without this the blit would blend onto the empty target instead of copying colour
            // and alpha unchanged.
            SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(full, &ink, g.surface, nullptr);
        }
        // An outlined glyph's image starts `outline` pixels up and left of the plain one; the
        // plain face's ascent places it (the outlined face reports a larger one).
        const Face& plain = face(font, clamp_size(pixel_size), 0);
        // Takes the plain counterpart of whichever font drew the glyph, since main and fallback
        // differ in ascent.
        TTF_Font* t0 = outline == 0 ? t : (t == f.font ? plain.font : plain.fallback);
        g.left = ink.x - outline;
        // Negative means above the baseline: ink at row 5, outline 2 and ascent 20 give -17.
        g.top = ink.y - outline - TTF_FontAscent(t0 ? t0 : t);
    }
    SDL_FreeSurface(full);
    return g;
}

}  // namespace platform
