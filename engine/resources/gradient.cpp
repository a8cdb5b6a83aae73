/*
 * Keeps colour stops ordered by offset as they are added, then samples by blending the two stops
 * around the requested offset.
 */
#include "engine/resources/gradient.hpp"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) add_stop(s.offset, s.color);
}

void Gradient::add_stop(float offset, Color color) {
    // Equal offsets keep their insertion order, so two stops at one offset make a hard colour
    // edge.
    auto at = std::upper_bound(stops_.begin(), stops_.end(), offset,
                               [](float o, const Stop& s) { return o < s.offset; });
    stops_.insert(at, Stop{offset, color});
}

Color Gradient::sample(float offset) const {
    if (stops_.empty()) return colors::kWhite;
    if (offset <= stops_.front().offset) return stops_.front().color;
    if (offset >= stops_.back().offset) return stops_.back().color;
    auto hi = std::upper_bound(stops_.begin(), stops_.end(), offset,
                               [](float o, const Stop& s) { return o < s.offset; });
    auto lo = hi - 1;
    const float span = hi->offset - lo->offset;
    // Between stops at 0.2 and 0.6, sampling at 0.3 blends a quarter of the way.
    return lo->color.lerp(hi->color, span > 0 ? (offset - lo->offset) / span : 0.0f);
}

}  // namespace engine
