#pragma once
#include <string>
#include <string_view>

#include "game/core/save_json.hpp"

namespace game {

// Monster skins bought with ruby in the codex, and the skin chosen for each monster; the monster
// factory builds every monster in its chosen skin (pool key = monster key + skin name). Owns the
// "skins" save section.
class Skins {
public:
    static constexpr std::string_view SAVE_KEY = "skins";
    static constexpr std::string_view SECTION = SAVE_KEY;

    // Monster key -> {"current": chosen skin ("" is the monster's own look), skin name: true ...}.
    const Json& all_skins() const { return all_skins_; }

    // The monster's record, or an empty object.
    Json skin(std::string_view key) const;
    static Json default_dict() { return Json{{"current", ""}}; }
    // Records the skin as bought and selects it.
    void purchase(std::string_view key, std::string_view skin);
    // True for "" (the own look); else whether the skin was bought.
    bool purchased(std::string_view key, std::string_view skin) const;
    void select(std::string_view key, std::string_view skin);
    // The chosen skin; "" when the monster has no record.
    std::string current(std::string_view key) const;

    void on_save_all();
    void on_load_all();

private:
    Json& record(std::string_view key);

    Json all_skins_ = Json::object();
};

}  // namespace game
