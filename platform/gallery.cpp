/*
 * Renders two overview pictures to PNG without opening a window: all sprites of a manifest, and
 * the engine's widget gallery. The sprite sheet is a draw list built directly by sprite_gallery
 * through Builder; the widget sheet runs a real scene tree for a few frames and collects its
 * drawing. write_sprite_gallery lays its sheet out twice, first for the size the platform must
 * start with and then for the drawing itself. Both writers return false when a step fails, with
 * `error` passed on to or set by that step.
 */
#include "platform/gallery.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/widget_gallery.hpp"
#include "engine/io/error_report.hpp"
#include "platform/platform.hpp"

namespace platform {

using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr float kCell = 96;      // the picture's box
constexpr float kColumnW = 124;  // a column, label included
constexpr float kRowH = 136;     // the picture's box and two lines of name
constexpr float kMargin = 12;
constexpr float kHeader = 44;
constexpr int kColumns = 15;

// Collects items and numbers them as they are pushed, so a label pushed after its box has the
// higher order.
struct Builder {
    engine::DrawList list;
    std::uint32_t order = 0;

    // The reference holds only until the next push, which may reallocate the list.
    DrawItem& push(DrawItem it) {
        it.order = order++;
        list.items.push_back(it);
        return list.items.back();
    }
    void rect(Rect2 r, Color c) {
        DrawItem it;
        it.kind = DrawKind::Rect;
        it.rect = r;
        it.color = c;
        push(it);
    }
    void text(Vec2 baseline, std::string_view s, engine::FontId font, int size, Color c) {
        DrawItem it;
        it.kind = DrawKind::Text;
        it.a = baseline;
        it.font = font;
        it.font_size = static_cast<std::uint16_t>(size);
        it.color = c;
        // The item stores an offset and a length into the shared text, so the offset must be taken
        // before the string is appended. After a 10-byte title the next string starts at 10.
        it.data_offset = static_cast<std::uint32_t>(list.text.size());
        it.data_count = static_cast<std::uint32_t>(s.size());
        list.text += s;
        push(it);
    }
};

// The largest size up to `wanted` at which `s` fits `width`.
int fitting_size(std::string_view s, engine::FontId font, int wanted, float width) {
    // Stops at 7 even if the text is still too wide, so a very long label can overhang its column.
    int size = wanted;
    while (size > 7 && engine::font_metrics().text_width(font, size, s) > width) --size;
    return size;
}

// The gallery's generated picture: a gem, transparent around it, a few flat colours and hard
// edges, so filtering, tint and outline differences show.
std::vector<std::uint8_t> gem_pixels(int n) {
    // Zero-filled, so pixels the loop skips stay fully transparent.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 0);
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = std::fabs(x - c), dy = std::fabs(y - c);
            // The sum of the two distances makes a diamond. For n = 64, c is 31.5: the gem ends at
            // 29.925 and its rim begins beyond 25.2.
            if (dx + dy > c * 0.95f) continue;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
            const bool upper = y < c, left = x < c;
            // Each quarter gets its own brightness, as if lit from the upper left. The upper
            // right, at 0.8, turns the fill 90, 210, 255 into 72, 168, 204.
            const float shade = upper ? (left ? 1.0f : 0.8f) : (left ? 0.62f : 0.45f);
            const bool rim = dx + dy > c * 0.8f;
            p[0] = static_cast<std::uint8_t>((rim ? 40 : 90) * shade);
            p[1] = static_cast<std::uint8_t>((rim ? 120 : 210) * shade);
            p[2] = static_cast<std::uint8_t>((rim ? 160 : 255) * shade);
            p[3] = 255;
        }
    return px;
}

}  // namespace

