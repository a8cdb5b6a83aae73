#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/io/csv.hpp"
#include "engine/io/error_report.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/util/random.hpp"
#include "game/core/data_table.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/services.hpp"
#include "game/core/test.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_owner.hpp"
#include "game/skills/trait_table.hpp"

namespace game::skills_test {

// Records every console line and every error the engine reports while alive.
class LogCapture {
public:
    struct Line {
        log::Level level;
        std::string text;
    };

    LogCapture() {
        previous_ = log::set_sink([this](log::Level level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
        previous_engine_ = engine::set_error_sink(
            [this](std::string_view text) { lines_.push_back({log::Level::Error, std::string(text)}); });
    }
    ~LogCapture() {
        engine::set_error_sink(std::move(previous_engine_));
        log::set_sink(std::move(previous_));
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Takes the lines of one level out of the record.
    std::vector<std::string> take(log::Level level) {
        std::vector<std::string> taken;
        std::vector<Line> rest;
        for (auto& l : lines_) {
            if (l.level == level) taken.push_back(std::move(l.text));
            else rest.push_back(std::move(l));
        }
        lines_ = std::move(rest);
        return taken;
    }
    std::vector<std::string> warnings() { return take(log::Level::Warning); }
    std::vector<std::string> errors() { return take(log::Level::Error); }
    const std::vector<Line>& lines() const { return lines_; }

private:
    log::Sink previous_;
    engine::ErrorSink previous_engine_;
    std::vector<Line> lines_;
};

// A fresh tree and set of services per test. A warning or error that the test did not take out
// of `log` fails it.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        engine::message_queue().clear();
        engine::global_random().set_seed(12345);
        services_ = std::make_unique<Services>(tree);
    }
    ~ServicesTest() override {
        services_.reset();
        engine::message_queue().clear();
    }
    void TearDown() override {
        for (const auto& line : log.lines())
            if (line.level != log::Level::Print) ADD_FAILURE() << "unexpected log line: " << line.text;
    }
    // Test mode needs a debug build with the debug display on, whatever the tests were built as.
    void test_mode_on() {
        svc().global.debug_build = true;
        svc().global.show_debug = true;
        svc().test.set_test(true);
    }

    LogCapture log;
    engine::SceneTree tree;

private:
    std::unique_ptr<Services> services_;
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

    engine::Node& skill_parent() override { return *this; }
    std::string_view side() const override { return fighter_side; }
    double attack_interval() const override { return interval; }
    void add_boost(Skill& skill, std::string_view key, int count, bool refresh) override {
        added.emplace_back(key);
        SkillOwner::add_boost(skill, key, count, refresh);
    }
    void bubble_show_text(std::string_view text) override { bubble.emplace_back(text); }
    const RegistryQueries& registry() const override { return fake_registry; }
};

}  // namespace game::skills_test
