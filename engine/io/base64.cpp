#include "engine/io/base64.hpp"

#include <sodium.h>

namespace engine {

namespace {
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), kVariant);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

std::string base64_encode(std::string_view text) {
    return base64_encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<Bytes> base64_decode(std::string_view text) {
    // libsodium would skip a zero byte as if it were one of the ignored blanks.
    if (auto zero = text.find('\0'); zero != std::string_view::npos)
        return make_error(ErrorCode::Parse, "not Base64: bad character at position " + std::to_string(zero));
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t len = 0;
    const char* end = nullptr;
    // With an end pointer libsodium stops at the first bad character instead of failing, so the
    // check below tells where the text went wrong.
    const int rc = sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &len, &end, kVariant);
    if (rc != 0 || end != text.data() + text.size()) {
        const std::size_t at = end ? static_cast<std::size_t>(end - text.data()) : 0;
        return make_error(ErrorCode::Parse, at < text.size() ? "not Base64: bad character at position " + std::to_string(at)
                                                             : std::string("not Base64: the text is cut short"));
    }
    out.resize(len);
    return out;
}

}  // namespace engine
