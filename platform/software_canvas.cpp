#include "platform/software_canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

using engine::BlendMode;

namespace {

// x / 255, rounded, for x up to 255 * 255 * 2.
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct Shifts {
    int r, g, b, a;
};

struct Px {
    std::uint32_t r, g, b, a;
};

// ARGB8888 or XRGB8888: channels where texels keep them.
inline bool usual_layout(const Shifts& s) { return s.r == 16 && s.g == 8 && s.b == 0 && (s.a == 24 || s.a < 0); }

inline Px unpack(std::uint32_t p, const Shifts& s) {
    return {(p >> s.r) & 255u, (p >> s.g) & 255u, (p >> s.b) & 255u, s.a >= 0 ? (p >> s.a) & 255u : 255u};
}

inline std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, const Shifts& s) {
    std::uint32_t p = (r << s.r) | (g << s.g) | (b << s.b);
    if (s.a >= 0) p |= a << s.a;
    return p;
}

// One source pixel (straight alpha, already tinted) onto the target.
template <BlendMode M>
inline void blend(std::uint32_t& dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                  const Shifts& s) {
    if constexpr (M == BlendMode::Mix) {
        if (a == 255) {
            dst = pack(r, g, b, 255, s);
            return;
        }
        const Px d = unpack(dst, s);
        const std::uint32_t k = 255 - a;
        dst = pack(div255(r * a + d.r * k), div255(g * a + d.g * k), div255(b * a + d.b * k), a + div255(d.a * k), s);
    } else if constexpr (M == BlendMode::Add) {
        const Px d = unpack(dst, s);
        dst = pack(std::min(d.r + div255(r * a), 255u), std::min(d.g + div255(g * a), 255u),
                   std::min(d.b + div255(b * a), 255u), d.a, s);
    } else if constexpr (M == BlendMode::Multiply) {
        const Px d = unpack(dst, s);
        const std::uint32_t k = 255 - a;
        dst = pack(std::min(div255(r * d.r + d.r * k), 255u), std::min(div255(g * d.g + d.g * k), 255u),
                   std::min(div255(b * d.b + d.b * k), 255u), d.a, s);
    } else {
        const Px d = unpack(dst, s);
        const std::uint32_t k = 255 - a;
        dst = pack(std::min(r + div255(d.r * k), 255u), std::min(g + div255(d.g * k), 255u),
                   std::min(b + div255(d.b * k), 255u), a + div255(d.a * k), s);
    }
}

// Kept well inside int, NaN included, before converting: far off-screen points
// stay harmless.
inline float bounded(float f) {
    if (!(f > -1e7f)) return -1e7f;
    return f < 1e7f ? f : 1e7f;
}

// std::floor goes through libm here (no SSE4.1); this is the hot path's floor.
inline int floor_int(float f) {
    f = bounded(f);
    const int i = static_cast<int>(f);
    return i - (static_cast<float>(i) > f);
}

// std::floor for the doubles of texel positions (far inside int64), without the libm call.
inline double floor_double(double v) {
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t - (t > v ? 1.0 : 0.0);
}

// First pixel whose centre is at or past `edge`: the fill rule every primitive
// here shares.
inline int first_covered(float edge) {
    edge = bounded(edge) - 0.5f;
    const int i = static_cast<int>(edge);
    return i + (static_cast<float>(i) < edge);
}

#if defined(__SSE2__)
// (t + (t >> 8)) >> 8 on 16-bit lanes, as one multiply: the two agree for every 16-bit t.
inline __m128i div255_rounded_epi16(__m128i t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }

// x * y / 255, rounded, on 16-bit lanes holding at most 255 each.
inline __m128i mul255_epi16(__m128i x, __m128i y) {
    return div255_rounded_epi16(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128)));
}

// bounded(), four at a time.
inline __m128 bounded_ps(__m128 f) {
    const __m128 low = _mm_set1_ps(-1e7f);
    const __m128 inside = _mm_cmpgt_ps(f, low);
    f = _mm_or_ps(_mm_and_ps(inside, f), _mm_andnot_ps(inside, low));
    return _mm_min_ps(f, _mm_set1_ps(1e7f));
}

// first_covered(), four at a time.
inline __m128i first_covered_ps(__m128 edge) {
    edge = _mm_sub_ps(bounded_ps(edge), _mm_set1_ps(0.5f));
    const __m128i i = _mm_cvttps_epi32(edge);
    return _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(i), edge)));
}

// Picks a where `pick` is set, else b.
inline __m128i select_epi32(__m128i pick, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(pick, a), _mm_andnot_si128(pick, b));
}

// src * a + dst * (255 - a), over 255 and rounded, on 16-bit lanes holding at most 255.
inline __m128i mix_lanes(__m128i src, __m128i a, __m128i dst) {
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255_rounded_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, k)), _mm_set1_epi16(128)));
}

// One colour (16-bit lanes B, G, R, 255 twice) mixed over the four target pixels at
// `out` with four coverages (32-bit lanes, 0..255), exactly as blend<Mix> does one pixel.
// Lanes with no coverage or outside `inside` keep their pixel as it was; `keep` masks
// what is written of the others (no alpha byte in a target without alpha).
inline void mix_four(std::uint32_t* out, __m128i colour16, __m128i alpha32, __m128i inside, __m128i keep) {
    const __m128i zero = _mm_setzero_si128();
    inside = _mm_andnot_si128(_mm_cmpeq_epi32(alpha32, zero), inside);
    const __m128i a16 = _mm_packs_epi32(alpha32, alpha32);
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i lo = mix_lanes(colour16, _mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = mix_lanes(colour16, _mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(d, zero));
    const __m128i mixed = _mm_and_si128(_mm_packus_epi16(lo, hi), keep);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), select_epi32(inside, mixed, d));
}

// Two pixels (16-bit lanes B, G, R, A each), tinted, mixed over two target
// pixels.
inline __m128i mix_two(__m128i src, __m128i dst, __m128i tint) {
    src = mul255_epi16(src, tint);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    // The source's own alpha lane counts as 255, so the result's alpha is a + d.a
    // * (1 - a).
    return mix_lanes(_mm_or_si128(src, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0)), a, dst);
}
#endif

