/*
 * Checks sha256Hex against published digests, written as lower-case hex.
 */
#include "server/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes the length along, so an empty text or one with zero bytes is hashed whole.
std::string digestOf(const std::string& text) {
    return sha256Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// FIPS 180-4's examples: the empty message, one block, and the lengths where
// the padding takes a second block.
TEST(Sha256Test, StandardVectors) {
    // Padding adds at least nine bytes: 56 + 9 = 65 no longer fits a 64-byte block. A million is
    // exactly 15625 blocks, so there the padding fills one of its own.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& each : cases) EXPECT_EQ(digestOf(each.message), each.digest) << each.message.size() << " bytes";
}

}  // namespace
