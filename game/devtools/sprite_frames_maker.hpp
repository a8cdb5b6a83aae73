#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Makes a new set of frame animations for a character from an existing one: the template's row
// of the art manifest (cell size, every animation with its frame count and speed, margins and
// kind) copied onto a new sprite sheet under a new name. The result is a manifest of one row,
// ready to join assets/art/manifest.csv.
class SpriteFramesMaker {
public:
    struct Request {
        std::string template_name;  // a fighter of the manifest
        std::string sheet;          // a PNG of the resources, at least as large as the template's
        std::string output;         // the new manifest file; its stem names the new set
    };

    // Why the request cannot be made (a missing template or sheet, a sheet too small for the
    // template's frames, a name already taken); nothing when it can.
    static std::optional<std::string> check(const Request& r, const std::string& manifest_text);
    // The new manifest: the header and the new row. Call after check.
    static std::string make(const Request& r, const std::string& manifest_text);
    // The new set's name: the output's stem.
    static std::string name_of(const Request& r);
};

}  // namespace game