// `count` texels multiplied by `tint` into `out` (which may be `in`). True when some tinted
// texel is neither clear nor opaque.
inline bool tint_row(const std::uint32_t* in, std::uint32_t* out, int count, Rgba8 tint) {
    int i = 0;
    bool part = false;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
    const __m128i t16 = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    __m128i whole = _mm_set1_epi32(-1);  // lanes that stayed clear or opaque
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i lo = mul255_epi16(_mm_unpacklo_epi8(p, zero), t16);
        const __m128i hi = mul255_epi16(_mm_unpackhi_epi8(p, zero), t16);
        const __m128i q = _mm_packus_epi16(lo, hi);
        const __m128i a = _mm_srli_epi32(q, 24);
        whole = _mm_and_si128(whole, _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, opaque)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), q);
    }
    part = _mm_movemask_epi8(whole) != 0xFFFF;
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = in[i];
        const std::uint32_t a = div255((p >> 24) * tint.a);
        out[i] = (a << 24) | (div255(((p >> 16) & 255u) * tint.r) << 16) | (div255(((p >> 8) & 255u) * tint.g) << 8) |
                 div255((p & 255u) * tint.b);
        part |= a - 1u < 254u;
    }
    return part;
}

// The target's channel shifts. The two usual layouts are constants, so per-pixel code
// drawing into them packs and unpacks with fixed shifts.
struct ArgbLayout {
    static constexpr Shifts get() { return {16, 8, 0, 24}; }
};
struct XrgbLayout {
    static constexpr Shifts get() { return {16, 8, 0, -1}; }
};
struct OtherLayout {
    Shifts s;
    Shifts get() const { return s; }
};

template <typename F>
void with_layout(const Shifts& s, F&& f) {
    if (!usual_layout(s)) return f(OtherLayout{s});
    if (s.a < 0) return f(XrgbLayout{});
    f(ArgbLayout{});
}

template <BlendMode M>
inline void fill_span(std::uint32_t* r, int xa, int xb, Rgba8 c, const Shifts& s) {
    if (M == BlendMode::Mix && c.a == 255) {
        std::fill(r + xa, r + xb, pack(c.r, c.g, c.b, 255, s));
        return;
    }
    for (int x = xa; x < xb; ++x) blend<M>(r[x], c.r, c.g, c.b, c.a, s);
}

template <typename F>
void dispatch(BlendMode m, F&& f) {
    switch (m) {
        case BlendMode::Mix:
            return f.template operator()<BlendMode::Mix>();
        case BlendMode::Add:
            return f.template operator()<BlendMode::Add>();
        case BlendMode::Multiply:
            return f.template operator()<BlendMode::Multiply>();
        case BlendMode::Premultiplied:
            return f.template operator()<BlendMode::Premultiplied>();
    }
}

}  // namespace

bool SoftwareCanvas::begin(SDL_Surface* target) {
    end();
    if (!target || target->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat* f = target->format;
    auto shift_of = [](Uint32 mask, Uint8 shift) { return mask == (0xFFu << shift) ? int(shift) : -2; };
    format_.r = shift_of(f->Rmask, f->Rshift);
    format_.g = shift_of(f->Gmask, f->Gshift);
    format_.b = shift_of(f->Bmask, f->Bshift);
    format_.a = f->Amask ? shift_of(f->Amask, f->Ashift) : -1;
    if (format_.r < 0 || format_.g < 0 || format_.b < 0 || format_.a == -2) return false;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    target_ = target;
    width_ = target->w;
    height_ = target->h;
    set_clip(0, 0, width_, height_);
    return true;
}

void SoftwareCanvas::end() {
    if (target_ && SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    target_ = nullptr;
}

void SoftwareCanvas::set_clip(int x0, int y0, int x1, int y1) {
    clip_x0_ = std::clamp(x0, 0, width_);
    clip_y0_ = std::clamp(y0, 0, height_);
    clip_x1_ = std::clamp(x1, clip_x0_, width_);
    clip_y1_ = std::clamp(y1, clip_y0_, height_);
}

std::uint32_t* SoftwareCanvas::row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) + y * target_->pitch);
}

void SoftwareCanvas::clear(int x0, int y0, int x1, int y1, Rgba8 c) {
    if (!target_) return;
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    const std::uint32_t p = pack(c.r, c.g, c.b, c.a, s);
    x0 = std::clamp(x0, 0, width_), x1 = std::clamp(x1, x0, width_);
    y0 = std::clamp(y0, 0, height_), y1 = std::clamp(y1, y0, height_);
    for (int y = y0; y < y1; ++y) std::fill(row(y) + x0, row(y) + x1, p);
}

void SoftwareCanvas::fill_rect(float x0, float y0, float x1, float y1, Rgba8 c, BlendMode mode) {
    if (!target_ || c.a == 0) return;
    const int xa = std::max(first_covered(std::min(x0, x1)), clip_x0_),
              xb = std::min(first_covered(std::max(x0, x1)), clip_x1_);
    const int ya = std::max(first_covered(std::min(y0, y1)), clip_y0_),
              yb = std::min(first_covered(std::max(y0, y1)), clip_y1_);
    if (xa >= xb || ya >= yb) return;
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    dispatch(mode, [&]<BlendMode M>() {
        for (int y = ya; y < yb; ++y) fill_span<M>(row(y), xa, xb, c, s);
    });
}

