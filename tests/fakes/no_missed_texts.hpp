#pragma once
// Guards a test against raw keys on screen: every lookup that finds no text in the current locale
// (or no row at all) fails the test at the first such lookup, naming the key; had none failed, the
// guard's end still checks that the count stayed at zero.
//
//     const game::fakes::NoMissedTexts guard;   // in the test body, or as a fixture member
//     ... play the screens ...
//
// It watches the game's one set of tables (engine::translations()); load them before play.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/i18n/translations.hpp"

namespace game::fakes {

// Passes while no lookup since the last reset missed; else names the keys.
inline ::testing::AssertionResult NoMissedKeys(const engine::Translations& texts = engine::translations()) {
    if (texts.missed_lookups() + texts.absent_lookups() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << texts.miss_report();
}

class NoMissedTexts {
public:
    explicit NoMissedTexts(engine::Translations& texts = engine::translations()) : texts_(texts) {
        texts_.reset_misses();
        texts_.set_miss_hook([this](std::string_view key, bool absent) {
            if (failed_) return;
            failed_ = true;  // the first one only: the rest are in the report at the end
            ADD_FAILURE() << "the key " << key << (absent ? " has no row" : " has no text in " + texts_.locale());
        });
    }
    ~NoMissedTexts() {
        texts_.set_miss_hook({});
        if (!failed_) {
            EXPECT_TRUE(NoMissedKeys(texts_));
        }
    }
    NoMissedTexts(const NoMissedTexts&) = delete;
    NoMissedTexts& operator=(const NoMissedTexts&) = delete;

private:
    engine::Translations& texts_;
    bool failed_ = false;
};

}  // namespace game::fakes
