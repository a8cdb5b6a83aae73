#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Operating-system services the game uses. The engine's default answers headless runs (an
// in-memory clipboard, links only logged, the locale from the environment); the SDL back end
// installs its own for the clipboard, links and the window.
class Os {
public:
    virtual ~Os() = default;

    virtual std::string clipboard_get() { return clipboard_; }
    virtual void clipboard_set(std::string_view text) { clipboard_ = std::string(text); }
    // Opens an http(s) link in the browser. Other schemes are refused (false).
    virtual bool open_url(std::string_view url);
    // "en", "de", "pt_BR", ... from the environment (LC_ALL, LC_MESSAGES, LANG), "en" when unset.
    virtual std::string system_locale() const;
    // "Linux", "Windows", "macOS", "Android", "iOS", "Web".
    virtual std::string os_name() const { return "Linux"; }
    // Keep the screen on (held off while a run plays); no-op headless.
    virtual void set_keep_screen_on(bool /*on*/) {}

    // Seconds since the Unix epoch, from the system clock.
    virtual double unix_time() const;
    // Environment variables.
    std::optional<std::string> env_get(const std::string& name) const;
    bool env_set(const std::string& name, const std::string& value);

    const std::string& last_opened_url() const { return last_url_; }

protected:
    std::string clipboard_;
    std::string last_url_;
};

Os& os();
void set_os(std::unique_ptr<Os> impl);  // nullptr restores the headless default

}  // namespace engine
