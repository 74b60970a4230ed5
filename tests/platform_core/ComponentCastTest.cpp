#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class Post : public Component {};
class HeavyPost : public Post {};
class Crate : public Component {};
class Listener {
public:
    virtual ~Listener() = default;
};
class Horn : public Component, public Listener {};
class Bell : public Listener, public Component {};  // the interface sits before the Component part
class Mixed : public Crate, public Listener {
    int padding = 0;  // the Component part sits away from the object's start
};

template <int N>
class Filler : public Component {};

template <class T>
void ExpectAsDynamicCast(const std::vector<std::unique_ptr<Component>>& all) {
    for (int round = 0; round < 3; ++round) {  // asked again: the remembered answers hold
        for (const auto& c : all) {
            EXPECT_EQ(ComponentCast<T>(c.get()), dynamic_cast<T*>(c.get())) << typeid(*c).name();
            const Component* constant = c.get();
            EXPECT_EQ(ComponentCast<T>(constant), dynamic_cast<const T*>(constant));
        }
    }
}

template <int... N>
void AddFillers(std::vector<std::unique_ptr<Component>>& all, std::integer_sequence<int, N...>) {
    (all.push_back(std::make_unique<Filler<N>>()), ...);
}

// Every pair of types answers as dynamic_cast does, with more classes than the table has places,
// through bases, interfaces beside Component and classes whose Component part is not at the start.
TEST(ComponentCastTest, AnswersAsDynamicCastForEveryPairOfTypes) {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Post>());
    all.push_back(std::make_unique<HeavyPost>());
    all.push_back(std::make_unique<Crate>());
    all.push_back(std::make_unique<Horn>());
    all.push_back(std::make_unique<Mixed>());
    all.push_back(std::make_unique<Bell>());
    AddFillers(all, std::make_integer_sequence<int, 100>());
    ExpectAsDynamicCast<Component>(all);
    ExpectAsDynamicCast<Post>(all);
    ExpectAsDynamicCast<HeavyPost>(all);
    ExpectAsDynamicCast<Crate>(all);
    ExpectAsDynamicCast<Mixed>(all);
    ExpectAsDynamicCast<Listener>(all);
    ExpectAsDynamicCast<Filler<7>>(all);
    EXPECT_EQ(ComponentCast<Post>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCastTest, GetComponentFindsTheFirstOfTheTypeOrASubclass) {
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    auto* crate = o->AddComponent<Crate>();
    auto* heavy = o->AddComponent<HeavyPost>();
    auto* post = o->AddComponent<Post>();
    EXPECT_EQ(o->GetComponent<Crate>(), crate);
    EXPECT_EQ(o->GetComponent<Post>(), heavy);
    EXPECT_EQ(o->GetComponent<HeavyPost>(), heavy);
    EXPECT_EQ(o->GetComponents<Post>(), (std::vector<Post*>{heavy, post}));
    EXPECT_EQ(o->GetComponent<Horn>(), nullptr);
}

}  // namespace

// Classes whose identities land on the same place both stay known: an object holding one of each
// is not asked of again on every look-up.
TEST(ComponentCastTest, ClassesSharingAPlaceInTheTableAreBothKept) {
    struct Probe {};
    using Table = detail::CastTable<Probe>;
    const uintptr_t first = 0x1000;
    const uintptr_t second = first + (Table::kSlots << 10);  // the same place, another class
    ASSERT_EQ(Table::Home(first), Table::Home(second));
    Table::Remember(first, true, -24);
    Table::Remember(second, false);
    Table::Answer answer;
    ASSERT_TRUE(Table::Lookup(first, answer));
    EXPECT_TRUE(answer.isA);
    EXPECT_EQ(answer.offset, -24);
    ASSERT_TRUE(Table::Lookup(second, answer));
    EXPECT_FALSE(answer.isA);
    EXPECT_FALSE(Table::Lookup(second + 16, answer));
}
