#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/files.hpp"
#include "engine/io/result.hpp"

namespace engine {

// Base64 with the standard alphabet and "=" padding, on one line.
std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view text);
// Blanks and line breaks around or inside the text are ignored (pasted text, wrapped lines); any
// other character outside the alphabet, or missing padding, is an ErrorCode::Parse error.
Result<Bytes> base64_decode(std::string_view text);

}  // namespace engine
