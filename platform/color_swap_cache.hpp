#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "platform/texture_atlas.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// Recoloured copies of pictures, one per picture and colour-swap table, baked with
// engine::apply_color_swap and kept as a texture of their own (or, for a software rasteriser,
// as pixels). Both the copies and the decoded pictures they are made from are kept in a
// least-recently-used cache bounded by count and by bytes.
//
// A table's amount is rounded to one of kAmountSteps steps and its target colours to 8 bits, so
// a table tweened from one frame to the next bakes a few dozen copies in all rather than one a
// frame; amounts 0 and 1 stay exact.
class ColorSwapCache {
public:
    static constexpr int kAmountSteps = 32;

    ColorSwapCache(SDL_Renderer* renderer, bool software, int max_copies = 96,
                   std::size_t max_bytes = std::size_t{96} << 20);
    ~ColorSwapCache();
    ColorSwapCache(const ColorSwapCache&) = delete;
    ColorSwapCache& operator=(const ColorSwapCache&) = delete;

    // True when the table, as rounded here, changes no texel: the picture draws as it is.
    static bool leaves_alone(std::span<const engine::ColorSwap> swaps);

    // The copy of `id` under `swaps`, when it is already baked.
    std::optional<AtlasRegion> find(engine::TextureId id, std::span<const engine::ColorSwap> swaps);
    // Bakes it. `load` gives the picture's pixels (a surface the cache frees) when they are not
    // held already. May drop older copies: draw nothing queued with them after this. Nothing
    // when the picture cannot be read or the texture cannot be made.
    std::optional<AtlasRegion> bake(engine::TextureId id, std::span<const engine::ColorSwap> swaps,
                                    const std::function<SDL_Surface*()>& load);
    // Drops every copy of `id` and its pixels (they changed).
    void forget(engine::TextureId id);

    int copy_count() const { return static_cast<int>(copies_.size()); }
    std::size_t bytes() const { return bytes_; }

private:
    // The texture id and the rounded table, as words.
    using Key = std::vector<std::uint32_t>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Copy {
        AtlasRegion region;
        SDL_Texture* texture = nullptr;
        std::vector<std::uint32_t> pixels;  // software: ARGB8888
        std::size_t bytes = 0;
        std::uint64_t used = 0;
    };
    struct Source {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        std::uint64_t used = 0;
    };

    void make_key(engine::TextureId id, std::span<const engine::ColorSwap> swaps);
    const Source* source(engine::TextureId id, const std::function<SDL_Surface*()>& load);
    void drop(Copy& copy);
    void evict(const Key& keep, engine::TextureId keep_source);

    SDL_Renderer* renderer_;
    bool software_;
    int max_copies_;
    std::size_t max_bytes_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    Key key_;  // reused for look-ups
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::unordered_map<engine::TextureId, Source> sources_;
};

}  // namespace platform
