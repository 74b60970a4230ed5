/*
 * Tests how BaseModel reads, converts and writes the values of a JSON document it shares with
 * others. Most tests wrap a literal document with ModelOf and call the getters on it. They
 * separate three outcomes: an absent key usually gives a default, a value of the wrong form throws
 * std::invalid_argument, and a number too large for its type throws std::out_of_range. The later
 * tests write through models and nested models and look for the change in the underlying document.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/BaseModel.h"

namespace varn {
namespace {

using nlohmann::json;

// Copies the document into a new shared pointer, so writes through the model don't reach the
// argument; a test that wants to see them uses GetRaw().
BaseModel ModelOf(const json& document) {
    return BaseModel(std::make_shared<json>(document));
}

// The text form of each kind of value, and what the number getters make of it.
struct TextFormCase {
    const char* name;
    json value;
    std::string text;
    std::optional<int32_t> asInt;  // none: a format error
    std::optional<double> asDouble;
};

class TextFormTest : public testing::TestWithParam<TextFormCase> {};

// Each case is read through both the whole-number and the floating-point getters, since a value
// may suit only one of them: 7.5 is a valid double but an error for GetInt.
TEST_P(TextFormTest, GettersParseTheTextForm) {
    const TextFormCase& c = GetParam();
    const BaseModel model = ModelOf({{"v", c.value}});
    EXPECT_EQ(model.GetAsString("v"), c.text);
    if (c.asInt) {
        EXPECT_EQ(model.GetInt("v"), *c.asInt);
        EXPECT_EQ(model.GetLong("v"), *c.asInt);
    } else {
        EXPECT_THROW(model.GetInt("v"), std::invalid_argument);
    }
    if (c.asDouble) {
        EXPECT_DOUBLE_EQ(model.GetDouble("v"), *c.asDouble);
        EXPECT_FLOAT_EQ(model.GetFloat("v"), static_cast<float>(*c.asDouble));
    } else {
        EXPECT_THROW(model.GetDouble("v"), std::invalid_argument);
    }
}

// The numbers are judged by their text. 7.0 is written "7" and so passes as a whole number, while
// 1e20 is written "1e+20" and doesn't. " 12" fails for its leading space. A null has an empty text
// and is an error, unlike an absent key, which reads as 0.
INSTANTIATE_TEST_SUITE_P(Values, TextFormTest,
                         testing::Values(TextFormCase{"integer", 1012, "1012", 1012, 1012.0},
                                         TextFormCase{"negative", -45, "-45", -45, -45.0},
                                         TextFormCase{"wholeFraction", 7.0, "7", 7, 7.0},
                                         TextFormCase{"fraction", 7.5, "7.5", std::nullopt, 7.5},
                                         TextFormCase{"shortestFraction", 0.1, "0.1", std::nullopt, 0.1},
                                         TextFormCase{"exponent", 1e20, "1e+20", std::nullopt, 1e20},
                                         TextFormCase{"digits", "1076", "1076", 1076, 1076.0},
                                         TextFormCase{"fractionText", "2.25", "2.25", std::nullopt, 2.25},
                                         TextFormCase{"word", "ten", "ten", std::nullopt, std::nullopt},
                                         TextFormCase{"spaced", " 12", " 12", std::nullopt, std::nullopt},
                                         TextFormCase{"boolean", true, "true", std::nullopt, std::nullopt},
                                         TextFormCase{"null", nullptr, "", std::nullopt, std::nullopt}),
                         [](const testing::TestParamInfo<TextFormCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BaseModelTest, AbsentKeysReadAsDefaults) {
    const BaseModel model = ModelOf(json::object());
    EXPECT_EQ(model.GetInt("missing"), 0);
    EXPECT_EQ(model.GetLong("missing"), 0);
    EXPECT_EQ(model.GetFloat("missing"), 0.0f);
    EXPECT_EQ(model.GetDouble("missing"), 0.0);
    EXPECT_FALSE(model.GetBool("missing"));
    EXPECT_EQ(model.GetAsString("missing"), "");
    // GetString can tell an absent key from an empty string; GetAsString gives "" for both.
    EXPECT_EQ(model.GetString("missing"), std::nullopt);
    EXPECT_EQ(model.Id(), std::nullopt);
}

TEST(BaseModelTest, NumbersBeyondTheirTypeAreRangeErrors) {
    const BaseModel model = ModelOf({{"big", 3000000000LL}});
    // 3000000000 is above the 32-bit maximum of 2147483647. The error type differs from that of a
    // malformed number, so a caller can tell the two apart.
    EXPECT_THROW(model.GetInt("big"), std::out_of_range);
    EXPECT_EQ(model.GetLong("big"), 3000000000LL);
}

TEST(BaseModelTest, ErrorsNameTheKeyAndTheValue) {
    const BaseModel model = ModelOf({{"speed", 7.5}, {"GroundObjs", json::array({1, "12a"})}});
    try {
        model.GetInt("speed");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // A single value is named by its quoted key, a list element by key and index. The value
        // appears in its JSON form, so a string keeps its quotes in the message.
        EXPECT_STREQ(e.what(), "\"speed\": 7.5 is not a 32-bit whole number");
    }
    try {
        model.GetIntList("GroundObjs");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "GroundObjs[1]: \"12a\" is not a 32-bit whole number");
    }
}

TEST(BaseModelTest, GetIntListReadsNumbersAndDigitStringsAndSkipsNull) {
    const BaseModel model = ModelOf({{"codes", json::array({1012, "1076", nullptr, 7.0})}});
    // A null inside a list is dropped, although a null read by GetInt is an error; the result can
    // therefore be shorter than the array, and its indexes may not match.
    EXPECT_EQ(model.GetIntList("codes"), (std::vector<int32_t>{1012, 1076, 7}));
}

TEST(BaseModelTest, GetIntListOfAMissingKeyOrANonArrayIsEmpty) {
    const BaseModel model = ModelOf({{"text", "1012"}, {"object", {{"a", 1}}}});
    EXPECT_TRUE(model.GetIntList("missing").empty());
    // The text "1012" would be a valid element, but a lone value is not treated as a list of one.
    EXPECT_TRUE(model.GetIntList("text").empty());
    EXPECT_TRUE(model.GetIntList("object").empty());
}

TEST(BaseModelTest, GetIntListFailsOnAFraction) {
    const BaseModel model = ModelOf({{"codes", json::array({1, 7.5})}});
    // One bad element fails the whole call; the valid 1 before it is not returned.
    EXPECT_THROW(model.GetIntList("codes"), std::invalid_argument);
}

TEST(BaseModelTest, StringListsKeepStringsOnlyAndIntStringListsTheTextForms) {
    const BaseModel model = ModelOf({{"mixed", json::array({"a", 1, nullptr, 2.5, "b", true})}});
    // The first getter filters by type, the second converts: 1, 2.5 and true appear only in the
    // second list, and the null in neither.
    EXPECT_EQ(model.GetStringList("mixed"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(model.GetIntStringList("mixed"), (std::vector<std::string>{"a", "1", "2.5", "b", "true"}));
}

TEST(BaseModelTest, GetReturnsOnlyValuesOfTheAskedType) {
    const BaseModel model = ModelOf({{"id", "m0s0"}, {"n", 3}, {"f", 2.5}, {"b", true}});
    EXPECT_EQ(model.Get<std::string>("id"), "m0s0");
    EXPECT_EQ(model.Id(), "m0s0");
    EXPECT_EQ(model.Get<std::string>("n"), std::nullopt);
    EXPECT_EQ(model.Get<int64_t>("n"), 3);
    EXPECT_EQ(model.Get<int64_t>("f"), std::nullopt);
    EXPECT_EQ(model.Get<double>("f"), 2.5);
    // Get makes no conversion, not even from a whole number to a double: 3 is absent as a double,
    // whereas GetDouble would read it. Asking for json gives the value whatever its type.
    EXPECT_EQ(model.Get<double>("n"), std::nullopt);
    EXPECT_EQ(model.Get<bool>("b"), true);
    EXPECT_EQ(model.Get<json>("n"), json(3));
}

TEST(BaseModelTest, GetBoolNeedsABoolean) {
    const BaseModel model = ModelOf({{"on", true}, {"one", 1}});
    EXPECT_TRUE(model.GetBool("on"));
    // A number is not taken as a truth value, so 1 is an error rather than true.
    EXPECT_THROW(model.GetBool("one"), std::invalid_argument);
}

enum class Kind { Rifle, Knife };

TEST(BaseModelTest, GetEnumReadsAKnownNameCaseSensitively) {
    constexpr std::array<std::pair<std::string_view, Kind>, 2> kNames{
        {{"Rifle", Kind::Rifle}, {"Knife", Kind::Knife}}};
    const BaseModel model = ModelOf({{"a", "Knife"}, {"b", "knife"}});
    EXPECT_EQ(model.GetEnum<Kind>("a", kNames), Kind::Knife);
    EXPECT_THROW(model.GetEnum<Kind>("b", kNames), std::invalid_argument);
    // With no default to fall back on, an absent key is an error here, unlike in the number
    // getters.
    EXPECT_THROW(model.GetEnum<Kind>("missing", kNames), std::invalid_argument);
}

TEST(BaseModelTest, ItemReadsAndWritesTheDocument) {
    BaseModel model = ModelOf({{"a", 1}});
    EXPECT_EQ(model.Item("a"), 1);
    // Reading an absent key through Item throws, while the two-argument form below adds the key.
    EXPECT_THROW(model.Item("b"), std::out_of_range);
    model.Item("a") = 2;
    model.Item("b", "new");
    EXPECT_EQ(*model.GetRaw(), (json{{"a", 2}, {"b", "new"}}));
}

// A default-constructed model has no document: writes are dropped without creating one, and reads
// give the defaults.
TEST(BaseModelTest, SetWithoutADocumentDoesNothing) {
    BaseModel empty;
    empty.Set("a", 1);
    EXPECT_EQ(empty.GetRaw(), nullptr);
    EXPECT_EQ(empty.GetInt("a"), 0);
}

TEST(BaseModelTest, TheDocumentIsSharedNotCopied) {
    const auto document = std::make_shared<json>(json{{"a", 1}});
    BaseModel model(document);
    model.Set("a", 5);
    model.Set("b", 6);
    EXPECT_EQ((*document)["a"], 5);
    EXPECT_EQ((*document)["b"], 6);
}

TEST(BaseModelTest, NestedModelsShareTheirObjectWithTheDocument) {
    BaseModel model = ModelOf({{"child", {{"n", 1}}}, {"list", json::array({{{"n", 2}}, 3, {{"n", 4}}})}});
    const std::function<BaseModel(JsonDoc)> toModel = [](JsonDoc doc) { return BaseModel(std::move(doc)); };
    BaseModel child = model.GetModel<BaseModel>("child", toModel);
    // The child must point at the object inside the parent's document; a copy would leave "n" at 1
    // there.
    child.Set("n", 10);
    EXPECT_EQ((*model.GetRaw())["child"]["n"], 10);
    EXPECT_EQ(model.GetModel<BaseModel>("missing", toModel).GetRaw(), nullptr);

    const auto children = model.GetModelListFromArray<BaseModel>("list", toModel);
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 2u);
    // The 3 between the two objects is skipped, so the second model comes from the third element.
    EXPECT_EQ((*children)[1].GetInt("n"), 4);
    // No result at all, rather than an empty list, stands for a missing array, and equally for an
    // empty converter function.
    EXPECT_FALSE(model.GetModelListFromArray<BaseModel>("missing", toModel));
    EXPECT_FALSE(model.GetModelListFromArray<BaseModel>("list", std::function<BaseModel(JsonDoc)>()));
}

TEST(BaseModelTest, ModelListsOfOtherElementTypesSkipTheRest) {
    const BaseModel model = ModelOf({{"list", json::array({"a", 1, "b", nullptr})}});
    // The added 10 shows that the values went through this function: each one-letter string gives
    // 11. The number and the null never reach it.
    const std::function<size_t(const std::string&)> length = [](const std::string& s) {
        return s.size() + 10;
    };
    const auto lengths = model.GetModelListFromArray<size_t, std::string>("list", length);
    ASSERT_TRUE(lengths);
    EXPECT_EQ(*lengths, (std::vector<size_t>{11, 11}));
}

}  // namespace
}  // namespace varn
