#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/os/os.hpp"

namespace game::fakes {

// A platform with a chosen system name and language, installed for the life of the object.
class FakeOs : public engine::Os {
public:
    FakeOs(std::string os_name, std::string locale) : name_(std::move(os_name)), locale_(std::move(locale)) {}
    std::string os_name() const override { return name_; }
    std::string system_locale() const override { return locale_; }

private:
    std::string name_;
    std::string locale_;
};

class ScopedOs {
public:
    explicit ScopedOs(std::string os_name = "Linux", std::string locale = "en_US") {
        engine::set_os(std::make_unique<FakeOs>(std::move(os_name), std::move(locale)));
    }
    ~ScopedOs() { engine::set_os(nullptr); }
    ScopedOs(const ScopedOs&) = delete;
    ScopedOs& operator=(const ScopedOs&) = delete;
};

}  // namespace game::fakes
