#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"

struct SDL_Surface;
struct SDL_Vertex;

namespace platform {

// Pixels to sample: ARGB8888 with straight alpha, `stride` pixels a row.
struct PixelSource {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

// Colour in 0..255 with straight alpha.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// A rasteriser drawing straight into a 32-bit surface, for machines without a
// GPU. SDL's software renderer spends most of a battle frame setting up and
// filling triangles one pixel at a time; here upright quads (sprites, glyphs,
// nine-patch cells, rects) are span copies with the tint applied per pixel, and
// everything else (rotated quads, lines, circles, polygons) goes through a
// scanline triangle filler with interpolated colour. Textures are sampled
// nearest: filtering would cost more than a frame's budget.
//
// Pixel centres decide coverage (left and top edges in, right and bottom out),
// so quads and triangle pairs that share an edge neither overlap nor leave a
// gap, and a blended strip shows no seams. Blending matches SDL's modes: Mix,
// Add and Multiply as SDL defines them, Premultiplied as "one, one minus source
// alpha".
class SoftwareCanvas {
public:
    // Starts drawing into `target` (locked until end()). False when its format is
    // not one with 8-bit channels in 32-bit pixels.
    bool begin(SDL_Surface* target);
    void end();
    bool active() const { return target_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Drawing is kept inside [x0, x1) x [y0, y1) (cut to the surface).
    void set_clip(int x0, int y0, int x1, int y1);

    // Overwrites, no blending (clears and bars).
    void clear(int x0, int y0, int x1, int y1, Rgba8 c);
    // An axis-aligned rectangle [x0, x1) x [y0, y1) in output pixels.
    void fill_rect(float x0, float y0, float x1, float y1, Rgba8 c, engine::BlendMode mode);
    // `src` region [u0, u1) x [v0, v1) (in its pixels; u0 > u1 mirrors) drawn
    // into the upright rectangle [x0, x1) x [y0, y1), multiplied by `tint`.
    void blit(const PixelSource& src, float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1,
              Rgba8 tint, engine::BlendMode mode);
    // Indexed triangles; texture coordinates are 0..1 over `src`, which may be
    // null for flat colour. Vertex colours multiply the texture.
    void triangles(const SDL_Vertex* vertices, int vertex_count, const int* indices, int index_count,
                   const PixelSource* src, engine::BlendMode mode);

    // The area [x0, x1) x [y0, y1) as it is now, shrunk by `factor`
    // (box-averaged) and blurred, ARGB8888 `out_w` x `out_h`.
    void read_reduced(int x0, int y0, int x1, int y1, int factor, float blur, std::vector<std::uint32_t>& out,
                      int& out_w, int& out_h) const;
    // The same for pixels read back from elsewhere.
    static void reduce(const PixelSource& argb, int factor, float blur, std::vector<std::uint32_t>& out, int& out_w,
                       int& out_h);
    // The whole surface copied out, and put back from such a copy; false (and nothing done) when
    // not drawing, or when the copy was taken of a surface of another size.
    bool snapshot(std::vector<std::uint32_t>& out) const;
    bool restore(const std::vector<std::uint32_t>& pixels);

    // Stretches a small ARGB image over [x0, x1) x [y0, y1) with bilinear
    // filtering, multiplied by `tint` and mixed over what is there by the tint's
    // alpha.
    void stretch_smooth(const PixelSource& src, float x0, float y0, float x1, float y1, Rgba8 tint);

private:
    struct Format {
        int r = 16, g = 8, b = 0,
            a = 24;  // channel shifts; a < 0 when there is no alpha
    };
    template <engine::BlendMode M>
    void blit_rows(const PixelSource& src, const int* columns, int xa, int xb, int ya, int yb, const int* rows,
                   Rgba8 tint);
    // Untinted `src` columns xa.. drawn one to one, its texels all clear or all opaque: each
    // pixel is the texel or what was there, mixed over (rows as in blit_rows).
    void pick_rows(const PixelSource& src, int xa, int xb, int ya, int yb, const int* rows);
    template <engine::BlendMode M, typename Layout>
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const PixelSource* src, Layout layout);
    std::uint32_t* row(int y) const;

    SDL_Surface* target_ = nullptr;
    int width_ = 0, height_ = 0;
    int clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 0, clip_y1_ = 0;
    Format format_;
    std::vector<int> columns_, rows_;
    std::vector<std::uint32_t> tinted_;
    mutable std::vector<float> blur_buf_, blur_tmp_;  // room for read_reduced
    mutable std::vector<float> blur_sums_;
    std::vector<std::uint32_t> stretch_columns_, stretch_tinted_, stretch_rows_;  // and for stretch_smooth
};

}  // namespace platform
