/*
 * Tests the load-once behaviour of BaseConfig and the link between its item list and the JSON
 * document, using a configuration that reads from memory instead of from files. A test puts a
 * document into a shared map with Provide, the first Instance() call loads it through TestConfig's
 * deserializer, and a second map counts the reads. Both maps and the current instance outlive a
 * single test, so the fixture empties the maps before each test and clears the instance after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BaseConfig.h"

namespace varn {
namespace {

using nlohmann::json;

class Entry : public BaseModel {
public:
    explicit Entry(JsonDoc doc) : BaseModel(std::move(doc)) {}
    int Value() const { return GetInt("value"); }
};

// Documents by resource name, and how often each was read.
std::map<std::string, json>& Documents() {
    // A function-local static is built on the first call, so the map is ready no matter when the
    // configuration first asks for it.
    static std::map<std::string, json> documents;
    return documents;
}
std::map<std::string, int>& Reads() {
    static std::map<std::string, int> reads;
    return reads;
}

// The smallest configuration BaseConfig accepts: it names the resource and the root key, and
// supplies the reading and converting functions.
class TestConfig : public BaseConfig<TestConfig, Entry> {
public:
    std::string ResourceName() const override { return "TestConfig"; }
    std::optional<std::string> RootKey() const override { return std::string("entries"); }
    Deserializer DeserializeFunc() const override {
        return [](const std::string& name) -> JsonDoc {
            // Counted before the lookup, so a read that fails counts too; the missing-resource
            // test relies on this to show that there was just one attempt.
            ++Reads()[name];
            const auto it = Documents().find(name);
            if (it == Documents().end()) throw std::runtime_error("cannot read " + name + ".json");
            // The configuration gets its own copy, so edits made through it don't change the
            // provided document. A JSON null becomes a null pointer, which stands for a resource
            // that gave no document.
            return it->second.is_null() ? nullptr : std::make_shared<json>(it->second);
        };
    }
    const Converter& ItemConverter() const override {
        // Static because the method returns a reference, which must stay valid after the call.
        static const Converter converter = [](JsonDoc doc) {
            return std::make_shared<Entry>(std::move(doc));
        };
        return converter;
    }
    void Save() override {}

protected:
    // Instance() must already return this object while loading is still under way; this records
    // whether it does, and the first test checks the flag.
    void PostLoad() override { sawInstanceWhileLoading = Instance().get() == this; }

public:
    bool sawInstanceWhileLoading = false;
};

class BaseConfigTest : public testing::Test {
protected:
    void SetUp() override {
        Documents().clear();
        Reads().clear();
    }
    void TearDown() override {
        // After a Clear, Instance() loads again, and the deserializer throws if nothing was
        // provided. A test that clears the configuration must therefore leave a document in place
        // for this call.
        if (auto config = TestConfig::Instance()) config->Clear();
    }
    static void Provide(json document) { Documents()["TestConfig"] = std::move(document); }
    static std::vector<int> Values(const TestConfig::ItemList& items) {
        std::vector<int> values;
        for (const auto& item : items) values.push_back(item->Value());
        return values;
    }
};

TEST_F(BaseConfigTest, LoadsOnFirstAccessOnlyAndKeepsTheConfiguration) {
    Provide({{"entries", json::array({{{"value", 1}}})}});
    EXPECT_EQ(Reads()["TestConfig"], 0);
    const auto first = TestConfig::Instance();
    EXPECT_EQ(Reads()["TestConfig"], 1);
    EXPECT_EQ(TestConfig::Instance(), first);
    EXPECT_EQ(TestConfig::Instance()->Items(), first->Items());
    EXPECT_EQ(Reads()["TestConfig"], 1);
    EXPECT_TRUE(first->sawInstanceWhileLoading);
}

TEST_F(BaseConfigTest, ItemsAreTheObjectElementsInOrder) {
    // Of the five elements only the two objects become items; the number, the string and the null
    // are skipped without an error.
    Provide({{"entries", json::array({{{"value", 4}}, 5, {{"value", 6}}, "x", nullptr})}, {"other", 1}});
    const auto items = TestConfig::Instance()->Items();
    ASSERT_TRUE(items);
    EXPECT_EQ(Values(*items), (std::vector<int>{4, 6}));
}

TEST_F(BaseConfigTest, ItemsShareTheirObjectWithTheDocument) {
    Provide({{"entries", json::array({{{"value", 4}}})}});
    const auto config = TestConfig::Instance();
    (*config->Items())[0]->Set("value", 40);
    EXPECT_EQ((*config->GetRaw())["entries"][0]["value"], 40);
}

TEST_F(BaseConfigTest, NoArrayUnderTheRootKeyGivesNoItems) {
    Provide({{"entries", {{"value", 1}}}});
    EXPECT_EQ(TestConfig::Instance()->Items(), nullptr);
    // Provide only replaces the source document. Without this Clear, the next Instance() would
    // return the configuration already loaded, and the next case would not be tested.
    TestConfig::Instance()->Clear();
    Provide(json::object());
    EXPECT_EQ(TestConfig::Instance()->Items(), nullptr);
    TestConfig::Instance()->Clear();
    Provide(nullptr);  // nothing could be read
    EXPECT_EQ(TestConfig::Instance()->GetRaw(), nullptr);
    EXPECT_EQ(TestConfig::Instance()->Items(), nullptr);
}

TEST_F(BaseConfigTest, AMissingResourceIsAnErrorOnFirstAccessAndTheEmptyConfigurationStays) {
    try {
        // The instance is in place before the read fails, so the error appears once: later calls
        // return the same empty configuration instead of trying again. Only a Clear or a Refresh
        // starts another read.
        TestConfig::Instance();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot read TestConfig.json");
    }
    const auto config = TestConfig::Instance();  // no second read
    EXPECT_EQ(Reads()["TestConfig"], 1);
    EXPECT_EQ(config->GetRaw(), nullptr);
    EXPECT_EQ(config->Items(), nullptr);
}

TEST_F(BaseConfigTest, ClearMakesTheNextAccessLoadAgain) {
    Provide({{"entries", json::array({{{"value", 1}}})}});
    const auto first = TestConfig::Instance();
    const auto keptItems = first->Items();
    first->Clear();
    EXPECT_EQ(first->GetRaw(), nullptr);
    Provide({{"entries", json::array({{{"value", 2}}})}});
    const auto second = TestConfig::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(Values(*second->Items()), (std::vector<int>{2}));
    EXPECT_EQ(Values(*keptItems), (std::vector<int>{1}));  // a list held elsewhere stays readable
    EXPECT_EQ(Reads()["TestConfig"], 2);
}

TEST_F(BaseConfigTest, RefreshReloadsThisObject) {
    Provide({{"entries", json::array({{{"value", 1}}})}});
    const auto config = TestConfig::Instance();
    Provide({{"entries", json::array({{{"value", 3}}, {{"value", 4}}})}});
    // Unlike Clear followed by Instance(), this keeps the object, so the pointer taken before the
    // new document was provided shows the new items.
    config->Refresh();
    EXPECT_EQ(Values(*config->Items()), (std::vector<int>{3, 4}));
}

TEST_F(BaseConfigTest, AddAppendsToTheDocumentAndTheItems) {
    Provide({{"entries", json::array({{{"value", 1}}, "note", {{"value", 2}}})}});
    const auto config = TestConfig::Instance();
    const auto items = config->Items();
    // Item 1 is element 2 of the array, because "note" holds a place in the document but not in
    // the list.
    const auto second = (*items)[1];
    for (int v = 3; v <= 40; ++v) config->Add({{"value", v}});  // the array grows and moves
    // Two items and the 38 added ones make 40. The list was fetched before the additions, so Add
    // must extend that same list, and the older item must still write into the array after it has
    // moved.
    ASSERT_EQ(items->size(), 40u);
    EXPECT_EQ(second->Value(), 2);
    EXPECT_EQ((*items)[39]->Value(), 40);
    second->Set("value", 20);
    EXPECT_EQ((*config->GetRaw())["entries"][2]["value"], 20);
    EXPECT_THROW(config->Add(5), std::invalid_argument);
}

TEST_F(BaseConfigTest, RemoveTakesOutTheItemAndItsObject) {
    Provide({{"entries", json::array({"note", {{"value", 1}}, {{"value", 2}}, {{"value", 3}}})}});
    const auto config = TestConfig::Instance();
    const auto items = config->Items();
    const auto removed = (*items)[1];
    // Takes element 2 out of the array, so the object with value 3 moves from element 3 to element
    // 2. The write of 30 below shows that its item follows it there.
    config->Remove(removed);
    EXPECT_EQ(Values(*items), (std::vector<int>{1, 3}));
    EXPECT_EQ((*config->GetRaw())["entries"], json::array({"note", {{"value", 1}}, {{"value", 3}}}));
    EXPECT_EQ(removed->Value(), 2);  // the removed item keeps its values
    (*items)[1]->Set("value", 30);
    EXPECT_EQ((*config->GetRaw())["entries"][2]["value"], 30);
    config->Remove(removed);  // no longer an item: nothing
    EXPECT_EQ(items->size(), 2u);
}

TEST_F(BaseConfigTest, AddWithoutAnArrayDoesNothing) {
    Provide({{"other", 1}});
    const auto config = TestConfig::Instance();
    config->Add({{"value", 1}});
    EXPECT_EQ(config->Items(), nullptr);
    // Add doesn't create the missing "entries" array; the document stays exactly as it was loaded.
    EXPECT_EQ(*config->GetRaw(), (json{{"other", 1}}));
}

}  // namespace
}  // namespace varn
