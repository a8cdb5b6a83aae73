#pragma once
#include <string>
#include <string_view>

#include "engine/os/os.hpp"

namespace platform {

// The operating system through SDL: the system clipboard, the browser, the preferred language
// and the screen saver. Without a video device the engine's in-memory clipboard stands in.
class SdlOs : public engine::Os {
public:
    std::string clipboard_get() override;
    void clipboard_set(std::string_view text) override;
    // Only http and https links reach the browser: a link from a data table or a save must not
    // start a program or open a local file.
    bool open_url(std::string_view url) override;
    std::string system_locale() const override;
    void set_keep_screen_on(bool on) override;

    bool keeps_screen_on() const { return keep_on_; }
    std::string documents_dir() const;

private:
    bool keep_on_ = false;
};

}  // namespace platform
