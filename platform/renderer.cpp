/*
 * Turns an engine draw list into pixels, through an SDL renderer or, with direct_ set, straight
 * into a software surface by way of canvas_. render clears the target, then draw_item moves the
 * items to output pixels and queues triangles in one shared batch, which is flushed when page,
 * blend or filter changes so that list order holds. Pictures, silhouettes and glyphs enter the
 * atlas on first use and failures are remembered too. The batch must also be flushed before a clip
 * change, a page rewrite or a read-back. The last backdrop of a frame is fingerprinted so an
 * unchanged blur can be reused.
 */
#include "platform/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/font_metrics.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/io/error_report.hpp"
#include "platform/font_library.hpp"
#include "platform/image_prefetch.hpp"

namespace platform {

namespace {
// Decoded pictures waiting to be drawn for the first time, at most: a few large sheets.
constexpr std::size_t kPrefetchBudget = std::size_t{32} << 20;
}  // namespace

using engine::BlendMode;
using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Clamping comes first, so colours above 1 saturate instead of wrapping round in 8 bits. Adding
// 0.5 rounds to nearest: 0.5 gives 128.
SDL_Color to_sdl(const Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The result is source + destination * (1 - source alpha). The source is not multiplied by its
// alpha again, since its colours already carry it.
SDL_BlendMode premultiplied_mode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Where the driver refuses the composed mode, premultiplied pictures fall back to ordinary
// blending. They still show, but half-transparent parts come out darker because alpha is applied
// twice.
SDL_BlendMode sdl_blend(BlendMode m, bool custom) {
    switch (m) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Premultiplied: return custom ? premultiplied_mode() : SDL_BLENDMODE_BLEND;
        case BlendMode::Mix: break;
    }
    return SDL_BLENDMODE_BLEND;
}

Vec2 perp(Vec2 v) { return {-v.y, v.x}; }

// Shoelace sum; its sign tells which way the outline runs. The square (0,0), (1,0), (1,1), (0,1)
// gives +1, the direction triangulate works in.
float signed_area(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].cross(p[i]);
    return a * 0.5f;
}

