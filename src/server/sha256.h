// SHA-256, by which a replay file is kept once and named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The digest of the bytes as 64 lowercase hex digits.
std::string sha256Hex(const std::uint8_t* bytes, std::size_t size);