template <BlendMode M>
void SoftwareCanvas::blit_rows(const PixelSource& src, const int* columns, int xa, int xb, int ya, int yb,
                               const int* rows, Rgba8 tint) {
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const bool same_layout = usual_layout(s);
    // Read once: a store through the surface could change them as far as the compiler knows.
    const std::uint32_t* const pixels = src.pixels;
    const std::ptrdiff_t stride = src.stride, pitch = target_->pitch;
    auto* const surface = static_cast<std::uint8_t*>(target_->pixels);
    auto texel_row = [=](int y) { return pixels + rows[y - ya] * stride; };
    auto surface_row = [=](int y) { return reinterpret_cast<std::uint32_t*>(surface + y * pitch); };
    auto pixel = [&](std::uint32_t& out, std::uint32_t p) {
        std::uint32_t a = p >> 24;
        if (a == 0) return;
        if (M == BlendMode::Mix && white && a == 255 && tint.a == 255 && same_layout) {
            out = p;
            return;
        }
        std::uint32_t r = (p >> 16) & 255u, g = (p >> 8) & 255u, b = p & 255u;
        if (!white) r = div255(r * tint.r), g = div255(g * tint.g), b = div255(b * tint.b);
        if (tint.a != 255) a = div255(a * tint.a);
        blend<M>(out, r, g, b, a, s);
    };
#if defined(__SSE2__)
    if (M == BlendMode::Mix && same_layout) {
        // Four pixels at a time; runs that are all clear or all opaque and untinted skip the maths.
        const __m128i zero = _mm_setzero_si128();
        const __m128i t16 = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
        const bool plain = white && tint.a == 255;
        auto four = [&](std::uint32_t* out, __m128i p) {
            const __m128i alpha = _mm_srli_epi32(p, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), p);
                return;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
            const __m128i lo = mix_two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero), t16);
            const __m128i hi = mix_two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero), t16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
        };
        const int fours_end = xa + ((xb - xa) & ~3);
        // Drawn at its own size (glyphs, most UI): texels are consecutive and load as one.
        if (columns[xb - 1 - xa] - columns[0] == xb - 1 - xa) {
            const int w = xb - xa, whole = fours_end - xa;
            // The row's last pixels as one four, with the texels past its end made clear (a clear
            // texel mixes to exactly what is there), where the four stays inside both rows.
            const bool masked_tail = whole < w && fours_end + 4 <= width_ && columns[0] + whole + 4 <= src.stride;
            const __m128i inside =
                _mm_cmplt_epi32(_mm_add_epi32(_mm_set1_epi32(whole), _mm_set_epi32(3, 2, 1, 0)), _mm_set1_epi32(w));
            const int first = columns[0];
            for (int y = ya; y < yb; ++y) {
                const std::uint32_t* in = texel_row(y) + first;
                std::uint32_t* out = surface_row(y) + xa;
                for (int i = 0; i < whole; i += 4) four(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
                if (masked_tail)
                    four(out + whole, _mm_and_si128(inside, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + whole))));
                else
                    for (int i = whole; i < w; ++i) pixel(out[i], in[i]);
            }
            return;
        }
        for (int y = ya; y < yb; ++y) {
            const std::uint32_t* in = texel_row(y);
            std::uint32_t* out = surface_row(y);
            for (int x = xa; x < fours_end; x += 4) {
                const int* c = columns + (x - xa);
                four(out + x, _mm_set_epi32(static_cast<int>(in[c[3]]), static_cast<int>(in[c[2]]),
                                            static_cast<int>(in[c[1]]), static_cast<int>(in[c[0]])));
            }
            for (int x = fours_end; x < xb; ++x) pixel(out[x], in[columns[x - xa]]);
        }
        return;
    }
#endif
    for (int y = ya; y < yb; ++y) {
        const std::uint32_t* in = texel_row(y);
        std::uint32_t* out = surface_row(y);
        for (int x = xa; x < xb; ++x) pixel(out[x], in[columns[x - xa]]);
    }
}

void SoftwareCanvas::blit(const PixelSource& src, float u0, float v0, float u1, float v1, float x0, float y0, float x1,
                          float y1, Rgba8 tint, BlendMode mode) {
    x0 = bounded(x0), y0 = bounded(y0), x1 = bounded(x1), y1 = bounded(y1);
    u0 = bounded(u0), v0 = bounded(v0), u1 = bounded(u1), v1 = bounded(v1);
    if (!target_ || !src.pixels || tint.a == 0 || x1 <= x0 || y1 <= y0) return;
    const int xa = std::max(first_covered(x0), clip_x0_), xb = std::min(first_covered(x1), clip_x1_);
    const int ya = std::max(first_covered(y0), clip_y0_), yb = std::min(first_covered(y1), clip_y1_);
    if (xa >= xb || ya >= yb) return;
    // The texel under each covered pixel's centre, per column and per row, kept
    // inside the region (16.16 fixed point steps: a float floor per pixel costs
    // more than the copy).
    // Also tells whether every texel is drawn exactly twice in a row (pixel art at double
    // size): `step` +1 or -1 (mirrored), `single` 1 when the first is drawn once.
    struct Doubled {
        int step = 0, single = 0;
    };
    auto texels = [](std::vector<int>& out, int from, int to, float p0, float p1, float t0, float t1,
                     int size) -> Doubled {
        const int n = to - from;
        const double k = (double(t1) - t0) / (double(p1) - p0);
        const int lo = std::clamp(floor_int(std::min(t0, t1)), 0, size - 1);
        const int hi = std::clamp(-floor_int(-std::max(t0, t1)) - 1, lo, size - 1);
        if (out.size() < static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
        int* const o = out.data();
        const double start = t0 + (from + 0.5 - p0) * k;
        auto fixed = [](double v) { return static_cast<std::int64_t>(floor_double(v * 65536.0 + 0.5)); };
        const std::int64_t t0_fixed = fixed(start), step = fixed(k);
        const std::int64_t t_last = t0_fixed + step * (n - 1);
        constexpr std::int64_t kRoom = std::int64_t{1} << 30;
        if (std::max({t0_fixed, t_last, step}) < kRoom && std::min({t0_fixed, t_last, step}) > -kRoom) {
            // Every position fits 32 bits, so the loop runs four at a time. Texels only grow or
            // only shrink along the run, so only its two ends can lie outside [lo, hi].
            const auto t0 = static_cast<std::uint32_t>(t0_fixed), st = static_cast<std::uint32_t>(step);
            int i = 0;
#if defined(__SSE2__)
            __m128i t = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(t0)),
                                      _mm_set_epi32(static_cast<int>(3 * st), static_cast<int>(2 * st), static_cast<int>(st), 0));
            const __m128i four_steps = _mm_set1_epi32(static_cast<int>(4 * st));
            for (; i + 4 <= n; i += 4, t = _mm_add_epi32(t, four_steps))
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_srai_epi32(t, 16));
#endif
            for (; i < n; ++i) o[i] = static_cast<std::int32_t>(t0 + static_cast<std::uint32_t>(i) * st) >> 16;
            for (int i = 0; i < n && (o[i] < lo || o[i] > hi); ++i) o[i] = std::clamp(o[i], lo, hi);
            for (int i = n - 1; i >= 0 && (o[i] < lo || o[i] > hi); --i) o[i] = std::clamp(o[i], lo, hi);
        } else {
            std::int64_t t = t0_fixed;
            for (int i = 0; i < n; ++i, t += step) o[i] = std::clamp(static_cast<int>(t >> 16), lo, hi);
        }
        if (step != 32768 && step != -32768) return {};
        // Half a texel a pixel: texels come in pairs, after a single one when the start lies in
        // the far half of its texel. The clamp only ever changes a run at either end, so equal
        // ends mean it changed nothing.
        const Doubled d{step > 0 ? 1 : -1, (t0_fixed & 0xFFFF) >= 0x8000 ? (step > 0) : (step < 0)};
        const int first = static_cast<int>(t0_fixed >> 16);
        if (o[0] != first || o[n - 1] != first + d.step * ((n - 1 + d.single) / 2)) return {};
        return d;
    };
    const Doubled doubled = texels(columns_, xa, xb, x0, x1, u0, u1, src.width);
    texels(rows_, ya, yb, y0, y1, v0, v1, src.height);

    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const int last_row = rows_[static_cast<std::size_t>(yb - ya - 1)];
    const int r0 = std::min(rows_[0], last_row), r1 = std::max(rows_[0], last_row);
    const int sh = r1 - r0 + 1;
    if (white || sh * 2 > yb - ya) {
        dispatch(mode, [&]<BlendMode M>() { blit_rows<M>(src, columns_.data(), xa, xb, ya, yb, rows_.data(), tint); });
        return;
    }
    // Each source row drawn twice or more (a sprite drawn larger): each source row once, spread to the
    // covered width and tinted, then every pixel row that samples it copies it straight, opaque
    // runs without any arithmetic.
    const int w = xb - xa;
    for (int y = 0; y < yb - ya; ++y) rows_[static_cast<std::size_t>(y)] -= r0;
    // Draws the tinted rows in `pre`, one texel a pixel: picked when they are all clear or opaque.
    auto draw_tinted = [&](const PixelSource& pre, bool part_covered) {
        if (mode == BlendMode::Mix && !part_covered) return pick_rows(pre, xa, xb, ya, yb, rows_.data());
        for (int x = 0; x < w; ++x) columns_[x] = x;
        dispatch(mode, [&]<BlendMode M>() { blit_rows<M>(pre, columns_.data(), xa, xb, ya, yb, rows_.data(), Rgba8{}); });
    };
