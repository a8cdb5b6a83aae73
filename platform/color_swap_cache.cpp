/*
 * Turns a picture and a colour-swap table into a recoloured copy and remembers it. bake goes
 * through find first, then source for the decoded pixels, applies the rounded table, stores the
 * copy and finally lets evict bring the cache back under its limits. make_key writes the key into
 * key_, and bake stores the copy under that same key_, so nothing may rebuild it between the two.
 * Copies and decoded pictures share one clock_ for their age and one bytes_ total, so each
 * insertion and removal has to adjust bytes_.
 */
#include "platform/color_swap_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/util/random.hpp"

namespace platform {

using engine::ColorSwap;

namespace {

// NaN counts as 0, like the swap itself does for a nonsense amount.
int rounded(float v, int steps) {
    // Negated because a comparison with NaN is false: testing v <= 0 instead would let NaN through
    // to lround.
    if (!(v > 0.0f)) return 0;
    // With 32 steps, 0.5 becomes 16, 0.02 (0.64) becomes 1 and 0.01 (0.32) becomes 0. Anything
    // above 1 ends at steps.
    return static_cast<int>(std::lround(std::min(v, 1.0f) * static_cast<float>(steps)));
}

// The table as baked: target colours on the 8-bit grid the texels land on anyway, amounts on
// the step grid.
ColorSwap rounded(const ColorSwap& s) {
    ColorSwap r = s;
    // Uses the same rounding as make_key, so two tables with equal keys also bake to equal pixels.
    r.to = engine::Color{rounded(s.to.r, 255) / 255.0f, rounded(s.to.g, 255) / 255.0f, rounded(s.to.b, 255) / 255.0f, 1};
    r.amount = static_cast<float>(rounded(s.amount, ColorSwapCache::kAmountSteps)) / ColorSwapCache::kAmountSteps;
    return r;
}

}  // namespace

// Folds each word into the running hash before mixing, so the order of the words matters, as it
// does for key equality.
std::size_t ColorSwapCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint32_t w : k) h = engine::hash64(h ^ w);
    return static_cast<std::size_t>(h);
}

// At least one copy is allowed, since evict keeps the one just baked and could not get below that.
ColorSwapCache::ColorSwapCache(SDL_Renderer* renderer, bool software, int max_copies, std::size_t max_bytes)
    : renderer_(renderer), software_(software), max_copies_(std::max(max_copies, 1)), max_bytes_(max_bytes) {}

// Destroys the textures, so the renderer they were made with must still exist here.
ColorSwapCache::~ColorSwapCache() {
    for (auto& [key, copy] : copies_) drop(copy);
}

// An amount below 1/64 rounds to step 0 and counts as no change. An empty table gives true as
// well.
bool ColorSwapCache::leaves_alone(std::span<const ColorSwap> swaps) {
    return std::all_of(swaps.begin(), swaps.end(), [](const ColorSwap& s) { return rounded(s.amount, kAmountSteps) == 0; });
}

// Layout: the texture id, then five words per swap in table order. forget relies on the id being
// first.
void ColorSwapCache::make_key(engine::TextureId id, std::span<const ColorSwap> swaps) {
    key_.clear();
    key_.push_back(id);
    for (const ColorSwap& s : swaps) {
        // What decides a match is kept exactly; what is blended in, rounded.
        key_.insert(key_.end(), {std::bit_cast<std::uint32_t>(s.from.r), std::bit_cast<std::uint32_t>(s.from.g),
                                 std::bit_cast<std::uint32_t>(s.from.b), std::bit_cast<std::uint32_t>(s.tolerance)});
        // Three 8-bit colours and the amount step share one word; the step is at most 32, so it
        // fits the low byte.
        key_.push_back(static_cast<std::uint32_t>(rounded(s.to.r, 255)) << 24 |
                       static_cast<std::uint32_t>(rounded(s.to.g, 255)) << 16 |
                       static_cast<std::uint32_t>(rounded(s.to.b, 255)) << 8 |
                       static_cast<std::uint32_t>(rounded(s.amount, kAmountSteps)));
    }
}

// A hit renews the copy's age. On a miss key_ stays filled in, which bake uses when it stores the
// new copy.
std::optional<AtlasRegion> ColorSwapCache::find(engine::TextureId id, std::span<const ColorSwap> swaps) {
    make_key(id, swaps);
    auto it = copies_.find(key_);
    if (it == copies_.end()) return std::nullopt;
    it->second.used = ++clock_;
    return it->second.region;
}

