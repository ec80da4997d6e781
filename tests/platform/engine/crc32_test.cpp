/*
 * Checks Crc32 against well-known CRC-32 values and against a slow bit-by-bit version, over many
 * lengths and start offsets, and checks that a sum continued across two pieces equals the sum of
 * the whole.
 */
#include "platform/core/crc32.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace ts {
namespace {

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The byte-at-a-time definition, to hold the eight-byte path against at every length and offset.
uint32_t BitwiseCrc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xffffffffu;
    for (uint8_t b : bytes) {
        crc ^= b;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(Crc32, GivesTheKnownValues) {
    const struct {
        std::string_view text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xe8b7be43u},
        {"123456789", 0xcbf43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414fa339u},
    };
    for (const auto& c : cases) EXPECT_EQ(Crc32(BytesOf(c.text)), c.crc) << c.text;
    const std::vector<uint8_t> zeros(32, 0), ones(32, 0xff);
    EXPECT_EQ(Crc32(zeros), 0x190a55adu);
    EXPECT_EQ(Crc32(ones), 0xff6cab0bu);
}

TEST(Crc32, EveryLengthAndAlignmentAndAnyPiecesGiveTheSameSum) {
    std::vector<uint8_t> data(300);
    uint32_t state = 7;
    // A fixed seed makes a failure repeatable; the top byte is used because the low bits of such a
    // generator repeat quickly.
    for (uint8_t& b : data) b = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    const std::span<const uint8_t> all(data);
    // Nine starts cover all offsets within eight bytes, and steps of 7 reach all remainders modulo
    // 8.
    for (size_t start = 0; start < 9; ++start)
        for (size_t length = 0; start + length <= data.size(); length += 7) {
            const std::span<const uint8_t> piece = all.subspan(start, length);
            ASSERT_EQ(Crc32(piece), BitwiseCrc32(piece)) << start << " + " << length;
        }
    const uint32_t whole = Crc32(all);
    // The first piece's sum seeds the second. Cuts at 0 and 300 leave one piece empty.
    for (size_t cut : {0u, 1u, 5u, 8u, 13u, 299u, 300u})
        EXPECT_EQ(Crc32(all.subspan(cut), Crc32(all.first(cut))), whole) << "cut at " << cut;
}

}  // namespace
}  // namespace ts