// Expects corners in the positive direction of signed_area. A point on an edge counts as inside,
// so an ear touching another corner is not cut off.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping: triangles of a simple polygon, convex or not, as index triples.
void triangulate(const std::vector<Vec2>& pts, std::vector<int>& out, std::vector<int>& idx) {
    // idx is the ring of corners not yet cut off. For an outline running the other way the ring is
    // reversed and not the points, so the triples still refer to the caller's order. Triangles are
    // appended to out, which the caller clears.
    const int n = static_cast<int>(pts.size());
    idx.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) idx[i] = i;
    if (signed_area(pts) < 0) std::reverse(idx.begin(), idx.end());
    int guard = n * n;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            // A zero cross product means three points in a line; that corner is passed over too,
            // since it would give a triangle without area.
            if ((b - a).cross(c - b) <= 0) continue;  // reflex corner
            bool ear = true;
            for (int k : idx)
                if (k != ia && k != ib && k != ic && inside_triangle(pts[k], a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Cutting the ear's tip off leaves a smaller simple polygon, and the search starts
            // again from its first corner.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting: fan the rest rather than loop
    }
    // Normally three corners are left and this adds the last triangle: a pentagon loses two ears
    // and ends with three triangles. Fewer than three points add nothing.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

// Packs the font into 12 bits, the size into 10, the outline into 8 and the character into 21,
// without overlap. glyph_pixel_size stops at 512, which fits its field; fonts must stay below 4096
// and outlines below 256 for keys to be distinct.
std::uint64_t glyph_key(engine::FontId font, int px, int outline, char32_t cp) {
    return (static_cast<std::uint64_t>(font & 0xFFF) << 52) | (static_cast<std::uint64_t>(px & 0x3FF) << 42) |
           (static_cast<std::uint64_t>(outline & 0xFF) << 34) | (static_cast<std::uint64_t>(cp) & 0x1FFFFF);
}

Rgba8 to_rgba8(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

bool is_software(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// A copy of `s` in ARGB8888 with every pixel white at its own alpha.
SDL_Surface* whitened(SDL_Surface* s) {
    // Setting the three colour bytes and leaving alpha turns 0x80123456 into 0x80FFFFFF. Tinting
    // such a copy then gives exactly the tint at the picture's own alpha. The caller frees the
    // result.
    SDL_Surface* w = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!w) return nullptr;
    SDL_LockSurface(w);
    for (int y = 0; y < w->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(w->pixels) + y * w->pitch);
        for (int x = 0; x < w->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(w);
    return w;
}

}  // namespace

// direct_ needs a software renderer and a surface to reach, given or the window's own. atlas_ and
// swaps_ are built from direct_, so the class has to declare it ahead of them: members are
// initialised in declaration order, whatever this list says.
Renderer::Renderer(SDL_Renderer* renderer, const FontLibrary& fonts, Vec2 design_size, SDL_Surface* software_target)
    : renderer_(renderer),
      fonts_(fonts),
      design_(design_size),
      software_target_(software_target),
      software_(is_software(renderer)),
      direct_(software_ && (software_target || SDL_RenderGetWindow(renderer))),
      atlas_(renderer, 2048, 256, direct_),
      swaps_(renderer, direct_),
      prefetch_(std::make_unique<ImagePrefetch>(kPrefetchBudget)) {
    if (direct_) return;
    // A trial on the white block's texture: SDL reports an error if the driver lacks the composed
    // mode, and sdl_blend then uses its fallback. The next line puts the ordinary mode back.
    if (auto w = atlas_.white()) custom_blend_ = SDL_SetTextureBlendMode(w->first, premultiplied_mode()) == 0;
    if (auto w = atlas_.white()) SDL_SetTextureBlendMode(w->first, SDL_BLENDMODE_BLEND);
}

// The texture belongs to the SDL renderer, so that renderer must still exist here; Platform
// destroys this object first.
Renderer::~Renderer() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
}

engine::Viewport Renderer::viewport() const {
    int w = 0, h = 0;
    if (direct_) {
        // Without a surface the size stays 0 by 0.
        if (SDL_Surface* t = target_surface()) w = t->w, h = t->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    engine::Viewport v;
    v.design_size = design_;
    v.window_size = {static_cast<float>(w), static_cast<float>(h)};
    return v;
}

// The window's surface is asked for anew at each call because SDL invalidates it when the window
// is resized.
SDL_Surface* Renderer::target_surface() const {
    if (software_target_) return software_target_;
    SDL_Window* w = SDL_RenderGetWindow(renderer_);
    return w ? SDL_GetWindowSurface(w) : nullptr;
}

// ---- resources -----------------------------------------------------------------------------

const Renderer::Image& Renderer::image(engine::TextureId id) {
    // Failures are stored as well, so an unreadable picture is logged once and not at every frame.
    // The returned reference stays good while other pictures are added, as an unordered_map does
    // not move its elements.
    if (auto it = images_.find(id); it != images_.end()) return it->second;
    Image img;
    img.missing = true;
    const engine::TextureInfo* info = engine::textures().info(id);
    if (!info) {
        engine::log_error("render", "drawing unknown texture id " + std::to_string(id));
    } else if (!info->missing) {
        // The table already reported files it could not read; here only decoding can fail.
        SDL_Surface* s = prefetch_->take(id);
        // The path is resolved only when the prefetcher had nothing; otherwise the pixels are
        // already decoded.
        const std::string file = s ? std::string() : engine::resource_path(info->path);
        if (!s && !file.empty()) s = IMG_Load(file.c_str());
        if (!s) {
            engine::log_error("render", "cannot decode image '" + info->path + "': " + IMG_GetError());
        } else if (auto region = atlas_.add(s)) {
            img.region = *region;
            img.missing = false;
        } else {
            engine::log_error("render", "cannot upload image '" + info->path + "' (" + std::to_string(s->w) + "x" +
                                            std::to_string(s->h) + "): " + SDL_GetError());
        }
        // Both take and IMG_Load hand the surface over, so it is freed here whichever one supplied
        // it.
        if (s) SDL_FreeSurface(s);
    }
    return images_.emplace(id, img).first->second;
}

// Gives id new pixels, tightly packed RGBA of width * 4 bytes a row. A copy is kept in generated_,
// because silhouettes and colour swaps are made later from source_pixels, when the caller's buffer
// may be gone.
bool Renderer::set_texture_pixels(engine::TextureId id, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    flush();  // a page about to change may hold queued triangles
    auto store = [&](std::unordered_map<engine::TextureId, Image>& table, SDL_Surface* pixels) {
        // Pixels of the same size overwrite their old place in the atlas; another size gets a new
        // region. A 64x64 picture set again at 64x64 is replaced, at 128x64 it is added.
        auto it = table.find(id);
        if (it != table.end() && !it->second.missing && it->second.region.w == width && it->second.region.h == height)
            return atlas_.replace(it->second.region, pixels);
        if (auto region = atlas_.add(pixels)) {
            table[id] = Image{*region, false};
            return true;
        }
        return false;
    };
    // Colour-swapped copies were baked from the old pixels, so they are dropped and made again
    // when next drawn.
    swaps_.forget(id);
    ++pixels_generation_;  // a backdrop made over the old pixels is stale
    bool ok = store(images_, s);
    // A silhouette is refreshed here only if one was already made; otherwise silhouette builds it
    // on demand from the new pixels.
    if (ok && silhouettes_.count(id)) {
        SDL_Surface* white = whitened(s);
        ok = white && store(silhouettes_, white);
        if (white) SDL_FreeSurface(white);
    }
    if (ok) {
        Generated& g = generated_[id];
        g.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        g.width = width, g.height = height;
    }
    SDL_FreeSurface(s);
    return ok;
}

// Pixels set at run time take precedence over the file. Their surface borrows the memory of the
// generated_ entry, so it has to be freed before that entry is assigned again. The caller frees
// the surface in both cases.
SDL_Surface* Renderer::source_pixels(engine::TextureId id) {
    if (auto it = generated_.find(id); it != generated_.end()) {
        Generated& g = it->second;
        return SDL_CreateRGBSurfaceWithFormatFrom(g.rgba.data(), g.width, g.height, 32, g.width * 4, SDL_PIXELFORMAT_RGBA32);
    }
    const engine::TextureInfo* info = engine::textures().info(id);
    if (!info || info->missing) return nullptr;
    const std::string file = engine::resource_path(info->path);
    return file.empty() ? nullptr : IMG_Load(file.c_str());
}

// Makes the white copy on first use from the picture's source pixels. image is asked first, so a
// picture that cannot be read is reported there and not decoded a second time here. A failure is
// stored as missing.
const Renderer::Image& Renderer::silhouette(engine::TextureId id) {
    if (auto it = silhouettes_.find(id); it != silhouettes_.end()) return it->second;
    Image out;
    out.missing = true;
    if (!image(id).missing) {
        if (SDL_Surface* s = source_pixels(id)) {
            if (SDL_Surface* white = whitened(s)) {
                if (auto region = atlas_.add(white)) out = Image{*region, false};
                SDL_FreeSurface(white);
            }
            SDL_FreeSurface(s);
        }
    }
    return silhouettes_.emplace(id, out).first->second;
}

// A character without a surface, or one the atlas has no room for, is stored as blank. draw_text
// then draws nothing for it but still moves on by the advance from the font metrics.
const Renderer::Glyph& Renderer::glyph(engine::FontId font, int pixel_size, int outline, char32_t cp) {
    const std::uint64_t key = glyph_key(font, pixel_size, outline, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    GlyphImage gi = fonts_.render_glyph(font, pixel_size, cp, outline);
    if (gi.surface) {
        if (auto region = atlas_.add(gi.surface)) {
            g.region = *region;
            g.left = static_cast<float>(gi.left);
            g.top = static_cast<float>(gi.top);
            g.blank = false;
        }
        SDL_FreeSurface(gi.surface);
    }
    return glyphs_.emplace(key, g).first->second;
}

// ---- batching ------------------------------------------------------------------------------

void Renderer::use(const AtlasRegion& page, BlendMode blend, bool nearest) {
    // After render resets the batch, an empty page would match it although no blend or filter has
    // been chosen yet. The last test therefore accepts an empty page as current only while
    // vertices are queued.
    if (page.texture == batch_texture_ && page.pixels == batch_pixels_.pixels && blend == batch_blend_ &&
        nearest == batch_nearest_ && (page.texture || page.pixels || !vertices_.empty()))
        return;
    flush();
    batch_texture_ = page.texture;
    batch_pixels_ = PixelSource{page.pixels, page.texture_w, page.texture_h, page.texture_w};
    batch_blend_ = blend;
    batch_nearest_ = nearest;
    // Solid shapes in this batch sample the page's own white block, so its position has to follow
    // the page.
    if (auto w = atlas_.white_on(page.texture); w && page.texture) white_uv_ = *w;
}

void Renderer::use_solid(BlendMode blend) {
    if (direct_) {
        // The canvas fills untextured triangles with their colour.
        if (!batch_pixels_.pixels && blend == batch_blend_) return;
        // A region without texture or pixels tells flush to hand the canvas no picture.
        return use(AtlasRegion{}, blend);
    }
    // Shapes sample the white block of whatever page is bound, so they join its batch.
    if (batch_texture_ && blend == batch_blend_ && atlas_.white_on(batch_texture_)) return;
    AtlasRegion page;
    if (auto w = atlas_.white()) page.texture = w->first;
    // Reaching this with the same page means that just the blend changed. The filter is kept, as a
    // plain white block looks alike under either.
    use(page, blend, batch_nearest_ && page.texture == batch_texture_);
}

// Draws the queued triangles in one call and empties the queue. Page, blend and filter stay set,
// so the caller can go on queuing with the same state. With nothing queued no draw call is
// counted.
void Renderer::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    if (direct_) {
        canvas_.triangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                          static_cast<int>(indices_.size()), batch_pixels_.pixels ? &batch_pixels_ : nullptr, batch_blend_);
        ++stats_.draw_calls;
        stats_.vertices += static_cast<int>(vertices_.size());
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (batch_texture_) {
        // The filter is the texture's, not the draw's: what is queued must draw with the old one.
        const SDL_ScaleMode want = batch_nearest_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        SDL_ScaleMode now = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(batch_texture_, &now) == 0 && now != want) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureScaleMode(batch_texture_, want);
        }
    }
    const SDL_BlendMode mode = sdl_blend(batch_blend_, custom_blend_);
    if (batch_texture_) SDL_SetTextureBlendMode(batch_texture_, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (software_ && batch_blend_ != BlendMode::Mix) {
        // SDL's software renderer draws triangle pairs that form an upright rectangle as a
        // rectangle copy, which drops additive and multiplying blends. An empty triangle after
        // each one keeps every pair from looking like a rectangle.
        std::vector<int>& apart = scratch_indices_;
        // A quad's indices 0,1,2, 0,2,3 become 0,1,2, 0,0,0, 0,2,3, 0,0,0. Swapping the two
        // vectors afterwards keeps the storage of both for later frames.
        apart.clear();
        for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
            apart.insert(apart.end(), {indices_[i], indices_[i + 1], indices_[i + 2], indices_[i], indices_[i], indices_[i]});
        indices_.swap(apart);
    }
    SDL_RenderGeometry(renderer_, batch_texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.draw_calls;
    stats_.vertices += static_cast<int>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

// Corners run top left, top right, bottom right, bottom left, and uv follows them. The current
// batch supplies the picture, so use or use_solid must come first. A quad goes out as a direct
// canvas copy, as an SDL copy, or as two queued triangles when neither fits.
void Renderer::quad(const Vec2 p[4], const Vec2 uv[4], Color c) {
    const SDL_Color col8 = to_sdl(c);
    if (direct_) {
        // Upright (mirrored or not): a span copy, after whatever triangles are queued.
        constexpr float e = 1e-3f;
        if (std::fabs(p[0].y - p[1].y) < e && std::fabs(p[2].y - p[3].y) < e && std::fabs(p[0].x - p[3].x) < e &&
            std::fabs(p[1].x - p[2].x) < e) {
            if (col8.a == 0) return;
            // The canvas draws at once, so triangles queued by earlier items must land first or
            // they would cover this quad.
            flush();
            float x0 = p[0].x, x1 = p[1].x, y0 = p[0].y, y1 = p[3].y;
            const float w = float(batch_pixels_.width), h = float(batch_pixels_.height);
            float u0 = uv[0].x * w, u1 = uv[1].x * w, v0 = uv[0].y * h, v1 = uv[3].y * h;
            // The picture ends swap together with the edges, which keeps the mirroring: x from 50
            // to 10 with u from 0 to 16 becomes x from 10 to 50 with u from 16 to 0.
            if (x1 < x0) std::swap(x0, x1), std::swap(u0, u1);
            if (y1 < y0) std::swap(y0, y1), std::swap(v0, v1);
            if (batch_pixels_.pixels) canvas_.blit(batch_pixels_, u0, v0, u1, v1, x0, y0, x1, y1, to_rgba8(col8), batch_blend_);
            else canvas_.fill_rect(x0, y0, x1, y1, to_rgba8(col8), batch_blend_);
            ++stats_.blits;
            return;
        }
    }
    if (copy_quads && batch_texture_ && copy_quad(p, uv, col8)) return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{p[i].x, p[i].y}, col8, {uv[i].x, uv[i].y}});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Draws the quad as one SDL copy if its shape allows. The shape tests come before the flush, so on
// false nothing has been drawn or changed and quad can queue triangles instead.
bool Renderer::copy_quad(const Vec2 p[4], const Vec2 uv[4], SDL_Color c) {
    // A rectangle turned and scaled alike in x and y, not mirrored; its picture's corners whole
    // texels of the page.
    const Vec2 ex = p[1] - p[0], ey = p[3] - p[0];
    const float w = ex.length(), h = ey.length();
    // The sides may be off a right angle by about a thousandth, to allow for rounding. A cross
    // product of zero or less means a mirrored box, which a turn alone cannot produce.
    if (w <= 0 || h <= 0 || std::fabs(ex.dot(ey)) > 1e-3f * w * h || ex.cross(ey) <= 0) return false;
    if (std::fabs(p[2].x - (p[1].x + ey.x)) > 1e-2f || std::fabs(p[2].y - (p[1].y + ey.y)) > 1e-2f) return false;
    const float tw = float(batch_pixels_.width), th = float(batch_pixels_.height);
    const float u0 = uv[0].x * tw, u1 = uv[2].x * tw, v0 = uv[0].y * th, v1 = uv[2].y * th;
    // The picture part must be upright on its page and have an area. Solid quads sample one point
    // with all four corners, so they fail here and stay triangles in the batch.
    if (uv[1].y != uv[0].y || uv[3].x != uv[0].x || u0 == u1 || v0 == v1) return false;
    flush();
    const SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1))), static_cast<int>(std::lround(std::min(v0, v1))),
                       static_cast<int>(std::lround(std::fabs(u1 - u0))), static_cast<int>(std::lround(std::fabs(v1 - v0)))};
    // With no pivot given SDL turns a rectangle about its middle, so the unturned box is placed
    // around the quad's centre. A top edge pointing along (0, 10) gives an angle of 90 degrees.
    const Vec2 centre = (p[0] + p[2]) * 0.5f;
    const SDL_FRect to{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(batch_texture_, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(batch_texture_, c.a);
    SDL_SetTextureBlendMode(batch_texture_, sdl_blend(batch_blend_, custom_blend_));
    SDL_SetTextureScaleMode(batch_texture_, batch_nearest_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / kPi;
    if (flip == 0 && std::fabs(angle) < 1e-3) SDL_RenderCopyF(renderer_, batch_texture_, &src, &to);
    else SDL_RenderCopyExF(renderer_, batch_texture_, &src, &to, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.draw_calls;
    return true;
}

void Renderer::solid_quad(const Vec2 p[4], Color c) {
    const Vec2 uv[4] = {white_uv_, white_uv_, white_uv_, white_uv_};
    quad(p, uv, c);
}

// Builds a band along the points in output pixels: a row of vertices across the line at each
// point, then quads joining neighbouring rows. Points closer than a thousandth of a pixel are
// merged first, since a segment without length has no direction. The input must not be
// strip_points_, which is cleared before reading; callers pass points_.
void Renderer::strip(const std::vector<Vec2>& in, bool closed, float width, Color c, bool feather) {
    std::vector<Vec2>& pts = strip_points_;
    pts.clear();
    for (Vec2 p : in)
        if (pts.empty() || pts.back().distance_squared_to(p) > 1e-6f) pts.push_back(p);
    // A closed outline that repeats its start at the end would have a closing segment of no
    // length.
    if (closed && pts.size() > 2 && pts.front().distance_squared_to(pts.back()) <= 1e-6f) pts.pop_back();
    const int n = static_cast<int>(pts.size());
    if (n < 2) return;
    if (n < 3) closed = false;
    if (width < 1.0f) {
        // Thinner than a pixel: a pixel-wide line, fainter.
        c.a *= std::max(width, 0.0f);
        width = 1.0f;
    }
    // The fade is one pixel wide and centred on the true edge. Width 3 gives core 1 and outer 2,
    // so half strength falls at 1.5, where an unfeathered line has its hard edge.
    const float core = feather ? std::max(width * 0.5f - 0.5f, 0.0f) : width * 0.5f;
    const float outer = core + 1.0f;
    const int per = feather ? 4 : 2;  // vertices per point: outer-left, left, right, outer-right
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color col = to_sdl(c);
    SDL_Color clear = col;
    clear.a = 0;
    auto seg_normal = [&](int i, int j) { return perp((pts[j] - pts[i]).normalized()); };
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed, last = i == n - 1 && !closed;
        Vec2 normal;
        float len = 1.0f;
        if (first) normal = seg_normal(0, 1);
        else if (last) normal = seg_normal(n - 2, n - 1);
        else {
            const Vec2 n0 = seg_normal((i + n - 1) % n, i), n1 = seg_normal(i, (i + 1) % n);
            // The joint's normal halves the angle between the two segments and has to be longer to
            // keep the line's width. At a right angle its dot product with n0 is 0.707, so the
            // length is 1.414; sharper turns stop at 2.
            normal = (n0 + n1).normalized();
            // A line doubling straight back has normals that cancel out, so the incoming segment's
            // normal is used.
            if (normal.length_squared() < 1e-6f) normal = n0;
            // Miter joins, limited so a sharp turn does not spike.
            len = std::min(1.0f / std::max(normal.dot(n0), 0.25f), 2.0f);
        }
        const Vec2 p = pts[i];
        const SDL_FPoint uv{white_uv_.x, white_uv_.y};
        auto put = [&](Vec2 v, SDL_Color k) { vertices_.push_back(SDL_Vertex{{v.x, v.y}, k, uv}); };
        if (feather) put(p + normal * (outer * len), clear);
        put(p + normal * (core * len), col);
        put(p - normal * (core * len), col);
        if (feather) put(p - normal * (outer * len), clear);
    }
    // A closed line has one more segment, from the last point back to the first; the modulo below
    // leads it to row 0.
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const int a = base + s * per, b = base + ((s + 1) % n) * per;
        // Four vertices to a row give three bands, fade, core and fade; two give the core alone.
        for (int k = 0; k + 1 < per; ++k)
            indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
    }
}

// Applies the top of the clip stack to what is drawn from now on, so queued triangles must be
// flushed before calling it. The canvas takes the right and bottom edges where SDL takes a size.
void Renderer::apply_clip() {
    const Rect2& c = clips_.back();
    SDL_Rect r{static_cast<int>(std::lround(c.position.x)), static_cast<int>(std::lround(c.position.y)),
               static_cast<int>(std::lround(c.size.x)), static_cast<int>(std::lround(c.size.y))};
    if (direct_) canvas_.set_clip(r.x, r.y, r.x + r.w, r.y + r.h);
    else SDL_RenderSetClipRect(renderer_, &r);
}

// ---- items ---------------------------------------------------------------------------------

void Renderer::prefetch_named() {
    const engine::TextureTable& table = engine::textures();
    // The scan position lasts between frames, so a frame looks just at textures named since the
    // one before. The bound includes the id equal to size().
    for (; prefetch_scan_ <= table.size(); ++prefetch_scan_) {
        const engine::TextureInfo* info = table.info(prefetch_scan_);
        if (!info || info->missing || images_.count(prefetch_scan_) || generated_.count(prefetch_scan_)) continue;
        prefetch_->want(prefetch_scan_, engine::resource_path(info->path));
    }
}

// Draws one frame in list order. Names go to the prefetcher first, so its thread can work on
// pictures while others are drawn.
void Renderer::render(const engine::DrawList& list) {
    stats_ = {};
    prefetch_named();
    const engine::Viewport vp = viewport();
    const float scale = vp.scale();
    // Whole pixels for the bars, so the picture's edges stay sharp.
    const Rect2 content = vp.content_rect();
    const Rect2 view{{std::floor(content.position.x), std::floor(content.position.y)}, content.size};
    // Takes design coordinates to output pixels: with scale 2 and the view at (0, 28), the point
    // (10, 10) lands at (20, 48).
    screen_ = engine::Transform2D{{scale, 0}, {0, scale}, view.position};
    screen_scale_ = scale;
    batch_texture_ = nullptr;
    batch_pixels_ = {};
    vertices_.clear();
    indices_.clear();

    const SDL_Color bar = to_sdl(bar_color), bg = to_sdl(clear_color);
    if (direct_) {
        if (!canvas_.begin(target_surface())) {
            // Logged once, as a surface that cannot be drawn into would otherwise fill the log at
            // every frame.
            if (!reported_target_)
                engine::log_error("render", std::string("cannot draw into the software renderer's surface: ") + SDL_GetError());
            reported_target_ = true;
            return;
        }
        const int vx0 = static_cast<int>(std::lround(view.position.x)), vy0 = static_cast<int>(std::lround(view.position.y));
        const int vx1 = static_cast<int>(std::lround(view.end().x)), vy1 = static_cast<int>(std::lround(view.end().y));
        const int w = canvas_.width(), h = canvas_.height();
        // Top and bottom bars span the full width and the side bars fill the height between them,
        // so the five areas meet without overlapping.
        canvas_.clear(0, 0, w, vy0, to_rgba8(bar));
        canvas_.clear(0, vy1, w, h, to_rgba8(bar));
        canvas_.clear(0, vy0, vx0, vy1, to_rgba8(bar));
        canvas_.clear(vx1, vy0, w, vy1, to_rgba8(bar));
        canvas_.clear(vx0, vy0, vx1, vy1, to_rgba8(bg));
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, bar.a);
        SDL_RenderClear(renderer_);
        SDL_FRect vr{view.position.x, view.position.y, view.size.x, view.size.y};
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRectF(renderer_, &vr);
    }

    // The view is the bottom entry of the clip stack and pop_clip leaves it there, so items cannot
    // draw over the bars.
    clips_.assign(1, view);
    apply_clip();
    std::size_t first = 0;
    // On the canvas a reused backdrop allows the items beneath it to be skipped, and drawing
    // starts after them. Through SDL they are drawn anyway; the key is computed here for
    // draw_backdrop to compare.
    if (direct_) first = reuse_backdrop(list, view);
    else backdrop_key_ = backdrop_key(list, view);
    for (std::size_t i = first; i < list.items.size(); ++i) draw_item(list, list.items[i]);
    flush();
    if (direct_) {
        canvas_.end();
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFlush(renderer_);  // so the pixels are there for a read-back
    }
    stats_.items = static_cast<int>(list.items.size());
}

