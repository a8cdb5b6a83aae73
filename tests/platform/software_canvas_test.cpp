#include "platform/software_canvas.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace platform {
namespace {

using engine::BlendMode;

class SoftwareCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(canvas.begin(surface));
        canvas.clear(0, 0, 64, 64, {0, 0, 0, 255});
    }
    void TearDown() override {
        canvas.end();
        SDL_FreeSurface(surface);
    }
    int red(int x, int y) const {
        return (static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] >> 16) & 255;
    }
    // The distinct red values inside [x0, x1) x [y0, y1).
    std::set<int> reds(int x0, int y0, int x1, int y1) const {
        std::set<int> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.insert(red(x, y));
        return out;
    }
    static SDL_Vertex vertex(float x, float y, Uint8 alpha = 128) { return {{x, y}, {255, 255, 255, alpha}, {0, 0}}; }

    SDL_Surface* surface = nullptr;
    SoftwareCanvas canvas;
};

// Half-transparent white over black shows the fill rule: a pixel drawn twice comes out brighter,
// one left out stays black.
TEST_F(SoftwareCanvasTest, TrianglesSharingEdgesCoverEachPixelOnce) {
    // A fan of 16 triangles about an off-grid centre: many shared edges at odd slopes.
    std::vector<SDL_Vertex> v{vertex(32.3f, 31.7f)};
    std::vector<int> idx;
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * i / 16, r = 24;
        v.push_back(vertex(32.3f + r * std::cos(a), 31.7f + r * std::sin(a)));
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 16});
    }
    canvas.triangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), nullptr,
                     BlendMode::Mix);
    EXPECT_EQ(reds(20, 20, 44, 44), std::set<int>{128});
}

