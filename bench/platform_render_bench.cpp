// Frame time of the SDL back end's renderer on the software renderer (no GPU), drawing a
// battle-sized draw list into a 1080x576 image: 2,000 sprites from a few sheets, 500 text runs
// (damage numbers and labels, a fifth of them outlined) and 200 antialiased polylines (trails).
// Each frame is raced against SDL's own software renderer drawing the same list in the same run
// (see peer_timing.hpp) the way a plain SDL program would: sprites and glyphs one by one with
// SDL_RenderCopyEx from the same atlas pages, and only what needs geometry (the polylines) as
// SDL_RenderGeometry triangles. Read "ratio", our frame time over SDL's (goal: at most 0.5, and
// at most 3 ms a frame), and "allocs_per_frame", the heap allocations of a warm frame (goal: 0).
// "pixels_apart" is the share of pixels of ours that differ by more than 32 in a channel from
// every pixel of the peer's within one pixel (both drew the same; edges land half a pixel apart). Each run also reports the triangle batches and span copies it
// needed.
// Run a Release build: taskset -c 2 build/release/bench --benchmark_filter=Render --benchmark_repetitions=5
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/util/random.hpp"
#include "platform/font_library.hpp"
#include "platform/renderer.hpp"
#include "peer_timing.hpp"

namespace {

using namespace engine;

struct Scene {
    bool sprites = true, text = true, lines = true;
};

DrawList battle(const std::vector<TextureId>& sheets, Scene what) {
    DrawList list;
    Random random(42);
    auto range = [&](double a, double b) { return static_cast<float>(random.randf_range(a, b)); };
    std::uint32_t order = 0;
    if (what.sprites)
        for (int i = 0; i < 2000; ++i) {
            DrawItem it;
            it.kind = DrawKind::TextureRect;
            it.texture = sheets[i % sheets.size()];
            it.rect = {-16, -16, 32, 32};
            it.src = {float((i / 4) % 4) * 16, 0, 16, 16};  // a frame of a 4-frame strip
            it.xform = Transform2D::make(0, {range(0, 1080), range(300, 576)});
            it.color = Color{1, range(0.6f, 1), range(0.6f, 1), 1};
            it.flags = i % 3 == 0 ? kDrawFlipH : 0;
            it.z = static_cast<int>(it.xform.origin.y);
            it.order = order++;
            list.items.push_back(it);
        }
    if (what.text)
        for (int i = 0; i < 500; ++i) {
            const std::string s = std::to_string(random.randi_range(1, 99999)) + (i % 2 ? "K" : "");
            DrawItem it;
            it.kind = DrawKind::Text;
            it.font_size = i % 5 == 0 ? 22 : 16;
            it.outline = i % 5 == 0 ? 2 : 0;
            it.a = {range(0, 1000), range(20, 560)};
            it.color = Color{1, 0.9f, 0.4f, 1};
            it.data_offset = static_cast<std::uint32_t>(list.text.size());
            it.data_count = static_cast<std::uint32_t>(s.size());
            it.z = 500;
            it.order = order++;
            list.text += s;
            list.items.push_back(it);
        }
    if (what.lines)
        for (int i = 0; i < 200; ++i) {
            DrawItem it;
            it.kind = DrawKind::Polyline;
            it.flags = kDrawAntialiased;
            it.width = 3;
            it.color = Color{0.4f, 0.9f, 1, 0.8f};
            it.data_offset = static_cast<std::uint32_t>(list.points.size());
            it.data_count = 8;
            Vec2 p{range(0, 1000), range(0, 500)};
            for (int k = 0; k < 8; ++k) {
                list.points.push_back(p);
                p += Vec2{range(4, 12), range(-8, 8)};
            }
            list.point_colors.resize(list.points.size(), Color{});
            it.z = 400;
            it.order = order++;
            list.items.push_back(it);
        }
    list.sort();
    return list;
}

// One 1080x576 surface with its software renderer and our Renderer on it, with the bench sheets.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 576, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<platform::Renderer> renderer;

    // `canvas`: through the SoftwareCanvas; otherwise through SDL_RenderGeometry, SDL's own
    // software triangles.
    Target(const platform::FontLibrary& fonts, bool canvas, const std::vector<TextureId>& sheets,
           const std::vector<std::vector<std::uint8_t>>& pixels)
        : renderer(std::make_unique<platform::Renderer>(sdl, fonts, Vec2{1080, 576}, canvas ? surface : nullptr)) {
        for (std::size_t s = 0; s < sheets.size(); ++s) renderer->set_texture_pixels(sheets[s], pixels[s].data(), 64, 16);
        renderer->copy_quads = !canvas;
    }
    // The share of pixels with no pixel of `other` within one pixel of it that is within
    // `tolerance` on every channel: the two place edges at half pixels apart by their own rules.
    double apart_from(const Target& other, int tolerance) const {
        auto px = [](const SDL_Surface* s, int x, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        };
        auto close = [&](Uint32 a, Uint32 b) {
            for (int shift : {16, 8, 0})
                if (std::abs(int(a >> shift & 255u) - int(b >> shift & 255u)) > tolerance) return false;
            return true;
        };
        long apart = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx >= 0 && yy >= 0 && xx < surface->w && yy < surface->h)
                            matched = close(px(surface, x, y), px(other.surface, xx, yy));
                    }
                apart += !matched;
            }
        return double(apart) / double(surface->w * surface->h);
    }
    ~Target() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