// With size 20 and a screen scale of 1.5, unscaled text and text at half scale both use 30 pixels.
// At 1.1 times, the step above is 2^(1/4) = 1.189, giving 36. The small subtraction keeps a scale
// that sits exactly on a step from moving up to the next.
int Renderer::glyph_pixel_size(int size, float scale, float screen_scale) {
    const auto px = [size](float k) { return std::clamp(static_cast<int>(std::lround(size * k)), 1, 512); };
    const float own = screen_scale > 0 ? scale / screen_scale : 1.0f;
    if (std::fabs(own - 1.0f) < 1e-3f) return px(scale);
    // Text of its own scale (a popup or a number growing in and out) would make new glyphs at
    // every step of its scale. It shares the full-size glyphs while smaller, and past that takes
    // the next of four sizes an octave, each shrunk a little by the drawing.
    if (own < 1.0f) return px(screen_scale);
    return px(screen_scale * std::exp2(std::ceil(std::log2(own) * 4.0f - 1e-3f) / 4.0f));
}

void Renderer::draw_item(const engine::DrawList& list, const DrawItem& item) {
    xform_ = screen_ * item.xform;
    // The square root of the area factor: one number for widths and radii under an uneven
    // transform. Stretching by 2 and 8 counts as 4.
    xform_scale_ = std::sqrt(std::fabs(xform_.x.cross(xform_.y)));
    // Clip items are handled before the early return for an empty clip. Otherwise a pop inside an
    // empty area would be skipped and the stack would stay out of step for the rest of the list.
    if (item.kind == DrawKind::ClipPush) return push_clip(item);
    if (item.kind == DrawKind::ClipPop) return pop_clip();
    if (clips_.back().size.x <= 0 || clips_.back().size.y <= 0 || xform_scale_ <= 0) return;
    switch (item.kind) {
        case DrawKind::Rect: return draw_rect(item);
        case DrawKind::Circle: return draw_circle(item);
        case DrawKind::Line: return draw_line(item);
        case DrawKind::Polyline: return draw_polyline(list, item);
        case DrawKind::Polygon: return draw_polygon(list, item);
        case DrawKind::TextureRect: return draw_texture(list, item);
        case DrawKind::NinePatch: return draw_nine_patch(list, item);
        case DrawKind::Text: return draw_text(list, item);
        case DrawKind::Backdrop: return draw_backdrop(list, item);
        default: return;
    }
}

