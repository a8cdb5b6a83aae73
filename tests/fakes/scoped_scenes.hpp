#pragma once
// The scene registry and the loaded texts outlive a test. A test that starts the game (which
// registers the main scene and the loader's scenes and reads the tables) holds one of these: at
// its end the scenes it added go again, so suites that register stand-ins of their own still get
// theirs, the language is English again, and tables the test had the loader read are dropped.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"

namespace game::fakes {

class ScopedScenes {
public:
    ScopedScenes() : before_(engine::scenes().names()), translated_(engine::translations().has("TITLE")) {}
    ~ScopedScenes() {
        const std::vector<std::string> after = engine::scenes().names();
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before_.begin(), before_.end(), std::back_inserter(added));
        for (const std::string& name : added) engine::scenes().remove(name);
        engine::translations().set_locale("en");
        if (!translated_) engine::translations().clear();
    }
    ScopedScenes(const ScopedScenes&) = delete;
    ScopedScenes& operator=(const ScopedScenes&) = delete;

private:
    std::vector<std::string> before_;
    bool translated_;
};

}  // namespace game::fakes