#if defined(__SSE2__)
    if (doubled.step) {
        // Each texel twice across: a row's texels are tinted once, then doubled four at a time.
        const int n = (w - 1 + doubled.single) / 2 + 1;  // texels a row
        const int left = doubled.step > 0 ? columns_[0] : columns_[0] - (n - 1);
        const int stride = (2 * n + 7) & ~3;  // room for the doubled row in whole fours
        const std::size_t spare = static_cast<std::size_t>(n + 8);
        tinted_.resize(static_cast<std::size_t>(stride) * sh + spare);
        std::uint32_t* texel_row = tinted_.data() + static_cast<std::size_t>(stride) * sh + 4;
        bool part_covered = false;
        // Where the row's texels can be read in whole fours from the page itself (past the
        // row's far end going right, before its near end mirrored), they are tinted in registers
        // and doubled straight into place; lanes outside the row only fill the spare room.
        const int fours = (n + 3) & ~3;
        const bool in_place = doubled.step > 0 ? left + fours <= src.width : left + n - fours >= 0;
        if (in_place) {
            const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
            const __m128i t16 = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
            // The lanes of the last four that hold no texel of the row: its high lanes going
            // right, its low lanes mirrored (that four starts before the row).
            const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
            const __m128i last_outside = doubled.step > 0 ? _mm_cmpgt_epi32(lane, _mm_set1_epi32(3 - (fours - n)))
                                                          : _mm_cmplt_epi32(lane, _mm_set1_epi32(fours - n));
            __m128i whole = _mm_set1_epi32(-1);  // lanes that stayed clear or opaque
            for (int y = 0; y < sh; ++y) {
                const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(r0 + y) * src.stride + left;
                std::uint32_t* out = tinted_.data() + static_cast<std::size_t>(y) * stride;
                for (int j = 0; j < n; j += 4) {
                    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(doubled.step > 0 ? in + j : in + n - 4 - j));
                    p = _mm_packus_epi16(mul255_epi16(_mm_unpacklo_epi8(p, zero), t16),
                                         mul255_epi16(_mm_unpackhi_epi8(p, zero), t16));
                    const __m128i a = _mm_srli_epi32(p, 24);
                    const __m128i kept = _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, opaque));
                    whole = _mm_and_si128(whole, j + 4 > n ? _mm_or_si128(kept, last_outside) : kept);
                    if (doubled.step < 0) p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_unpacklo_epi32(p, p));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j + 4), _mm_unpackhi_epi32(p, p));
                }
            }
            part_covered = _mm_movemask_epi8(whole) != 0xFFFF;
            return draw_tinted(PixelSource{tinted_.data() + doubled.single, w, sh, stride}, part_covered);
        }
        for (int y = 0; y < sh; ++y) {
            part_covered |=
                tint_row(src.pixels + static_cast<std::ptrdiff_t>(r0 + y) * src.stride + left, texel_row, n, tint);
            std::uint32_t* out = tinted_.data() + static_cast<std::size_t>(y) * stride;
            for (int j = 0; j < n; j += 4) {
                __m128i p;
                if (doubled.step > 0) {
                    p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel_row + j));
                } else {  // the last four first, turned around; reads below the row land in spare room
                    p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel_row + n - 4 - j));
                    p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_unpacklo_epi32(p, p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j + 4), _mm_unpackhi_epi32(p, p));
            }
        }
        return draw_tinted(PixelSource{tinted_.data() + doubled.single, w, sh, stride}, part_covered);
    }
#endif
    tinted_.resize(static_cast<std::size_t>(w) * sh);
    bool part_covered = false;
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(r0 + y) * src.stride;
        std::uint32_t* out = tinted_.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = in[columns_[x]];
        part_covered |= tint_row(out, out, w, tint);
    }
    draw_tinted(PixelSource{tinted_.data(), w, sh, w}, part_covered);
}

void SoftwareCanvas::pick_rows(const PixelSource& src, int xa, int xb, int ya, int yb, const int* rows) {
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    // Other layouts repack each texel.
    if (!usual_layout(s)) {
        for (int x = 0; x < xb - xa; ++x) columns_[x] = x;
        return blit_rows<BlendMode::Mix>(src, columns_.data(), xa, xb, ya, yb, rows, Rgba8{});
    }
    const int w = xb - xa;
    [[maybe_unused]] const int whole = w & ~3;
    const std::ptrdiff_t stride = src.stride;  // read once, as in blit_rows
    auto* const target = static_cast<std::uint8_t*>(target_->pixels);
    const std::ptrdiff_t pitch = target_->pitch;
    for (int y = ya; y < yb; ++y) {
        const std::uint32_t* in = src.pixels + rows[y - ya] * stride;
        // A picture drawn larger samples each of its rows for two pixel rows or more: those are
        // picked together, each texel's test made once.
        const bool twice = y + 1 < yb && rows[y + 1 - ya] == rows[y - ya];
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(target + y * pitch) + xa;
        std::uint32_t* next = twice ? reinterpret_cast<std::uint32_t*>(target + (y + 1) * pitch) + xa : out;
        int i = 0;
#if defined(__SSE2__)
        for (; i < whole; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_setzero_si128());
            // Most fours of a sprite are wholly inside or wholly outside its shape.
            const int clear_bits = _mm_movemask_epi8(clear);
            if (clear_bits == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(next + i), p);
                continue;
            }
            if (clear_bits == 0xFFFF) continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), select_epi32(clear, d, p));
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(next + i), select_epi32(clear, e, p));
        }
