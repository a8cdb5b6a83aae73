#pragma once
#include <functional>
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
}

namespace game {

// The small popup through which a save text comes in: from the clipboard, or in the web build
// from a file the player picks in the browser.
class ClipboardPop : public Pop {
public:
    // The browser's file picker: called with the callback that receives the picked file's text.
    using FilePicker = std::function<void(std::function<void(std::string)>)>;

    ClipboardPop();

    // Title "IMPORT"; the button names where the text comes from; opens the popup.
    void show_import();
    // The button: hands the text over as import_save.
    void take_text();

    // The web build's picker; without one the web build's button does nothing.
    FilePicker file_picker;

    engine::Button* button() const { return button_; }

    engine::Signal<const std::string&> import_save;

private:
    engine::Button* button_ = nullptr;
};

}  // namespace game
