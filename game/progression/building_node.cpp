/*
 * Draws one building or statue on the town map and keeps it in step with the shared building
 * state. The constructor only builds and wires the children; picture, click area and label are
 * laid out on the first entry to the tree. Each entry ends in a refresh, and later refreshes come
 * from the level_changed signal. Clicks travel from the click area through press() to
 * building_pressed.
 */
#include "game/progression/building_node.hpp"

#include <cctype>

#include "engine/io/files.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "game/core/clickable.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"

namespace game {

namespace {

// Puts an underscore before each capital except at the start, then lowercases: "WallReg" becomes
// "wall_reg". Adjacent capitals are split one by one.
std::string snake(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A path that resolves to an empty string counts as missing, so the file check never sees it.
bool exists(const std::string& path) {
    const std::string full = engine::resource_path(path);
    return !full.empty() && engine::file_exists(full);
}

}  // namespace

// The first existing file wins. For "Power" without an icon the order is art/buildings/power.png,
// then art/buildings/statue_power.png. A key without a row still gets the two tries by name.
std::string BuildingNode::texture_path(std::string_view key) {
    const BuildingBoosts::Building* row = BuildingBoosts::row(key);
    std::vector<std::string> tries;
    if (row && !row->icon.empty()) tries.push_back("art/buildings/" + std::string(row->icon) + ".png");
    tries.push_back("art/buildings/" + snake(key) + ".png");
    tries.push_back("art/buildings/statue_" + snake(key) + ".png");
    for (const std::string& t : tries)
        if (exists(t)) return t;
    log::warning("building \"" + std::string(key) + "\" has no picture; the default icon stands in");
    return std::string(DEFAULT_ICON);
}

BuildingNode::BuildingNode(std::string building_name_, std::string name)
    : engine::Node2D(std::move(name)), building_name(std::move(building_name_)) {
    sprite_ = make_child<engine::Sprite2D>("Sprite");
    label_ = make_child<engine::Label>("", "Name");
    label_->set_auto_translate(false);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_mouse_filter(engine::MouseFilter::Ignore);
    clickable_ = make_child<Clickable>("Clickable");
    clickable_->click_alpha = CLICK_ALPHA;
    clickable_->set_sprite(sprite_);
    clickable_->click.connect(this, [this] { press(); });
}

void BuildingNode::enter_tree() {
    engine::Node2D::enter_tree();
    add_to_group(std::string(GROUP));
    BuildingBoosts& buildings = svc().building_boosts;
    color_ = buildings.statue_color(building_name);
    buildings.level_changed.connect(this, [this] { refresh(); });
    // Done once, so re-entering the tree does not load or place anything again. sprite_scale is
    // read here and has to be set before the first entry; later changes do not reach the layout.
    if (!placed_) {
        placed_ = true;
        const engine::TextureId t = engine::textures().load(texture_path(building_name));
        sprite_->set_texture(t);
        const engine::TextureInfo* info = engine::textures().info(t);
        // Worked example: a 32x40 picture at scale 5 is drawn 160x200, giving half extents of
        // 80x100, a sprite centre at y -100 and a label from y -252 to -204, just above the roof
        // at -200.
        const engine::Vec2 drawn = info ? engine::Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} * sprite_scale
                                        : engine::Vec2{64.0f, 64.0f};
        const Pool::Shape& shape = svc().pool.get_shape(Pool::SHAPE::Rectangle, drawn / 2.0f);
        clickable_->set_shape(engine::Shape2D::rectangle(shape.half_extents));
        // The node stands at the building's bottom centre.
        sprite_->set_position({0.0f, -drawn.y / 2.0f});
        clickable_->set_position({0.0f, -drawn.y / 2.0f});
        sprite_->set_scale({sprite_scale, sprite_scale});
        label_->set_size({200.0f, 48.0f});
        label_->set_position({-100.0f, -drawn.y - 52.0f});
    }
    refresh();
}

void BuildingNode::refresh() {
    const BuildingBoosts& buildings = svc().building_boosts;
    const bool shown = buildings.show_building(building_name);
    // Only the change from hidden to shown fades; a visible node keeps its alpha and a hidden one
    // vanishes at once.
    if (shown && !is_visible()) {
        set_visible(true);
        set_modulate(engine::colors::kWhite.with_alpha(0.0f));
        // An earlier fade may still be running if the node was hidden and shown again within
        // FADE_IN; two tweens would both write the alpha.
        if (fade_) fade_->kill();
        fade_ = engine::create_tween(this);
        fade_->tween_property<float>([this](float a) { set_modulate(engine::colors::kWhite.with_alpha(a)); }, 0.0f, 1.0f,
                                     FADE_IN);
    } else {
        set_visible(shown);
    }
    label_->set_text(buildings.building_name(building_name, false, true));
    silhouette_ = !buildings.unlocked(building_name);
    // A locked building is a dark shape; a statue wears its element's colour.
    sprite_->set_self_modulate(silhouette_ ? engine::Color{0.0f, 0.0f, 0.0f, 1.0f} : color_);
}

}  // namespace game
