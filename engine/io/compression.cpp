/*
 * Packs and unpacks whole zlib streams in memory, looping over zlib calls and growing the output
 * buffer when it fills up. Both directions work out the zlib pointers anew from byte offsets on
 * each pass, because a resize can move the vector and because uInt may be narrower than size_t. A
 * started z_stream is ended before each return, and the caller gets the full result or an error,
 * not partial output.
 */
#include "engine/io/compression.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace engine {

namespace {
// zlib counts in uInt; larger inputs go through in pieces.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
}  // namespace

Result<Bytes> zlib_compress(std::span<const std::uint8_t> data, int level) {
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK) return make_error(ErrorCode::BadArgument, "cannot compress: bad level " + std::to_string(level));
    // deflateBound gives an upper limit for the compressed size, so the doubling in the loop is a
    // fallback for output that does not fit.
    Bytes out(deflateBound(&zs, static_cast<uLong>(std::min<std::size_t>(data.size(), std::numeric_limits<uLong>::max()))) + 16);
    std::size_t in_pos = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const std::size_t in_chunk = std::min(data.size() - in_pos, kMaxChunk);
        zs.next_in = const_cast<Bytef*>(data.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_chunk);
        if (zs.total_out >= out.size()) out.resize(out.size() * 2);
        const std::size_t out_pos = zs.total_out;
        zs.next_out = out.data() + out_pos;
        zs.avail_out = static_cast<uInt>(std::min(out.size() - out_pos, kMaxChunk));
        // Z_FINISH may go only with the last piece. Empty input gets it on the first pass and
        // still produces a valid stream.
        const int flush = in_pos + in_chunk == data.size() ? Z_FINISH : Z_NO_FLUSH;
        rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            return make_error(ErrorCode::Failed, "cannot compress: zlib stream error");
        }
        // avail_in now holds what zlib left unread, and those bytes are offered again on the next
        // pass.
        in_pos += in_chunk - zs.avail_in;
    }
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

Result<Bytes> zlib_decompress(std::span<const std::uint8_t> data) {
    return zlib_decompress(data, std::numeric_limits<std::size_t>::max());
}

Result<Bytes> zlib_decompress(std::span<const std::uint8_t> data, std::size_t max_size) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return make_error(ErrorCode::Failed, "cannot decompress: zlib did not start");
    // Four times the input, at least 256 bytes, then cut to max_size: 10 bytes of input reserve
    // 256 and 100 reserve 400, but with a max_size of 50 both reserve 50.
    Bytes out(std::min(std::max<std::size_t>(data.size() * 4, 256), max_size));
    std::size_t in_pos = 0;
    std::size_t out_pos = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Reached only while the stream has not ended. Testing before the growth step also ensures
        // that the resize below has room left to add.
        if (out_pos >= max_size) {
            inflateEnd(&zs);
            return make_error(ErrorCode::Damaged, "cannot decompress: the data inflates past " +
                                                      std::to_string(max_size) + " bytes");
        }
        if (out_pos == out.size()) out.resize(std::min(out.size() * 2, max_size));  // grows as the data needs
        const std::size_t in_chunk = std::min(data.size() - in_pos, kMaxChunk);
        zs.next_in = const_cast<Bytef*>(data.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_chunk);
        zs.next_out = out.data() + out_pos;
        zs.avail_out = static_cast<uInt>(std::min(out.size() - out_pos, kMaxChunk));
        const uInt out_before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        in_pos += in_chunk - zs.avail_in;
        out_pos += out_before - zs.avail_out;
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            // zlib leaves msg null in some cases, such as a stream that asks for a preset
            // dictionary.
            std::string why = zs.msg ? zs.msg : "bad data";
            inflateEnd(&zs);
            return make_error(ErrorCode::Damaged, "cannot decompress: " + why);
        }
        // No progress possible: all input used and output space left, yet no end of stream.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && in_pos == data.size() && zs.avail_out > 0)) {
            inflateEnd(&zs);
            return make_error(ErrorCode::Damaged, "cannot decompress: the data is cut short");
        }
    }
    inflateEnd(&zs);
    // If the stream ends after 10 bytes of a 12-byte input, the 2 left over make the whole input
    // an error.
    if (in_pos != data.size())
        return make_error(ErrorCode::Damaged, "cannot decompress: " + std::to_string(data.size() - in_pos) +
                                                  " bytes after the end of the data");
    out.resize(out_pos);
    return out;
}

}  // namespace engine