void Renderer::push_clip(const DrawItem& item) {
    // What is queued belongs to the old clip. The new one is cut to its parent, so a nested clip
    // can only shrink the area.
    flush();
    Rect2 r = xform_.xform_rect(item.rect).intersection(clips_.back());
    clips_.push_back(r);
    apply_clip();
}

void Renderer::pop_clip() {
    if (clips_.size() <= 1) return;  // an unmatched pop keeps the viewport clip
    flush();
    clips_.pop_back();
    apply_clip();
}

void Renderer::draw_rect(const DrawItem& item) {
    use_solid(item.blend);
    auto fill = [&](Rect2 r) {
        const Vec2 p[4] = {xform_.xform(r.position), xform_.xform({r.end().x, r.position.y}), xform_.xform(r.end()),
                           xform_.xform({r.position.x, r.end().y})};
        solid_quad(p, item.color);
    };
    if (item.flags & engine::kDrawFilled) return fill(item.rect);
    // A negative width asks for one output pixel, which is 1 / scale in the item's own units.
    const float w = item.width < 0 ? 1.0f / xform_scale_ : item.width;
    const Rect2 o = item.rect.grow(w * 0.5f), in = item.rect.grow(-w * 0.5f);
    // The border's sides meet in the middle, so the outline is simply its outer box.
    if (in.size.x <= 0 || in.size.y <= 0) return fill(o);
    // Top and bottom take the corners and the sides fit between them, so a translucent border is
    // not blended twice there. A 10x10 box with width 2 gives two strips of 12x2 and two of 2x8.
    fill({o.position, {o.size.x, in.position.y - o.position.y}});
    fill({{o.position.x, in.end().y}, {o.size.x, o.end().y - in.end().y}});
    fill({{o.position.x, in.position.y}, {in.position.x - o.position.x, in.size.y}});
    fill({{in.end().x, in.position.y}, {o.end().x - in.end().x, in.size.y}});
}

