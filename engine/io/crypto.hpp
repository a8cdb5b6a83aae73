#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/files.hpp"
#include "engine/io/result.hpp"

namespace engine {

// Password-encrypted files.
//
// Layout (all of it is authenticated; the header is the associated data):
//   magic "TVLE" | version 1 | salt (16) | key check (16) | nonce (24) | ciphertext + tag (16)
// The key is Argon2id (crypto_pwhash) of the password and the salt, with the fixed cost of
// version 1: kPwhashOps passes over kPwhashMemory bytes. The key check is a keyed hash of a fixed
// text under the key, so a wrong password is told apart from a damaged file. The cipher is
// XChaCha20-Poly1305 with a random nonce per write.
//
// Errors: ErrorCode::NotEncrypted (no magic: a plain or foreign file), WrongPassword, Damaged
// (cut short, changed, or an unknown version).
inline constexpr std::size_t kPwhashOps = 2;
inline constexpr std::size_t kPwhashMemory = 64u << 20;

Result<Bytes> encrypt(std::span<const std::uint8_t> plain, std::string_view password);
// `source` names the data in error messages (the file's path).
Result<Bytes> decrypt(std::span<const std::uint8_t> sealed, std::string_view password, std::string_view source = "data");

// True when the bytes start like an encrypted file (the magic), whatever their state.
bool looks_encrypted(std::span<const std::uint8_t> bytes);

// Encrypted files, written atomically like write_atomic.
Result<void> write_encrypted(const std::filesystem::path& file, std::span<const std::uint8_t> plain, std::string_view password);
Result<void> write_encrypted(const std::filesystem::path& file, std::string_view text, std::string_view password);
Result<Bytes> read_encrypted(const std::filesystem::path& file, std::string_view password);
Result<std::string> read_encrypted_text(const std::filesystem::path& file, std::string_view password);

// Keys are derived once per process for each password and salt; this forgets them (tests, or
// after the player changes a password).
void clear_key_cache();
// How many keys were derived so far (tests check the cache works).
std::size_t key_derivations();

}  // namespace engine
