#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/control.hpp"

namespace engine {

// The rich-text subset the game writes: [b], [i], [center], [right], [color=#rrggbb] or
// [color=#aarrggbb], [url=payload] (or [url]payload[/url]), [img]path[/img] or
// [img=WxH]path[/img] for inline icons, and [lb] / [rb] for literal brackets. Anything else -- an
// unknown tag, a tag never closed, a closing tag with no opening one, a bracket never shut --
// shows as plain text.
struct RichStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<std::string> url;
    HAlign align = HAlign::Left;
    bool operator==(const RichStyle&) const = default;
};

struct RichSpan {
    enum class Kind : std::uint8_t { Text, Image, Newline };
    Kind kind = Kind::Text;
    std::string text;      // Text: the characters; Image: the texture path
    Vec2 image_size;       // Image: 0 means the texture's own size (or the line height)
    RichStyle style;
    bool operator==(const RichSpan&) const = default;
};

struct RichDocument {
    std::vector<RichSpan> spans;  // adjacent texts of one style are merged
    bool operator==(const RichDocument&) const = default;

    std::string plain_text() const;  // images and tags dropped
    // Markup that parses back to this document.
    std::string to_bbcode() const;
};

RichDocument parse_bbcode(std::string_view markup);
// Text from outside (a player-typed name, an imported file) made safe to put into markup: it
// shows exactly as typed and can never open a tag.
std::string escape_bbcode(std::string_view text);

}  // namespace engine
