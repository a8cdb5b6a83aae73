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
#include "fakes/scoped_scenes.hpp"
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
    void TearDown() override {
        log.warnings();  // the shipped tables' load reports belong to other suites
        log.errors();
        fakes::ServicesTest::TearDown();
    }
    void start() {
        start_up::begin(svc().global);
        for (int i = 0; i < 600 && !svc().global.main; ++i) tree.step(1.0 / 60.0);
    }

private:
    fakes::ScopedScenes scenes_;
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
