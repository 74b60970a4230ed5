/*
 * Checks Util's helpers for text, digests, colours and small number tasks, mostly by running
 * tables of inputs against expected results. The tests need no engine, folders or fixture and
 * leave nothing behind, so they can run in any order. Several tables fix how odd input is treated,
 * such as characters outside ASCII, trailing commas, short colour codes and empty lists.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Util.h"

namespace varn {
namespace {

TEST(UtilTextTest, Rot47RotatesPrintableAsciiAndKeepsEverythingElse) {
    // The 94 characters from 33 to 126 form a ring and each moves 47 places: H is 72, which gives
    // 119, the letter w.
    EXPECT_EQ(Util::ROT47Str("Hello, World!"), "w6==@[ (@C=5P");
    // The two ends of the range: 33 moves to 80, P, while 126 wraps round to 79, O.
    EXPECT_EQ(Util::ROT47Str("!~"), "PO");
    EXPECT_EQ(Util::ROT47Str(""), "");
    // Spaces, line breaks, control characters and UTF-8 bytes stay.
    const std::string kept = " \n\t\r\x01 Ünïcødé";
    const std::string rotated = Util::ROT47Str(kept);
    for (size_t i = 0; i < kept.size(); ++i) {
        // Read as unsigned, UTF-8 bytes count as 128 and above, outside the rotated range.
        const auto c = static_cast<unsigned char>(kept[i]);
        if (c >= 33 && c <= 126)
            EXPECT_NE(rotated[i], kept[i]);
        else
            EXPECT_EQ(rotated[i], kept[i]);
    }
}

// Two moves of 47 make a full turn of 94, so one function serves as both encoder and decoder. The
// loop includes the zero byte, which must not end the text early.
TEST(UtilTextTest, Rot47IsItsOwnInverseOverEveryCharacter) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string once = Util::ROT47Str(all);
    for (int c = 33; c <= 126; ++c) EXPECT_NE(once[c], all[c]) << c;
    EXPECT_EQ(Util::ROT47Str(once), all);
    const std::string document = R"({"VarnLevels":[{"id":"a b","n":[1,2]}]})";
    EXPECT_EQ(Util::ROT47Str(Util::ROT47Str(document)), document);
}

// Characters outside ASCII are hashed as question marks, so texts that differ only in such
// characters share a digest.
TEST(UtilTextTest, Sha1MatchesKnownDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"café", "fa273df572023fbe97fdf4d56071b702204f5b3b"},  // as "caf?"
        {"€", "5bab61eb53176449e25c2c82f172b82cb13ffb9d"},     // one character, one '?'
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Util::SHA1Encode(text), digest) << text;
}

// The last entry is not valid UTF-8: the input is taken as raw bytes, with no replacement by
// question marks as in SHA1Encode.
TEST(UtilTextTest, Base64MatchesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Util::Base64Encode(bytes), encoded) << encoded;
}

// Only the first character is raised and the rest stays as it is, so hELLO becomes HELLO and not
// Hello.
TEST(UtilTextTest, ToTitleCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"a", "A"},       {"hello world", "Hello world"},
        {"hELLO", "HELLO"}, {"1abc", "1abc"}, {"ab", "Ab"},
    };
    for (const auto& [word, title] : cases) EXPECT_EQ(Util::ToTitleCase(word), title) << word;
}

// The cut applies to the whole joined text, so commas that end the last value go too: b with the
// value 2,, ends as b:2. Commas elsewhere stay.
TEST(UtilTextTest, ConvertToStringJoinsEntriesAndCutsTrailingCommas) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}, {"b", "2"}}, "a:1,b:2"},
        {{{"a", "1"}, {"b", "2,,"}}, "a:1,b:2"},
        {{{"a", ","}}, "a:"},
        {{{"b", "2"}, {"a", "1"}}, "b:2,a:1"},  // the dictionary's own order
    };
    for (const Case& c : cases) EXPECT_EQ(Util::ConvertToString(c.entries), c.text) << c.text;
    // A std::map hands out its entries sorted by key, so b, though listed first, comes second.
    EXPECT_EQ(Util::ConvertToString(std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}}), "a:1,b:2");
}

TEST(UtilTextTest, ConvertToGenericDictionaryKeysByTextForm) {
    const std::map<int, std::string> source{{1, "one"}, {20, "twenty"}};
    const auto converted = Util::ConvertToGenericDictionary(source);
    EXPECT_EQ(converted, (std::map<std::string, std::string>{{"1", "one"}, {"20", "twenty"}}));
}

// Each pair of hex digits is one channel divided by 255, so 80 gives 128/255, about 0.5. An empty
// code means white, and alpha is 1 in every case.
TEST(UtilTextTest, GetColorByCode) {
    struct Case {
        std::string code;
        Color color;
    };
    const Case cases[] = {
        {"", Color::White()},
        {"FF8000", {1, 128 / 255.0f, 0, 1}},
        {"ff8000", {1, 128 / 255.0f, 0, 1}},
        {"000000FF", {0, 0, 0, 1}},  // later characters ignored
        {"4b5d2a", {0x4b / 255.0f, 0x5d / 255.0f, 0x2a / 255.0f, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::GetColorByCode(c.code), c.color) << c.code;
    // The third pair is missing, which is reported differently from a pair that is not
    // hexadecimal.
    EXPECT_THROW(Util::GetColorByCode("FF80"), std::out_of_range);
    EXPECT_THROW(Util::GetColorByCode("GG8000"), std::invalid_argument);
    // A general number parser would accept -F as minus 15, so the sign has to be rejected
    // explicitly.
    EXPECT_THROW(Util::GetColorByCode("-F8000"), std::invalid_argument);
}

// With an even count the two middle values are averaged and rounded toward zero: 2 and 3 give 2,
// -3 and -2 give -2. The last row adds up to 4294967292, beyond 32 bits, so the sum needs a wider
// type.
TEST(UtilTextTest, MedianSortsInPlaceAndTakesTheMiddle) {
    struct Case {
        std::vector<int> items;
        int median;
        std::vector<int> sorted;
    };
    const Case cases[] = {
        {{5, 1, 3}, 3, {1, 3, 5}},
        {{4, 1, 3, 2}, 2, {1, 2, 3, 4}},
        {{-3, -2}, -2, {-3, -2}},
        {{7}, 7, {7}},
        {{2147483647, 2147483645}, 2147483646, {2147483645, 2147483647}},
    };
    // Copied on purpose, because Median reorders the vector it is given and the table is const.
    for (Case c : cases) {
        EXPECT_EQ(Util::Median(c.items), c.median);
        EXPECT_EQ(c.items, c.sorted);
    }
    std::vector<int> empty;
    EXPECT_THROW(Util::Median(empty), std::out_of_range);
}

// The type held decides, not the value: 5 counts as a number in 32 or 64 signed bits or as a float
// or double, but not in narrower or unsigned types or as text.
TEST(UtilTextTest, IsNumberOnlyForWideIntegersAndFloats) {
    const std::pair<std::any, bool> cases[] = {
        {std::any(int32_t{5}), true},   {std::any(int64_t{5}), true},        {std::any(5.0f), true},
        {std::any(5.0), true},          {std::any(int16_t{5}), false},       {std::any(int8_t{5}), false},
        {std::any(uint32_t{5}), false}, {std::any(std::string("5")), false}, {std::any(), false},
        {std::any(true), false},
    };
    int i = 0;
    for (const auto& [value, number] : cases) EXPECT_EQ(Util::IsNumber(value), number) << "case " << i++;
}

TEST(UtilTextTest, SmallHelpers) {
    EXPECT_EQ(Util::UpdateVector3(Vector3(9, 9, 9), 1, 2, 3), Vector3(1, 2, 3));
    EXPECT_EQ(Util::GetFBAvatarURL("12345"), std::nullopt);
    // The euro sign takes three bytes in UTF-8 but gives one question mark, so the replacement
    // goes by character, not by byte.
    EXPECT_EQ(Util::ToAscii("añb€c"), "a?b?c");
}

}  // namespace
}  // namespace varn
