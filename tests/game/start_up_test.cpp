// The language a game starts in: the system's when the game ships it and the save names none,
// else the save's.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "fakes/fake_os.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/start_up.hpp"

namespace game {
namespace {

struct LanguageCase {
    const char* system;  // the system's language
    const char* saved;   // the save's "locale"; empty: a new player with no save
    const char* shown;   // the language of the texts once the game is up
};

class StartUpLanguageTest : public fakes::ServicesTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    ~StartUpLanguageTest() override {
        for (const std::string& name : added_) engine::scenes().remove(name);
        engine::translations().set_locale("en");
        if (!translated_) engine::translations().clear();
    }
    void TearDown() override {
        log.warnings();  // the shipped tables' load reports belong to other suites
        log.errors();
        fakes::ServicesTest::TearDown();
    }
    void start() {
        translated_ = engine::translations().has("TITLE");
        const std::vector<std::string> before = engine::scenes().names();
        start_up::begin(svc().global);
        const std::vector<std::string> after = engine::scenes().names();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added_));
        for (int i = 0; i < 600 && !svc().global.main; ++i) tree.step(1.0 / 60.0);
    }

private:
    bool translated_ = false;
    std::vector<std::string> added_;
};

TEST_P(StartUpLanguageTest, TheTextsSpeakTheSystemsLanguageUnlessTheSaveNamesOne) {
    const LanguageCase& c = GetParam();
    if (*c.saved) {
        svc().global.locale = c.saved;
        ASSERT_TRUE(svc().saves.save_all());
    }
    engine::translations().set_locale("en");  // as a program that has only just begun
    const fakes::ScopedOs os("Linux", c.system);
    start();
    ASSERT_TRUE(svc().global.main) << "the main scene never came up";
    EXPECT_EQ(engine::translations().locale(), c.shown);
    EXPECT_EQ(svc().global.locale.get(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Languages, StartUpLanguageTest,
                         ::testing::Values(LanguageCase{"zh_CN", "", "zh"}, LanguageCase{"fr_FR", "", "en"},
                                           LanguageCase{"zh_CN", "en", "en"}, LanguageCase{"en_US", "zh", "zh"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.system) + "_saved_" + (*info.param.saved ? info.param.saved : "none");
                         });

}  // namespace
}  // namespace game
