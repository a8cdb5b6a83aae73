/*
 * Lays children out row by row under a fixed number of columns. One measuring pass yields the
 * column widths, row heights and expand flags, and both the minimum size and the sort run it
 * afresh, so they agree on cell sizes without sharing cached state. The sort then hands spare room
 * to expanding columns and rows before it places the children.
 */
#include "engine/ui/grid_container.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Clamped to one here and in set_columns(), because measure() divides by the count.
GridContainer::GridContainer(int columns, std::string name) : Container(std::move(name)), columns_(std::max(1, columns)) {}

void GridContainer::set_columns(int columns) {
    columns_ = std::max(1, columns);
    update_minimum_size();
    queue_sort();
}

void GridContainer::measure(std::vector<float>& widths, std::vector<float>& heights, std::vector<bool>& expand_col,
                            std::vector<bool>& expand_row) const {
    const auto kids = layout_children();
    const auto cols = static_cast<std::size_t>(columns_);
    // Rounds up so that a partly filled last row counts: 7 children in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const std::size_t rows = (kids.size() + cols - 1) / cols;
    // With fewer children than columns the unused columns do not exist, so no separation is added
    // for them.
    widths.assign(std::min(cols, kids.size()), 0.0f);
    heights.assign(rows, 0.0f);
    expand_col.assign(widths.size(), false);
    expand_row.assign(rows, false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Vec2 m = kids[i]->combined_minimum_size();
        const std::size_t c = i % cols, r = i / cols;
        widths[c] = std::max(widths[c], m.x);
        heights[r] = std::max(heights[r], m.y);
        if (kids[i]->h_size_flags() & kSizeExpand) expand_col[c] = true;
        if (kids[i]->v_size_flags() & kSizeExpand) expand_row[r] = true;
    }
}

Vec2 GridContainer::content_minimum_size() const {
    std::vector<float> w, h;
    std::vector<bool> ec, er;
    measure(w, h, ec, er);
    const float hs = static_cast<float>(theme_constant("h_separation"));
    const float vs = static_cast<float>(theme_constant("v_separation"));
    Vec2 m;
    for (float x : w) m.x += x;
    for (float y : h) m.y += y;
    // size() is unsigned, so without the check an empty grid would wrap 0 - 1 to a huge count.
    if (!w.empty()) m.x += hs * static_cast<float>(w.size() - 1);
    if (!h.empty()) m.y += vs * static_cast<float>(h.size() - 1);
    return m;
}

void GridContainer::sort_children() {
    std::vector<float> w, h;
    std::vector<bool> ec, er;
    measure(w, h, ec, er);
    const float hs = static_cast<float>(theme_constant("h_separation"));
    const float vs = static_cast<float>(theme_constant("v_separation"));
    auto spread = [](std::vector<float>& lens, const std::vector<bool>& expand, float total, float sep) {
        float used = sep * static_cast<float>(lens.empty() ? 0 : lens.size() - 1);
        int n = 0;
        for (std::size_t i = 0; i < lens.size(); ++i) {
            used += lens[i];
            if (expand[i]) ++n;
        }
        if (n == 0 || total <= used) return;
        // Rounded down to whole units: 100 spare units over 3 expanding columns add 33 to each and
        // leave 1 unused.
        const float add = std::floor((total - used) / static_cast<float>(n));
        for (std::size_t i = 0; i < lens.size(); ++i)
            if (expand[i]) lens[i] += add;
    };
    spread(w, ec, size().x, hs);
    spread(h, er, size().y, vs);
    const auto kids = layout_children();
    const auto cols = static_cast<std::size_t>(columns_);
    float y = 0.0f;
    for (std::size_t r = 0; r < h.size(); ++r) {
        float x = 0.0f;
        for (std::size_t c = 0; c < w.size(); ++c) {
            const std::size_t i = r * cols + c;
            if (i >= kids.size()) break;
            fit_child_in_rect(kids[i], {x, y, w[c], h[r]});
            x += w[c] + hs;
        }
        y += h[r] + vs;
    }
}

}  // namespace engine