#endif
        for (; i < w; ++i)
            if (in[i] >> 24) out[i] = next[i] = in[i];
        y += twice;
    }
}

void SoftwareCanvas::triangles(const SDL_Vertex* v, int vertex_count, const int* idx, int index_count,
                               const PixelSource* src, BlendMode mode) {
    if (!target_) return;
    // The blend and the pixel layout are chosen once for the whole batch.
    const Shifts shifts{format_.r, format_.g, format_.b, format_.a};
    dispatch(mode, [&]<BlendMode M>() { with_layout(shifts, [&](auto layout) {
        for (int i = 0; i + 2 < index_count; i += 3) {
            const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count) continue;
            triangle<M>(v[a], v[b], v[c], src, layout);
        }
    }); });
}

template <BlendMode M, typename Layout>
void SoftwareCanvas::triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc, const PixelSource* src,
                              Layout layout) {
    const float ax = bounded(va.position.x), ay = bounded(va.position.y), bx = bounded(vb.position.x);
    const float by = bounded(vb.position.y), cx = bounded(vc.position.x), cy = bounded(vc.position.y);
    const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (!(std::fabs(area) > 1e-6f)) return;
    const int ya = std::max(first_covered(std::min({ay, by, cy})), clip_y0_);
    const int yb = std::min(first_covered(std::max({ay, by, cy})), clip_y1_);
    if (ya >= yb) return;

    // Each edge bounds the span from the left or the right. Its crossing with a
    // row is computed from its endpoints in a fixed order, so two triangles
    // sharing it agree to the last bit.
    struct Edge {
        float x, y, dxdy;
        // Where the edge's line crosses the row through `py`.
        float at(float py) const { return bounded(x + (py - y) * dxdy); }
    };
    Edge lefts[3], rights[3];
    int left_count = 0, right_count = 0;
    const SDL_FPoint pts[3] = {{ax, ay}, {bx, by}, {cx, cy}};
    for (int e = 0; e < 3; ++e) {
        SDL_FPoint p = pts[e], q = pts[(e + 1) % 3];
        if (p.y == q.y) continue;
        // Walking p to q with positive area keeps the inside on the right in y-down
        // pixels: an edge going up is then a left edge.
        const bool up = q.y < p.y;
        const bool left = area > 0 ? up : !up;
        if (p.y > q.y || (p.y == q.y && p.x > q.x)) std::swap(p, q);
        const Edge edge{p.x, p.y, (q.x - p.x) / (q.y - p.y)};
        if (left)
            lefts[left_count++] = edge;
        else
            rights[right_count++] = edge;
    }

    // Attributes as planes over the screen: value at a point = base + dx * x + dy
    // * y.
    struct Plane {
        float base, dx, dy;
        float at(float x, float y) const { return base + dx * x + dy * y; }
    };
    const float inv_area = 1.0f / area;
    auto plane = [&](float fa, float fb, float fc) {
        const float dx = ((fb - fa) * (cy - ay) - (fc - fa) * (by - ay)) * inv_area;
        const float dy = ((fc - fa) * (bx - ax) - (fb - fa) * (cx - ax)) * inv_area;
        return Plane{fa - dx * ax - dy * ay, dx, dy};
    };
    const SDL_Color ca = va.color, cb = vb.color, cc = vc.color;
    // The three colours compared whole, and without alpha.
    auto bits = [](SDL_Color c) {
        std::uint32_t u;
        std::memcpy(&u, &c, sizeof u);
        return u;
    };
    const std::uint32_t differ = (bits(ca) ^ bits(cb)) | (bits(ca) ^ bits(cc));
    const bool flat = differ == 0;
    const bool textured = src && src->pixels;
    if (flat && !textured && ca.a == 0) return;
    const bool flat_rgb = !flat && (differ & bits(SDL_Color{255, 255, 255, 0})) == 0;
    Plane pr{}, pg{}, pb{}, pa{}, pu{}, pv{};
    if (!flat) pa = plane(ca.a, cb.a, cc.a);
    // One colour fading untextured (feathered edges) reads only the coverage.
    if (!flat && (!flat_rgb || textured))
        pr = plane(ca.r, cb.r, cc.r), pg = plane(ca.g, cb.g, cc.g), pb = plane(ca.b, cb.b, cc.b);
    if (textured) {
        const float w = static_cast<float>(src->width), h = static_cast<float>(src->height);
        pu = plane(va.tex_coord.x * w, vb.tex_coord.x * w, vc.tex_coord.x * w);
        pv = plane(va.tex_coord.y * h, vb.tex_coord.y * h, vc.tex_coord.y * h);
    }
    const Rgba8 flat_color{ca.r, ca.g, ca.b, ca.a};
    const Shifts s = layout.get();
    // Opaque, untextured, with colours to interpolate, into the usual pixel layout.
    const bool opaque_gradient = !flat && !textured && ca.a == 255 && cb.a == 255 && cc.a == 255 && usual_layout(s);
    [[maybe_unused]] const std::uint32_t keep = s.a < 0 ? 0x00FFFFFFu : 0xFFFFFFFFu;

    // The covered span of rows y0..y0 + 3: the inside of every edge. The first covered pixel
    // only grows with the crossing, so the innermost crossing on each side decides it.
    const int clip_x0 = clip_x0_, clip_x1 = clip_x1_;
    auto spans = [&](int y0, int* from, int* to) {
#if defined(__SSE2__)
        // Four rows at once, each lane by the same float steps as one row at a time.
        const __m128 py = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(y0), _mm_set_epi32(3, 2, 1, 0))),
                                     _mm_set1_ps(0.5f));
        auto crossing = [&](const Edge& e) {
            return bounded_ps(_mm_add_ps(_mm_set1_ps(e.x),
                                         _mm_mul_ps(_mm_sub_ps(py, _mm_set1_ps(e.y)), _mm_set1_ps(e.dxdy))));
        };
        __m128i xa = _mm_set1_epi32(clip_x0), xb = _mm_set1_epi32(clip_x1);
        if (left_count) {
            __m128 x = crossing(lefts[0]);
            for (int e = 1; e < left_count; ++e) x = _mm_max_ps(x, crossing(lefts[e]));
            const __m128i first = first_covered_ps(x);
            xa = select_epi32(_mm_cmpgt_epi32(first, xa), first, xa);
        }
        if (right_count) {
            __m128 x = crossing(rights[0]);
            for (int e = 1; e < right_count; ++e) x = _mm_min_ps(x, crossing(rights[e]));
            const __m128i first = first_covered_ps(x);
            xb = select_epi32(_mm_cmplt_epi32(first, xb), first, xb);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(from), xa);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), xb);
