#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"

namespace game {

class Mob;

// The catalogue of minion kinds and the hands that make configured minions from their pools.
class Mobs {
public:
    static constexpr int POOL_CAP = 200;

    struct SkillSlot {
        std::string_view key;
        engine::Vec2 position{};
    };
    struct Evolve {
        std::vector<SkillSlot> skills;        // replaces the skill table when not empty
        std::vector<std::string_view> boosts;  // traits the summoner adds at one more level
    };
    struct Row {
        std::string_view key;
        std::string_view scene;
        std::vector<int> elements;
        std::vector<SkillSlot> skills;
        std::vector<std::string_view> immune{};
        std::vector<std::string_view> available_boosts{};
        bool to_target = false;
        bool waiting = false;
        bool keep = false;
        bool moveable = true;
        bool ranged = false;
        double speed = 50.0;
        double seek_range = 300.0;
        double mob_damage_scale = 1.0;
        double mob_hp_scale = 1.0;
        engine::Color skill_tint = engine::colors::kWhite;
        std::optional<Evolve> evolve{};
        int ascension = 0;
    };

    // Registers every kind's pool (cap 200, the row's keep flag).
    Mobs();

    // The eight kinds, in catalogue order.
    static const std::vector<Row>& MOBS();
    static const Row* find(std::string_view key);

    // A minion of the kind, configured from its row, without a stat block and off the field;
    // none (and a warning) for an unknown kind. A kind without an "evolve" entry is made plain.
    std::unique_ptr<Mob> create(std::string_view key, bool evolved = false) const;
};

}  // namespace game
