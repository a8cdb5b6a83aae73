#include <gtest/gtest.h>

#include <fstream>

#include "engine/i18n/translations.hpp"
#include "../io/temp_folder.hpp"

using namespace engine;

namespace {
constexpr std::string_view kTable =
    "keys,en,pt,pt_BR,de\n"
    "NEW_DAY,New day,Novo dia,Novo dia!,Neuer Tag\n"
    "GOLD,Gold,Ouro,,\n"        // no Brazilian or German text: falls back
    "ONLY_EN,English only,,,\n"
    "BR_ONLY,,,So no Brasil,\n"  // no English text either
    ",ignored,,,\n";             // rows without a key are skipped
}  // namespace

TEST(Translations, LocaleFallsBackToLanguageThenEnglishThenKey) {
    Translations t;
    ASSERT_TRUE(t.load_csv_text(kTable, "text.csv"));
    struct Case {
        std::string_view locale, key, expected;
    };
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

    t.set_fallback_locale("de");
    t.set_locale("fr");
    EXPECT_EQ(t.tr("NEW_DAY"), "Neuer Tag");
}

TEST(Translations, KeysColumnAnywhereAndLaterTablesOverride) {
    Translations t;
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
    EXPECT_EQ(t.tr_format("WAVE", {3, "10"}), "Welle 3 von 10");
}
