#pragma once
#include <string>

#include <vector>

#include "game/ui/credits.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class RichTextLabel;
}

namespace game {

// Thanks the community and lists the credited libraries and artists as links, each with the
// licence the game uses it under.
class CreditsPop : public Pop {
public:
    CreditsPop();

    void pop() override;
    // The whole text, centred: the community links, the libraries in their order, the artists
    // sorted by character codes.
    static std::string credits_text();
    static std::string credits_text(const std::vector<Credits::Entry>& special, const std::vector<Credits::Entry>& all);
    // An italic link; the label shows exactly as given.
    static std::string link(std::string_view label, std::string_view target);

    engine::RichTextLabel* text() const { return text_; }

protected:
    void visible_changed() override;

private:
    engine::RichTextLabel* text_ = nullptr;
};

}  // namespace game