void Renderer::draw_line(const DrawItem& item) {
    use_solid(item.blend);
    // strip works in output pixels, so the width is scaled here; a negative one means one pixel
    // whatever the scale.
    const float w = item.width < 0 ? 1.0f : item.width * xform_scale_;
    points_.assign({xform_.xform(item.a), xform_.xform(item.b)});
    strip(points_, false, w, item.color, item.flags & engine::kDrawAntialiased);
}

void Renderer::draw_polyline(const engine::DrawList& list, const DrawItem& item) {
    // An item whose range runs past the list's points is skipped whole instead of being drawn in
    // part.
    if (item.data_offset + item.data_count > list.points.size()) return;
    use_solid(item.blend);
    std::vector<Vec2>& pts = points_;
    pts.resize(item.data_count);
    const Vec2* src = list.points_of(item);
    for (std::uint32_t i = 0; i < item.data_count; ++i) pts[i] = xform_.xform(src[i]);
    const float w = item.width < 0 ? 1.0f : item.width * xform_scale_;
    strip(pts, item.flags & engine::kDrawClosed, w, item.color, item.flags & engine::kDrawAntialiased);
}

void Renderer::draw_polygon(const engine::DrawList& list, const DrawItem& item) {
    if (item.data_count < 3 || item.data_offset + item.data_count > list.points.size()) return;
    use_solid(item.blend);
    std::vector<Vec2>& pts = points_;
    pts.resize(item.data_count);
    const Vec2* src = list.points_of(item);
    for (std::uint32_t i = 0; i < item.data_count; ++i) pts[i] = xform_.xform(src[i]);
    // Point colours share the points' offsets. They are used when they cover the item's whole
    // range; otherwise the item's colour alone applies.
    const bool colored = item.data_offset + item.data_count <= list.point_colors.size();
    const int base = static_cast<int>(vertices_.size());
    for (std::uint32_t i = 0; i < item.data_count; ++i) {
        const Color c = colored ? item.color * list.point_colors[item.data_offset + i] : item.color;
        vertices_.push_back(SDL_Vertex{{pts[i].x, pts[i].y}, to_sdl(c), {white_uv_.x, white_uv_.y}});
    }
    std::vector<int>& tris = scratch_indices_;
    tris.clear();
    triangulate(pts, tris, scratch_order_);
    // The triples count from the polygon's first point, while the batch may already hold vertices,
    // hence the shift by base.
    for (int t : tris) indices_.push_back(base + t);
}

void Renderer::draw_circle(const DrawItem& item) {
    use_solid(item.blend);
    const Vec2 c = xform_.xform(item.a);
    const float r = item.radius * xform_scale_;
    if (r <= 0) return;
    // The count grows with the square root of the radius: 12 at radius 4, 60 at 100, and 128 from
    // about 455 on.
    const int segments = std::clamp(static_cast<int>(std::sqrt(r) * 6.0f), 12, 128);
    std::vector<Vec2>& ring = points_;
    ring.resize(static_cast<std::size_t>(segments));
    if (!(item.flags & engine::kDrawFilled)) {
        for (int i = 0; i < segments; ++i) ring[i] = c + Vec2::from_angle(2 * kPi * i / segments) * r;
        strip(ring, true, item.width < 0 ? 1.0f : item.width * xform_scale_, item.color, true);
        return;
    }
    // A fan, with a one-pixel fade at the rim for a smooth edge.
    const SDL_Color col = to_sdl(item.color);
    SDL_Color clear = col;
    clear.a = 0;
    const SDL_FPoint uv{white_uv_.x, white_uv_.y};
    // The centre sits at base and is followed by an inner and an outer rim vertex for each
    // direction, so the inner one of direction i is base + 1 + 2i.
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(SDL_Vertex{{c.x, c.y}, col, uv});
    const float inner = std::max(r - 0.5f, 0.0f), outer = r + 0.5f;
    for (int i = 0; i < segments; ++i) {
        const Vec2 d = Vec2::from_angle(2 * kPi * i / segments);
        const Vec2 a = c + d * inner, b = c + d * outer;
        vertices_.push_back(SDL_Vertex{{a.x, a.y}, col, uv});
        vertices_.push_back(SDL_Vertex{{b.x, b.y}, clear, uv});
    }
    for (int i = 0; i < segments; ++i) {
        const int a = base + 1 + i * 2, b = base + 1 + ((i + 1) % segments) * 2;
        // One solid triangle from the centre to the inner rim, then two that fade out to the outer
        // rim. The modulo above joins the last slice to the first.
        indices_.insert(indices_.end(), {base, a, b, a, a + 1, b + 1, a, b + 1, b});
    }
}

