// The store-art scenes' own rules: the ruler's size range, the seven captions, and the card that
// takes the whole screen.
#include <gtest/gtest.h>

#include "engine/os/os.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/devtools/store_art.hpp"

namespace game {
namespace {

class StoreArtTest : public fakes::ServicesTest {};

TEST_F(StoreArtTest, TheRulerTakesSizesFromOneToTenThousandOnly) {
    auto* rule = tree.root()->make_child<Rule>();
    // The size the ruler starts with, before a setter has been called.
    EXPECT_EQ(rule->rect()->custom_minimum_size(), (engine::Vec2{5.0f, 5.0f}));
    struct Case {
        int w, h;
        bool taken;
    };
    for (const Case c : {Case{1, 10000, true}, Case{0, 7, false}, Case{7, 10001, false}, Case{-3, 7, false},
                         Case{10000, 1, true}}) {
        // Read again for each case, because the cases before it have already changed the ruler.
        const engine::Vec2 before = rule->rect()->custom_minimum_size();
        // A plain & runs both setters even if the width is refused, where && would skip the
        // height. For 0 x 7 the width is refused while the height is still tried, and taken is
        // false.
        const bool taken = rule->set_width(c.w) & rule->set_height(c.h);
        EXPECT_EQ(taken, c.taken) << c.w << " x " << c.h;
        if (c.taken) {
            EXPECT_EQ(rule->rect()->custom_minimum_size(), (engine::Vec2{float(c.w), float(c.h)}));
        } else {
            // A refused side changes nothing; the other, good one may still have been taken.
            const engine::Vec2 now = rule->rect()->custom_minimum_size();
            if (c.w < Rule::MIN || c.w > Rule::MAX) {
                EXPECT_EQ(now.x, before.x);
            }
            if (c.h < Rule::MIN || c.h > Rule::MAX) {
                EXPECT_EQ(now.y, before.y);
            }
        }
    }
}

TEST_F(StoreArtTest, TheCaptionIsOneOfTheSevenAndAnUnknownOneChangesNothing) {
    auto* tool = tree.root()->make_child<ScreenshotTool>("art/battlefield/castle.png");
    // The caption shown before set_text has been called.
    EXPECT_EQ(tool->caption()->text(), "Build Your Castle");
    EXPECT_EQ(tool->picture_size(), (engine::Vec2{512.0f, 512.0f}));
    for (std::string_view c : ScreenshotTool::CAPTIONS) {
        EXPECT_TRUE(tool->set_text(c));
        EXPECT_EQ(tool->caption()->text(), c);
    }
    EXPECT_FALSE(tool->set_text("Win Big"));
    // Captions are matched with their capitals, so a lower-case copy of a known one is refused.
    EXPECT_FALSE(tool->set_text("hire heroes"));
    // The loop above ended on this caption, and the two refused calls must have left it in place.
    EXPECT_EQ(tool->text(), "Make Your Choice");
    // check returns nothing when both arguments are accepted and otherwise a text with the reason.
    EXPECT_TRUE(ScreenshotTool::check("art/battlefield/castle.png", "Hire Heroes") == std::nullopt);
    EXPECT_TRUE(ScreenshotTool::check("art/battlefield/castle.png", "Win Big")->starts_with("unknown caption"));
}

TEST_F(StoreArtTest, TheTimelineCardSwitchesTheWindowToFullScreen) {
    // Switched off first, so that the full screen seen below can only come from the card.
    engine::os().set_fullscreen(false);
    tree.root()->make_child<UpComingTimeline>();
    EXPECT_TRUE(engine::os().fullscreen());
    // engine::os() is shared by the whole process, so the window mode is put back for the tests
    // that follow.
    engine::os().set_fullscreen(false);
}

}  // namespace
}  // namespace game
