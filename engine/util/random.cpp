/*
 * Produces repeatable random numbers from one 64-bit state. Every draw goes through next_u32, so
 * the number and order of calls decide all later results, and an extra draw shifts a replayed
 * sequence. Seeds come from the caller or from randomize, which uses the fixed entropy counter
 * while one is set.
 */
#include "engine/util/random.hpp"

#include <chrono>
#include <cmath>
#include <optional>
#include <random>

namespace engine {

// Stepping from state 0 leaves kInc; the seed is added to that and stepped once more, which mixes
// it in before the first draw a caller sees.
void Random::set_seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

namespace {
// The next value of the fixed entropy sequence, while one is set.
std::optional<std::uint64_t> entropy;
}  // namespace

void set_entropy_seed(std::uint64_t seed) { entropy = seed; }
void clear_entropy_seed() { entropy.reset(); }

void Random::randomize() {
    if (entropy) {
        // Each call hashes the next counter value: an entropy seed of 7 gives hash64(7), then
        // hash64(8).
        set_seed(hash64((*entropy)++));
        return;
    }
    std::random_device rd;
    std::uint64_t s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    s ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    set_seed(s);
}

std::uint32_t Random::next_u32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kInc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // When rot is 0 the mask makes the left shift 0 instead of 32, which would be undefined for a
    // 32-bit value.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

double Random::randf() {
    // 53 random bits from two draws.
    std::uint64_t hi = next_u32() >> 5;  // 27 bits
    std::uint64_t lo = next_u32() >> 6;  // 26 bits
    // Scaling by 2^-53 keeps the largest value, 2^53 - 1, below 1.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

double Random::randf_range(double from, double to) { return from + (to - from) * randf(); }

std::int64_t Random::randi_range(std::int64_t from, std::int64_t to) {
    if (from > to) std::swap(from, to);
    auto span = static_cast<std::uint64_t>(to - from) + 1;
    if (span == 0) return static_cast<std::int64_t>((static_cast<std::uint64_t>(next_u32()) << 32) | next_u32());
    std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
    return from + static_cast<std::int64_t>(r % span);
}

double Random::randfn(double mean, double deviation) {
    // Box-Muller; 1 - randf() keeps the logarithm away from zero.
    double u1 = 1.0 - randf();
    double u2 = randf();
    // Box-Muller could give a second value from the same two draws; it is not kept, so state_
    // alone still determines what comes next.
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
}

Random& global_random() {
    static Random rng;
    return rng;
}

std::uint64_t hash64(std::uint64_t x) {
    // splitmix64 finaliser
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace engine
