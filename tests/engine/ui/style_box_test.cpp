#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"

using namespace engine;

namespace {

// Whether p lies inside the polygon (even-odd rule).
bool inside(const Vec2* pts, std::uint32_t n, Vec2 p) {
    bool in = false;
    for (std::uint32_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The colour a point of the list ends up in over `under`: every filled shape covering it, mixed
// in drawing order. (Bands and lines are not filled shapes; the test points sit away from them.)
Color composite(const DrawList& list, Vec2 p, Color under) {
    Color out = under;
    for (const DrawItem& item : list.items) {
        const Vec2 local = item.xform.affine_inverse().xform(p);
        bool covers = false;
        if (item.kind == DrawKind::Rect && (item.flags & kDrawFilled)) covers = item.rect.has_point(local);
        if (item.kind == DrawKind::Polygon) covers = inside(list.points_of(item), item.data_count, local);
        if (!covers) continue;
        const float a = item.color.a;
        out = {item.color.r * a + out.r * (1 - a), item.color.g * a + out.g * (1 - a),
               item.color.b * a + out.b * (1 - a), 1.0f};
    }
    return out;
}

// A tile's box with rounded corners and a border, under a tint, as hero tiles and cards use it:
// a see-through centre lets what lies behind show at its own strength, and an opaque one hides it.
TEST(StyleBoxDrawing, ASeeThroughCentreIsNotCoveredByItsBorder) {
    const Color under{0.5f, 0.4f, 0.3f, 1.0f};  // the popup's brown behind the tile
    struct Case {
        const char* what;
        float bg_alpha;
    };
    for (const Case c : {Case{"see-through", 0.3f}, Case{"opaque", 1.0f}, Case{"faint", 0.05f}}) {
        SceneTree tree;
        auto* panel = tree.root()->make_child<Panel>();
        panel->set_rect({10, 10, 120, 140});
        StyleBox box = StyleBox::flat({1.0f, 1.0f, 1.0f, c.bg_alpha}, 8, 2, {1.0f, 1.0f, 1.0f, 0.8f});
        panel->add_theme_stylebox_override("panel", box);
        const Color tint{0.08f, 0.8f, 0.08f, 1.0f};
        panel->set_self_modulate(tint);
        tree.step(0.0);
        CanvasCollector collector;
        DrawList list;
        collector.collect(tree, list);

        const Color centre = composite(list, {70, 80}, under);
        const float a = c.bg_alpha;
        EXPECT_NEAR(centre.r, tint.r * a + under.r * (1 - a), 0.01f) << c.what;
        EXPECT_NEAR(centre.g, tint.g * a + under.g * (1 - a), 0.01f) << c.what;
        EXPECT_NEAR(centre.b, tint.b * a + under.b * (1 - a), 0.01f) << c.what;
        // The border still goes all the way round: a band of its colour along each side.
        int bands = 0;
        for (const DrawItem& item : list.items)
            if (item.color.a > 0.7f && item.color.a < 0.9f) bands += item.kind == DrawKind::Polyline || item.kind == DrawKind::Polygon;
        EXPECT_EQ(bands, 1) << c.what;
    }
}

}  // namespace
