/*
 * Computes small pictures from signed distance functions, registers them as textures and builds a
 * scene that draws them. Each picture is layered back to front on a Canvas, which turns its floats
 * into bytes and obtains a texture id. The nodes keep only those ids, while the pixels go back
 * through the caller's list and have to be uploaded before the sprites can show them. Painter
 * nodes draw through a stored function, while Slime and Portal animate themselves in process().
 * Layering comes from z indices: backdrop -10, castle and portals at the default, slimes 33 to 52,
 * trail 60 and HUD 100.
 */
#include "platform/showcase_scene.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/node2d.hpp"

namespace platform {

using engine::Color;
using engine::Node2D;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// ---- generated art -------------------------------------------------------------------------

struct Canvas {
    int w, h;
    // Row by row, four floats a pixel, so pixel (x, y) starts at (y * w + x) * 4. Everything
    // starts fully transparent.
    std::vector<float> px;  // straight RGBA in 0..1
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4, 0.0f) {}
    // Paints colour `c` where the signed distance is negative, with a one-pixel soft edge.
    void paint(const std::function<float(float, float)>& sdf, const std::function<Color(float, float)>& color) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                // Distance 0 gives half cover, -0.5 or less gives full cover, and 0.5 or more
                // leaves the pixel alone.
                const float cover = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = color(fx, fy);
                c.a *= cover;
                float* d = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // Source-over for straight alpha: colours are weighted by their alpha, then
                // divided by the combined alpha. Half-covered paint on an empty pixel gives out_a
                // = 0.5 and keeps its full colour, so soft edges get no dark fringe.
                const float out_a = c.a + d[3] * (1 - c.a);
                if (out_a <= 0) continue;
                for (int k = 0; k < 3; ++k) {
                    const float s = k == 0 ? c.r : k == 1 ? c.g : c.b;
                    d[k] = (s * c.a + d[k] * d[3] * (1 - c.a)) / out_a;
                }
                // Stored after the colour loop, because each channel above still needs the old
                // alpha.
                d[3] = out_a;
            }
    }
    GeneratedImage image(const char* name) const {
        GeneratedImage g;
        g.width = w;
        g.height = h;
        g.id = engine::textures().add_generated(name, w, h);
        g.rgba.resize(px.size());
        // Adding 0.5 rounds to nearest: 0.5 becomes 128 and 1.0 stays 255. The clamp keeps the
        // value within a byte.
        for (std::size_t i = 0; i < px.size(); ++i)
            g.rgba[i] = static_cast<std::uint8_t>(std::clamp(px[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        return g;
    }
};

// The distance is exact for a circle and approximate otherwise, since the smaller radius scales
// every direction. With radii 28 and 24, a point one pixel outside along x measures about 0.86, so
// the soft edge is slightly wider there. Both radii must be non-zero.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

// Measures the distance to a box shrunk by r on each side, then subtracts r, which rounds the
// corners. For the box 1..47 with r = 11, the inner half size is 12: point (47, 24) gives 11 - 11
// = 0, on the edge, while corner (47, 47) gives about 4.6, outside.
float rounded_box(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float qx = std::fabs(x - cx) - ((x1 - x0) * 0.5f - r), qy = std::fabs(y - cy) - ((y1 - y0) * 0.5f - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A slime drawn in light greys, so a sprite's tint gives its colour.
GeneratedImage make_slime() {
    Canvas c(64, 64);
    // The larger of two distances is the overlap of both shapes: the ellipse would reach y = 64,
    // and the second term cuts it flat at 60.
    auto body = [](float x, float y) { return std::max(ellipse(x, y, 32, 40, 28, 24), y - 60.0f); };
    // Subtracting 2 grows the shape by about two pixels. Painted first, it shows around the body
    // as a dark outline.
    c.paint([&](float x, float y) { return body(x, y) - 2.0f; }, [](float, float) { return Color{0.1f, 0.1f, 0.14f, 1}; });
    c.paint(body, [](float, float y) {
        const float t = std::clamp((y - 16) / 44.0f, 0.0f, 1.0f);
        return Color{1.0f, 1.0f, 1.0f, 1}.lerp(Color{0.55f, 0.55f, 0.6f, 1}, t);
    });
    c.paint([](float x, float y) { return ellipse(x, y, 22, 28, 7, 4); }, [](float, float) { return Color{1, 1, 1, 0.8f}; });
    for (float ex : {24.0f, 40.0f}) {
        c.paint([&](float x, float y) { return ellipse(x, y, ex, 40, 4.5f, 6); }, [](float, float) { return Color{0.08f, 0.08f, 0.12f, 1}; });
        c.paint([&](float x, float y) { return ellipse(x, y, ex + 1.5f, 37.5f, 1.6f, 1.6f); }, [](float, float) { return Color{1, 1, 1, 1}; });
    }
    return c.image("generated/showcase_slime");
}

GeneratedImage make_coin() {
    Canvas c(32, 32);
    c.paint([](float x, float y) { return ellipse(x, y, 16, 16, 14, 14); }, [](float, float) { return Color::rgba8(150, 90, 20); });
    c.paint([](float x, float y) { return ellipse(x, y, 16, 16, 11, 11); }, [](float, float y) {
        return Color::rgba8(255, 214, 80).lerp(Color::rgba8(235, 160, 40), y / 32.0f);
    });
    // Taking the maximum with a negated distance cuts the inner circle out, leaving a ring between
    // radii 3.5 and 6.
    c.paint([](float x, float y) { return std::max(ellipse(x, y, 16, 16, 6, 6), -ellipse(x, y, 16, 16, 3.5f, 3.5f)); },
            [](float, float) { return Color::rgba8(200, 120, 30); });
    c.paint([](float x, float y) { return ellipse(x, y, 11, 10, 3, 2); }, [](float, float) { return Color{1, 1, 0.9f, 0.9f}; });
    return c.image("generated/showcase_coin");
}

GeneratedImage make_panel() {
    Canvas c(48, 48);
    c.paint([](float x, float y) { return rounded_box(x, y, 1, 1, 47, 47, 11); }, [](float, float) { return Color::rgba8(236, 196, 112); });
    // Inset by three pixels, so the first box shows as a border. Its alpha of 235 over opaque
    // paint still ends up opaque, with about 8 percent of the border colour mixed in.
    c.paint([](float x, float y) { return rounded_box(x, y, 4, 4, 44, 44, 8); }, [](float, float y) {
        return Color::rgba8(38, 46, 78, 235).lerp(Color::rgba8(20, 24, 44, 235), y / 48.0f);
    });
    return c.image("generated/showcase_panel");
}

// ---- nodes ---------------------------------------------------------------------------------

// A 2D node that draws with a function: enough for a showcase without a class per picture.
class Painter : public Node2D {
public:
    // The function is kept and run at later draws, so whatever it captures must live as long as
    // the node.
    explicit Painter(std::function<void(Painter&)> paint) : paint_(std::move(paint)) {}

protected:
    void draw() override { paint_(*this); }

private:
    std::function<void(Painter&)> paint_;
};

// Walks from from_ to to_ over and over; t_ is the fraction of the path covered, and the
// constructor's phase sets where it starts.
class Slime : public Node2D {
public:
    Slime(engine::TextureId tex, Color tint, Vec2 from, Vec2 to, float phase)
        : tex_(tex), tint_(tint), from_(from), to_(to), t_(phase) {}

protected:
    void ready() override {
        set_process(true);
        // Placed at once, so the position matches the starting phase before the first process()
        // call.
        place();
    }
    void process(double delta) override {
        t_ += static_cast<float>(delta) * 0.05f;
        // Subtracting 1 keeps the overshoot: 1.02 goes on from 0.02. With delta in seconds, one
        // walk takes 1 / 0.05 = 20 seconds.
        if (t_ > 1) t_ -= 1;
        place();
    }
    void draw() override {
        // The shadow comes first so the sprite covers it. The sprite's top is at -36 and its
        // outline ends at texture row 62, so its foot meets the shadow's centre at y = 26.
        draw_circle({0, 26}, 20, Color{0, 0, 0, 0.25f});
        draw_texture_rect_region(tex_, {-32, -36, 64, 64}, {}, tint_);
    }

private:
    void place() {
        set_position(from_.lerp(to_, t_));
        const float hop = std::sin(t_ * 90.0f);
        // Width and height change in opposite directions, 1.06 against 0.94, so the slime squashes
        // and stretches while its area stays nearly the same.
        set_scale({1.0f + 0.06f * hop, 1.0f - 0.06f * hop});
    }
    engine::TextureId tex_;
    Color tint_;
    Vec2 from_, to_;
    float t_;
};

class Portal : public Node2D {
public:
    explicit Portal(float phase) : phase_(phase) {}

protected:
    void ready() override { set_process(true); }
    void process(double delta) override {
        phase_ += static_cast<float>(delta);
        set_rotation(phase_ * 0.6f);
        // The pulse is worked out inside draw(), so the picture must be made again each step.
        // Slime changes only its transform and does not ask for this.
        queue_redraw();
    }
    void draw() override {
        const float pulse = 0.5f + 0.5f * std::sin(phase_ * 3.0f);
        draw_circle({0, 0}, 58, Color{0.55f, 0.2f, 0.9f, 0.18f + 0.1f * pulse});
        draw_circle({0, 0}, 44, Color{0.12f, 0.02f, 0.22f, 0.95f});
        draw_circle({0, 0}, 44, Color{0.8f, 0.5f, 1.0f, 0.9f}, false, 4);
        for (int i = 0; i < 3; ++i) {
            std::vector<Vec2> arc;
            for (int k = 0; k <= 12; ++k) {
                // 2.094 is about a third of a turn, which spaces the three arms evenly. Their
                // radius runs from 14 to 40.4, inside the disc of 44.
                const float a = i * 2.094f + k * 0.12f;
                arc.push_back(Vec2::from_angle(a) * (14.0f + k * 2.2f));
            }
            draw_polyline(arc, Color{0.85f, 0.6f, 1.0f, 0.85f}, 3, true);
        }
    }

private:
    float phase_;
};

void backdrop(Painter& p) {
    // Dusk sky
    p.draw_polygon({{0, 0}, {1080, 0}, {1080, 330}, {0, 330}}, engine::colors::kWhite,
                   {Color::rgba8(20, 28, 62), Color::rgba8(28, 34, 78), Color::rgba8(236, 134, 96), Color::rgba8(224, 118, 98)});
    // The seed is fixed, so each redraw puts stars and grass in the same places. Both draw from
    // one sequence: changing the number of stars also moves the grass.
    std::uint32_t seed = 7;
    auto rnd = [&] {
        // The unsigned product wraps by design. Dropping 8 bits leaves 24, which a float holds
        // exactly, so the result is at least 0 and below 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 60; ++i) {
        const Vec2 at{rnd() * 1080, rnd() * 190};
        p.draw_circle(at, 0.6f + rnd() * 1.2f, Color{1, 1, 0.9f, 0.35f + 0.5f * (1 - at.y / 190)});
    }
    // Moon with a soft halo
    for (int i = 4; i >= 1; --i) p.draw_circle({840, 92}, 34.0f + i * 12, Color{1, 0.9f, 0.7f, 0.05f});
    p.draw_circle({840, 92}, 34, Color::rgba8(255, 240, 205));
    p.draw_circle({828, 84}, 7, Color::rgba8(236, 220, 186));
    p.draw_circle({852, 104}, 5, Color::rgba8(236, 220, 186));
    // Far and near hills
    std::vector<Vec2> far{{0, 330}}, near{{0, 372}};
    for (int x = 0; x <= 1080; x += 40) {
        far.push_back({float(x), 262 + 34 * std::sin(x * 0.011f) + 18 * std::sin(x * 0.031f + 1)});
        near.push_back({float(x), 318 + 20 * std::sin(x * 0.017f + 2) + 9 * std::sin(x * 0.05f)});
    }
    // Each outline began at its lower left corner; this point at the lower right lets the polygon
    // close along a straight base.
    far.push_back({1080, 330});
    near.push_back({1080, 372});
    p.draw_polygon(far, Color::rgba8(70, 56, 104));
    p.draw_polygon(near, Color::rgba8(52, 70, 84));
    // Field and road
    p.draw_polygon({{0, 340}, {1080, 340}, {1080, 576}, {0, 576}}, engine::colors::kWhite,
                   {Color::rgba8(96, 150, 70), Color::rgba8(92, 144, 66), Color::rgba8(44, 84, 40), Color::rgba8(48, 90, 42)});
    p.draw_polygon({{250, 410}, {900, 330}, {1000, 420}, {920, 540}, {250, 500}}, Color::rgba8(176, 142, 96, 150));
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{rnd() * 1080, 350 + rnd() * 220};
        p.draw_line(at, at + Vec2{2, -7}, Color::rgba8(130, 190, 90, 200), 1.5f, true);
    }
}

// Parts overlap on purpose and rely on call order: wall, then towers, then the gate and its bars.
void castle(Painter& p) {
    const Color stone = Color::rgba8(150, 146, 160), shade = Color::rgba8(104, 100, 120), dark = Color::rgba8(46, 40, 56);
    p.draw_rect({60, 300, 220, 180}, stone);
    p.draw_rect({60, 440, 220, 40}, shade);
    for (float x = 60; x < 280; x += 28) p.draw_rect({x, 284, 16, 18}, stone);
    for (float tx : {30.0f, 230.0f}) {
        p.draw_rect({tx, 230, 80, 250}, stone);
        p.draw_rect({tx + 56, 230, 24, 250}, shade);
        // Steps of 22 give four blocks, the last ending exactly at the tower's right edge (66 + 14
        // = 80). They reach two pixels into the wall below, so no seam shows.
        for (float x = tx; x < tx + 80; x += 22) p.draw_rect({x, 214, 14, 18}, stone);
        p.draw_polygon({{tx - 8, 214}, {tx + 88, 214}, {tx + 40, 150}}, Color::rgba8(170, 62, 70));
        p.draw_rect({tx + 32, 280, 16, 26}, dark);
        p.draw_circle({tx + 40, 280}, 8, dark);
    }
    // Gate
    p.draw_rect({140, 400, 60, 80}, dark);
    // The radius is half the gate's width and the centre lies on its top edge, which turns the
    // rectangle into an arch.
    p.draw_circle({170, 400}, 30, dark);
    for (float x = 148; x < 200; x += 12) p.draw_line({x, 378}, {x, 480}, Color::rgba8(90, 80, 70), 3);
    // Flag
    p.draw_line({70, 150}, {70, 96}, Color::rgba8(60, 50, 40), 3);
    p.draw_polygon({{71, 98}, {112, 108}, {71, 120}}, Color::rgba8(250, 210, 90));
    // Health bar
    p.draw_rect({60, 190, 220, 14}, Color{0, 0, 0, 0.55f});
    // The fill is inset by two pixels: 170 of 216 possible, about 79 percent. The frame is drawn
    // last, over its edges.
    p.draw_rect({62, 192, 170, 10}, Color::rgba8(112, 214, 96));
    p.draw_rect({60, 190, 220, 14}, Color::rgba8(240, 230, 200), false, 2);
}

}  // namespace

std::unique_ptr<engine::Node> make_showcase_scene(std::vector<GeneratedImage>& images) {
    images.push_back(make_slime());
    images.push_back(make_coin());
    images.push_back(make_panel());
    // Counted from the end, because the caller's list may already hold images. These offsets
    // depend on the order of the three push_back calls above.
    const engine::TextureId slime = images[images.size() - 3].id, coin = images[images.size() - 2].id,
                            panel = images.back().id;
    // Looked up once, while building, so the fonts must be registered before this call to be
    // found.
    const engine::FontId display = engine::fonts().find("display"), bold = engine::fonts().find("bold");

    auto root = std::make_unique<Node2D>();
    root->set_name("Showcase");
    auto* back = root->make_child<Painter>(backdrop);
    back->set_z_index(-10);
    root->make_child<Painter>(castle);

    const Vec2 portals[3] = {{960, 330}, {1010, 430}, {950, 520}};
    for (int i = 0; i < 3; ++i) {
        auto* portal = root->make_child<Portal>(i * 1.7f);
        portal->set_position(portals[i]);
        portal->set_scale({0.62f, 1.0f});
    }
    const Color tints[] = {Color::rgba8(120, 230, 110), Color::rgba8(110, 170, 255), Color::rgba8(255, 120, 110),
                           Color::rgba8(200, 130, 255), Color::rgba8(255, 210, 90)};
    // The remainder by 3 picks portal and lane, the remainder by 5 the tint, and i * 0.11 spreads
    // the slimes along the path. For i = 4: from (970, 430) to (300, 450), the fifth tint, 44
    // percent of the way.
    for (int i = 0; i < 9; ++i) {
        const Vec2 from = portals[i % 3] - Vec2{40, 0};
        const Vec2 to{300, 420.0f + (i % 3) * 30.0f};
        auto* s = root->make_child<Slime>(slime, tints[i % 5], from, to, i * 0.11f);
        // Slimes from a lower portal are drawn in front. The value comes from the starting point
        // and stays fixed during the walk.
        s->set_z_index(static_cast<int>(from.y / 10));
    }
    // Swipe trail across the field, drawn additively.
    auto* trail = root->make_child<Painter>([](Painter& p) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 24; ++i) {
            const float t = i / 24.0f;
            // A straight line bent by half a sine wave: the ends stay put and the middle drops 40
            // pixels, to (600, 485).
            pts.push_back({420 + 360 * t, 520 - 150 * t + 40 * std::sin(t * kPi)});
        }
        p.draw_polyline(pts, Color{0.3f, 0.8f, 1.0f, 0.55f}, 12, true);
        // The thin pale line adds to the wide blue one beneath, giving a bright core with a glow.
        p.draw_polyline(pts, Color{0.9f, 1.0f, 1.0f, 0.9f}, 4, true);
    });
    trail->set_blend_mode(engine::BlendMode::Add);
    trail->set_z_index(60);

    // HUD
    auto* hud = root->make_child<Painter>([=](Painter& p) {
        // The outer box's rounding ends 1 + 11 = 12 pixels from the texture's edge, so margins of
        // 12 keep the corners whole. The ids are captured by value because this runs after the
        // building function has returned.
        const float m[4] = {12, 12, 12, 12};
        p.draw_nine_patch(panel, {16, 14, 250, 64}, {}, m);
        p.draw_string(display, 30, {34, 56}, "Wave 12", Color::rgba8(255, 236, 170), 3, Color::rgba8(60, 30, 20));
        p.draw_texture_rect_region(coin, {160, 30, 30, 30}, {});
        p.draw_string(bold, 20, {196, 53}, "12.5K", Color{1, 1, 1, 1}, 2, Color{0, 0, 0, 0.8f});

        p.draw_string(display, 56, {402, 70}, "Tolvane", Color::rgba8(255, 224, 130), 5, Color::rgba8(70, 34, 24));

        p.draw_nine_patch(panel, {300, 516, 480, 46}, {}, m);
        const char* line = "城堡防御 · Защита замка · Castle defence";
        // The same text twice, the dark copy first and two pixels down and right, makes a drop
        // shadow.
        p.draw_string(0, 20, {322, 547}, line, Color{0, 0, 0, 0.6f});
        p.draw_string(0, 20, {320, 545}, line, Color{1, 1, 1, 1});
    });
    hud->set_z_index(100);
    return root;
}

}  // namespace platform
