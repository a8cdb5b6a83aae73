/*
 * Shows the bag as two read-only grids, materials above relics. The constructor builds the grids
 * empty and connects their clicks to an information window, and each opening fills them from the
 * relic store.
 */
#include "game/progression/bag_pop.hpp"

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/core/global.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"

namespace game {

BagPop::BagPop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("RELIC_BAG");
    auto* scroll = content()->make_child<engine::ScrollContainer>("Grids");
    scroll->set_custom_minimum_size({720.0f, 400.0f});
    auto* list = scroll->make_child<engine::VBoxContainer>("List");
    list->make_child<engine::Label>("MATERIALS", "MaterialsHeading")->set_theme_type_variation("PopTitle");
    materials_ = list->make_child<BagItems>("Materials");
    list->make_child<engine::Label>("RELICS", "RelicsHeading")->set_theme_type_variation("PopTitle");
    relics_ = list->make_child<BagItems>("Relics");
    // Both grids share one handler, which picks the text by the type the tile sends.
    for (BagItems* g : {materials_, relics_})
        g->item_clicked.connect(this, [](Relics::TYPE t, const std::string& key, bool) {
            const Relics& r = svc().relics;
            if (t == Relics::TYPE::RELIC) svc().global.show_info(engine::tr("RELICS"), r.relic_info(key, false, true));
            else svc().global.show_info(engine::tr("MATERIALS"), r.material_info(key, false));
        });
}

void BagPop::pop() {
    Pop::pop();
    const Relics& r = svc().relics;
    // Unlocked materials are listed even at count 0, while relics with count 0 are left out. The
    // charge flag keeps its default of false in both grids, so no shine or burst appears here.
    materials_->init(Relics::TYPE::MATERIAL, r.materials, false, COLUMNS);
    relics_->init(Relics::TYPE::RELIC, r.relics, true, COLUMNS);
}

}  // namespace game