// Chooses the region to sample: the picture itself, or a copy with the item's colour swaps baked
// in. The result may refer to swapped_, which the next call can overwrite, so it must be used
// before then.
const AtlasRegion& Renderer::picture(const engine::DrawList& list, const DrawItem& item, const Image& img) {
    // The sum is made in 64 bits, so a large offset cannot wrap round and pass the test.
    if (item.swap_count == 0 || item.swap_offset + std::uint64_t{item.swap_count} > list.color_swaps.size())
        return img.region;
    const std::span<const engine::ColorSwap> swaps = list.swaps_of(item);
    if (ColorSwapCache::leaves_alone(swaps)) return img.region;
    std::optional<AtlasRegion> copy = swaps_.find(item.texture, swaps);
    if (!copy) {
        // Baking may drop an older copy that queued triangles still sample, and a new copy may
        // reuse its address.
        flush();
        batch_texture_ = nullptr;
        batch_pixels_ = {};
        copy = swaps_.bake(item.texture, swaps, [&] { return source_pixels(item.texture); });
        ++stats_.swap_bakes;
    }
    if (!copy) return img.region;  // unreadable now: unswapped beats nothing
    swapped_ = *copy;
    return swapped_;
}

void Renderer::draw_texture(const engine::DrawList& list, const DrawItem& item) {
    const bool flat = item.flags & engine::kDrawSilhouette;
    if (flat && image(item.texture).missing) return;  // the picture's own magenta box is enough
    const Image& img = flat ? silhouette(item.texture) : image(item.texture);
    const Rect2 d = item.rect;
    const Vec2 p[4] = {xform_.xform(d.position), xform_.xform({d.end().x, d.position.y}), xform_.xform(d.end()),
                       xform_.xform({d.position.x, d.end().y})};
    if (img.missing) {
        // A visible stand-in, so a missing file is noticed rather than an empty spot.
        use_solid(item.blend);
        solid_quad(p, engine::colors::kMagenta.with_alpha(item.color.a));
        return;
    }
    const AtlasRegion& g = flat ? img.region : picture(list, item, img);
    // An empty source rectangle stands for the whole picture. Cutting a given one to the picture
    // keeps the drawing from sampling its neighbours in the atlas.
    Rect2 s = item.src.size.x > 0 && item.src.size.y > 0 ? item.src : Rect2{0, 0, float(g.w), float(g.h)};
    s = s.intersection({0, 0, float(g.w), float(g.h)});
    if (s.size.x <= 0 || s.size.y <= 0) return;
    float u0 = s.position.x, u1 = s.end().x, v0 = s.position.y, v1 = s.end().y;
    // Flipping swaps the picture's ends and leaves the corners alone, so the box covers the same
    // place.
    if (item.flags & engine::kDrawFlipH) std::swap(u0, u1);
    if (item.flags & engine::kDrawFlipV) std::swap(v0, v1);
    const Vec2 uv[4] = {g.uv(u0, v0), g.uv(u1, v0), g.uv(u1, v1), g.uv(u0, v1)};
    // use has to come before quad, which reads the picture from the batch state.
    use(g, item.blend, item.flags & engine::kDrawNearest);
    quad(p, uv, item.color);
}

void Renderer::draw_nine_patch(const engine::DrawList& list, const DrawItem& item) {
    const Image& img = image(item.texture);
    // Going through draw_texture gives the same magenta box as a plain picture.
    if (img.missing) {
        DrawItem box = item;
        box.kind = DrawKind::TextureRect;
        return draw_texture(list, box);
    }
    const AtlasRegion& g = picture(list, item, img);
    const Rect2 src = item.src.size.x > 0 && item.src.size.y > 0 ? item.src : Rect2{0, 0, float(g.w), float(g.h)};
    const Rect2 dst = item.rect;
    // Margins are left, top, right, bottom; negative ones count as 0.
    float l = std::max(item.margins[0], 0.0f), t = std::max(item.margins[1], 0.0f);
    float r = std::max(item.margins[2], 0.0f), b = std::max(item.margins[3], 0.0f);
    // Margins wider than the box shrink together, keeping their proportion.
    const float kx = l + r > dst.size.x && l + r > 0 ? dst.size.x / (l + r) : 1.0f;
    // With left 30 and right 10 on a box 20 wide the factor is 0.5 and the columns become 15 and
    // 5. The source keeps its full margins, so corners are squeezed, not cut, and the middle
    // column has no width.
    const float ky = t + b > dst.size.y && t + b > 0 ? dst.size.y / (t + b) : 1.0f;
    const float dx[4] = {dst.position.x, dst.position.x + l * kx, dst.end().x - r * kx, dst.end().x};
    const float dy[4] = {dst.position.y, dst.position.y + t * ky, dst.end().y - b * ky, dst.end().y};
    const float sx[4] = {src.position.x, src.position.x + l, src.end().x - r, src.end().x};
    const float sy[4] = {src.position.y, src.position.y + t, src.end().y - b, src.end().y};
    use(g, item.blend, item.flags & engine::kDrawNearest);
    auto cell = [&](Rect2 d, Rect2 s) {
        // A zero margin or a squeezed-out middle leaves cells without area, which are passed over.
        if (d.size.x <= 0 || d.size.y <= 0 || s.size.x <= 0 || s.size.y <= 0) return;
        const Vec2 p[4] = {xform_.xform(d.position), xform_.xform({d.end().x, d.position.y}), xform_.xform(d.end()),
                           xform_.xform({d.position.x, d.end().y})};
        const Vec2 uv[4] = {g.uv(s.position.x, s.position.y), g.uv(s.end().x, s.position.y), g.uv(s.end().x, s.end().y),
                            g.uv(s.position.x, s.end().y)};
        quad(p, uv, item.color);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect2 d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            const Rect2 s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            if (i == 1 && j == 1 && (item.flags & engine::kDrawTileCenter) && s.size.x > 0 && s.size.y > 0) {
                // Whole tiles at the source's size, the last row and column cut to fit.
                for (float y = d.position.y; y < d.end().y - 1e-3f; y += s.size.y)
                    for (float x = d.position.x; x < d.end().x - 1e-3f; x += s.size.x) {
                        // A middle 80 wide with tiles of 32 gets 32, 32 and 16. The source is cut
                        // by the same amount, so the last tile is not squashed. The small
                        // tolerance in the loops avoids an extra sliver from rounding.
                        const float w = std::min(s.size.x, d.end().x - x), h = std::min(s.size.y, d.end().y - y);
                        cell({x, y, w, h}, {s.position, {w, h}});
                    }
                continue;
            }
            cell(d, s);
        }
}

