/*
 * Turns a seed into a shuffled table of 0-255 and reads gradients through it to build smooth
 * noise. A sample sums the falloff-weighted gradients of four nearby lattice points, then noise_2d
 * layers such samples at rising frequency, and image turns the result into bytes. Sampling leaves
 * the table unchanged; set_seed rewrites it.
 */
#include "engine/math/simplex_noise.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kStretch = -0.211324865405187;  // (1 / sqrt(3) - 1) / 2
constexpr double kSquish = 0.366025403784439;    // (sqrt(3) - 1) / 2
constexpr double kNorm = 47.0;
constexpr std::array<int, 16> kGradients = {5, 2, 2, 5, -5, 2, -2, 5, 5, -2, 2, -5, -5, -2, -2, -5};

// The cast truncates towards zero, so negative fractions need one step down: -1.5 casts to -1 and
// becomes -2, while -2.0 stays -2.
int fast_floor(double x) {
    const int i = static_cast<int>(x);
    return x < i ? i - 1 : i;
}

}  // namespace

SimplexNoise::SimplexNoise(std::uint64_t seed) { set_seed(seed); }

void SimplexNoise::set_seed(std::uint64_t seed) {
    seed_ = seed;
    std::array<std::int16_t, 256> source{};
    for (int i = 0; i < 256; ++i) source[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    constexpr std::uint64_t kMul = 6364136223846793005ULL;
    constexpr std::uint64_t kAdd = 1442695040888963407ULL;
    std::uint64_t s = seed;
    for (int k = 0; k < 3; ++k) s = s * kMul + kAdd;
    // Draws without replacement: entry i takes a random one of the first i + 1 values, and the
    // last of those fills the gap. Each value 0-255 lands in perm_ exactly once. Unsigned
    // arithmetic wraps, and keeps r from going negative.
    for (int i = 255; i >= 0; --i) {
        s = s * kMul + kAdd;
        const int r = static_cast<int>((s + 31) % static_cast<std::uint64_t>(i + 1));
        perm_[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(r)];
        source[static_cast<std::size_t>(r)] = source[static_cast<std::size_t>(i)];
    }
}

double SimplexNoise::extrapolate(int xsb, int ysb, double dx, double dy) const {
    // Masking with 0xFF also maps negative cells into the table (-1 becomes 255), so gradients
    // repeat every 256 cells. 0x0E leaves an even index up to 14, the start of an x, y pair in
    // kGradients.
    const int index = perm_[static_cast<std::size_t>((perm_[static_cast<std::size_t>(xsb & 0xFF)] + ysb) & 0xFF)] & 0x0E;
    return kGradients[static_cast<std::size_t>(index)] * dx + kGradients[static_cast<std::size_t>(index + 1)] * dy;
}

double SimplexNoise::raw_2d(double x, double y) const {
    const double stretch = (x + y) * kStretch;
    const double xs = x + stretch, ys = y + stretch;
    int xsb = fast_floor(xs), ysb = fast_floor(ys);
    // Undoes the stretch for the cell's corner, so distances below are measured in the caller's
    // space, not on the stretched grid.
    const double squish = (xsb + ysb) * kSquish;
    const double xb = xsb + squish, yb = ysb + squish;
    const double xins = xs - xsb, yins = ys - ysb;
    const double in_sum = xins + yins;
    double dx0 = x - xb, dy0 = y - yb;
    double value = 0.0;
    auto contribute = [&](int cx, int cy, double dx, double dy) {
        // The weight reaches zero at distance sqrt(2), so lattice points drop out without a
        // visible seam.
        double attn = 2.0 - dx * dx - dy * dy;
        if (attn > 0) {
            attn *= attn;
            value += attn * attn * extrapolate(cx, cy, dx, dy);
        }
    };
    contribute(xsb + 1, ysb, dx0 - 1 - kSquish, dy0 - kSquish);
    contribute(xsb, ysb + 1, dx0 - kSquish, dy0 - 1 - kSquish);

    int xsv_ext = 0, ysv_ext = 0;
    double dx_ext = 0, dy_ext = 0;
    // The cell's diagonal splits it into two triangles. This one holds corner (0, 0); with xins
    // 0.7 and yins 0.1, zins is 0.2, and the extra point is (+1, -1), whose squish terms cancel.
    if (in_sum <= 1) {
        const double zins = 1 - in_sum;
        if (zins > xins || zins > yins) {
            if (xins > yins) {
                xsv_ext = xsb + 1, ysv_ext = ysb - 1, dx_ext = dx0 - 1, dy_ext = dy0 + 1;
            } else {
                xsv_ext = xsb - 1, ysv_ext = ysb + 1, dx_ext = dx0 + 1, dy_ext = dy0 - 1;
            }
        } else {
            xsv_ext = xsb + 1, ysv_ext = ysb + 1;
            dx_ext = dx0 - 1 - 2 * kSquish, dy_ext = dy0 - 1 - 2 * kSquish;
        }
    } else {
        const double zins = 2 - in_sum;
        if (zins < xins || zins < yins) {
            if (xins > yins) {
                xsv_ext = xsb + 2, ysv_ext = ysb, dx_ext = dx0 - 2 - 2 * kSquish, dy_ext = dy0 - 2 * kSquish;
            } else {
                xsv_ext = xsb, ysv_ext = ysb + 2, dx_ext = dx0 - 2 * kSquish, dy_ext = dy0 - 2 - 2 * kSquish;
            }
        } else {
            dx_ext = dx0, dy_ext = dy0, xsv_ext = xsb, ysv_ext = ysb;
        }
        // Moves the base to corner (1, 1) for this triangle. It must follow the choice of the
        // extra point, whose offsets start from the old base.
        xsb += 1, ysb += 1;
        dx0 = dx0 - 1 - 2 * kSquish, dy0 = dy0 - 1 - 2 * kSquish;
    }
    contribute(xsb, ysb, dx0, dy0);
    contribute(xsv_ext, ysv_ext, dx_ext, dy_ext);
    return value / kNorm;
}

double SimplexNoise::noise_2d(double x, double y) const {
    const double p = period > 0 ? period : 1.0;
    x /= p, y /= p;
    double amp = 1.0, total = 1.0;
    double sum = raw_2d(x, y);
    for (int i = 1; i < octaves; ++i) {
        x *= lacunarity, y *= lacunarity;
        amp *= persistence;
        total += amp;
        sum += raw_2d(x, y) * amp;
    }
    // Dividing by the summed weights keeps the range independent of the octave count: three
    // octaves at persistence 0.5 divide by 1.75.
    return std::clamp(sum / total, -1.0, 1.0);
}

std::vector<std::uint8_t> SimplexNoise::image(int x0, int y0, int width, int height) const {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Noise -1 gives 0, 0 gives 128 (127.5 rounded up) and 1 gives 255.
            const double v = (noise_2d(x0 + x, y0 + y) + 1.0) * 0.5;
            out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)));
        }
    return out;
}

}  // namespace engine