TEST_F(SoftwareCanvasTest, QuadsMeetingAtFractionalEdgesTileWithoutSeams) {
    const Rgba8 half{255, 255, 255, 128};
    canvas.fill_rect(10, 10.4f, 20.3f, 30, half, BlendMode::Mix);
    canvas.fill_rect(20.3f, 10.4f, 30.7f, 30, half, BlendMode::Mix);
    // And a triangle pair beside them, sharing the quads' right edge.
    const SDL_Vertex v[] = {vertex(30.7f, 10.4f), vertex(40, 10.4f), vertex(40, 30), vertex(30.7f, 30)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    canvas.triangles(v, 4, idx, 6, nullptr, BlendMode::Mix);
    EXPECT_EQ(reds(10, 10, 40, 30), std::set<int>{128});
    EXPECT_EQ(red(9, 15), 0);
    EXPECT_EQ(red(40, 15), 0);
    EXPECT_EQ(red(15, 30), 0);
}

TEST_F(SoftwareCanvasTest, ClipAndWildCoordinatesStayInside) {
    canvas.set_clip(8, 8, 24, 24);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    canvas.fill_rect(-1e30f, -1e30f, 1e30f, 1e30f, {255, 255, 255, 255}, BlendMode::Mix);
    const SDL_Vertex v[] = {vertex(nan, 3), vertex(inf, -inf), vertex(1e20f, 5e19f)};
    const int idx[] = {0, 1, 2, 0, 7, 1};  // the second triangle names a vertex that is not there
    canvas.triangles(v, 3, idx, 6, nullptr, BlendMode::Add);
    const std::uint32_t texel = 0xFFFFFFFFu;
    const PixelSource one{&texel, 1, 1, 1};
    canvas.blit(one, 0, 0, 1, 1, -inf, nan, 1e9f, 1e9f, {255, 255, 255, 255}, BlendMode::Mix);
    EXPECT_EQ(reds(8, 8, 24, 24), std::set<int>{255});
    EXPECT_EQ(red(7, 10), 0);
    EXPECT_EQ(red(24, 10), 0);
    EXPECT_EQ(red(10, 24), 0);
}

// Opaque gradients overwrite without a blend; they must land on exactly the pixels the general
// path gives. An opaque premultiplied draw is the same overwrite through that general path.
TEST(SoftwareCanvas, OpaqueGradientsMatchTheGeneralPathPixelForPixel) {
    struct Format {
        Uint32 sdl;
        const char* name;
    } formats[] = {{SDL_PIXELFORMAT_ARGB8888, "argb"}, {SDL_PIXELFORMAT_XRGB8888, "xrgb"}, {SDL_PIXELFORMAT_ABGR8888, "abgr"}};
    // Sky-like quads, a steep sliver and colours that run past the ends (clamped per channel).
    const std::vector<SDL_Vertex> v{
        {{-3.5f, 0}, {10, 40, 200, 255}, {0, 0}},      {{203.2f, 0}, {10, 40, 200, 255}, {0, 0}},
        {{203.2f, 61.7f}, {250, 120, 30, 255}, {0, 0}}, {{-3.5f, 61.7f}, {250, 120, 30, 255}, {0, 0}},
        {{7.25f, 50}, {0, 255, 0, 255}, {0, 0}},        {{190.6f, 99.9f}, {255, 0, 255, 255}, {0, 0}},
        {{11.1f, 99.5f}, {1, 2, 3, 255}, {0, 0}},
    };
    const std::vector<int> idx{0, 1, 2, 0, 2, 3, 4, 5, 6};
    for (const Format& f : formats) {
        std::vector<Uint32> pixels[2];
        const BlendMode modes[2] = {BlendMode::Mix, BlendMode::Premultiplied};
        for (int k = 0; k < 2; ++k) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, f.sdl);
            ASSERT_NE(surface, nullptr);
            SoftwareCanvas canvas;
            ASSERT_TRUE(canvas.begin(surface));
            canvas.clear(0, 0, 200, 100, {9, 9, 9, 255});
            canvas.triangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), nullptr,
                             modes[k]);
            canvas.end();
            const auto* p = static_cast<const Uint32*>(surface->pixels);
            for (int y = 0; y < 100; ++y) pixels[k].insert(pixels[k].end(), p + y * (surface->pitch / 4), p + y * (surface->pitch / 4) + 200);
            SDL_FreeSurface(surface);
        }
        EXPECT_EQ(pixels[0], pixels[1]) << f.name;
    }
}

// Draws with `draw` into a fresh w x h surface of `format` whose pixels start as a pattern with
// every byte in use (alpha, or the unused byte), and returns them.
template <typename F>
std::vector<Uint32> drawn(Uint32 format, int w, int h, F&& draw) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!surface) return {};
    auto* p = static_cast<Uint32*>(surface->pixels);
    const int stride = surface->pitch / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * stride + x] = 0x5A000000u | ((x * 37 + y * 101) * 2654435761u >> 8);
    SoftwareCanvas canvas;
    std::vector<Uint32> out;
    if (canvas.begin(surface)) {
        draw(canvas);
        canvas.end();
        for (int y = 0; y < h; ++y) out.insert(out.end(), p + y * stride, p + y * stride + w);
    }
    SDL_FreeSurface(surface);
    return out;
}

const Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ABGR8888};

