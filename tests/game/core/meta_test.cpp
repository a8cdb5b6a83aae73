/*
 * Checks how a keyword turns into its description key, how link markup is wrapped, and how a
 * clicked link reaches the popup. The click test joins these: a label's signal runs the handler,
 * which looks the word up under its type and fills the popup owned by the services.
 */
#include "game/core/meta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"
#include "game/core/handle_meta.hpp"
#include "game/services.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/info_pop.hpp"

using game::Meta;

TEST(Meta, KeywordsTeamsAndMonsterBuffsInThatOrder) {
    Meta meta;
    // The first function decides whether a word is a team and the second supplies its text. It
    // claims BURN too, so that the first case below can show which source wins.
    meta.set_teams({[](std::string_view k) { return k == "Knights" || k == "BURN"; },
                    [](std::string_view k) { return "team " + std::string(k); }});
    struct Case {
        std::string_view key, type, expected;
    };
    const Case cases[] = {
        {"BURN", Meta::DEFAULT, "BURN_TOOLTIP"},  // the table before a team of the same name
        {"SPLIT", Meta::DEFAULT, "SPLIT_TRAIT_TOOLTIP"},
        {"SLOW", Meta::DEFAULT, "SLOW_META_DESP"},
        {"FLOATING", Meta::DEFAULT, "FLOATING_DESP"},
        {"Knights", Meta::DEFAULT, "team Knights"},
        {"ELITE", Meta::DEFAULT, "ELITE_DESP"},
        {"MUTATION", Meta::DEFAULT, "MUTATION_DESP"},
        {"NOWHERE", Meta::DEFAULT, ""},
        {"", Meta::DEFAULT, ""},
        {"TALENT", Meta::MONSTER_BUFF, "TALENT_DESP"},
        {"BURN", Meta::MONSTER_BUFF, ""},  // a monster buff lookup only
        {"Knights", Meta::MONSTER_BUFF, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(meta.meta(c.key, c.type), c.expected) << c.key << " / " << c.type;
    EXPECT_EQ(Meta().meta("Knights"), "");  // no team source yet: nothing is a team
}

TEST(HandleMeta, BoldWrapsEachLinkOnItsOwn) {
    // Two links on one line show that wrapping stops at the nearest closing tag; reaching for the
    // last one would put a single pair around both.
    const std::string two = "Deals [url=BURN]Burn[/url] and [url=SLOW]Slow[/url].";
    EXPECT_EQ(game::HandleMeta::bold_links(two),
              "Deals [i][url=BURN]Burn[/url][/i] and [i][url=SLOW]Slow[/url][/i].");
    EXPECT_EQ(game::HandleMeta::bold_links("no links"), "no links");
    // A tag cut off at the end of the text must come back unchanged.
    EXPECT_EQ(game::HandleMeta::bold_links("[ur"), "[ur");
    game::HandleMeta label("[url=X]x[/url]");
    label.bold_meta();
    label.center();
    EXPECT_EQ(label.text(), "[center][i][url=X]x[/url][/i][/center]");
}

namespace {
// Any label that reports clicked links.
struct FakeLabel {
    engine::Signal<const std::string&> meta_clicked;
    // Starts as true so that the test can see attach switch it off.
    bool underline = true;
    void set_meta_underline(bool on) { underline = on; }
};
}  // namespace

TEST(HandleMeta, ClicksReachThePopupOnlyWhileHandleMetaIsOn) {
    engine::SceneTree tree;
    game::Services services(tree);
    game::InfoPop& tooltip = services.info_pop;
    FakeLabel label;
    {
        game::HandleMeta handler;
        handler.type = std::string(Meta::MONSTER_BUFF);
        handler.attach(label);
        EXPECT_FALSE(label.underline);
        label.meta_clicked.emit("ELITE");
        EXPECT_TRUE(tooltip.is_visible());
        EXPECT_EQ(tooltip.title_label()->text(), "ELITE");
        EXPECT_EQ(tooltip.text_label()->text(), services.meta.meta("ELITE", Meta::MONSTER_BUFF));
        // Changed after attach, so the flag has to be read at each click. The title checked at the
        // end must still be ELITE, which covers this click and the one after the handler's end.
        handler.handle_meta = false;
        label.meta_clicked.emit("BURN");
    }
    label.meta_clicked.emit("BURN");  // the handler is gone: nothing, no crash
    EXPECT_EQ(tooltip.title_label()->text(), "ELITE");
}
