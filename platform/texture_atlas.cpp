/*
 * Turns SDL surfaces into regions of ARGB8888 storage, held as GPU textures or, in software mode,
 * as plain pixel vectors. add() converts an image and picks its home: an oversized one gets
 * storage of its own, the rest get a place from pack(), with new_page() when no page has room, and
 * are copied by upload_padded(). replace() later writes over such a region, finding software
 * storage again by its pixel pointer. Space handed out is kept until the atlas is destroyed.
 */
#include "platform/texture_atlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
constexpr int kPad = 1;    // repeated edge pixels around each packed image
constexpr int kWhite = 4;  // side of the white block at the top-left of every page

// Both paths give the caller one reference to release with SDL_FreeSurface. An image already in
// ARGB8888 is shared by raising its count, so that release leaves the original alive.
SDL_Surface* to_argb(SDL_Surface* image) {
    if (image->format->format == SDL_PIXELFORMAT_ARGB8888) {
        ++image->refcount;
        return image;
    }
    return SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
}
}  // namespace

// The renderer is asked for its limit only when textures will be made. A reported width of 0 sets
// no limit. Capping images at a quarter page keeps one from using up a page: a 512 limit turns
// 2048 and 256 into pages of 512 and images up to 128.
TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int page_size, int largest_packed, bool software_pages)
    : renderer_(renderer), page_size_(page_size), largest_(largest_packed), software_(software_pages) {
    SDL_RendererInfo info;
    if (!software_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        page_size_ = std::min(page_size_, std::min(info.max_texture_width, info.max_texture_height));
    largest_ = std::min(largest_, page_size_ / 4);
}

// The renderer is not owned and must outlive the atlas, because SDL_DestroyRenderer also frees the
// textures made from it.
TextureAtlas::~TextureAtlas() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : singles_) SDL_DestroyTexture(t);
}

// The returned pointer holds only until the next page is added, since pages_ may reallocate. The
// pixel buffers themselves stay put when a Page is moved, so the pointers in regions already
// handed out remain good.
TextureAtlas::Page* TextureAtlas::new_page() {
    std::vector<Uint32> clear(static_cast<std::size_t>(page_size_) * page_size_, 0u);
    for (int i = 0; i < kWhite; ++i)
        for (int j = 0; j < kWhite; ++j) clear[static_cast<std::size_t>(i) * page_size_ + j] = 0xFFFFFFFFu;
    Page p;
    if (software_) {
        p.pixels = {std::move(clear), page_size_};
    } else {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, page_size_, page_size_);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, clear.data(), page_size_ * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        p.texture = t;
    }
    // The first shelf begins to the right of the white block and its gap, so packed images cannot
    // overwrite it. Being 5 high, it takes padded heights of 3 to 5.
    p.shelves.push_back(Shelf{0, kWhite + kPad, kWhite + kPad});
    p.bottom = kWhite + kPad;
    pages_.push_back(std::move(p));
    return &pages_.back();
}

// First fit over the open shelves, then a new shelf at the bottom of the page. A shelf 40 high
// takes heights 20 to 40, so a height of 12 opens another. Sizes here include the padding, and a
// page without room is left unchanged.
std::optional<engine::Vec2i> TextureAtlas::pack(Page& page, int w, int h) {
    for (Shelf& s : page.shelves) {
        // A shelf takes images up to its height, but not ones so short that they waste most of it.
        if (h <= s.height && h * 2 >= s.height && s.used + w <= page_size_) {
            engine::Vec2i at{s.used, s.y};
            s.used += w;
            return at;
        }
    }
    if (page.bottom + h > page_size_ || w > page_size_) return std::nullopt;
    page.shelves.push_back(Shelf{page.bottom, h, w});
    engine::Vec2i at{0, page.bottom};
    page.bottom += h;
    return at;
}

// Builds the image with its border in a scratch buffer, then copies it to the page; x and y are
// the corner of the border, not of the image. Clamping the source index repeats the edges: for a
// width of 3, columns 0 to 4 read source columns 0, 0, 1, 2, 2.
bool TextureAtlas::upload_padded(SDL_Texture* texture, Pixels* pixels, int x, int y, SDL_Surface* argb) {
    const int w = argb->w, h = argb->h, pw = w + 2 * kPad, ph = h + 2 * kPad;
    std::vector<Uint32> px(static_cast<std::size_t>(pw) * ph);
    SDL_LockSurface(argb);
    for (int row = 0; row < ph; ++row) {
        const int sy = std::clamp(row - kPad, 0, h - 1);
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
        Uint32* dst = px.data() + static_cast<std::size_t>(row) * pw;
        for (int col = 0; col < pw; ++col) dst[col] = src[std::clamp(col - kPad, 0, w - 1)];
    }
    SDL_UnlockSurface(argb);
    if (pixels) {
        for (int row = 0; row < ph; ++row)
            std::memcpy(&pixels->data[static_cast<std::size_t>(y + row) * pixels->width + x], &px[static_cast<std::size_t>(row) * pw],
                        static_cast<std::size_t>(pw) * 4);
        return true;
    }
    SDL_Rect r{x, y, pw, ph};
    return SDL_UpdateTexture(texture, &r, px.data(), pw * 4) == 0;
}

