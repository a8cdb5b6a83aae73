/*
 * Keeps the list of granted packs without duplicates and moves it to and from its save section.
 */
#include "game/progression/shops.hpp"

#include <algorithm>

#include "game/core/saves.hpp"
#include "game/services.hpp"

namespace game {

bool Shops::is_purchased(std::string_view key) const {
    return std::find(purchased.begin(), purchased.end(), key) != purchased.end();
}

void Shops::append(std::string_view key) {
    if (!is_purchased(key)) purchased.emplace_back(key);
}

void Shops::on_save_all() {
    svc().saves.s(SECTION, Json{{"purchased", purchased}, {"start_pack_ruby", start_pack_ruby}, {"keep", true}});
}

// Replaces the current state instead of adding to it, so loading twice does not double the list. A
// missing or wrongly typed entry gives no purchases and a false flag, and list items that are not
// strings are skipped.
void Shops::on_load_all() {
    const Json section = svc().saves.l(SECTION);
    purchased.clear();
    if (auto it = section.find("purchased"); it != section.end() && it->is_array())
        for (const auto& key : *it)
            if (key.is_string()) purchased.push_back(key.get<std::string>());
    auto ruby = section.find("start_pack_ruby");
    start_pack_ruby = ruby != section.end() && ruby->is_boolean() && ruby->get<bool>();
}

}  // namespace game
