#pragma once
// The save data type by name only, for headers that pass it by reference: the JSON library's
// full header is heavy, and a unit that builds or reads values includes save_json.hpp.
#include <nlohmann/json_fwd.hpp>

namespace game {

// Save data and open-ended tables: JSON objects that keep their insertion order.
using Json = nlohmann::ordered_json;

}  // namespace game