std::optional<AtlasRegion> TextureAtlas::add(SDL_Surface* image) {
    if (!image || image->w <= 0 || image->h <= 0) return std::nullopt;
    SDL_Surface* argb = to_argb(image);
    if (!argb) return std::nullopt;
    std::optional<AtlasRegion> out;
    if ((image->w > largest_ || image->h > largest_) && software_) {
        // Rows are copied one at a time because a surface's pitch may be wider than its pixels,
        // while the stored copy has no gaps.
        Pixels px{std::vector<std::uint32_t>(static_cast<std::size_t>(argb->w) * argb->h), argb->w};
        SDL_LockSurface(argb);
        for (int row = 0; row < argb->h; ++row)
            std::memcpy(&px.data[static_cast<std::size_t>(row) * argb->w], static_cast<const Uint8*>(argb->pixels) + row * argb->pitch,
                        static_cast<std::size_t>(argb->w) * 4);
        SDL_UnlockSurface(argb);
        single_pixels_.push_back(std::move(px));
        // A region that starts at 0 and fills its whole texture marks an unpadded single image;
        // replace() relies on this.
        out = AtlasRegion{nullptr, single_pixels_.back().data.data(), 0, 0, argb->w, argb->h, argb->w, argb->h};
    } else if (image->w > largest_ || image->h > largest_) {
        if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h)) {
            SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            singles_.push_back(t);
            out = AtlasRegion{t, nullptr, 0, 0, argb->w, argb->h, argb->w, argb->h};
        }
    } else {
        const int pw = argb->w + 2 * kPad, ph = argb->h + 2 * kPad;
        std::optional<engine::Vec2i> at;
        Page* page = nullptr;
        for (Page& p : pages_)
            if ((at = pack(p, pw, ph))) {
                page = &p;
                break;
            }
        // Older pages are tried first, so a new one is made only when none has room. If the page
        // cannot be made, `at` stays empty and the result is nothing.
        if (!at && (page = new_page())) at = pack(*page, pw, ph);
        Pixels* px = page && software_ ? &page->pixels : nullptr;
        if (at && upload_padded(page->texture, px, at->x, at->y, argb))
            out = AtlasRegion{page->texture, px ? px->data.data() : nullptr, at->x + kPad, at->y + kPad, argb->w, argb->h,
                              page_size_, page_size_};
    }
    SDL_FreeSurface(argb);
    return out;
}

bool TextureAtlas::replace(const AtlasRegion& region, SDL_Surface* image) {
    if (!image || image->w != region.w || image->h != region.h) return false;
    SDL_Surface* argb = to_argb(image);
    if (!argb) return false;
    bool ok = false;
    // The region's pointer is const, so the writable buffer is found by comparing addresses. No
    // match leaves px null, and the texture is used if there is one.
    Pixels* px = nullptr;
    for (Page& p : pages_)
        if (region.pixels && p.pixels.data.data() == region.pixels) px = &p.pixels;
    for (Pixels& p : single_pixels_)
        if (region.pixels && p.data.data() == region.pixels) px = &p;
    // Packed images start at kPad or beyond, so x == 0 singles out images with storage of their
    // own. Those are written without a border; packed ones step back by kPad so that the border is
    // renewed too.
    if (region.w == region.texture_w && region.h == region.texture_h && region.x == 0) {
        if (px) {
            SDL_LockSurface(argb);
            for (int row = 0; row < argb->h; ++row)
                std::memcpy(&px->data[static_cast<std::size_t>(row) * px->width],
                            static_cast<const Uint8*>(argb->pixels) + row * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
            SDL_UnlockSurface(argb);
            ok = true;
        } else if (region.texture) {
            ok = SDL_UpdateTexture(region.texture, nullptr, argb->pixels, argb->pitch) == 0;
        }
    } else if (px || region.texture) {
        ok = upload_padded(region.texture, px, region.x - kPad, region.y - kPad, argb);
    }
    SDL_FreeSurface(argb);
    return ok;
}

std::optional<engine::Vec2> TextureAtlas::white_on(SDL_Texture* texture) const {
    for (const Page& p : pages_)
        if (p.texture == texture) {
            // The middle of the block, 2 pixels in (2/2048 on a default page), so linear filtering
            // reads only white texels.
            const float c = (kWhite * 0.5f) / static_cast<float>(page_size_);
            return engine::Vec2{c, c};
        }
    return std::nullopt;
}

std::optional<std::pair<SDL_Texture*, engine::Vec2>> TextureAtlas::white() {
    if (pages_.empty() && !new_page()) return std::nullopt;
    // Software pages have a null texture, which white_on() matches against the first page, so the
    // dereference holds in both modes.
    return std::make_pair(pages_.front().texture, *white_on(pages_.front().texture));
}

}  // namespace platform
