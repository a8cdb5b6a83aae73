/*
 * Keeps one JSON record per monster key and moves the whole set to and from the save section.
 * Reads work on a copy, which is empty for an unknown key, while purchases and selections create
 * the record first.
 */
#include "game/progression/skins.hpp"

#include "game/core/saves.hpp"
#include "game/services.hpp"

namespace game {

Json Skins::skin(std::string_view key) const {
    auto it = all_skins_.find(std::string(key));
    return it != all_skins_.end() && it->is_object() ? *it : Json::object();
}

Json& Skins::record(std::string_view key) {
    // Indexing adds a null entry for a new key, which then becomes the default record, as does a
    // saved value that is no object.
    Json& r = all_skins_[std::string(key)];
    if (!r.is_object()) r = default_dict();
    return r;
}

void Skins::purchase(std::string_view key, std::string_view skin) {
    record(key)[std::string(skin)] = true;
    select(key, skin);
}

bool Skins::purchased(std::string_view key, std::string_view skin) const {
    if (skin.empty()) return true;
    const Json r = this->skin(key);
    auto it = r.find(std::string(skin));
    return it != r.end() && it->is_boolean() && it->get<bool>();
}

void Skins::select(std::string_view key, std::string_view skin) { record(key)["current"] = std::string(skin); }

std::string Skins::current(std::string_view key) const {
    const Json r = skin(key);
    auto it = r.find("current");
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Skins::on_save_all() { svc().saves.s(SAVE_KEY, all_skins_); }

void Skins::on_load_all() {
    const Json s = svc().saves.l(SAVE_KEY);
    all_skins_ = s.is_object() ? s : Json::object();
}

}  // namespace game
