#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vec2.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

// Where an image lives: a texture (or, for drawing in software, a page of pixels) and the pixel
// rectangle inside it.
struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    const std::uint32_t* pixels = nullptr;  // software pages: ARGB8888, texture_w pixels a row
    int x = 0, y = 0, w = 0, h = 0;
    int texture_w = 1, texture_h = 1;
    // Texture coordinates of a point given in the region's own pixels.
    engine::Vec2 uv(float px, float py) const {
        return {(static_cast<float>(x) + px) / static_cast<float>(texture_w),
                (static_cast<float>(y) + py) / static_cast<float>(texture_h)};
    }
};

// Pages of images packed in rows, so that sprites, icons and glyphs share a handful of textures
// and a frame needs few draw calls. Each packed image gets its edge pixels repeated around it,
// so filtering never samples a neighbour; each page starts with a white block that untextured
// shapes sample, so they batch with the images of the same page. Images too large for a page
// get a texture of their own. With `software_pages` the pages stay in memory as pixels for a
// software rasteriser, and no texture is made.
class TextureAtlas {
public:
    explicit TextureAtlas(SDL_Renderer* renderer, int page_size = 2048, int largest_packed = 256,
                          bool software_pages = false);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies an image in (any format; converted to ARGB8888). Nothing when the GPU refuses it.
    std::optional<AtlasRegion> add(SDL_Surface* image);
    // Overwrites a region with an image of the same size.
    bool replace(const AtlasRegion& region, SDL_Surface* image);
    // The texture coordinate of the white block on `texture`, when it is one of the pages.
    std::optional<engine::Vec2> white_on(SDL_Texture* texture) const;
    bool software() const { return software_; }
    // The first page and its white point (made on first use).
    std::optional<std::pair<SDL_Texture*, engine::Vec2>> white();

    int page_count() const { return static_cast<int>(pages_.size()); }
    int texture_count() const { return static_cast<int>(pages_.size() + singles_.size() + single_pixels_.size()); }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    // Pixels of a software page or single image.
    struct Pixels {
        std::vector<std::uint32_t> data;
        int width = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        Pixels pixels;
        std::vector<Shelf> shelves;
        int bottom = 0;
    };
    Page* new_page();
    std::optional<engine::Vec2i> pack(Page& page, int w, int h);
    bool upload_padded(SDL_Texture* texture, Pixels* pixels, int x, int y, SDL_Surface* argb);

    SDL_Renderer* renderer_;
    int page_size_;
    int largest_;
    bool software_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> singles_;
    std::vector<Pixels> single_pixels_;
};

}  // namespace platform
