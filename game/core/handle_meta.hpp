#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/signal.hpp"
#include "game/core/meta.hpp"

namespace game {

// The keyword side of a rich-text label whose links explain themselves: it holds the label's
// text and link type and passes a clicked link to the hub, which opens the keyword popup. It
// works with any label that reports clicked links through `meta_clicked(target)`.
class HandleMeta {
public:
    HandleMeta() = default;
    explicit HandleMeta(std::string text, std::string_view type = Meta::DEFAULT)
        : type(type), text_(std::move(text)) {}
    HandleMeta(const HandleMeta&) = delete;
    HandleMeta& operator=(const HandleMeta&) = delete;
    ~HandleMeta() { connection_.disconnect(); }

    std::string type{Meta::DEFAULT};  // passed on with every click ("default" or "monster buff")
    bool handle_meta = true;          // clicks are passed on only while on

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

    // Sets every link of the text in the black bold style, each link on its own.
    void bold_meta() { text_ = bold_links(text_); }
    // Centres the whole text.
    void center();

    // A link was clicked: with handle_meta on, the hub shows the keyword popup.
    void on_meta_clicked(std::string_view target) const;

    // Connects a label's link clicks (and turns its link underline off where it has one). The
    // connection ends with this object.
    template <class Label>
    void attach(Label& label) {
        connection_.disconnect();
        if constexpr (requires { label.set_meta_underline(false); }) label.set_meta_underline(false);
        connection_ = label.meta_clicked.connect([this](const std::string& target) { on_meta_clicked(target); });
    }

    // "[i]" before each "[url" and "[/i]" after each "[/url]".
    static std::string bold_links(std::string_view text);

private:
    std::string text_;
    engine::Connection connection_;
};

}  // namespace game
