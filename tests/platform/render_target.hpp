#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/render/draw_list.hpp"
#include "platform/font_library.hpp"
#include "platform/renderer.hpp"

namespace platform::testing {

struct Rgba {
    int r, g, b, a;
};
inline std::ostream& operator<<(std::ostream& o, const Rgba& p) {
    return o << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// How the renderer under test draws: through its own software canvas, or through
// SDL_RenderGeometry as on a GPU (here on SDL's software renderer).
enum class Path { Canvas, Geometry };
inline const char* path_name(const ::testing::TestParamInfo<Path>& p) {
    return p.param == Path::Canvas ? "Canvas" : "Geometry";
}

// A software renderer drawing into a surface whose pixels the tests read back.
class RenderTarget {
public:
    RenderTarget(int w, int h, engine::Vec2 design, Path path = Path::Canvas) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        fonts = std::make_unique<FontLibrary>();
        renderer = std::make_unique<Renderer>(sdl, *fonts, design, path == Path::Canvas ? surface : nullptr);
        renderer->clear_color = {0, 0, 0, 1};
        renderer->bar_color = {0, 0, 1, 1};
    }
    ~RenderTarget() {
        renderer.reset();
        fonts.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw(engine::DrawList& list) {
        list.sort();
        renderer->render(list);
    }
    Rgba at(int x, int y) const {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // The bounding box of pixels that differ from black, or w = 0.
    SDL_Rect ink() const {
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                Rgba p = at(x, y);
                if (p.r + p.g + p.b < 60) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<Renderer> renderer;
};

inline bool near(Rgba p, Rgba want, int tolerance = 6) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// Builds draw items the way canvas items do, without a scene tree.
inline engine::DrawItem item(engine::DrawKind kind, engine::Rect2 rect, engine::Color color, int z = 0, int layer = 0) {
    engine::DrawItem it;
    it.kind = kind;
    it.rect = rect;
    it.color = color;
    it.z = z;
    it.layer = layer;
    return it;
}

}  // namespace platform::testing