// Lays out the sheet and writes its dimensions to `size`. These depend only on the number of
// sprites, while label sizes and line breaks depend on the font metrics current at the call.
engine::DrawList sprite_gallery(const engine::SpriteManifest& manifest, Vec2& size) {
    Builder b;
    const auto& sprites = manifest.sprites();
    const int count = static_cast<int>(sprites.size());
    // Rounds up, with at least one row: 20 sprites in 15 columns take (20 + 14) / 15 = 2 rows, so
    // the sheet is 1884 by 328.
    const int rows = std::max((count + kColumns - 1) / kColumns, 1);
    size = {std::ceil(kMargin * 2 + kColumns * kColumnW), std::ceil(kHeader + kMargin + rows * kRowH)};
    const engine::FontId regular = engine::fonts().find("regular"), bold = engine::fonts().find("bold");

    b.rect({{0, 0}, size}, Color{0.07f, 0.08f, 0.10f});
    const std::string title = "Sprites: " + std::to_string(count);
    b.text({kMargin, 30}, title, bold, 20, Color{0.95f, 0.92f, 0.8f});

    for (int i = 0; i < count; ++i) {
        const engine::SpriteInfo& s = sprites[static_cast<std::size_t>(i)];
        const Vec2 cell{kMargin + static_cast<float>(i % kColumns) * kColumnW,
                        kHeader + static_cast<float>(i / kColumns) * kRowH};
        // The box is 104 wide, 4 more than the picture on each side, and starts 10 into the 124
        // column, which centres it.
        const Rect2 box{cell + Vec2{(kColumnW - kCell) * 0.5f - 4, 0}, {kCell + 8, kCell + 8}};
        // A mid-grey box: dark outlines and light fills both stand out against it.
        b.rect(box, Color{0.24f, 0.26f, 0.30f});

        Rect2 src{0, 0, static_cast<float>(s.cell_width), static_cast<float>(s.cell_height)};
        // An animated sprite is shown by the first frame of its first animation, others by their
        // cell.
        if (!s.animations.empty()) src = s.frame_rect(s.animations.front(), 0);
        DrawItem it;
        it.texture = engine::textures().load(s.file);
        it.src = src;
        it.color = Color{1, 1, 1, 1};
        if (s.patch) {
            it.kind = DrawKind::NinePatch;
            for (int k = 0; k < 4; ++k) it.margins[k] = static_cast<float>((*s.patch)[static_cast<std::size_t>(k)]);
            // A nine-patch is stretched over the full picture area whatever its own size, which
            // shows its borders at work.
            it.rect = box.grow(-4);
        } else {
            // Native size where it fits, shrunk to fit otherwise; centred in the box.
            const float k = std::min({1.0f, kCell / std::max(src.size.x, 1.0f), kCell / std::max(src.size.y, 1.0f)});
            // A 192 by 48 source gets k = 0.5 and shows as 96 by 24. The lower bound of 1 on each
            // side keeps an empty source from dividing by zero.
            const Vec2 shown = src.size * k;
            it.kind = DrawKind::TextureRect;
            it.rect = {box.center() - shown * 0.5f, shown};
        }
        b.push(it);

        // Long names break at the underscore nearest their middle rather than shrink past reading.
        const float label_w = kColumnW - 4;
        std::vector<std::string> lines{s.name};
        // Measured at 11 although labels start at 12: a name that fits at 11 stays on one line and
        // shrinks by one.
        if (engine::font_metrics().text_width(regular, 11, s.name) > label_w) {
            std::size_t best = std::string::npos;
            // Comparing 2k with the length avoids halves. In "red_gem_large" (13 long) the
            // underscores at 3 and 7 score 7 and 1, so it breaks after "red_gem_". A tie keeps the
            // earlier one.
            for (std::size_t k = s.name.find('_'); k != std::string::npos; k = s.name.find('_', k + 1))
                if (best == std::string::npos || std::abs(2.0 * double(k) - double(s.name.size())) <
                                                     std::abs(2.0 * double(best) - double(s.name.size())))
                    best = k;
            if (best != std::string::npos) lines = {s.name.substr(0, best + 1), s.name.substr(best + 1)};
        }
        int px = 12;
        // Both lines take the smaller of their fitting sizes, so a split name looks even.
        for (const std::string& line : lines) px = std::min(px, fitting_size(line, regular, 12, label_w));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const float w = engine::font_metrics().text_width(regular, px, lines[k]);
            // Baselines fall 118 and 131 below the top of the row, inside its 136.
            b.text({cell.x + (kColumnW - w) * 0.5f, box.end().y + 14 + float(k) * 13}, lines[k], regular, px,
                   Color{0.86f, 0.88f, 0.92f});
        }
    }
    b.list.sort();
    return std::move(b.list);
}

// Plays the widget gallery offscreen and saves the last state as a PNG.
bool write_widget_gallery(const std::string& png, std::string& error) {
    PlatformOptions o;
    o.window = false;
    o.audio = false;
    auto plat = Platform::start(o, error);
    if (!plat) return false;
    engine::SceneTree tree;
    engine::Gui::of(tree);
    engine::build_widget_gallery(tree.root());
    // Without this texture in the table the sheet is still made, just without the gem.
    if (const engine::TextureId sheet = engine::textures().find("gallery/sheet")) {
        const auto* info = engine::textures().info(sheet);
        const std::vector<std::uint8_t> px = gem_pixels(info->width);
        // gem_pixels makes a square of the given width, so a sheet of another shape would be read
        // past the end of the buffer.
        if (info->width == info->height)
            plat->renderer().set_texture_pixels(sheet, px.data(), info->width, info->height);
    }
    FrameCallbacks frame;
    // Captures the local tree by reference, so the callbacks must not outlive this function.
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    plat->run_offscreen(frame, 6);  // a few frames, so layouts and tweens settle
    return plat->save_png(png, error);
}

bool write_sprite_gallery(const std::string& manifest_path, const std::string& png, std::string& error) {
    const engine::SpriteManifest manifest = engine::SpriteManifest::load(manifest_path);
    // Manifest errors are logged but do not stop the sheet; only having no sprites at all does.
    for (const std::string& e : manifest.errors()) engine::log_error("gallery", e);
    if (manifest.sprites().empty()) {
        error = "no sprites in '" + manifest_path + "'";
        return false;
    }
    // The metrics must be the real ones before the layout measures its labels.
    PlatformOptions o;
    o.window = false;
    o.audio = false;
    Vec2 size;
    // Run for `size` alone and its list dropped: the platform needs the design size before it
    // starts.
    sprite_gallery(manifest, size);
    o.design_size = size;
    auto plat = Platform::start(o, error);
    if (!plat) return false;
    // The second pass gives the same size, but its labels are now measured with the metrics in
    // place after the start.
    plat->present(sprite_gallery(manifest, size));
    return plat->save_png(png, error);
}

}  // namespace platform
