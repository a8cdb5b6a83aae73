/*
 * Fills a grid with relic or material tiles and passes their clicks on. init sorts the keys,
 * reuses the tiles it has by position, makes new ones when short and hides the spare ones, so
 * tiles are never destroyed here. select and craft then act on those tiles by key and have to
 * follow init, which clears both effects.
 */
#include "game/progression/bag_items.hpp"

#include <algorithm>

#include "engine/resources/texture_table.hpp"
#include "game/progression/bag_item.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"

namespace game {

BagItems::BagItems(std::string name) : engine::GridContainer(8, std::move(name)) {
    add_theme_constant_override("h_separation", 6);
    add_theme_constant_override("v_separation", 6);
}

std::vector<BagItem*> BagItems::tiles() const {
    std::vector<BagItem*> out;
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* t = dynamic_cast<BagItem*>(child(i))) out.push_back(t);
    return out;
}

BagItem* BagItems::tile(std::string_view key) const {
    // Hidden tiles keep the key of an earlier filling, so visibility is tested as well.
    for (BagItem* t : tiles())
        if (t->is_visible() && t->item_key == key) return t;
    return nullptr;
}

void BagItems::init(Relics::TYPE t, const std::map<std::string, int, std::less<>>& dict, bool hide_zero, int column,
                    bool show_c) {
    type = t;
    items = dict;
    show_charge = show_c;
    set_columns(column);
    Relics& relics = svc().relics;
    std::vector<std::string> keys;
    for (const auto& [k, _] : dict) keys.push_back(k);
    // The map gives the keys alphabetically; the stable sort keeps that order for keys with the
    // same index.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const std::string& a, const std::string& b) { return relics.index(a) < relics.index(b); });
    std::vector<BagItem*> have = tiles();
    showing_keys.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        BagItem* tile = i < have.size() ? have[i] : nullptr;
        if (!tile) {
            tile = make_child<BagItem>("Item");
            // Connected when the tile is made, not on each filling, so a reused tile emits one
            // signal per click.
            tile->item_clicked.connect(this, [this](Relics::TYPE ty, const std::string& k, bool d) { item_clicked.emit(ty, k, d); });
        }
        const std::string& key = keys[i];
        const int count = dict.at(key);
        tile->show_charge = show_c;
        tile->show_shine = show_c;
        // A key that is not shown still takes up a tile, so tile i matches key i.
        const bool shown = relics.unlocked(t, key) && !(count == 0 && hide_zero);
        tile->set_visible(shown);
        tile->init(t, key, ScreenText::picture(relics.icon_texture(key)), count);
        if (shown) showing_keys.push_back(key);
    }
    for (std::size_t i = keys.size(); i < have.size(); ++i) have[i]->set_visible(false);
}

void BagItems::select(const std::vector<std::string>& keys) {
    for (BagItem* t : tiles()) t->select(std::find(keys.begin(), keys.end(), t->item_key) != keys.end());
}

void BagItems::craft(std::string_view key) {
    for (BagItem* t : tiles()) t->tween_craft(key);
}

}  // namespace game