// Gives the decoded RGBA bytes, loading them on first use, or nullptr when that fails. A failure
// is not remembered, so the next call runs load again. The pointer goes into sources_ and holds
// until that entry is erased, which is why evict is told to keep this id.
const ColorSwapCache::Source* ColorSwapCache::source(engine::TextureId id, const std::function<SDL_Surface*()>& load) {
    if (auto it = sources_.find(id); it != sources_.end()) {
        it->second.used = ++clock_;
        return &it->second;
    }
    SDL_Surface* loaded = load ? load() : nullptr;
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    Source s;
    s.width = rgba->w, s.height = rgba->h;
    s.rgba.resize(static_cast<std::size_t>(s.width) * s.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its pixels, while the buffer
    // is tightly packed.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&s.rgba[static_cast<std::size_t>(y) * s.width * 4], static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(s.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    s.used = ++clock_;
    bytes_ += s.rgba.size();
    return &sources_.emplace(id, std::move(s)).first->second;
}

std::optional<AtlasRegion> ColorSwapCache::bake(engine::TextureId id, std::span<const ColorSwap> swaps,
                                                const std::function<SDL_Surface*()>& load) {
    if (auto found = find(id, swaps)) return found;
    const Source* src = source(id, load);
    if (!src || src->width <= 0 || src->height <= 0) return std::nullopt;

    // Bakes from the rounded table, not the caller's, so the result does not depend on which of
    // several equal-keyed tables came first.
    std::vector<ColorSwap> table(swaps.begin(), swaps.end());
    for (ColorSwap& s : table) s = rounded(s);
    // Works on a duplicate; the decoded original stays unchanged for other tables.
    std::vector<std::uint8_t> rgba = src->rgba;
    engine::apply_color_swap(rgba, table);

    Copy copy;
    const int w = src->width, h = src->height;
    copy.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < copy.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Packs R, G, B, A bytes into one ARGB word: 10 20 30 FF (hex) becomes 0xFF102030.
        copy.pixels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    copy.region.w = copy.region.texture_w = w;
    copy.region.h = copy.region.texture_h = h;
    if (software_) {
        // Points into the vector's heap buffer. Moving the copy into the map hands that buffer
        // over without reallocating it, so the pointer stays good.
        copy.region.pixels = copy.pixels.data();
    } else {
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!copy.texture || SDL_UpdateTexture(copy.texture, nullptr, copy.pixels.data(), w * 4) != 0) {
            if (copy.texture) SDL_DestroyTexture(copy.texture);
            // The copy has not been counted in bytes_ yet, so there is nothing to take back.
            return std::nullopt;
        }
        copy.region.texture = copy.texture;
        copy.pixels = {};  // the GPU holds them
    }
    // Computed from the size because pixels is already empty when a texture holds the data.
    copy.bytes = static_cast<std::size_t>(w) * h * 4;
    copy.used = ++clock_;
    bytes_ += copy.bytes;
    auto it = copies_.emplace(key_, std::move(copy)).first;
    const AtlasRegion region = it->second.region;
    evict(it->first, id);
    return region;
}

// Releases the texture and its share of bytes_ but leaves the map entry, which the caller erases.
void ColorSwapCache::drop(Copy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    bytes_ -= copy.bytes;
}

// Removes one entry a round until both limits hold. The copy under `keep` and the source
// `keep_source` are spared even if they alone exceed max_bytes_.
void ColorSwapCache::evict(const Key& keep, engine::TextureId keep_source) {
    // Few entries, evicted rarely: a scan for the oldest is cheaper than keeping an order.
    while (static_cast<int>(copies_.size()) > max_copies_ || bytes_ > max_bytes_) {
        auto oldest_copy = copies_.end();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->first != keep && (oldest_copy == copies_.end() || it->second.used < oldest_copy->second.used))
                oldest_copy = it;
        auto oldest_source = sources_.end();
        for (auto it = sources_.begin(); it != sources_.end(); ++it)
            if (it->first != keep_source && (oldest_source == sources_.end() || it->second.used < oldest_source->second.used))
                oldest_source = it;
        const bool copies_over = static_cast<int>(copies_.size()) > max_copies_;
        // Too many copies can be cured only by dropping a copy. When only the bytes are over, the
        // older of the two candidates goes: a source last used at 5 leaves before a copy last used
        // at 7. A dropped source costs another load at its next bake.
        if (oldest_copy != copies_.end() &&
            (copies_over || oldest_source == sources_.end() || oldest_copy->second.used < oldest_source->second.used)) {
            drop(oldest_copy->second);
            copies_.erase(oldest_copy);
        } else if (oldest_source != sources_.end()) {
            bytes_ -= oldest_source->second.rgba.size();
            sources_.erase(oldest_source);
        } else {
            break;  // only what was just baked is left
        }
    }
}

void ColorSwapCache::forget(engine::TextureId id) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->first.front() == id) {
            drop(it->second);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = sources_.find(id); it != sources_.end()) {
        bytes_ -= it->second.rgba.size();
        sources_.erase(it);
    }
}

}  // namespace platform
