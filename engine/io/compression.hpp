#pragma once
#include <cstdint>
#include <span>

#include "engine/io/files.hpp"
#include "engine/io/result.hpp"

namespace engine {

// DEFLATE in the zlib format (RFC 1950: header, DEFLATE data, Adler-32 check).
Result<Bytes> zlib_compress(std::span<const std::uint8_t> data, int level = -1);  // -1: zlib's default level
// Inflates with no limit on the output size. Data that is cut short, fails its check or has bytes
// after the end of the stream is refused with ErrorCode::Damaged.
Result<Bytes> zlib_decompress(std::span<const std::uint8_t> data);
// The same, refusing (ErrorCode::Damaged) data that would inflate past `max_size` bytes: for
// outside input such as an imported text.
Result<Bytes> zlib_decompress(std::span<const std::uint8_t> data, std::size_t max_size);

}  // namespace engine