#else
        for (int k = 0; k < 4; ++k) {
            const float py = static_cast<float>(y0 + k) + 0.5f;
            from[k] = clip_x0, to[k] = clip_x1;
            if (left_count) {
                float x = lefts[0].at(py);
                for (int e = 1; e < left_count; ++e) x = std::max(x, lefts[e].at(py));
                from[k] = std::max(from[k], first_covered(x));
            }
            if (right_count) {
                float x = rights[0].at(py);
                for (int e = 1; e < right_count; ++e) x = std::min(x, rights[e].at(py));
                to[k] = std::min(to[k], first_covered(x));
            }
        }
#endif
    };
    auto* const pixels = static_cast<std::uint8_t*>(target_->pixels);
    const int pitch = target_->pitch, surface_width = width_;

    // One colour, see-through or fading (the slivers of trails and rings, a few pixels a row).
    [[maybe_unused]] const bool sliver = !textured && (flat ? flat_color.a != 255 : flat_rgb);
#if defined(__SSE2__)
    const __m128i colour16 = _mm_set_epi16(255, ca.r, ca.g, ca.b, 255, ca.r, ca.g, ca.b);
#endif
    alignas(16) int from[4], to[4];
    for (int y = ya; y < yb; ++y) {
        const int k = (y - ya) & 3;
        if (k == 0) spans(y, from, to);
        const int xa = from[k], xb = to[k];
        if (xa >= xb) continue;
        const float py = static_cast<float>(y) + 0.5f;
        auto* const out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
#if defined(__SSE2__)
        if constexpr (M == BlendMode::Mix && !std::is_same_v<decltype(layout), OtherLayout>) {
            if (sliver) {
                // Four pixels at a time with the row's end masked, so no branch waits on the
                // coverage. Coverage steps by the same float additions as one pixel at a time.
                const __m128 half = _mm_set1_ps(0.5f), top = _mm_set1_ps(255.0f), zero = _mm_setzero_ps();
                float a = flat ? 0.0f : pa.at(static_cast<float>(xa) + 0.5f, py);
                auto coverage = [&] {
                    const float a1 = a + pa.dx, a2 = a1 + pa.dx, a3 = a2 + pa.dx;
                    const __m128 f = _mm_set_ps(a3, a2, a1, a);
                    a = a3 + pa.dx;
                    return _mm_and_si128(_mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(f, half), top)),
                                         _mm_castps_si128(_mm_cmpgt_ps(f, zero)));
                };
                int x = xa;
                for (; x < xb && x + 4 <= surface_width; x += 4) {
                    const __m128i inside =
                        _mm_cmplt_epi32(_mm_add_epi32(_mm_set1_epi32(x), _mm_set_epi32(3, 2, 1, 0)), _mm_set1_epi32(xb));
                    mix_four(out + x, colour16, flat ? _mm_set1_epi32(flat_color.a) : coverage(), inside,
                             _mm_set1_epi32(static_cast<int>(keep)));
                }
                for (; x < xb; ++x) {  // the last pixels of a row at the surface's right edge
                    std::uint32_t ca8 = flat_color.a;
                    if (!flat) {
                        ca8 = a > 0.0f ? static_cast<std::uint32_t>(std::min(a + 0.5f, 255.0f)) : 0u;
                        a += pa.dx;
                    }
                    if (ca8) blend<M>(out[x], ca.r, ca.g, ca.b, ca8, s);
                }
                continue;
            }
        }
#endif
        if (flat && !textured) {
            fill_span<M>(out, xa, xb, flat_color, s);
            continue;
        }
        const float px = static_cast<float>(xa) + 0.5f;
        float r = pr.at(px, py), g = pg.at(px, py), b = pb.at(px, py), a = pa.at(px, py);
        float u = pu.at(px, py), v = pv.at(px, py);
#if defined(__SSE2__)
        if constexpr (M == BlendMode::Mix) {
            if (opaque_gradient) {
                // Sky and ground: an opaque gradient overwrites, no blend. The three channels
                // step in the lanes of one register, each by the same float additions as
                // one at a time, so every pixel comes out as before.
                __m128 f = _mm_set_ps(255.0f, r, g, b);
                const __m128 step = _mm_set_ps(0.0f, pr.dx, pg.dx, pb.dx);
                const __m128 half = _mm_set1_ps(0.5f), top = _mm_set1_ps(255.0f), zero = _mm_setzero_ps();
                for (int x = xa; x < xb; ++x) {
                    const __m128 t = _mm_min_ps(_mm_add_ps(f, half), top);
                    __m128i c = _mm_and_si128(_mm_cvttps_epi32(t), _mm_castps_si128(_mm_cmpgt_ps(f, zero)));
                    c = _mm_packs_epi32(c, c);
                    c = _mm_packus_epi16(c, c);
                    out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) & keep;
                    f = _mm_add_ps(f, step);
                }
                continue;
            }
        }
#endif
        if (flat_rgb && !textured) {
            // Feathered edges: one colour, only the coverage fades.
            for (int x = xa; x < xb; ++x) {
                const std::uint32_t ca8 = a > 0.0f ? static_cast<std::uint32_t>(std::min(a + 0.5f, 255.0f)) : 0u;
                a += pa.dx;
                if (ca8 == 0) continue;
                blend<M>(out[x], ca.r, ca.g, ca.b, ca8, s);
            }
            continue;
        }
        for (int x = xa; x < xb; ++x) {
            std::uint32_t cr = flat_color.r, cg = flat_color.g, cbl = flat_color.b, ca8 = flat_color.a;
            if (!flat) {
                auto ch = [](float f) {
                    return f > 0.0f ? static_cast<std::uint32_t>(std::min(f + 0.5f, 255.0f)) : 0u;
                };
                cr = ch(r), cg = ch(g), cbl = ch(b), ca8 = ch(a);
                r += pr.dx, g += pg.dx, b += pb.dx, a += pa.dx;
            }
            if (textured) {
                const int tx = std::clamp(floor_int(u), 0, src->width - 1);
                const int ty = std::clamp(floor_int(v), 0, src->height - 1);
                u += pu.dx, v += pv.dx;
                const std::uint32_t p = src->pixels[static_cast<std::ptrdiff_t>(ty) * src->stride + tx];
                ca8 = div255(ca8 * (p >> 24));
                cr = div255(cr * ((p >> 16) & 255u)), cg = div255(cg * ((p >> 8) & 255u)),
                cbl = div255(cbl * (p & 255u));
            }
            if (ca8 == 0) continue;
            blend<M>(out[x], cr, cg, cbl, ca8, s);
        }
    }
}