void Renderer::draw_text(const engine::DrawList& list, const DrawItem& item) {
    if (item.data_offset + item.data_count > list.text.size()) return;
    const std::string_view text = list.text_of(item);
    const int size = std::max<int>(item.font_size, 1);
    // Glyphs are drawn at the size they appear on screen, placed by the layout's metrics.
    const int pixel_size = glyph_pixel_size(size, xform_scale_, screen_scale_);
    // Turns glyph pixels back into layout units. Size 20 drawn with 30-pixel glyphs gives 0.667,
    // and a transform scale of 1.5 then brings a glyph pixel to one output pixel.
    const float k = static_cast<float>(size) / static_cast<float>(pixel_size);
    // The outline is converted the other way: 2 units at 0.667 are 3 glyph pixels. It is kept at 1
    // or more so that a thin outline does not vanish on small text.
    const int outline = item.outline > 0 ? std::max(1, static_cast<int>(std::lround(item.outline / k))) : 0;
    const bool usable = fonts_.usable(item.font);

    // Lays out and draws the whole text once. Kerning and advances are taken at the layout size
    // and not the glyph size, so line widths do not change with the window.
    auto pass = [&](int outline_px, Color color) {
        Vec2 pen = item.a;
        char32_t prev = 0;
        for (std::size_t i = 0; i < text.size();) {
            const char32_t cp = engine::utf8_next(text, i);
            // Control characters take no space and do not become prev, so kerning is looked up
            // between the characters on either side.
            if (cp < 0x20) continue;
            pen.x += fonts_.kerning(item.font, size, prev, cp);
            if (!usable) {
                // No font at all: hollow boxes keep the text's place visible.
                if (cp != ' ') {
                    DrawItem box = item;
                    box.flags = 0;
                    box.width = -1;
                    box.color = color;
                    box.rect = {pen.x + size * 0.05f, pen.y - size * 0.7f, size * 0.5f, size * 0.7f};
                    draw_rect(box);
                }
            } else if (const Glyph& gl = glyph(item.font, pixel_size, outline_px, cp); !gl.blank) {
                const Rect2 d{pen.x + gl.left * k, pen.y + gl.top * k, gl.region.w * k, gl.region.h * k};
                const Vec2 p[4] = {xform_.xform(d.position), xform_.xform({d.end().x, d.position.y}),
                                   xform_.xform(d.end()), xform_.xform({d.position.x, d.end().y})};
                const AtlasRegion& g = gl.region;
                const Vec2 uv[4] = {g.uv(0, 0), g.uv(float(g.w), 0), g.uv(float(g.w), float(g.h)), g.uv(0, float(g.h))};
                use(g, item.blend);
                quad(p, uv, color);
            }
            pen.x += fonts_.advance(item.font, size, cp);
            prev = cp;
        }
    };
    // The outline of the whole text goes down first; drawn glyph by glyph, an outline would cover
    // the edge of the letter before it.
    if (outline > 0 && usable) pass(outline, item.outline_color);
    pass(0, item.color);
}

}  // namespace platform