// See-through and fading one-colour triangles (the slivers of trails) take a path of their own;
// a white texel sends the same triangles down the general one, which must give the same pixels.
TEST(SoftwareCanvas, TrailSliversMatchTheGeneralPathPixelForPixel) {
    // A feathered zigzag band (outer vertices clear, inner ones at 200) whose last leg runs off
    // the right edge, and a flat see-through triangle.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const float xs[] = {2.3f, 9.8f, 17.1f, 26.6f, 33.9f, 41.2f, 47.5f};
    const float ys[] = {4.2f, 12.7f, 6.1f, 17.9f, 9.4f, 21.3f, 14.8f};
    for (int i = 0; i < 7; ++i) {
        const float off[] = {-2.0f, -1.0f, 1.0f, 2.0f};
        const Uint8 alpha[] = {0, 200, 200, 0};
        for (int k = 0; k < 4; ++k) v.push_back({{xs[i] + 0.3f * off[k], ys[i] + off[k]}, {250, 120, 40, alpha[k]}, {0, 0}});
    }
    for (int i = 0; i + 1 < 7; ++i)
        for (int k = 0; k < 3; ++k) {
            const int a = i * 4 + k, b = (i + 1) * 4 + k;
            idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    const int flat = static_cast<int>(v.size());
    for (SDL_FPoint p : {SDL_FPoint{5.5f, 20.2f}, SDL_FPoint{30.7f, 27.9f}, SDL_FPoint{8.1f, 31.6f}})
        v.push_back({p, {30, 200, 90, 77}, {0.5f, 0.5f}});
    idx.insert(idx.end(), {flat, flat + 1, flat + 2});

    const std::uint32_t white = 0xFFFFFFFFu;
    const PixelSource texel{&white, 1, 1, 1};
    for (Uint32 format : kFormats)
        for (BlendMode mode : {BlendMode::Mix, BlendMode::Add}) {
            auto with = [&](const PixelSource* src) {
                return drawn(format, 48, 34, [&](SoftwareCanvas& c) {
                    c.triangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), src, mode);
                });
            };
            const std::vector<Uint32> own = with(nullptr), general = with(&texel);
            ASSERT_FALSE(own.empty()) << SDL_GetPixelFormatName(format);
            EXPECT_EQ(own, general) << SDL_GetPixelFormatName(format) << " mode " << static_cast<int>(mode);
        }
}

// Tinted pictures drawn larger are tinted once per texel (at double size, doubled four at a
// time; all clear or opaque, picked without blending); they must land exactly as the same
// picture tinted beforehand and drawn untinted, at any sub-pixel position, mirrored or not.
// The picture sits alone in its page, or amid other pixels (`pad` texels each side, partly
// covered, which must not leak in): a page with room around the picture is read a whole four
// at a time.
TEST(SoftwareCanvas, TintedSpritesDrawnLargerMatchTheirPreTintedPicture) {
    constexpr int kW = 13, kH = 6;  // an odd width, so rows end part way through a four
    auto times = [](std::uint32_t c, std::uint32_t t) { return (2 * c * t + 255) / 510; };  // c * t / 255, rounded
    for (int pad : {0, 4})
        for (bool hard_edged : {false, true})
            for (const Rgba8 tint : {Rgba8{200, 150, 90, 180}, Rgba8{200, 150, 90, 255}}) {
                const int page = kW + 2 * pad;
                std::vector<std::uint32_t> picture(page * kH, 0x80406080u), tinted(page * kH, 0x80203040u);
                for (int i = 0; i < kW * kH; ++i) {
                    const std::uint32_t a = (i % 5 == 0) ? 0 : (i % 3 == 0 || hard_edged ? 255 : 40u + i * 3 % 200);
                    const std::uint32_t r = (i * 29) & 255, g = (i * 53) & 255, b = (i * 97) & 255;
                    const int at = (i / kW) * page + pad + i % kW;
                    picture[at] = a << 24 | r << 16 | g << 8 | b;
                    tinted[at] = times(a, tint.a) << 24 | times(r, tint.r) << 16 | times(g, tint.g) << 8 | times(b, tint.b);
                }
                const PixelSource plain{picture.data(), page, kH, page}, pre{tinted.data(), page, kH, page};
                for (int scale : {2, 3})
                    for (float x0 : {3.0f, 3.25f, 3.5f, 3.75f, 2.9f, -2.75f, 30.5f})  // the last two cut by the edges
                        for (float y0 : {1.0f, 1.6f})
                            for (bool mirrored : {false, true})
                                for (int from : {1, 0}) {
                                    // Texels from..kW - from of each row (all of it from 0), mirrored by
                                    // swapping the source's ends.
                                    const float lo = float(pad + from), hi = float(pad + kW - from);
                                    const float u0 = mirrored ? hi : lo, u1 = mirrored ? lo : hi;
                                    const float x1 = x0 + float((kW - 2 * from) * scale);
                                    // ABGR: a layout whose texels are repacked one by one.
                                    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
                                        auto with = [&](const PixelSource& src, Rgba8 t) {
                                            return drawn(format, 40, 24, [&](SoftwareCanvas& c) {
                                                c.blit(src, u0, 0, u1, kH, x0, y0, x1, y0 + scale * kH, t, BlendMode::Mix);
                                            });
                                        };
                                        EXPECT_EQ(with(plain, tint), with(pre, Rgba8{}))
                                            << SDL_GetPixelFormatName(format) << " scale " << scale << " at " << x0 << ","
                                            << y0 << (mirrored ? " mirrored" : "") << (hard_edged ? " hard-edged" : "")
                                            << " tint alpha " << int(tint.a) << " pad " << pad << " from texel " << from;
                                    }
                                }
            }
}

