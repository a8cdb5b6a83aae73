#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/viewport.hpp"
#include "platform/color_swap_cache.hpp"
#include "platform/software_canvas.hpp"
#include "platform/texture_atlas.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace platform {

class FontLibrary;
class ImagePrefetch;

struct RenderStats {
    int items = 0;
    int draw_calls = 0;  // batches of triangles (SDL_RenderGeometry calls, or the canvas's)
    int vertices = 0;
    int blits = 0;       // upright quads drawn as span copies (software)
    int swap_bakes = 0;  // recoloured copies of pictures made this frame
    int backdrops_reused = 0;  // backdrops put back as made before, not blurred again
};

// Draws the engine's draw lists with an SDL renderer. On a GPU, items are turned into triangles
// and batched through SDL_RenderGeometry while the texture, blend and filter stay the same;
// images and glyphs share atlas pages, so a battle is a few draw calls. On SDL's software
// renderer the same geometry goes to a SoftwareCanvas drawing straight into the renderer's
// surface, with upright quads as span copies (see software_canvas.hpp): SDL's own software
// triangles are too slow for a battle.
//
// Colours are straight alpha throughout (images are uploaded as decoded, vertex colours carry
// the tint and modulate); BlendMode::Premultiplied expects premultiplied colours and falls back
// to straight blending on a GPU renderer without custom blend modes. kDrawNearest picks nearest
// filtering on a GPU (the software path always samples nearest); kDrawSilhouette draws a white
// copy of the picture, made on first use, so the colour shows flat. A Backdrop item reads back
// what is under it, shrinks and blurs it and stretches it back smoothly, dimmed by its colour.
// The backdrop is made once and kept: while nothing drawn under it changes (the same items, the
// same output), the next frame puts back the picture it left and draws only what lies above it;
// when only the blur or the dimming changed, the picture under it is put back and blurred again.
// A picture with a colour swap draws from a recoloured copy (ColorSwapCache), a texture of its
// own: items without one batch as before.
//
// The design resolution is letterboxed into the output (engine::Viewport, with the bars cut at
// whole pixels): bars in `bar_color`, the design area cleared to `clear_color`, and nothing
// drawn outside it.
class Renderer {
public:
    // `renderer` stays the caller's. Images load lazily from the engine's texture table.
    // `software_target` is the surface of a renderer made by SDL_CreateSoftwareRenderer; with it,
    // or on the software renderer of a window (whose surface is found), drawing goes through the
    // SoftwareCanvas. Without either, a software renderer draws through SDL_RenderGeometry.
    Renderer(SDL_Renderer* renderer, const FontLibrary& fonts, engine::Vec2 design_size = {1080, 576},
             SDL_Surface* software_target = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws `list` (already sorted, DrawList::sort) into the whole output. Does not
    // present.
    void render(const engine::DrawList& list);

    // The pixels of a texture made with textures().add_generated(): RGBA bytes, row by row.
    bool set_texture_pixels(engine::TextureId id, const std::uint8_t* rgba, int width, int height);

    // The design area within the output as it is now.
    engine::Viewport viewport() const;
    // True when drawing goes through the SoftwareCanvas.
    bool draws_in_software() const { return direct_; }
    const RenderStats& stats() const { return stats_; }
    int texture_count() const { return atlas_.texture_count(); }
    // Recoloured copies held now.
    int swapped_copy_count() const { return swaps_.copy_count(); }
    SDL_Renderer* sdl() const { return renderer_; }
    // Glyph images made so far (each font, size, outline and character once).
    int glyph_count() const { return static_cast<int>(glyphs_.size()); }
    // The pixel size text of `size` is rasterised at under a total scale `scale`, of which
    // `screen_scale` is the output's: exact at the screen's scale, shared sizes otherwise.
    static int glyph_pixel_size(int size, float scale, float screen_scale);

    engine::Color clear_color{0.08f, 0.09f, 0.12f, 1.0f};
    // Geometry path only: pictures and glyphs go one by one through SDL_RenderCopy (turned or
    // mirrored ones through SDL_RenderCopyEx), as a plain SDL program draws its sprites, instead
    // of batching as triangles (the benchmarks' peer).
    bool copy_quads = false;
    engine::Color bar_color{0, 0, 0, 1};

private:
    struct Image {
        AtlasRegion region;
        bool missing = false;
    };
    struct Glyph {
        AtlasRegion region;
        float left = 0, top = 0;  // from the pen, in raster pixels
        bool blank = true;
    };

    const Image& image(engine::TextureId id);
    const Image& silhouette(engine::TextureId id);
    SDL_Surface* source_pixels(engine::TextureId id);
    // The picture of a textured item: its atlas region, or its recoloured copy.
    const AtlasRegion& picture(const engine::DrawList& list, const engine::DrawItem& item, const Image& img);
    const Glyph& glyph(engine::FontId font, int pixel_size, int outline, char32_t cp);

    void draw_item(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_rect(const engine::DrawItem& item);
    void draw_line(const engine::DrawItem& item);
    void draw_polyline(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_polygon(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_circle(const engine::DrawItem& item);
    void draw_texture(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_nine_patch(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_text(const engine::DrawList& list, const engine::DrawItem& item);
    void draw_backdrop(const engine::DrawList& list, const engine::DrawItem& item);
    bool draw_backdrop_now(const engine::DrawItem& item);
    // Where the list's last backdrop stands, with the fingerprints of what lies under it (`under`)
    // and of that with the backdrop itself (`done`).
    struct BackdropKey {
        std::size_t at = 0;
        std::uint64_t under = 0, done = 0;
    };
    // True when the item surely draws nothing inside `view` (output pixels).
    bool outside(const engine::DrawList& list, const engine::DrawItem& item, const engine::Rect2& view) const;
    std::optional<BackdropKey> backdrop_key(const engine::DrawList& list, const engine::Rect2& view) const;
    // Puts back what an earlier frame left under the backdrop; returns the first item still to draw.
    std::size_t reuse_backdrop(const engine::DrawList& list, const engine::Rect2& view);
    void push_clip(const engine::DrawItem& item);
    void pop_clip();

    // Geometry in output pixels.
    void use(const AtlasRegion& page, engine::BlendMode blend, bool nearest = false);
    void use_solid(engine::BlendMode blend);
    void quad(const engine::Vec2 p[4], const engine::Vec2 uv[4], engine::Color c);
    void solid_quad(const engine::Vec2 p[4], engine::Color c);
    bool copy_quad(const engine::Vec2 p[4], const engine::Vec2 uv[4], SDL_Color c);
    void strip(const std::vector<engine::Vec2>& points, bool closed, float width, engine::Color c, bool feather);
    void flush();
    void prefetch_named();  // hands the pictures named since the last frame to the prefetcher
    void apply_clip();

    SDL_Surface* target_surface() const;

    SDL_Renderer* renderer_;
    const FontLibrary& fonts_;
    engine::Vec2 design_;
    SDL_Surface* software_target_;
    bool software_ = false;
    bool direct_ = false;
    TextureAtlas atlas_;
    ColorSwapCache swaps_;
    AtlasRegion swapped_;  // the copy picture() found last
    SoftwareCanvas canvas_;
    engine::Transform2D screen_;  // design to output
    engine::Transform2D xform_;   // current item to output
    float xform_scale_ = 1.0f;
    float screen_scale_ = 1.0f;  // screen_'s own
    bool custom_blend_ = true;
    bool reported_target_ = false;

    SDL_Texture* batch_texture_ = nullptr;
    PixelSource batch_pixels_;
    engine::BlendMode batch_blend_ = engine::BlendMode::Mix;
    bool batch_nearest_ = false;
    engine::Vec2 white_uv_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Room reused by every item, so a warm frame allocates nothing.
    std::vector<engine::Vec2> points_, strip_points_;
    std::vector<int> scratch_indices_, scratch_order_;
    std::vector<engine::Rect2> clips_;

    std::unordered_map<engine::TextureId, Image> images_;
    std::unique_ptr<ImagePrefetch> prefetch_;  // pictures named since the last frame, decoded ahead
    engine::TextureId prefetch_scan_ = 1;       // the first id not handed to it yet
    std::unordered_map<engine::TextureId, Image> silhouettes_;
    struct Generated {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
    };
    std::unordered_map<engine::TextureId, Generated> generated_;  // pixels kept for silhouettes
    SDL_Texture* backdrop_ = nullptr;
    int backdrop_w_ = 0, backdrop_h_ = 0;
    std::vector<std::uint32_t> backdrop_pixels_;
    std::optional<BackdropKey> backdrop_key_;  // this frame's
    std::uint64_t saved_under_key_ = 0, saved_done_key_ = 0, backdrop_done_key_ = 0;
    std::vector<std::uint32_t> saved_under_, saved_done_;  // whole surface, before and after the backdrop
    Rgba8 backdrop_tint_;
    engine::Rect2 backdrop_to_;
    std::uint64_t pixels_generation_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<engine::TextureId> reported_;
    RenderStats stats_;
};

}  // namespace platform
