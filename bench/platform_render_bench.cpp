// Frame time of the SDL back end's renderer on the software renderer (no GPU), drawing a
// battle-sized draw list into a 1080x576 image: 2,000 sprites from a few sheets, 500 text runs
// (damage numbers and labels, a fifth of them outlined) and 200 antialiased polylines (trails).
// Each frame is raced against SDL's own software renderer drawing the same list through
// SDL_RenderGeometry in the same run (see peer_timing.hpp): read "ratio", our frame time over
// SDL's (goal: at most 0.25, and at most 3 ms a frame), and "allocs_per_frame", the heap
// allocations of a warm frame (goal: 0). Each run also reports the triangle batches and span
// copies it needed.
// Run a Release build: taskset -c 2 build/release/bench --benchmark_filter=Render --benchmark_repetitions=5
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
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
}

void BM_RenderBattleSoftware(benchmark::State& s) { render(s, {}); }
void BM_RenderSpritesOnly(benchmark::State& s) { render(s, {true, false, false}); }
void BM_RenderTextOnly(benchmark::State& s) { render(s, {false, true, false}); }
void BM_RenderPolylinesOnly(benchmark::State& s) { render(s, {false, false, true}); }

BENCHMARK(BM_RenderBattleSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTextOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPolylinesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