// Pictures drawn at their own size (glyphs, UI) are span copies mixed four pixels at a time,
// a row's last few pixels included; the same quad as two textured triangles is drawn one pixel
// at a time and must give the same pixels, for every width, at the surface's right edge too.
TEST(SoftwareCanvas, PicturesAtTheirOwnSizeMatchTheTrianglePath) {
    constexpr int kW = 16, kH = 5, kSurface = 40;
    std::vector<std::uint32_t> picture(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
        const std::uint32_t a = i % 7 == 0 ? 0 : (i % 4 == 0 ? 255 : 30u + i * 11 % 220);
        picture[i] = a << 24 | ((i * 29) & 255) << 16 | ((i * 53) & 255) << 8 | ((i * 97) & 255);
    }
    const PixelSource src{picture.data(), kW, kH, kW};
    for (const Rgba8 tint : {Rgba8{200, 150, 90, 255}, Rgba8{255, 255, 255, 255}, Rgba8{255, 230, 100, 170}})
        for (int w = 1; w <= 11; ++w)
            for (int u0 : {0, kW - w})  // from the row's start, and up to its end
                for (int x0 : {3, kSurface - w}) {
                    const float x1 = float(x0 + w), y0 = 2, y1 = 2 + kH;
                    const std::vector<Uint32> spans = drawn(SDL_PIXELFORMAT_ARGB8888, kSurface, 9, [&](SoftwareCanvas& c) {
                        c.blit(src, float(u0), 0, float(u0 + w), kH, float(x0), y0, x1, y1, tint, BlendMode::Mix);
                    });
                    const std::vector<Uint32> triangles = drawn(SDL_PIXELFORMAT_ARGB8888, kSurface, 9, [&](SoftwareCanvas& c) {
                        const SDL_Color col{tint.r, tint.g, tint.b, tint.a};
                        const float s0 = float(u0) / kW, s1 = float(u0 + w) / kW;
                        const SDL_Vertex v[4] = {{{float(x0), y0}, col, {s0, 0}},
                                                 {{x1, y0}, col, {s1, 0}},
                                                 {{x1, y1}, col, {s1, 1}},
                                                 {{float(x0), y1}, col, {s0, 1}}};
                        const int idx[6] = {0, 1, 2, 0, 2, 3};
                        c.triangles(v, 4, idx, 6, &src, BlendMode::Mix);
                    });
                    ASSERT_FALSE(spans.empty());
                    EXPECT_EQ(spans, triangles) << "width " << w << " from texel " << u0 << " at x " << x0
                                                << " tint alpha " << int(tint.a);
                }
}

