/*
 * Checks Fnv1a64 against known values, then uses it as the reference for ContentHash, which must
 * give the same hash for a file's bytes as hex text, or nothing when the path cannot be read.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "Engine/analysis/ContentHash.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace engine::analysis {
namespace {

std::uint64_t Hash(std::string_view s) {
    return Fnv1a64(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size()));
}

TEST(ContentHash, MatchesPublishedFnv1a64Values) {
    EXPECT_EQ(Hash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Hash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Hash("foobar"), 0x85944171f73967e8ULL);
}

TEST(ContentHash, OfAFileIsTheHashOfItsBytesInHex) {
    tamsine::testaudio::TempFolder folder;
    // Larger than one read buffer, so the streamed hash must carry its state across reads.
    std::string bytes(200000, '\0');
    // 251 is prime, so the pattern runs through all values from 0 to 250 before repeating, zero
    // bytes included.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) % 251);
    tamsine::testaudio::WriteText(folder / "song.bin", bytes);
    const auto hex = ContentHash(folder / "song.bin");
    ASSERT_TRUE(hex.has_value());
    char expected[17];
    // Sixteen digits with leading zeros kept, plus the terminator, fill the 17 characters.
    std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(Hash(bytes)));
    EXPECT_EQ(*hex, expected);

    // One flipped bit at the same length must change the hash.
    bytes[100000] ^= 1;
    tamsine::testaudio::WriteText(folder / "other.bin", bytes);
    EXPECT_NE(*ContentHash(folder / "other.bin"), *hex);
}

TEST(ContentHash, IsAbsentForWhatCannotBeRead) {
    tamsine::testaudio::TempFolder folder;
    EXPECT_FALSE(ContentHash(folder / "missing.wav").has_value());
    EXPECT_FALSE(ContentHash(folder.Path()).has_value());
}

}  // namespace
}  // namespace engine::analysis
