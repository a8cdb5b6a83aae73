#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Two-dimensional fractal OpenSimplex noise. The permutation comes from the seed alone (a fixed
// LCG), so a seed gives the same field on every machine. Values lie in [-1, 1].
class SimplexNoise {
public:
    explicit SimplexNoise(std::uint64_t seed = 0);

    void set_seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Features are about `period` units wide; each further octave has `lacunarity` times the
    // frequency and `persistence` times the weight of the one before.
    double period = 64.0;
    int octaves = 3;
    double persistence = 0.5;
    double lacunarity = 2.0;

    double noise_2d(double x, double y) const;
    // One octave at the point, without the period.
    double raw_2d(double x, double y) const;

    // The field over width x height whole-number points from (x0, y0), mapped from [-1, 1] to
    // grey levels 0-255, row by row.
    std::vector<std::uint8_t> image(int x0, int y0, int width, int height) const;

private:
    double extrapolate(int xsb, int ysb, double dx, double dy) const;

    std::uint64_t seed_ = 0;
    std::array<std::int16_t, 256> perm_{};
};

}  // namespace engine
