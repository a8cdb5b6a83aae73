/*
 * Maps a linear fraction to an eased one. transition() clamps t, then picks a helper by ease type;
 * ease_in() and ease_out() hold the basic curves, and the combined forms mostly join two of them
 * at half scale. The helpers rely on that clamp and do not check the range themselves. ease() is
 * separate and uses powers alone.
 */
#include "engine/time/easing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kElasticPeriod = 0.3;

// Four arcs of one parabola, each shifted to its own low point and raised so that neighbours meet.
// At t = 0.5 the second arc applies: t becomes about -0.045, giving about 0.766.
double bounce_out(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double elastic_in(double t, double period) {
    // The decay factor is still 2^-10 at t = 0, so the ends are pinned to exact values.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    // A quarter-period shift puts the sine at -1 when t reaches 1, so the negated product arrives
    // at 1.
    const double s = period / 4.0;
    t -= 1.0;
    return -(std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * kPi / period));
}

double elastic_out(double t, double period) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = period / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / period) + 1.0;
}

double ease_in(TransitionType trans, double t) {
    switch (trans) {
        case TransitionType::Linear: return t;
        case TransitionType::Sine: return 1.0 - std::cos(t * kPi / 2.0);
        case TransitionType::Quad: return t * t;
        case TransitionType::Cubic: return t * t * t;
        case TransitionType::Quart: return t * t * t * t;
        case TransitionType::Quint: return t * t * t * t * t;
        // The power alone would give about 0.001 at t = 0.
        case TransitionType::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case TransitionType::Circ: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        // Negative until t passes about 0.63, which is the pull back before the rise.
        case TransitionType::Back: return t * t * ((kBack + 1.0) * t - kBack);
        case TransitionType::Elastic: return elastic_in(t, kElasticPeriod);
        case TransitionType::Bounce: return 1.0 - bounce_out(1.0 - t);
    }
    return t;
}

double ease_out(TransitionType trans, double t) {
    switch (trans) {
        case TransitionType::Linear: return t;
        case TransitionType::Sine: return std::sin(t * kPi / 2.0);
        case TransitionType::Expo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case TransitionType::Back: {
            const double u = t - 1.0;
            return u * u * ((kBack + 1.0) * u + kBack) + 1.0;
        }
        case TransitionType::Elastic: return elastic_out(t, kElasticPeriod);
        case TransitionType::Bounce: return bounce_out(t);
        // Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
        default: return 1.0 - ease_in(trans, 1.0 - t);  // the polynomial and circular mirrors
    }
}

double ease_in_out(TransitionType trans, double t) {
    // Back and elastic use their own in-out constants; the others are the two halves joined.
    if (trans == TransitionType::Back) {
        const double s = kBack * 1.525;
        double u = t * 2.0;
        if (u < 1.0) return 0.5 * (u * u * ((s + 1.0) * u - s));
        u -= 2.0;
        return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
    }
    if (trans == TransitionType::Elastic) {
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        const double p = kElasticPeriod * 1.5, s = p / 4.0;
        const double u = t * 2.0 - 1.0;
        const double wave = std::sin((u - s) * 2.0 * kPi / p);
        // At u = 0 the wave is -1, so both branches meet at 0.5.
        if (u < 0.0) return -0.5 * std::pow(2.0, 10.0 * u) * wave;
        return 0.5 * std::pow(2.0, -10.0 * u) * wave + 1.0;
    }
    // Each half runs a full curve at double speed and half height: Quad at 0.25 gives 0.25 * 0.5 =
    // 0.125.
    if (t < 0.5) return ease_in(trans, t * 2.0) * 0.5;
    return ease_out(trans, t * 2.0 - 1.0) * 0.5 + 0.5;
}

double ease_out_in(TransitionType trans, double t) {
    // The halves swap roles, so Quad at 0.25 gives 0.75 * 0.5 = 0.375 and the curve flattens in
    // the middle.
    if (t < 0.5) return ease_out(trans, t * 2.0) * 0.5;
    return ease_in(trans, t * 2.0 - 1.0) * 0.5 + 0.5;
}

}  // namespace

double transition(TransitionType trans, EaseType ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case EaseType::In: return ease_in(trans, t);
        case EaseType::Out: return ease_out(trans, t);
        case EaseType::InOut: return ease_in_out(trans, t);
        case EaseType::OutIn: return ease_out_in(trans, t);
    }
    return t;
}

double ease(double t, double curve) {
    t = std::clamp(t, 0.0, 1.0);
    if (curve > 0.0) {
        // Curve 0.5 becomes exponent 2, so t = 0.5 gives 0.75.
        if (curve < 1.0) return 1.0 - std::pow(1.0 - t, 1.0 / curve);
        return std::pow(t, curve);
    }
    if (curve < 0.0) {
        const double power = -curve;
        if (t < 0.5) return std::pow(t * 2.0, power) * 0.5;
        // The second half mirrors the first: curve -2 at t = 0.75 gives 0.75 * 0.5 + 0.5 = 0.875.
        return (1.0 - std::pow(1.0 - (t - 0.5) * 2.0, power)) * 0.5 + 0.5;
    }
    return 0.0;
}

}  // namespace engine
