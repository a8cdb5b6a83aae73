#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/io/csv.hpp"
#include "engine/scene/node2d.hpp"
#include "game/core/data_table.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_owner.hpp"
#include "game/skills/trait_table.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game::skills_test {

// The shared services fixture, with test mode within reach.
class ServicesTest : public fakes::ServicesTest {
protected:
    void test_mode_on() {
        debug_display_on();
        svc().test.set_test(true);
    }
};

// The data rows of a small CSV text, as load_csv hands them over (list columns split).
inline Json csv_rows(std::string_view text) {
    auto parsed = engine::parse_csv(text, "fixture");
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message);
    if (!parsed.ok()) return Json::object();
    std::vector<TextRow> rows;
    for (const auto& r : parsed->rows) {
        TextRow row;
        for (std::size_t i = 0; i < r.header().size(); ++i) row.emplace_back(r.header()[i], r.cells()[i]);
        rows.push_back(std::move(row));
    }
    return build_table(rows, {"maxed_q_skills", "conflicts", "combinations"});
}

// A trait table from CSV text that must load.
inline SkillBoosts traits(std::string_view csv) {
    auto table = TraitTable::from_json(csv_rows(csv));
    EXPECT_TRUE(table.ok()) << (table.ok() ? "" : table.error().message);
    return SkillBoosts(table.ok() ? std::move(*table) : TraitTable());
}

// The registry's answers, set by the test.
class FakeRegistry : public RegistryQueries {
public:
    double super = 0.0;
    double reload = 1.0;
    double super_chance() const override { return super; }
    double ammo_reload(std::string_view) const override { return reload; }
};

// The least a fighter must be for its skills.
class StubFighter : public engine::Node2D, public SkillOwner {
public:
    std::string fighter_side = "player";
    double interval = 1.0;
    FakeRegistry fake_registry;
    std::vector<std::string> added;
    std::vector<std::string> bubble;
    std::vector<HitRange*> foes;   // what enemies() answers
    std::vector<double> healed;    // every heal share asked for

    engine::Node& skill_parent() override { return *this; }
    std::string_view side() const override { return fighter_side; }
    double attack_interval() const override { return interval; }
    void add_boost(Skill& skill, std::string_view key, int count, bool refresh) override {
        added.emplace_back(key);
        SkillOwner::add_boost(skill, key, count, refresh);
    }
    void bubble_show_text(std::string_view text) override { bubble.emplace_back(text); }
    const RegistryQueries& registry() const override { return fake_registry; }
    std::vector<HitRange*> enemies(bool) const override { return foes; }
    void heal(double share) override { healed.push_back(share); }
};

}  // namespace game::skills_test