// The backdrop's blur as it is defined: each cell of factor x factor pixels averaged, then two
// box passes of the radius each way with the edges clamped, every sum taken anew.
std::vector<std::uint32_t> plain_reduce(const std::vector<std::uint32_t>& px, int w, int h, int factor, float blur,
                                        int& ow, int& oh) {
    ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
    std::vector<float> buf(static_cast<std::size_t>(ow) * oh * 3);
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            float acc[3] = {0, 0, 0};
            int n = 0;
            for (int y = oy * factor; y < std::min((oy + 1) * factor, h); ++y)
                for (int x = ox * factor; x < std::min((ox + 1) * factor, w); ++x, ++n)
                    for (int k = 0; k < 3; ++k) acc[k] += float((px[y * w + x] >> (16 - 8 * k)) & 255u);
            for (int k = 0; k < 3; ++k) buf[(oy * ow + ox) * 3 + k] = acc[k] / float(n);
        }
    const int r = static_cast<int>(std::lround(blur / float(factor) * 0.5f));
    auto box = [&](bool across) {
        std::vector<float> out(buf.size());
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                for (int k = 0; k < 3; ++k) {
                    float sum = 0;
                    for (int d = -r; d <= r; ++d) {
                        const int xx = across ? std::clamp(x + d, 0, ow - 1) : x, yy = across ? y : std::clamp(y + d, 0, oh - 1);
                        sum += buf[(yy * ow + xx) * 3 + k];
                    }
                    out[(y * ow + x) * 3 + k] = sum / float(2 * r + 1);
                }
        buf = out;
    };
    if (r > 0)
        for (int pass = 0; pass < 2; ++pass) box(true), box(false);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(ow) * oh);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto ch = [](float f) { return static_cast<std::uint32_t>(std::clamp(f + 0.5f, 0.0f, 255.0f)); };
        out[i] = 0xFF000000u | ch(buf[i * 3]) << 16 | ch(buf[i * 3 + 1]) << 8 | ch(buf[i * 3 + 2]);
    }
    return out;
}

TEST(SoftwareCanvas, BackdropBlurMatchesItsPlainDefinition) {
    // Odd sizes leave part cells at the right and bottom edges.
    const int w = 53, h = 29;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    std::uint32_t seed = 7;
    for (auto& p : px) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8 & 0xFFFFFFu);
    }
    for (int factor : {1, 2, 3, 5})
        for (float blur : {0.0f, 2.0f, 6.0f, 15.0f, 40.0f}) {
            int ow = 0, oh = 0, want_w = 0, want_h = 0;
            std::vector<std::uint32_t> got;
            SoftwareCanvas::reduce(PixelSource{px.data(), w, h, w}, factor, blur, got, ow, oh);
            const auto want = plain_reduce(px, w, h, factor, blur, want_w, want_h);
            ASSERT_EQ(ow, want_w);
            ASSERT_EQ(oh, want_h);
            ASSERT_EQ(got.size(), want.size());
            int worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                for (int shift : {16, 8, 0})
                    worst = std::max(worst, std::abs(int(got[i] >> shift & 255u) - int(want[i] >> shift & 255u)));
            EXPECT_LE(worst, 1) << "factor " << factor << ", blur " << blur;
        }
}

