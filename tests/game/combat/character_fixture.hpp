#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "game/combat/character.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/skills/normal_attack.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/fakes/fake_castle.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game::character_test {

// Stands in for the skill classes until they exist: counts its casts and the targets.
class CountingSkill : public Skill {
public:
    int shots = 0;
    std::vector<HitRange*> targets;
    std::vector<int> super_levels;  // the super trait's level seen by each cast
    engine::Task shoot(HitRange* target) override {
        ++shots;
        targets.push_back(target);
        super_levels.push_back(super_name.empty() ? 0 : level(super_name));
        co_return;
    }
};

// A field with a castle between x 50 and 1000, the two shared seek areas, and a factory of
// fighters with a four-frame attack at 10 fps (0.4 s), a one-frame idle and a two-frame walk.
class CharacterTest : public fakes::ServicesTest {
protected:
    CharacterTest() {
        SkillFactory::classes().remove("NormalAttack");
        SkillFactory::classes().add<CountingSkill>("NormalAttack");
        auto* castle = tree.root()->make_child<fakes::FakeCastle>();
        castle->left_hit_x = 50.0f;
        castle->right_hit_x = 1005.0f;
        svc().global.castle = castle;
        player_seek = tree.root()->make_child<SeekRange>("PlayerSeek");
        player_seek->set_type("player");
        player_seek->set_shape(engine::Shape2D::rectangle({2000, 2000}));
        enemy_seek = tree.root()->make_child<SeekRange>("EnemySeek");
        enemy_seek->set_type("enemy");
        enemy_seek->set_shape(engine::Shape2D::rectangle({2000, 2000}));

        auto f = std::make_shared<engine::SpriteFrames>();
        f->add_animation("idle", 5.0f, true);
        f->add_frame("idle", 1, {0, 0, 40, 40});
        f->add_animation("move", 10.0f, true);
        f->add_frame("move", 1, {0, 0, 40, 40});
        f->add_frame("move", 1, {0, 0, 40, 40});
        for (const char* a : {"attack", "attack2", "attack3", "super_attack"}) {
            f->add_animation(a, 10.0f, true);
            for (int i = 0; i < 4; ++i) f->add_frame(a, 1, {0, 0, 40, 40});
        }
        f->add_animation("die", 10.0f, false);
        f->add_frame("die", 1, {0, 0, 40, 40});
        frames = f;
    }
    // The game's plain attack comes back for the tests that follow in the same run.
    ~CharacterTest() override {
        SkillFactory::classes().remove("NormalAttack");
        SkillFactory::classes().add<NormalAttack>("NormalAttack");
    }

    Character* fighter(const char* side, engine::Vec2 at, double damage = 10.0, double hp = 100.0) {
        auto* c = tree.root()->make_child<Character>();
        c->type = side;
        c->character_key = std::string(side) + std::to_string(++made_);
        c->set_frames(frames);
        c->set_hit_shape(engine::Shape2D::circle(15.0f));
        auto s = std::make_unique<Status>(damage, hp);
        s->set_type(std::string_view(side) == "enemy" ? C::TYPE::MONSTER : C::TYPE::HERO);
        s->parent_type = side;
        s->character_key = c->character_key;
        s->max_mp = 100.0;
        c->set_status(std::move(s));
        c->seek_range = std::string_view(side) == "enemy" ? enemy_seek : player_seek;
        c->set_position(at);
        c->moveable = false;
        return c;
    }
    // Starts it with a cheap, quick skill: no mana cost, 0.4 s cast, 1 s interval.
    CountingSkill* start(Character* c) {
        c->init_and_start();
        auto* s = dynamic_cast<CountingSkill*>(c->skill);
        if (s) {
            s->mana_cost = 0.0;
            s->cast_time = 0.4;
        }
        return s;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
    }

    SeekRange* player_seek = nullptr;
    SeekRange* enemy_seek = nullptr;
    std::shared_ptr<const engine::SpriteFrames> frames;
    int made_ = 0;
};

}  // namespace game::character_test