namespace platform {

namespace {

// What one frame's items up to a backdrop look like, as a number: two frames with the same number
// draw the same pixels under it. Tree order and data offsets are left out (they shift when the
// popups above come and go without changing a pixel below); the points and text the items
// draw are hashed instead.
class Fingerprint {
public:
    // Each step mixes the value into the number so far, so order counts. Multiplying carries
    // changes towards the high bits, and the shift brings them back down.
    void add(std::uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001B3ull * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void add(float f) {
        // Hashes the bits and not the numeric value. 0 and -0 therefore differ, which costs at
        // most a needless redraw.
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        add(std::uint64_t{u});
    }
    void add(const Color& c) {
        add(c.r), add(c.g), add(c.b), add(c.a);
    }
    void add(const Vec2& v) { add(v.x), add(v.y); }
    void add(const Rect2& r) { add(r.position), add(r.size); }
    void add(std::string_view text) {
        // The length goes in first, so texts that differ just in trailing zero bytes stay distinct
        // although the last piece is padded. Ten bytes are read as 8 and 2.
        add(std::uint64_t{text.size()});
        for (std::size_t i = 0; i < text.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, std::min<std::size_t>(8, text.size() - i));
            add(w);
        }
    }
    // Adds what decides the item's pixels. A field that is new to DrawItem and changes the drawing
    // has to be added here too, or an outdated backdrop would be taken for a current one.
    void add_item(const engine::DrawList& list, const DrawItem& it) {
        add(std::uint64_t{static_cast<std::uint8_t>(it.kind)} | std::uint64_t{static_cast<std::uint8_t>(it.blend)} << 8 |
            std::uint64_t{it.flags} << 16 | std::uint64_t{it.font_size} << 32);
        add(it.xform.x), add(it.xform.y), add(it.xform.origin);
        add(it.color), add(it.rect), add(it.src), add(it.a), add(it.b);
        add(it.width), add(it.radius), add(it.outline), add(it.outline_color);
        add(std::uint64_t{it.texture} | std::uint64_t{it.font} << 32);
        for (float m : it.margins) add(m);
        if (it.kind == DrawKind::Text) {
            // Ranges that run past the list are left out, in line with the drawing methods, which
            // skip such items.
            if (std::size_t{it.data_offset} + it.data_count <= list.text.size()) add(list.text_of(it));
        } else if (it.data_count > 0 && std::size_t{it.data_offset} + it.data_count <= list.points.size()) {
            add(std::uint64_t{it.data_count});
            for (std::uint32_t k = 0; k < it.data_count; ++k) add(list.points[it.data_offset + k]);
            if (std::size_t{it.data_offset} + it.data_count <= list.point_colors.size())
                for (std::uint32_t k = 0; k < it.data_count; ++k) add(list.point_colors[it.data_offset + k]);
        }
        if (it.swap_count > 0 && std::size_t{it.swap_offset} + it.swap_count <= list.color_swaps.size())
            for (const engine::ColorSwap& c : list.swaps_of(it)) add(c.from), add(c.to), add(c.tolerance), add(c.amount);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

// True only if the item cannot touch view. A doubtful case answers false, because a needless entry
// in the fingerprint merely costs a redraw, while a wrongly dropped one would leave an old picture
// showing.
bool Renderer::outside(const engine::DrawList& list, const DrawItem& item, const Rect2& view) const {
    Rect2 local;
    float pad = std::max(item.width, 1.0f);
    switch (item.kind) {
        case DrawKind::Rect:
        case DrawKind::TextureRect:
        case DrawKind::NinePatch: local = item.rect; break;
        case DrawKind::Circle: local = Rect2{item.a - Vec2{item.radius, item.radius}, Vec2{item.radius, item.radius} * 2.0f}; break;
        case DrawKind::Line: local = Rect2{item.a, {}}.expand_to(item.b); break;
        case DrawKind::Polyline:
        case DrawKind::Polygon: {
            if (item.data_count == 0 || std::size_t{item.data_offset} + item.data_count > list.points.size()) return false;
            const Vec2* p = list.points_of(item);
            local = Rect2{p[0], {}};
            for (std::uint32_t k = 1; k < item.data_count; ++k) local = local.expand_to(p[k]);
            break;
        }
        default: return false;  // text, clips, backdrops: always counted
    }
    const engine::Transform2D x = screen_ * item.xform;
    const float scale = std::sqrt(std::fabs(x.x.cross(x.y)));
    // Strip joints reach at most twice half the line's width, so padding by the whole width covers
    // them. The 2 extra pixels take in faded edges and rounding.
    const Rect2 out = x.xform_rect(local).grow(pad * std::max(scale, 1.0f) + 2.0f);
    return !out.intersects(view);
}

// Finds the last backdrop and hashes what lies beneath it. Items above it are left out, so a popup
// changing on top does not disturb the key. Without a backdrop there is no key.
std::optional<Renderer::BackdropKey> Renderer::backdrop_key(const engine::DrawList& list, const Rect2& view) const {
    std::size_t at = list.items.size();
    for (std::size_t i = list.items.size(); i-- > 0;)
        if (list.items[i].kind == DrawKind::Backdrop) {
            at = i;
            break;
        }
    if (at == list.items.size()) return std::nullopt;
    Fingerprint f;
    int w = 0, h = 0;
    std::uint64_t format = 0;
    if (direct_) {
        if (const SDL_Surface* t = target_surface()) w = t->w, h = t->h, format = t->format->format;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    f.add(std::uint64_t(std::uint32_t(w)) | std::uint64_t(std::uint32_t(h)) << 32);
    // set_texture_pixels raises the generation: new pixels under an old texture id would not show
    // in the items themselves.
    f.add(format), f.add(pixels_generation_);
    f.add(view), f.add(clear_color), f.add(bar_color);
    // Items wholly outside the picture (clouds drifting over the town while the battle is shown)
    // leave no pixel under the backdrop, so their moving does not make it anew.
    const Rect2 seen = view.grow(2.0f);
    for (std::size_t i = 0; i < at; ++i)
        if (!outside(list, list.items[i], seen)) f.add_item(list, list.items[i]);
    BackdropKey key;
    key.at = at;
    // under is taken before the backdrop's own item is added and done after it. A change of blur
    // or tint alone therefore alters done but leaves under valid.
    key.under = f.value();
    f.add_item(list, list.items[at]);
    key.done = f.value();
    return key;
}

// Returns the index of the first item still to draw, 0 when nothing could be put back.
std::size_t Renderer::reuse_backdrop(const engine::DrawList& list, const Rect2& view) {
    backdrop_key_ = backdrop_key(list, view);
    if (!backdrop_key_) return 0;
    const BackdropKey& key = *backdrop_key_;
    // Nothing under the backdrop changed since it was last made: the picture it left is put back
    // whole, and only the clip stack is walked to where it stood.
    const bool done = key.done == saved_done_key_ && canvas_.restore(saved_done_);
    // Second chance: the scene beneath is the same but the backdrop's own settings changed. The
    // picture from before the blur is restored, and drawing resumes at the backdrop itself.
    if (!done && !(key.under == saved_under_key_ && canvas_.restore(saved_under_))) return 0;
    // Items after the backdrop rely on the clips opened before it, so pushes and pops are still
    // carried out while drawing items are skipped.
    for (std::size_t i = 0; i < key.at; ++i)
        if (list.items[i].kind == DrawKind::ClipPush || list.items[i].kind == DrawKind::ClipPop) draw_item(list, list.items[i]);
    if (!done) return key.at;  // the blur runs again on what was put back
    ++stats_.backdrops_reused;
    return key.at + 1;
}

void Renderer::draw_backdrop(const engine::DrawList& list, const DrawItem& item) {
    // The backdrop reads the pixels beneath it, so queued items have to be on the target first.
    flush();
    // Compared by address, since just the last backdrop of the list has a key; earlier ones are
    // blurred without being saved.
    const bool keyed = backdrop_key_ && &item == &list.items[backdrop_key_->at];
    if (keyed && direct_) {
        // The scene is copied before the blur covers it, unless the copy held is already of this
        // scene. A key of 0 marks a copy as unusable.
        if (saved_under_key_ != backdrop_key_->under)
            saved_under_key_ = canvas_.snapshot(saved_under_) ? backdrop_key_->under : 0;
        saved_done_key_ = 0;
    }
    // On this path the items beneath were drawn as usual; what is saved is the slow read-back and
    // the blur.
    if (keyed && !direct_ && backdrop_ && backdrop_done_key_ == backdrop_key_->done) {
        // The blurred copy from before still shows what is under it.
        SDL_SetTextureColorMod(backdrop_, backdrop_tint_.r, backdrop_tint_.g, backdrop_tint_.b);
        SDL_SetTextureAlphaMod(backdrop_, backdrop_tint_.a);
        const SDL_FRect to{backdrop_to_.position.x, backdrop_to_.position.y, backdrop_to_.size.x, backdrop_to_.size.y};
        SDL_RenderCopyF(renderer_, backdrop_, nullptr, &to);
        ++stats_.draw_calls;
        ++stats_.backdrops_reused;
        return;
    }
    const bool drawn = draw_backdrop_now(item);
    // Stored after the blur, so the next frame with the same key can start right above this
    // backdrop. If the snapshot fails, the 0 makes that frame draw it again.
    if (keyed && direct_) saved_done_key_ = canvas_.snapshot(saved_done_) ? backdrop_key_->done : 0;
    if (keyed && !direct_) backdrop_done_key_ = drawn ? backdrop_key_->done : 0;
}

// Blurs and tints what is on the target within the item's clipped box. False means nothing was
// drawn, and draw_backdrop then stores no key for it.
bool Renderer::draw_backdrop_now(const DrawItem& item) {
    const Rect2 r = xform_.xform_rect(item.rect).intersection(clips_.back());
    const int x0 = static_cast<int>(std::lround(r.position.x)), y0 = static_cast<int>(std::lround(r.position.y));
    const int x1 = static_cast<int>(std::lround(r.end().x)), y1 = static_cast<int>(std::lround(r.end().y));
    if (x1 <= x0 || y1 <= y0) return false;
    // A copy shrunk by about a third of the blur and stretched back smoothly carries most of the
    // blur for free; a small box blur on the shrunk copy does the rest.
    const float blur = std::max(item.radius, 0.0f) * xform_scale_;
    // A blur of 24 pixels gives 8 and one below 6 gives 1, no shrinking; from 48 on it stays at
    // 16. The cut to whole numbers rounds down.
    const int factor = std::clamp(static_cast<int>(blur / 3.0f), 1, 16);
    const Rgba8 tint = to_rgba8(to_sdl(item.color));
    int w = 0, h = 0;
    if (direct_) {
        canvas_.read_reduced(x0, y0, x1, y1, factor, blur, backdrop_pixels_, w, h);
        const PixelSource small{backdrop_pixels_.data(), w, h, w};
        canvas_.stretch_smooth(small, float(x0), float(y0), float(x1), float(y1), tint);
        ++stats_.blits;
        return true;
    }
    std::vector<std::uint32_t> under(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, under.data(), (x1 - x0) * 4) != 0) return false;
    // The rows were read without padding, so the stride equals the width. The reduced picture and
    // its size come back in backdrop_pixels_, w and h.
    SoftwareCanvas::reduce(PixelSource{under.data(), x1 - x0, y1 - y0, x1 - x0}, factor, blur, backdrop_pixels_, w, h);
    if (w <= 0 || h <= 0) return false;
    // The texture is kept from frame to frame and made anew only when the reduced size changes.
    if (!backdrop_ || backdrop_w_ != w || backdrop_h_ != h) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        backdrop_w_ = w, backdrop_h_ = h;
        if (!backdrop_) return false;
        SDL_SetTextureScaleMode(backdrop_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(backdrop_, nullptr, backdrop_pixels_.data(), w * 4);
    SDL_SetTextureColorMod(backdrop_, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(backdrop_, tint.a);
    const SDL_FRect to{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    SDL_RenderCopyF(renderer_, backdrop_, nullptr, &to);
    // Tint and place are remembered so that draw_backdrop can repeat this copy without computing
    // them again.
    backdrop_tint_ = tint;
    backdrop_to_ = Rect2{to.x, to.y, to.w, to.h};
    ++stats_.draw_calls;
    return true;
}

}  // namespace platform