// The backdrop's stretch as it is defined: each output pixel centre mapped into the small
// picture and its four nearest texels mixed bilinearly, then tinted and mixed over by the alpha.
TEST_F(SoftwareCanvasTest, SmoothStretchMatchesItsPlainDefinition) {
    const int w = 7, h = 5;
    std::vector<std::uint32_t> px(w * h);
    std::uint32_t seed = 3;
    for (auto& p : px) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8 & 0xFFFFFFu);
    }
    struct Place {
        float x0, y0, x1, y1;
        int worst;  // the most a channel may be off
    } places[] = {
        {3.5f, 2.25f, 60.7f, 50.3f, 2},
        // Pixel for pixel, as a light blur leaves the picture: exactly the tinted source.
        {20.0f, 30.0f, 20.0f + w, 30.0f + h, 1},
        // Partly off the canvas.
        {-2.0f, 61.0f, -2.0f + w, 61.0f + h, 1},
    };
    for (const Place& at : places)
    for (const Rgba8 tint : {Rgba8{255, 255, 255, 255}, Rgba8{140, 140, 160, 255}, Rgba8{200, 90, 255, 128}}) {
        const float x0 = at.x0, y0 = at.y0, x1 = at.x1, y1 = at.y1;
        canvas.clear(0, 0, 64, 64, {10, 200, 40, 255});
        canvas.stretch_smooth(PixelSource{px.data(), w, h, w}, x0, y0, x1, y1, tint);
        const float kx = float(w) / (x1 - x0), ky = float(h) / (y1 - y0);
        int worst = 0;
        for (int y = std::max(0, int(std::ceil(y0 - 0.5f))); y < std::min(64, int(std::ceil(y1 - 0.5f))); ++y)
            for (int x = std::max(0, int(std::ceil(x0 - 0.5f))); x < std::min(64, int(std::ceil(x1 - 0.5f))); ++x) {
                const float fx = std::clamp((x + 0.5f - x0) * kx - 0.5f, 0.0f, float(w - 1));
                const float fy = std::clamp((y + 0.5f - y0) * ky - 0.5f, 0.0f, float(h - 1));
                const int sx = int(fx), sy = int(fy), sx1 = std::min(sx + 1, w - 1), sy1 = std::min(sy + 1, h - 1);
                const std::uint32_t got = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
                const int under[3] = {10, 200, 40}, tc[3] = {tint.r, tint.g, tint.b};
                for (int k = 0; k < 3; ++k) {
                    const int shift = 16 - 8 * k;
                    auto c = [&](int xx, int yy) { return float(px[yy * w + xx] >> shift & 255u); };
                    const float top = c(sx, sy) + (c(sx1, sy) - c(sx, sy)) * (fx - sx);
                    const float bottom = c(sx, sy1) + (c(sx1, sy1) - c(sx, sy1)) * (fx - sx);
                    const float v = (top + (bottom - top) * (fy - sy)) * float(tc[k]) / 255.0f;
                    const float want = (v * tint.a + under[k] * (255.0f - tint.a)) / 255.0f;
                    worst = std::max(worst, std::abs(int(got >> shift & 255u) - int(std::lround(want))));
                }
            }
        // Outside the picture the canvas is left as it was.
        EXPECT_EQ(static_cast<const Uint32*>(surface->pixels)[0] & 0xFFFFFFu, 0x0AC828u);
        EXPECT_LE(worst, at.worst) << "at " << x0 << "," << y0 << " tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a);
    }
}

TEST(SoftwareCanvas, AcceptsOnlyThirtyTwoBitTargetsWithByteChannels) {
    struct Case {
        Uint32 format;
        bool ok;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, true}, {SDL_PIXELFORMAT_RGB888, true},       {SDL_PIXELFORMAT_ABGR8888, true},
        {SDL_PIXELFORMAT_RGB565, false},  {SDL_PIXELFORMAT_ARGB2101010, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, SDL_BITSPERPIXEL(c.format), c.format);
        ASSERT_NE(s, nullptr) << SDL_GetPixelFormatName(c.format);
        SoftwareCanvas canvas;
        EXPECT_EQ(canvas.begin(s), c.ok) << SDL_GetPixelFormatName(c.format);
        if (c.ok) {
            // Channels land where the format keeps them.
            canvas.clear(0, 0, 4, 4, {0, 0, 0, 255});
            canvas.fill_rect(0, 0, 4, 4, {10, 20, 30, 255}, BlendMode::Mix);
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[0], s->format, &r, &g, &b);
            EXPECT_EQ(r, 10);
            EXPECT_EQ(g, 20);
            EXPECT_EQ(b, 30);
        }
        canvas.end();
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace platform
