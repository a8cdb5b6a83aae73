/*
 * Builds the change log, credits and leaderboard popups with small made-up data and checks the
 * text, page buttons and rows they show. Each popup is created inside its own layer, which is
 * handed to the fixture; the tests then drive it through the returned raw pointer by emitting
 * button and link signals or calling the paging methods. Opening and closing go through two
 * helpers that let time pass, so state that depends on visibility is read after the change. The
 * credits text is also checked as a plain string, without a popup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/os/os.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/change_log.hpp"
#include "game/ui/change_log_pop.hpp"
#include "game/ui/credits.hpp"
#include "game/ui/credits_pop.hpp"
#include "game/ui/leaderboard_item.hpp"
#include "game/ui/leaderboard_pop.hpp"
#include "popup_fixture.hpp"

namespace game {
namespace {

using Entry = SteamGlobal::LeaderboardEntry;

class InfoScreensTest : public fakes::PopupTest {
protected:
    // The popup is made as a child of the layer before the layer moves into the fixture. The
    // returned pointer is non-owning, so it must not be deleted or kept beyond the test.
    template <class T, class... A>
    T* make(A&&... args) {
        auto owned = std::make_unique<PopupLayer>();
        T* p = owned->make_child<T>(std::forward<A>(args)...);
        place(std::move(owned));
        return p;
    }
    // Runs the fixture for 0.5 after the call, so assertions that follow don't read a popup still
    // on its way in.
    void open(Pop* p) {
        p->pop();
        run(0.5);
    }
    void close(Pop* p) {
        p->hide_pop();
        run(0.5);
    }
};

// ---- Change log ---------------------------------------------------------------------------

TEST_F(InfoScreensTest, ShippedChangeLogIsNewestFirstWithItalicVersionTitles) {
    const auto& log = ChangeLog::LOG();
    ASSERT_FALSE(ChangeLog::empty());
    ASSERT_GE(log.size(), 2u);
    for (const ChangeLog::Entry& e : log) {
        // ASSERT rather than EXPECT, because e[0] is read below and an empty entry must stop the
        // test first.
        ASSERT_GE(e.size(), 2u);
        EXPECT_LE(e.size(), 18u);
        EXPECT_TRUE(e[0].starts_with("[i]v") && e[0].ends_with("[/i]")) << e[0];
    }
    EXPECT_EQ(log.back()[0], "[i]v0.9.0[/i]");
}

TEST_F(InfoScreensTest, ChangeLogPagesBetweenTheEndsAndKeepsItsPage) {
    // Static, so the list outlives the body's locals; the popup stays with the fixture after the
    // body ends.
    static const std::vector<ChangeLog::Entry> log = {
        {"[i]v3[/i]", "* newest * note"}, {"[i]v2[/i]", "plain"}, {"[i]v1[/i]", "* oldest"}};
    auto* pop = make<ChangeLogPop>(log);
    EXPECT_EQ(pop->index(), 0);
    // The first page is filled on construction, before any opening. An entry's strings are joined
    // by line breaks and every asterisk becomes a middle dot, also inside a line: "* newest *
    // note" gives two dots.
    EXPECT_EQ(pop->detail()->text(), "[i]v3[/i]\n\u30FB newest \u30FB note");
    EXPECT_TRUE(pop->left()->disabled());
    EXPECT_FALSE(pop->right()->disabled());
    open(pop);
    // Two presses walk from index 0 over 1 to 2, the oldest entry, where the right button must go
    // dead.
    pop->right()->pressed.emit();
    pop->right()->pressed.emit();
    EXPECT_EQ(pop->index(), 2);
    EXPECT_EQ(pop->detail()->text(), "[i]v1[/i]\n\u30FB oldest");
    EXPECT_FALSE(pop->left()->disabled());
    EXPECT_TRUE(pop->right()->disabled());
    pop->show_log(3);  // past the oldest: nothing
    pop->show_log(-1);
    EXPECT_EQ(pop->index(), 2);
    close(pop);
    open(pop);
    EXPECT_EQ(pop->index(), 2);  // the page is kept between openings
    pop->left()->pressed.emit();
    EXPECT_EQ(pop->detail()->text(), "[i]v2[/i]\nplain");
}

TEST_F(InfoScreensTest, ASingleEntryDisablesBothPageButtons) {
    static const std::vector<ChangeLog::Entry> log = {{"[i]v1[/i]", "* only"}};
    auto* pop = make<ChangeLogPop>(log);
    EXPECT_TRUE(pop->left()->disabled());
    EXPECT_TRUE(pop->right()->disabled());
}

// ---- Credits ------------------------------------------------------------------------------

TEST_F(InfoScreensTest, CreditsListToolsInTheirOrderAndArtistsByCharacterCode) {
    // Tool names are turned into capitalised words: "Zed_engine" becomes "Zed Engine" and
    // "pixelPainter" becomes "Pixel Painter". Zed stays ahead of Pixel, which shows this list
    // isn't sorted.
    const std::vector<Credits::Entry> special = {{"Zed_engine", "https://z.example/", "MIT"},
                                                 {"pixelPainter", "https://p.example/", "MIT"}};
    // Given out of order on purpose. By first byte the result is Z (0x5A), [ (0x5B), b (0x62),
    // then the UTF-8 lead byte 0xC3. Unlike tool names, "bob" keeps its small letter.
    const std::vector<Credits::Entry> artists = {{"bob", "https://b.example/", "CC0"},
                                                 {"\xC3\x84nne", "https://ae.example/", "CC0"},
                                                 {"Zoe", "https://zo.example/", "CC0"},
                                                 {"[b]al[/b]", "https://a.example/", "CC0"}};
    const std::string text = CreditsPop::credits_text(special, artists);
    // A missing part fails here by itself. That matters because npos is the largest value, so a
    // missing right-hand part would otherwise pass the EXPECT_LT checks.
    auto at = [&](const std::string& part) {
        const auto p = text.find(part);
        EXPECT_NE(p, std::string::npos) << part;
        return p;
    };
    EXPECT_TRUE(text.starts_with("[center]\n"));
    EXPECT_LT(at("THANK_ALL"), at("SPECIAL_THANKS"));
    EXPECT_LT(at("SPECIAL_THANKS"), at("[i][url=https://z.example/]Zed Engine[/url][/i]"));
    EXPECT_LT(at("Zed Engine"), at("[url=https://p.example/]Pixel Painter[/url]"));
    EXPECT_LT(at("Pixel Painter"), at("BIG_THANKS"));
    // Capitals before small letters, and a letter past ASCII after both; a name with markup in
    // it shows as written.
    EXPECT_LT(at("BIG_THANKS"), at("]Zoe["));
    EXPECT_LT(at("]Zoe["), at(engine::escape_bbcode("[b]al[/b]")));
    EXPECT_LT(at(engine::escape_bbcode("[b]al[/b]")), at("]bob["));
    EXPECT_LT(at("]bob["), at("]\xC3\x84nne["));
    EXPECT_EQ(text.find("[b]al"), std::string::npos);
}

TEST_F(InfoScreensTest, CreditsLinksOpenOnlyWebAddressesAndTheListTakesInputOnlyWhenShown) {
    auto* pop = make<CreditsPop>();
    const std::string text = pop->text()->text();
    for (const Credits::Entry& e : Credits::ALL()) {
        EXPECT_NE(text.find(std::string("[url=") + std::string(e.link) + "]"), std::string::npos) << e.name;
        EXPECT_TRUE(e.link.starts_with("https://") || e.link.starts_with("http://")) << e.link;
    }
    EXPECT_EQ(pop->text()->mouse_filter(), engine::MouseFilter::Ignore);
    open(pop);
    EXPECT_EQ(pop->text()->mouse_filter(), engine::MouseFilter::Stop);
    // A web link goes first, so the last opened address has a known value; a refused link then
    // shows as that value staying unchanged.
    pop->text()->meta_clicked.emit("https://tolvane.game/chat");
    EXPECT_EQ(engine::os().last_opened_url(), "https://tolvane.game/chat");
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1"}) {
        pop->text()->meta_clicked.emit(bad);
        EXPECT_EQ(engine::os().last_opened_url(), "https://tolvane.game/chat") << bad;
    }
    close(pop);
    EXPECT_EQ(pop->text()->mouse_filter(), engine::MouseFilter::Ignore);
    log.prints();
}

// ---- Leaderboard --------------------------------------------------------------------------

std::vector<Entry> entries(int n) {
    // Positions count from 1 and scores fall by one per place: entry 37 is {"37", "963", "P37"}.
    // Zero gives an empty board.
    std::vector<Entry> out;
    for (int i = 1; i <= n; ++i) out.push_back({std::to_string(i), std::to_string(1000 - i), "P" + std::to_string(i)});
    return out;
}

TEST_F(InfoScreensTest, LeaderboardPagesCoverTheEntriesTenToAPage) {
    auto* pop = make<LeaderboardPop>();
    struct Case {
        int entries, last_page, filled_on_last;
    };
    // Pages count from 0, so the last is (entries - 1) / 10: 37 gives page 3 with 7 rows, 100
    // gives page 9 with 10. Exactly 10 entries must not add an empty second page, and an empty
    // board still has page 0.
    for (const Case& c : {Case{37, 3, 7}, Case{0, 0, 0}, Case{100, 9, 10}, Case{10, 0, 10}, Case{11, 1, 1}}) {
        SCOPED_TRACE(c.entries);
        pop->scores = {entries(c.entries), {}};
        open(pop);
        EXPECT_EQ(pop->page, 0);
        EXPECT_EQ(pop->page_label()->text(), "1");
        EXPECT_TRUE(pop->left()->disabled());
        EXPECT_EQ(pop->right()->disabled(), c.last_page == 0);
        // A page past the end is clamped to the last one, whereas the change log ignores an index
        // out of range.
        pop->show_page(99);
        EXPECT_EQ(pop->page, c.last_page);
        EXPECT_EQ(pop->page_label()->text(), std::to_string(c.last_page + 1));
        EXPECT_TRUE(pop->right()->disabled());
        EXPECT_EQ(pop->left()->disabled(), c.last_page == 0);
        int filled = 0;
        for (int r = 0; r < LeaderboardPop::PER_PAGE; ++r) {
            // The rows exist on every page; those past the last entry are blanked, so an empty
            // name marks an unused row.
            const bool has = !pop->row(r)->name_label()->text().empty();
            filled += has;
            EXPECT_EQ(has, r < c.filled_on_last) << r;
        }
        EXPECT_EQ(filled, c.filled_on_last);
        if (c.entries == 37) {
            // Row 6 on page 3 is entry 3 * 10 + 6 + 1 = 37. One page back, row 0 is entry 2 * 10 +
            // 1 = 21.
            EXPECT_EQ(pop->row(6)->position_label()->text(), "37");
            EXPECT_EQ(pop->row(6)->name_label()->text(), "P37");
            EXPECT_EQ(pop->row(6)->score_label()->text(), "963");
            EXPECT_EQ(pop->row(7)->score_label()->text(), "");
            pop->left()->pressed.emit();
            EXPECT_EQ(pop->page_label()->text(), "3");
            EXPECT_EQ(pop->row(0)->position_label()->text(), "21");
        }
        close(pop);
        log.prints();
    }
    // Opening starts at the first page whatever was shown at the last closing.
    pop->scores = {entries(55), {}};
    open(pop);
    // 55 entries fill pages 0 to 5, so 4 is a real page and not a clamped one.
    pop->show_page(4);
    close(pop);
    open(pop);
    EXPECT_EQ(pop->page, 0);
    EXPECT_EQ(pop->row(0)->name_label()->text(), "P1");
    log.prints();
}

TEST_F(InfoScreensTest, LeaderboardRowsShowStoreNamesAsTypedAndTheOwnEntryBeneath) {
    auto* pop = make<LeaderboardPop>();
    for (int r = 0; r < LeaderboardPop::PER_PAGE; ++r) EXPECT_EQ(pop->row(r)->shaded(), r % 2 == 0) << r;
    const std::string own_before = pop->self_row()->name_label()->text();
    pop->scores = {{{"1", "900", "[color=red]Ana[/color]"}, {"2", "800", "SETTINGS"}}, {}};
    // Showing the page again brings the new scores into the rows; the popup needn't be opened for
    // it.
    pop->show_page(0);
    // Neither markup nor a name that happens to be a translation key changes what shows.
    EXPECT_EQ(pop->row(0)->name_label()->shown_text(), "[color=red]Ana[/color]");
    EXPECT_EQ(pop->row(1)->name_label()->shown_text(), "SETTINGS");
    EXPECT_EQ(pop->self_row()->name_label()->text(), own_before);  // no own entry yet: left as it was
    // Position 57 is not among the two board entries, so the own row must come from this entry and
    // not from a search of the board.
    pop->scores.self = {{"57", "120", "Me"}};
    pop->show_page(0);
    EXPECT_EQ(pop->self_row()->position_label()->text(), "57");
    EXPECT_EQ(pop->self_row()->name_label()->text(), "Me");
    EXPECT_EQ(pop->self_row()->score_label()->text(), "120");
}

}  // namespace
}  // namespace game