namespace {

// Shrinks w x h pixels (rows `pitch` bytes apart) by `factor`, box-averaged,
// then blurs. `buf`, `tmp` and `column_sums` are room kept between calls.
void reduce_blur(const std::uint8_t* base, int pitch, int w, int h, const Shifts& s, int factor, float blur,
                 std::vector<std::uint32_t>& out, int& out_w, int& out_h, std::vector<float>& buf,
                 std::vector<float>& tmp, std::vector<float>& column_sums) {
    out.clear();
    factor = std::max(factor, 1);
    out_w = w > 0 ? (w + factor - 1) / factor : 0;
    out_h = h > 0 ? (h + factor - 1) / factor : 0;
    if (out_w <= 0 || out_h <= 0) return;
    // Channels as floats while blurring: r, g, b per reduced pixel.
    buf.assign(static_cast<std::size_t>(out_w) * out_h * 3, 0.0f);
    for (int oy = 0; oy < out_h && factor == 1; ++oy) {
        // Nothing to shrink: each cell is one pixel.
        const auto* r = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(oy) * pitch);
        float* o = &buf[static_cast<std::size_t>(oy) * out_w * 3];
        for (int x = 0; x < w; ++x, o += 3) {
            const Px p = unpack(r[x], s);
            o[0] = float(p.r), o[1] = float(p.g), o[2] = float(p.b);
        }
    }
    for (int oy = 0; oy < out_h && factor > 1; ++oy) {
        const int ya = oy * factor, yb = std::min((oy + 1) * factor, h);
        float* line = &buf[static_cast<std::size_t>(oy) * out_w * 3];
        // Whole rows summed into the reduced row, then divided by each cell's pixel count.
        for (int y = ya; y < yb; ++y) {
            const auto* r = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int ox = 0; ox < out_w; ++ox) {
                float acc[3] = {0, 0, 0};
                for (int x = ox * factor, xe = std::min((ox + 1) * factor, w); x < xe; ++x) {
                    const Px p = unpack(r[x], s);
                    acc[0] += float(p.r), acc[1] += float(p.g), acc[2] += float(p.b);
                }
                float* o = line + static_cast<std::size_t>(ox) * 3;
                o[0] += acc[0], o[1] += acc[1], o[2] += acc[2];
            }
        }
        for (int ox = 0; ox < out_w; ++ox) {
            const int n = std::max((yb - ya) * (std::min((ox + 1) * factor, w) - ox * factor), 1);
            float* o = line + static_cast<std::size_t>(ox) * 3;
            for (int k = 0; k < 3; ++k) o[k] /= float(n);
        }
    }
    // Two box passes each way come close to a Gaussian of the asked radius. Each box is a running
    // sum, edges clamped, so its cost does not grow with the radius.
    const int radius = std::max(0, static_cast<int>(std::lround(blur / float(factor) * 0.5f)));
    tmp.resize(buf.size());
    const float inv = 1.0f / float(2 * radius + 1);
    // Along rows: one running sum per channel.
    auto across = [&] {
        for (int l = 0; l < out_h; ++l) {
            const float* in = &buf[static_cast<std::size_t>(l) * out_w * 3];
            float* o = &tmp[static_cast<std::size_t>(l) * out_w * 3];
            float sum[3] = {0, 0, 0};
            for (int d = -radius; d <= radius; ++d) {
                const float* p = in + static_cast<std::size_t>(std::clamp(d, 0, out_w - 1)) * 3;
                sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            }
            for (int i = 0; i < out_w; ++i) {
                const float* add = in + static_cast<std::size_t>(std::min(i + radius + 1, out_w - 1)) * 3;
                const float* sub = in + static_cast<std::size_t>(std::max(i - radius, 0)) * 3;
                for (int k = 0; k < 3; ++k) {
                    o[static_cast<std::size_t>(i) * 3 + k] = sum[k] * inv;
                    sum[k] += add[k] - sub[k];
                }
            }
        }
        buf.swap(tmp);
    };
    // Down columns: a running sum per column and channel, walked a whole row at a time so the
    // memory is read in order.
    auto down = [&] {
        const std::size_t n = static_cast<std::size_t>(out_w) * 3;
        column_sums.assign(n, 0.0f);
        auto line = [&](int y) { return &buf[static_cast<std::size_t>(std::clamp(y, 0, out_h - 1)) * n]; };
        for (int d = -radius; d <= radius; ++d) {
            const float* p = line(d);
            for (std::size_t c = 0; c < n; ++c) column_sums[c] += p[c];
        }
        for (int y = 0; y < out_h; ++y) {
            float* o = &tmp[static_cast<std::size_t>(y) * n];
            const float* add = line(y + radius + 1);
            const float* sub = line(y - radius);
            for (std::size_t c = 0; c < n; ++c) {
                o[c] = column_sums[c] * inv;
                column_sums[c] += add[c] - sub[c];
            }
        }
        buf.swap(tmp);
    };
    if (radius > 0)
        for (int pass = 0; pass < 2; ++pass) {
            across();
            down();
        }
    out.resize(static_cast<std::size_t>(out_w) * out_h);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto ch = [](float f) { return f > 0.0f ? static_cast<std::uint32_t>(std::min(f + 0.5f, 255.0f)) : 0u; };
        out[i] = 0xFF000000u | (ch(buf[i * 3]) << 16) | (ch(buf[i * 3 + 1]) << 8) | ch(buf[i * 3 + 2]);
    }
}

}  // namespace

void SoftwareCanvas::read_reduced(int x0, int y0, int x1, int y1, int factor, float blur,
                                  std::vector<std::uint32_t>& out, int& out_w, int& out_h) const {
    out_w = out_h = 0;
    out.clear();
    if (!target_) return;
    x0 = std::clamp(x0, 0, width_), x1 = std::clamp(x1, x0, width_);
    y0 = std::clamp(y0, 0, height_), y1 = std::clamp(y1, y0, height_);
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    reduce_blur(reinterpret_cast<const std::uint8_t*>(row(y0) + x0), target_->pitch, x1 - x0, y1 - y0, s, factor, blur,
                out, out_w, out_h, blur_buf_, blur_tmp_, blur_sums_);
}

void SoftwareCanvas::reduce(const PixelSource& argb, int factor, float blur, std::vector<std::uint32_t>& out,
                            int& out_w, int& out_h) {
    std::vector<float> buf, tmp;
    std::vector<float> sums;
    reduce_blur(reinterpret_cast<const std::uint8_t*>(argb.pixels), argb.stride * 4, argb.width, argb.height,
                Shifts{16, 8, 0, 24}, factor, blur, out, out_w, out_h, buf, tmp, sums);
}

