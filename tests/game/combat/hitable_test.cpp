/*
 * Drives a hit target's floating numbers, icon row and alive check inside a scene tree, and reads
 * the results back from the nodes the target has gained. The fixture hangs the target under the
 * root with a row node below it, so labels are looked for among the target's children and icons
 * among the row's. Time moves only when a test steps the tree; a label or icon that is finished
 * stops being a child and shows up in the pool's idle count instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/i18n/translations.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/buff_icon.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/message_label.hpp"
#include "game/combat/status.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"

namespace {

using game::svc;

// A target with an icon row, as fighters have.
class Target : public game::Hitable {
public:
    engine::Node* row = nullptr;
    // Cleared to make icons() return null, the case of a target that has nowhere to show icons.
    bool with_icons = true;

protected:
    engine::Node* icons() override { return with_icons ? row : nullptr; }
};

class HitableTest : public game::fakes::ServicesTest {
protected:
    HitableTest() {
        target = tree.root()->make_child<Target>();
        target->row = target->make_child<engine::Node>("Icons");
    }
    // The translation table is reached through a global accessor and outlives the fixture, so it
    // is emptied here to keep loaded text out of the next test.
    ~HitableTest() override { engine::translations().clear(); }

    std::vector<game::MessageLabel*> labels() {
        std::vector<game::MessageLabel*> out;
        for (const auto& c : target->children())
            if (auto* l = dynamic_cast<game::MessageLabel*>(c.get())) out.push_back(l);
        return out;
    }
    std::vector<game::BuffIcon*> icons() {
        std::vector<game::BuffIcon*> out;
        for (const auto& c : target->row->children())
            if (auto* i = dynamic_cast<game::BuffIcon*>(c.get())) out.push_back(i);
        return out;
    }
    // Steps the tree in frames of 0.1 s.
    void run(double seconds) {
        // The 1e-9 absorbs rounding in the running sum: ten additions of 0.1 give
        // 0.9999999999999999, which would otherwise still be below 1.0 and cost an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) tree.step(0.1);
    }

    Target* target = nullptr;
};

TEST_F(HitableTest, DamageNumbersImmuneTextAndHeals) {
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nIMMNUE,Immune\n", "test").ok());
    const engine::Color fire = game::Colors::ELEMENT_COLORS[4];
    // The four calls take a branch each: zero damage gives the translated immune text, a critical
    // is shortened to 1.23K with its suffix before the "!", plain damage gets a minus and a heal
    // gets a plus. The element colour ends up on the critical's outline, not its fill.
    target->show_number(0.0, fire, true, false);
    target->show_number(1234.5, fire, true, true, "\u2193");
    target->show_number(20.0, fire, true, false);
    target->show_number(15.0, engine::colors::kWhite, false, false);
    const auto shown = labels();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->text(), "Immune");
    EXPECT_FLOAT_EQ(shown[0]->size_scale, 1.0f);
    EXPECT_EQ(shown[1]->text(), "-1.23K\u2193!");
    EXPECT_FLOAT_EQ(shown[1]->size_scale, 1.5f);
    EXPECT_EQ(shown[1]->color(), game::Colors::DAMAGE_CRITICAL);
    EXPECT_EQ(shown[1]->outline_color(), fire);
    EXPECT_EQ(shown[2]->text(), "-20");
    EXPECT_EQ(shown[2]->color(), game::Colors::DAMAGE);
    EXPECT_EQ(shown[3]->text(), "+15");
    EXPECT_EQ(shown[3]->color(), game::Colors::HEAL);
    EXPECT_TRUE(shown[0]->is_in_group("label"));

    // With damage numbers off only the heal is added, 4 + 1 = 5; once the other switch is off as
    // well, the count stays there.
    svc().global.damage_number = false;
    target->show_number(5.0, fire, true, false);
    target->show_number(5.0, engine::colors::kWhite, false, false);
    EXPECT_EQ(labels().size(), 5u);  // the heal only
    svc().global.other_number = false;
    target->show_number(5.0, engine::colors::kWhite, false, false);
    EXPECT_EQ(labels().size(), 5u);
}

TEST_F(HitableTest, LabelsLiveTheirTimeAndComeBackToThePool) {
    EXPECT_DOUBLE_EQ(game::MessageLabel::lifetime(1.0f), 1.6);
    EXPECT_DOUBLE_EQ(game::MessageLabel::lifetime(1.5f), 2.0);
    target->show_text("-5", game::Colors::DAMAGE, 1.0f);
    target->show_text("-9!", game::Colors::DAMAGE_CRITICAL, 1.5f);
    const engine::Vec2 crit_start = labels()[1]->position();
    game::Pool& pool = svc().pool;
    // Both labels are alive at 1.5 s. At 1.7 s the plain one has passed its 1.6 s, and at 2.1 s
    // the critical has passed its 2.0 s.
    run(1.5);
    EXPECT_EQ(labels().size(), 2u);
    // Y grows downwards, so rising means a smaller y; 29 leaves a pixel of slack.
    EXPECT_LT(labels()[1]->position().y, crit_start.y - 29.0f);  // a critical rises 30 px
    run(0.2);
    EXPECT_EQ(labels().size(), 1u);
    EXPECT_EQ(pool.idle_count(game::MessageLabel::POOL_KEY), 1);
    run(0.4);
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(pool.idle_count(game::MessageLabel::POOL_KEY), 2);

    // Warm: showing again takes the idle labels instead of making new ones.
    const int reused = pool.reuse_count(game::MessageLabel::POOL_KEY);
    target->show_text("-1", game::Colors::DAMAGE);
    target->show_text("-2", game::Colors::DAMAGE);
    EXPECT_EQ(pool.reuse_count(game::MessageLabel::POOL_KEY), reused + 2);
    // A reused label has to start opaque, whatever alpha its last showing ended with.
    EXPECT_FLOAT_EQ(labels()[0]->alpha(), 1.0f);
}

TEST_F(HitableTest, LabelOutsideTheTreeGoesBack) {
    auto loose = std::make_unique<Target>();
    loose->show_text("-1", game::Colors::DAMAGE);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"label not inside tree"});
    EXPECT_EQ(svc().pool.idle_count(game::MessageLabel::POOL_KEY), 1);
}

TEST_F(HitableTest, StackableIconsCountAndPlainOnesLeaveOneAtATime) {
    const engine::TextureId burn = 7, shield = 9;
    // Stackable amounts add up in one icon, 2 + 3 = 5, and taking off the same 5 empties it, which
    // sends the icon to the pool.
    target->add_icon(burn, true, 2.0);
    target->add_icon(burn, true, 3.0);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_DOUBLE_EQ(icons()[0]->count(), 5.0);
    target->remove_icon(burn, true, 5.0);
    EXPECT_TRUE(icons().empty());
    EXPECT_EQ(svc().pool.idle_count(game::BuffIcon::POOL_KEY), 1);

    // Two effects show the same plain icon: the first to end leaves the other's.
    target->add_icon(shield);
    target->add_icon(shield);
    ASSERT_EQ(icons().size(), 2u);
    EXPECT_DOUBLE_EQ(icons()[0]->count(), 1.0);
    target->remove_icon(shield);
    EXPECT_EQ(icons().size(), 1u);
    target->remove_icon(shield);
    EXPECT_TRUE(icons().empty());

    // The helper reads the row itself, not the override, so an icon added by mistake would still
    // be found.
    target->with_icons = false;
    target->add_icon(burn, true, 1.0);
    target->remove_icon(burn, true, 1.0);
    target->with_icons = true;
    EXPECT_TRUE(icons().empty());
}

TEST_F(HitableTest, InvincibleAndAlive) {
    auto* block = target->make_child<game::Status>(1.0, 10.0);
    // The block already belongs to the target as a child node; the assignment only points the
    // target at it.
    target->status = block;
    target->invincible(true);
    EXPECT_TRUE(block->invincible);
    // The flag alone is enough for not_alive(), as nothing has touched the block's HP.
    target->dying = true;
    EXPECT_TRUE(target->not_alive());
}

}  // namespace
