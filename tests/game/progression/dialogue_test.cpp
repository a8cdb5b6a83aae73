/*
 * Drives the dialogue box with scripts from Dialogues and checks typing, clicks, portraits and
 * skipping. The first click on a typing line completes it and the next one advances, or ends the
 * script after the last line. The fixture writes the box's signals and the global end signal into
 * one list, so a test can check their order as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/signals.hpp"
#include "game/progression/dialogue.hpp"
#include "game/progression/dialogues.hpp"

namespace game {
namespace {

class DialogueTest : public fakes::ServicesTest {
protected:
    void SetUp() override {
        // The box sits under a canvas layer in the tree, and the fixture keeps a plain pointer to
        // it for the tests.
        box = tree.root()->make_child<engine::CanvasLayer>("Hud")->make_child<Dialogue>();
        box->over.connect([this] { events.push_back("over"); });
        box->skip.connect([this] { events.push_back("skip"); });
        // Sharing the list with the box's own signals makes the order visible: "over" has to come
        // before "dialogues_over".
        svc().signals.dialogues_over_signal.connect([this] { events.push_back("dialogues_over"); });
        end_frame();
    }
    Dialogue* box = nullptr;
    std::vector<std::string> events;
};

TEST_F(DialogueTest, OneLineShowsInFullOnTheFirstClickAndEndsOnTheSecond) {
    box->show_dialog(Dialogues::MYSTERIOUS_TALK());
    EXPECT_TRUE(box->is_visible());
    EXPECT_TRUE(box->typing());
    // The speaker's name shows at once, the line types out.
    const int shown = box->text_label()->visible_characters();
    // The name is compared by its text key, so at least its 14 characters must be visible before
    // any frame has run.
    EXPECT_GE(shown, static_cast<int>(std::string("MYSTERIOUS_MAN").size()));
    EXPECT_LT(shown, box->text_label()->total_character_count());
    box->click();
    EXPECT_FALSE(box->typing());
    // A limit of -1 means that no characters are held back.
    EXPECT_EQ(box->text_label()->visible_characters(), -1);
    EXPECT_TRUE(events.empty());
    box->click();
    EXPECT_EQ(events, (std::vector<std::string>{"over", "dialogues_over"}));
    EXPECT_FALSE(box->is_visible());
}

TEST_F(DialogueTest, LinesTypeOutInOneSecondAndClicksThenAdvance) {
    box->show_dialog(Dialogues::GAME_START());
    // The extra 0.05 seconds, three frames at this step, keep rounding of the frame times from
    // leaving the line unfinished.
    tree.run_for(1.05, 1.0 / 60.0);
    EXPECT_FALSE(box->typing());
    EXPECT_TRUE(box->portrait(false)->is_visible());
    EXPECT_FALSE(box->portrait(true)->is_visible());
    box->click();  // the second line, on the right
    EXPECT_EQ(box->index(), 1);
    EXPECT_TRUE(box->portrait(true)->is_visible());
    EXPECT_FALSE(box->portrait(false)->is_visible());
    EXPECT_NE(box->text_label()->text().find("START_GAME_TALK_2"), std::string::npos);
}

TEST_F(DialogueTest, SkipEndsTheScriptOnceThenReportsTheSkip) {
    box->show_dialog(Dialogues::ASCENSION_START());
    box->skip_pressed();
    box->skip_pressed();  // already over
    box->click();
    // One skip gives three events with "skip" last. The second skip and the click after it must
    // add nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"over", "dialogues_over", "skip"}));
}

TEST_F(DialogueTest, ScriptsAlternateSpeakersAndSinsSpeakAsBlackSilhouettes) {
    const DialogueScript& start = Dialogues::ASCENSION_START();
    ASSERT_EQ(start.size(), 5u);
    for (std::size_t i = 0; i < start.size(); ++i) {
        // Even indices are KAI on the left and odd ones BLACK_HOLE_MAGE on the right, so the five
        // lines begin and end with KAI.
        EXPECT_EQ(start[i].name, i % 2 ? "BLACK_HOLE_MAGE" : "KAI") << i;
        EXPECT_EQ(start[i].right, i % 2 == 1) << i;
    }
    const DialogueScript& envy = Dialogues::ASCENSION(2);
    ASSERT_EQ(envy.size(), 3u);
    EXPECT_EQ(envy[2].talk, "ASCENSION_TALK_2_3");
    EXPECT_TRUE(envy[0].black);
    EXPECT_TRUE(envy[0].right);
    EXPECT_EQ(envy[0].offset, (engine::Vec2{-100.0f, 0.0f}));
    // A number without a script gives an empty script instead of failing.
    EXPECT_TRUE(Dialogues::ASCENSION(9).empty());
    box->show_dialog(envy);
    // The black flag of the line has to reach the portrait on its side as a black tint with full
    // alpha.
    EXPECT_EQ(box->portrait(true)->modulate(), (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

}  // namespace
}  // namespace game
