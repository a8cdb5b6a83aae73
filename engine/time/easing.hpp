#pragma once

namespace engine {

// The shape of an animation curve.
enum class TransitionType { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
// Which end of the curve gets the shape.
enum class EaseType { In, Out, InOut, OutIn };

// The eased fraction for a linear fraction t in [0, 1] (clamped): 0 at 0 and 1 at 1, with the
// standard Penner curves between (back and elastic overshoot).
double transition(TransitionType trans, EaseType ease, double t);

// The one-number easing curve: curve 1 is linear, above 1 eases in, between 0 and 1 eases out,
// below 0 eases in-out with that power, and 0 gives 0. t is clamped to [0, 1].
double ease(double t, double curve);

}  // namespace engine