bool SoftwareCanvas::snapshot(std::vector<std::uint32_t>& out) const {
    if (!target_) return false;
    out.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) std::memcpy(&out[static_cast<std::size_t>(y) * width_], row(y), width_ * 4u);
    return true;
}

bool SoftwareCanvas::restore(const std::vector<std::uint32_t>& pixels) {
    if (!target_ || pixels.size() != static_cast<std::size_t>(width_) * height_) return false;
    for (int y = 0; y < height_; ++y) std::memcpy(row(y), &pixels[static_cast<std::size_t>(y) * width_], width_ * 4u);
    return true;
}

void SoftwareCanvas::stretch_smooth(const PixelSource& src, float x0, float y0, float x1, float y1, Rgba8 tint) {
    if (!target_ || !src.pixels || src.width <= 0 || src.height <= 0 || x1 <= x0 || y1 <= y0 || tint.a == 0) return;
    const int xa = std::max(first_covered(x0), clip_x0_), xb = std::min(first_covered(x1), clip_x1_);
    const int ya = std::max(first_covered(y0), clip_y0_), yb = std::min(first_covered(y1), clip_y1_);
    if (xa >= xb || ya >= yb) return;
    const Shifts s{format_.r, format_.g, format_.b, format_.a};
    const bool straight = tint.a == 255 && s.r == 16 && s.g == 8 && s.b == 0;
    const std::uint32_t opaque = s.a >= 0 ? 255u << s.a : 0u;
    auto tinted = [&tint](std::uint32_t p) {
        return div255(((p >> 16) & 255u) * tint.r) << 16 | div255(((p >> 8) & 255u) * tint.g) << 8 |
               div255((p & 255u) * tint.b);
    };
    if (float(src.width) == x1 - x0 && float(src.height) == y1 - y0 && x0 == std::floor(x0) && y0 == std::floor(y0)) {
        // Pixel for pixel (a blur too light to shrink the picture): every output centre falls on
        // a source centre, so both mixing weights are zero and each pixel is its source, tinted.
        const int sx0 = xa - static_cast<int>(x0), sy0 = ya - static_cast<int>(y0);
        for (int y = ya; y < yb; ++y) {
            const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(sy0 + y - ya) * src.stride + sx0;
            std::uint32_t* out = row(y) + xa;
            if (straight) {
                for (int i = 0, n = xb - xa; i < n; ++i) out[i] = tinted(in[i]) | opaque;
                continue;
            }
            for (int i = 0, n = xb - xa; i < n; ++i) {
                const std::uint32_t p = tinted(in[i]);
                blend<BlendMode::Mix>(out[i], (p >> 16) & 255u, (p >> 8) & 255u, p & 255u, tint.a, s);
            }
        }
        return;
    }
    const float kx = float(src.width) / (x1 - x0), ky = float(src.height) / (y1 - y0);
    // Weights in 256ths, found once per column: the rows then cost only integer work, red and
    // blue side by side in one word.
    auto weight = [](float f) { return static_cast<std::uint32_t>(std::lround(f * 256.0f)); };
    stretch_columns_.resize(static_cast<std::size_t>(xb - xa) * 3);
    for (int x = xa; x < xb; ++x) {
        const float fx = std::clamp((float(x) + 0.5f - x0) * kx - 0.5f, 0.0f, float(src.width - 1));
        const int sx = std::min(static_cast<int>(fx), src.width - 1);
        std::uint32_t* c = &stretch_columns_[static_cast<std::size_t>(x - xa) * 3];
        c[0] = static_cast<std::uint32_t>(sx);
        c[1] = static_cast<std::uint32_t>(std::min(sx + 1, src.width - 1));
        c[2] = weight(fx - float(sx));
    }
    constexpr std::uint32_t kRB = 0x00FF00FFu, kHalf = 0x00800080u;
    auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
        const std::uint32_t rb = (((a & kRB) * (256 - w) + (b & kRB) * w + kHalf) >> 8) & kRB;
        const std::uint32_t g = ((((a >> 8) & 255u) * (256 - w) + ((b >> 8) & 255u) * w + 128u) >> 8) & 255u;
        return rb | g << 8;
    };
    // The picture is tinted once, small, and each of its rows stretched across once: an output
    // row then mixes two stretched rows, which most rows share with their neighbours.
    const int n = xb - xa;
    stretch_tinted_.resize(static_cast<std::size_t>(src.width) * src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            stretch_tinted_[static_cast<std::size_t>(y) * src.width + x] =
                tinted(src.pixels[static_cast<std::ptrdiff_t>(y) * src.stride + x]);
    stretch_rows_.resize(static_cast<std::size_t>(n) * 2);
    std::uint32_t* stretched[2] = {stretch_rows_.data(), stretch_rows_.data() + n};
    int stretched_row[2] = {-1, -1};
    auto across = [&](int sy, int slot) {
        if (stretched_row[slot] == sy) return;
        if (slot == 0 && stretched_row[1] == sy) {  // going down: the lower row becomes the upper
            std::swap(stretched[0], stretched[1]);
            std::swap(stretched_row[0], stretched_row[1]);
            return;
        }
        const std::uint32_t* r = &stretch_tinted_[static_cast<std::size_t>(sy) * src.width];
        const std::uint32_t* c = stretch_columns_.data();
        std::uint32_t* o = stretched[slot];
        for (int i = 0; i < n; ++i, c += 3) o[i] = lerp(r[c[0]], r[c[1]], c[2]);
        stretched_row[slot] = sy;
    };
    for (int y = ya; y < yb; ++y) {
        const float fy = std::clamp((float(y) + 0.5f - y0) * ky - 0.5f, 0.0f, float(src.height - 1));
        const int sy = std::min(static_cast<int>(fy), src.height - 1), sy1 = std::min(sy + 1, src.height - 1);
        const std::uint32_t wy = weight(fy - float(sy));
        across(sy, 0);
        if (sy1 != sy) across(sy1, 1);
        const std::uint32_t* top = stretched[0];
        const std::uint32_t* bottom = sy1 != sy ? stretched[1] : stretched[0];
        std::uint32_t* out = row(y) + xa;
        if (straight) {
            for (int i = 0; i < n; ++i) out[i] = lerp(top[i], bottom[i], wy) | opaque;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = lerp(top[i], bottom[i], wy);
            blend<BlendMode::Mix>(out[i], (p >> 16) & 255u, (p >> 8) & 255u, p & 255u, tint.a, s);
        }
    }
}

}  // namespace platform
