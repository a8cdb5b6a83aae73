/*
 * Measures and places the visible children along one axis, which vertical_ selects. The minimum
 * size adds up the children's minimums along that axis and takes the largest across it. Sorting
 * first reserves the minimums and separations, then either gives the spare length to expanding
 * children or lets the alignment shift the whole run.
 */
#include "engine/ui/box_container.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_alignment(Alignment a) {
    alignment_ = a;
    queue_sort();
}

// The explicit type makes rows and columns share the "BoxContainer" entry instead of their own
// theme types; an override on the control itself still comes first.
int BoxContainer::separation() const { return theme_constant("separation", "BoxContainer"); }

Vec2 BoxContainer::content_minimum_size() const {
    const auto kids = layout_children();
    float along = 0.0f, across = 0.0f;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        along += vertical_ ? m.y : m.x;
        across = std::max(across, vertical_ ? m.x : m.y);
    }
    // Minimums of 40, 60 and 30 with a separation of 4 give 130 + 2 * 4 = 138. The test keeps a
    // childless box from getting a negative separation.
    if (!kids.empty()) along += static_cast<float>(separation() * (static_cast<int>(kids.size()) - 1));
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::sort_children() {
    const auto kids = layout_children();
    // Also guards the unsigned kids.size() - 1 below, which would wrap round at zero.
    if (kids.empty()) return;
    const float sep = static_cast<float>(separation());
    const float total = vertical_ ? size().y : size().x;
    const float across = vertical_ ? size().x : size().y;

    struct Slot {
        Control* c;
        float min;
        float len;
        bool expand;
    };
    std::vector<Slot> slots;
    float used = sep * static_cast<float>(kids.size() - 1);
    float ratio_sum = 0.0f;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        const float min = vertical_ ? m.y : m.x;
        const bool expand = ((vertical_ ? c->v_size_flags() : c->h_size_flags()) & kSizeExpand) != 0;
        slots.push_back({c, min, min, expand});
        used += min;
        if (expand) ratio_sum += c->stretch_ratio();
    }
    float extra = std::max(0.0f, total - used);
    // Hand out the extra space by stretch ratio; a child whose share is below its minimum keeps
    // the minimum and drops out, and the rest share again.
    if (ratio_sum > 0.0f) {
        std::vector<bool> fixed(slots.size(), false);
        // The pool holds the expanding children's minimums as well as the spare length, so the
        // ratios divide whole lengths. With 300 to fill, no separation and equal ratios, minimums
        // of 50 and 200 give shares of 150; the second child keeps its 200 and the first ends up
        // with 100.
        float pool = extra;
        for (const Slot& s : slots)
            if (s.expand) pool += s.min;
        bool again = true;
        while (again) {
            again = false;
            float sum = 0.0f;
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (slots[i].expand && !fixed[i]) sum += slots[i].c->stretch_ratio();
            if (sum <= 0.0f) break;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i].expand || fixed[i]) continue;
                const float share = pool * slots[i].c->stretch_ratio() / sum;
                if (share < slots[i].min) {
                    fixed[i] = true;
                    pool -= slots[i].min;
                    again = true;
                }
            }
        }
        float sum = 0.0f;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].expand && !fixed[i]) sum += slots[i].c->stretch_ratio();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].expand && !fixed[i] && sum > 0.0f) slots[i].len = std::floor(pool * slots[i].c->stretch_ratio() / sum);
        // The spare length counts as handed out, so centre and end alignment no longer shift the
        // run.
        extra = 0.0f;
    }
    float pos = 0.0f;
    if (alignment_ == Alignment::Center) pos = std::floor(extra * 0.5f);
    else if (alignment_ == Alignment::End) pos = extra;
    for (const Slot& s : slots) {
        const Rect2 r = vertical_ ? Rect2{0, pos, across, s.len} : Rect2{pos, 0, s.len, across};
        fit_child_in_rect(s.c, r);
        pos += s.len + sep;
    }
}

}  // namespace engine