void render(benchmark::State& state, Scene what) {
    platform::FontLibrary::register_shipped_fonts();
    platform::FontLibrary fonts;
    std::vector<TextureId> sheets;
    std::vector<std::vector<std::uint8_t>> pixels;
    for (int s = 0; s < 4; ++s) {
        sheets.push_back(textures().add_generated("bench/sheet" + std::to_string(s), 64, 16));
        std::vector<std::uint8_t> px(64 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &px[(y * 64 + x) * 4];
                const float d = std::hypot((x % 16) - 7.5f, y - 7.5f);
                p[0] = static_cast<std::uint8_t>(80 + s * 40), p[1] = 200, p[2] = 120;
                p[3] = d < 7 ? 255 : 0;
            }
        pixels.push_back(std::move(px));
    }
    Target ours(fonts, true, sheets, pixels);
    Target peer(fonts, false, sheets, pixels);
    const DrawList list = battle(sheets, what);
    for (int i = 0; i < 3; ++i) {  // the first frames fill the glyph atlas and size the buffers
        ours.renderer->render(list);
        peer.renderer->render(list);
    }
    const double apart = ours.apart_from(peer, 32);
    std::uint64_t allocations = 0;
    bench::race(
        state,
        [&] {
            const std::uint64_t before = bench::heap_allocations();
            ours.renderer->render(list);
            allocations += bench::heap_allocations() - before;
            benchmark::ClobberMemory();
        },
        [&] {
            peer.renderer->render(list);
            benchmark::ClobberMemory();
        });
    state.counters["draw_calls"] = ours.renderer->stats().draw_calls;
    state.counters["blits"] = ours.renderer->stats().blits;
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["pixels_apart"] = apart;
}

void BM_RenderBattleSoftware(benchmark::State& s) { render(s, {}); }
void BM_RenderSpritesOnly(benchmark::State& s) { render(s, {true, false, false}); }
void BM_RenderTextOnly(benchmark::State& s) { render(s, {false, true, false}); }
void BM_RenderPolylinesOnly(benchmark::State& s) { render(s, {false, false, true}); }

// The same battle under an open popup: its full-screen blurred backdrop (blur 15, the popups'
// strength) and a panel over it, on the software canvas. Raced against the battle and panel
// without a backdrop, so "ratio" is what the backdrop costs a frame: /0 nothing under it changes
// (goal: at most 1, the backdrop put back as made), /1 the blur animates (from 0 to 15 over 13
// frames, as a popup opens), /2 a sprite under it moves every frame.
void BM_RenderBackdrop(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    platform::FontLibrary::register_shipped_fonts();
    platform::FontLibrary fonts;
    std::vector<TextureId> sheets;
    std::vector<std::vector<std::uint8_t>> pixels;
    for (int s = 0; s < 4; ++s) {
        sheets.push_back(textures().add_generated("bench/sheet" + std::to_string(s), 64, 16));
        pixels.emplace_back(64 * 16 * 4, static_cast<std::uint8_t>(60 + 40 * s));
    }
    Target ours(fonts, true, sheets, pixels);
    Target peer(fonts, true, sheets, pixels);
    DrawList list = battle(sheets, {});
    DrawList plain = list;
    DrawItem back;
    back.kind = DrawKind::Backdrop;
    back.rect = {0, 0, 1080, 576};
    back.color = Color{0.55f, 0.55f, 0.6f, 1};
    back.radius = 15;
    back.z = 1000;
    back.order = static_cast<std::uint32_t>(list.items.size());
    DrawItem panel;
    panel.kind = DrawKind::Rect;
    panel.rect = {340, 150, 400, 276};
    panel.color = Color{0.2f, 0.25f, 0.3f, 1};
    panel.z = 1001;
    list.items.push_back(back);
    list.items.push_back(panel);
    plain.items.push_back(panel);
    DrawItem& moving = list.items.front();
    // Warm at every blur strength, so the room for the largest copy is there.
    for (int i = 0; i < 14; ++i) {
        list.items[list.items.size() - 2].radius = 15.0f * float(i) / 13.0f;
        ours.renderer->render(list);
        peer.renderer->render(plain);
    }
    list.items[list.items.size() - 2].radius = 15;
    ours.renderer->render(list);
    int frame = 0, reused = 0;
    std::uint64_t allocations = 0;
    bench::race(
        state,
        [&] {
            ++frame;
            if (mode == 1) list.items[list.items.size() - 2].radius = 15.0f * float(frame % 14) / 13.0f;
            if (mode == 2) moving.xform.origin.x = float(100 + frame % 50);
            const std::uint64_t before = bench::heap_allocations();
            ours.renderer->render(list);
            allocations += bench::heap_allocations() - before;
            reused += ours.renderer->stats().backdrops_reused;
            benchmark::ClobberMemory();
        },
        [&] {
            peer.renderer->render(plain);
            benchmark::ClobberMemory();
        });
    state.counters["reused"] = double(reused) / double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_RenderBackdrop)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderBattleSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTextOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPolylinesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
