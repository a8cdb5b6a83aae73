#include "engine/render/draw_list.hpp"

#include <algorithm>

namespace engine {

void DrawList::sort() {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
}

void DrawList::append(const DrawList& other, const Transform2D& xform, const Color& modulate, std::int32_t layer,
                      std::int32_t z, std::uint32_t order) {
    const auto point_base = static_cast<std::uint32_t>(points.size());
    const auto text_base = static_cast<std::uint32_t>(text.size());
    points.insert(points.end(), other.points.begin(), other.points.end());
    point_colors.insert(point_colors.end(), other.point_colors.begin(), other.point_colors.end());
    text += other.text;
    for (DrawItem item : other.items) {
        item.xform = xform * item.xform;
        item.color = item.color * modulate;
        item.outline_color = item.outline_color * Color{1, 1, 1, modulate.a};
        item.layer = layer;
        item.z = z;
        item.order = order;
        if (item.kind == DrawKind::Text) item.data_offset += text_base;
        else if (item.kind == DrawKind::Polyline || item.kind == DrawKind::Polygon) item.data_offset += point_base;
        items.push_back(item);
    }
}

}  // namespace engine
