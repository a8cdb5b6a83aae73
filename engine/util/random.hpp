#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// PCG32 (O'Neill, XSH-RR output, 64-bit LCG state). The algorithm is fixed so that a seed replays
// the same sequence on every run and machine. Floats are made from the top bits, ranges by
// rejection-free multiply-shift, so results never depend on the standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { set_seed(seed); }

    void set_seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }
    std::uint64_t state() const { return state_; }
    void set_state(std::uint64_t state) { state_ = state; }
    // Seeds from a real random source (the OS), for draws that must not repeat; from the
    // entropy sequence instead while one is set (set_entropy_seed).
    void randomize();

    std::uint32_t next_u32();
    std::uint32_t randi() { return next_u32(); }
    double randf();                                   // [0, 1)
    double randf_range(double from, double to);       // [from, to)
    std::int64_t randi_range(std::int64_t from, std::int64_t to);  // inclusive; order-insensitive
    double randfn(double mean = 0.0, double deviation = 1.0);       // normal distribution
    bool chance(double p) { return randf() < p; }

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(randi_range(0, static_cast<std::int64_t>(i - 1)));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    static constexpr std::uint64_t kInc = 1442695040888963407ULL;
};

// The one engine-wide generator.
Random& global_random();

// Makes every randomize() from now on take its seed from a fixed sequence started at `seed`, so
// a whole game replays exactly (tests, benchmarks, reproducible headless runs). clear_entropy_seed
// goes back to the OS.
void set_entropy_seed(std::uint64_t seed);
void clear_entropy_seed();

// A well-mixed 64-bit hash, for deriving seeds (day seed plus an index, and the like).
std::uint64_t hash64(std::uint64_t x);

}  // namespace engine
