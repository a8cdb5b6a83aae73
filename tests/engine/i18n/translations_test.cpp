/*
 * Loads translation tables from CSV and checks which text a key shows in the current locale, which
 * tables are refused, and how lookups without a text are counted. A lookup tries the exact locale,
 * then its language, then the fallback locale, and ends at the key itself. Loaded tables add up,
 * and a refused one leaves the earlier ones as they were. The miss counters gather over lookups
 * until they are reset or the tables cleared, so tests reset them between phases.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/i18n/translations.hpp"
#include "../io/temp_folder.hpp"
#include "fakes/no_missed_texts.hpp"

using namespace engine;

namespace {
// An empty cell means the locale has no text for that key, not that its text is blank.
constexpr std::string_view kTable =
    "keys,en,pt,pt_BR,de\n"
    "NEW_DAY,New day,Novo dia,Novo dia!,Neuer Tag\n"
    "GOLD,Gold,Ouro,,\n"        // no Brazilian or German text: falls back
    "ONLY_EN,English only,,,\n"
    "BR_ONLY,,,So no Brasil,\n";  // no English text either
}  // namespace

TEST(Translations, LocaleFallsBackToLanguageThenEnglishThenKey) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text(kTable, "text.csv"));
    struct Case {
        std::string_view locale, key, expected;
    };
    // "pt_BR" finds its GOLD cell empty and takes "Ouro" from "pt". The search does not go the
    // other way: "pt" ignores the Brazilian text of BR_ONLY, finds no English one and shows the
    // key. "pt-BR" is read as "pt_BR".
    const Case cases[] = {
        {"pt_BR", "NEW_DAY", "Novo dia!"},   {"pt_BR", "GOLD", "Ouro"},         {"pt_BR", "ONLY_EN", "English only"},
        {"pt-BR", "NEW_DAY", "Novo dia!"},   {"pt_PT", "NEW_DAY", "Novo dia"},  {"pt", "BR_ONLY", "BR_ONLY"},
        {"de", "GOLD", "Gold"},              {"fr", "NEW_DAY", "New day"},      {"en", "UNKNOWN", "UNKNOWN"},
        {"de_AT", "NEW_DAY", "Neuer Tag"},   {"pt_BR", "BR_ONLY", "So no Brasil"}, {"en", "", ""},
    };
    for (const auto& c : cases) {
        t.set_locale(c.locale);
        EXPECT_EQ(t.tr(c.key), c.expected) << c.locale << " " << c.key;
    }
    EXPECT_EQ(t.available_locales(), (std::vector<std::string>{"en", "pt", "pt_BR", "de"}));
    EXPECT_TRUE(t.has("GOLD"));
    EXPECT_FALSE(t.has("UNKNOWN"));

    // "fr" has no column, so the lookup goes straight to the fallback, now German instead of
    // English.
    t.set_fallback_locale("de");
    t.set_locale("fr");
    EXPECT_EQ(t.tr("NEW_DAY"), "Neuer Tag");
}

TEST(Translations, KeysColumnAnywhereAndLaterTablesOverride) {
    Translations t;
    // The header names the column that holds the keys, here the second one; the others are locales
    // in header order. No locale has been set yet, and the lookup below gives English.
    ASSERT_TRUE(t.load_csv_text("en,keys,de\nHello,HELLO,Hallo\n", "a.csv"));
    EXPECT_EQ(t.tr("HELLO"), "Hello");
    // Without a "keys" column the first column holds the keys.
    ASSERT_TRUE(t.load_csv_text("id,en\nHELLO,Hi\nBYE,Bye\n", "b.csv"));
    EXPECT_EQ(t.tr("HELLO"), "Hi");
    EXPECT_EQ(t.tr("BYE"), "Bye");
    t.set_locale("de");
    EXPECT_EQ(t.tr("HELLO"), "Hallo");  // the second table had no German and kept the first's
    EXPECT_EQ(t.available_locales(), (std::vector<std::string>{"en", "de"}));
}

TEST(Translations, LocaleChangedOnlyOnChange) {
    Translations t;
    std::vector<std::string> seen;
    t.locale_changed.connect([&](const std::string& l) { seen.push_back(l); });
    t.set_locale("de");
    t.set_locale("de");
    // The hyphen becomes an underscore before the comparison, so the next call asks for the locale
    // already set and emits nothing.
    t.set_locale("pt-BR");
    t.set_locale("pt_BR");
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "pt_BR"}));
    EXPECT_EQ(t.locale(), "pt_BR");
}

TEST(Translations, BadFilesAreReportedAndChangeNothing) {
    TempFolder tmp;
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en\nA,a\n", "ok.csv"));
    auto missing = t.load_csv(tmp / "missing.csv");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing.csv"), std::string::npos);

    std::ofstream(tmp / "broken.csv") << "keys,en\nA,\"b\nB,c\n";
    auto broken = t.load_csv(tmp / "broken.csv");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().message.find("broken.csv: line 2"), std::string::npos);
    EXPECT_EQ(t.tr("A"), "a");
    EXPECT_FALSE(t.load_csv_text("", "empty.csv"));

    std::ofstream(tmp / "good.csv") << "keys,en\nB,b from file\n";
    ASSERT_TRUE(t.load_csv(tmp / "good.csv"));
    EXPECT_EQ(t.tr("B"), "b from file");
}

TEST(Translations, FormattedTranslation) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,de\nWAVE,Wave %d of %s,Welle %d von %s\n", "t.csv"));
    t.set_locale("de");
    // The template is looked up in the current locale first and then filled, so the arguments go
    // into the German text.
    EXPECT_EQ(t.tr_format("WAVE", {3, "10"}), "Welle 3 von 10");
}

TEST(Translations, RowsThatWouldShowARawKeyOrABrokenLineRefuseTheTable) {
    struct Case {
        std::string_view table, says;
    };
    const Case cases[] = {
        {"keys,en,zh\nA,a,甲\n,b,乙\n", "bad.csv: line 3: a row without a key"},
        {"keys,en,zh\nA,a,甲\nB,b,乙\nA,c,丙\n", "bad.csv: line 4: the key A again (first on line 2)"},
        {"keys,en,zh\nA,Wave %d,波次\n", "bad.csv: line 2: A: the zh text has the places none, the en text %d"},
        {"keys,zh,en\nA,{name}的{time},{name}\n", "bad.csv: line 2: A: the zh text has the places {name} {time}, the en text {name}"},
        {"keys,en,zh\nA,\"%s of %d\",%s/%s\n", "bad.csv: line 2: A: the zh text has the places %s %s"},
        {"keys,en,zh\nQ,\"Multi\nline\",x\nA,%.1f%%,%.2f%%\n", "bad.csv: line 4: A:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Translations t;
        // A good table goes in first, so each case can show that the refusal left its row and its
        // single locale alone.
        ASSERT_TRUE(t.load_csv_text("keys,en\nKEPT,kept\n", "first.csv"));
        auto loaded = t.load_csv_text(c.table, "bad.csv");
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().message.find(c.says), std::string::npos) << loaded.error().message;
        // Nothing of the refused table is taken in: not its rows, not its locales.
        EXPECT_FALSE(t.has("A"));
        EXPECT_EQ(t.available_locales(), std::vector<std::string>{"en"});
        EXPECT_EQ(t.tr("KEPT"), "kept");
    }
    // Places may move, and "%%" is no place; a text left empty falls back and is no refusal.
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,zh\nA,%s hits %d,%d 次命中 %s\nB,50%% of {name},{name}的一半\nC,%s,\n", "ok.csv"));
}

TEST(Translations, LookupsWithoutATextAreCountedAndNamed) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,zh\nBOTH,Both,都有\nEN_ONLY,English only,\nZH_ONLY,,只有中文\n", "t.csv"));
    EXPECT_EQ(t.miss_report(), "no missed keys");

    t.set_locale("zh");
    // Two kinds of miss are kept apart: EN_ONLY has a row but no zh text and is a missed key,
    // while NO_ROW has no row and is an absent one. A repeated lookup counts again, but its key is
    // listed once.
    for (const char* key : {"BOTH", "ZH_ONLY", "", "EN_ONLY", "EN_ONLY", "NO_ROW"}) (void)t.tr(key);
    EXPECT_EQ(t.tr("EN_ONLY"), "English only");  // what shows meanwhile: the English text
    // Two lookups of EN_ONLY in the loop and one just above make 3. The fallback text was shown,
    // and it still counts as a miss.
    EXPECT_EQ(t.missed_lookups(), 3u);
    EXPECT_EQ(t.missed_keys(), std::vector<std::string>{"EN_ONLY"});
    EXPECT_EQ(t.absent_lookups(), 1u);
    EXPECT_EQ(t.absent_keys(), std::vector<std::string>{"NO_ROW"});
    EXPECT_EQ(t.miss_report(), "3 lookups of 1 key without a text in zh (EN_ONLY); 1 lookup of 1 key with no row (NO_ROW)");
    EXPECT_FALSE(t.has("NO_ROW"));  // asking whether a key is there is no lookup
    EXPECT_EQ(t.absent_lookups(), 1u);

    // Clears the counts and names gathered under zh, so the checks below see only the lookups made
    // in English.
    t.reset_misses();
    t.set_locale("en");
    EXPECT_EQ(t.tr("ZH_ONLY"), "ZH_ONLY");  // no English and no fallback: the raw key shows
    (void)t.tr_format("BOTH", {});
    EXPECT_EQ(t.missed_keys(), std::vector<std::string>{"ZH_ONLY"});
    EXPECT_EQ(t.absent_lookups(), 0u);

    // A locale the tables do not have misses every key, even though the English text shows.
    t.reset_misses();
    t.set_locale("fr");
    EXPECT_EQ(t.tr("BOTH"), "Both");
    EXPECT_EQ(t.missed_keys(), std::vector<std::string>{"BOTH"});
    // Clearing the tables also drops the miss just counted for BOTH.
    t.clear();
    EXPECT_EQ(t.missed_lookups(), 0u);
}

// Controls hand finished texts through the tables as well: only a text written as a key is a miss.
TEST(Translations, AShownTextCountsAsAMissOnlyWhenItIsWrittenAsAKey) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,zh\nSTART,Start,开始\nday_night,Day and night,\n", "t.csv"));
    t.set_locale("zh");
    struct Case {
        std::string_view text, shown;
        bool missed;
    };
    // Two plain capitals such as "HP" and "OK" pass as finished text, while "BAG" with three
    // counts as a key, and so does "A_" with its underscore. The lower-case day_night has a row
    // but no zh text: it shows the English and is still not counted.
    const Case cases[] = {
        {"START", "开始", false}, {"Menu", "Menu", false},          {"开始", "开始", false}, {"12", "12", false},
        {"HP", "HP", false},      {"OK", "OK", false},              {"NO_ROW", "NO_ROW", true}, {"GAME_HINT_1", "GAME_HINT_1", true},
        {"BAG", "BAG", true},     {"day_night", "Day and night", false}, {"A_", "A_", true}, {"", "", false},
    };
    for (const auto& c : cases) {
        t.reset_misses();
        EXPECT_EQ(t.tr_shown(c.text), c.shown) << c.text;
        // The two counters are added because a miss may be of either kind; the flag only says
        // whether there was one.
        EXPECT_EQ(t.missed_lookups() + t.absent_lookups(), c.missed ? 1u : 0u) << c.text;
    }
}

TEST(Translations, APinnedLocaleHoldsWhateverIsAskedLater) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,zh\nA,a,甲\n", "t.csv"));
    // Pinning switches the locale at once, without a set_locale call, and the later request for
    // English is ignored.
    t.pin_locale("zh");
    EXPECT_EQ(t.tr("A"), "甲");
    t.set_locale("en");
    EXPECT_EQ(t.locale(), "zh");
    EXPECT_EQ(t.pinned_locale(), "zh");
    // After this call set_locale takes effect again. English is asked for once more, so the test
    // does not rely on the earlier request being remembered.
    t.pin_locale("");
    t.set_locale("en");
    EXPECT_EQ(t.tr("A"), "a");
}

// The guard tests use to keep raw keys off the screens: it fails at the first miss, naming it.
TEST(Translations, TheNoMissedTextsGuardFailsAtTheFirstMissNamingTheKey) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text("keys,en,zh\nBOTH,Both,都有\nEN_ONLY,English only,\n", "t.csv"));
    t.set_locale("zh");
    (void)t.tr("NO_ROW");  // before the guard: not its business
    // The macro demands exactly one non-fatal failure containing the given words. EN_ONLY causes
    // it, and NO_ROW after it must not add a second. BOTH has a zh text and passes.
    EXPECT_NONFATAL_FAILURE(
        {
            const game::fakes::NoMissedTexts guard(t);
            (void)t.tr("BOTH");
            (void)t.tr("EN_ONLY");
            (void)t.tr("NO_ROW");
        },
        "the key EN_ONLY has no text in zh");
    {
        // By now the table has misses counted from the block above, so this guard must judge only
        // what happens after it is made. "Menu" has no row, but it is not written as a key, so
        // nothing fails.
        const game::fakes::NoMissedTexts guard(t);
        (void)t.tr("BOTH");
        (void)t.tr_shown("Menu");
    }
}
