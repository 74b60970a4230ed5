/*
 * Checks which fields each physics component describes, in what order, and that writing through
 * the description changes the component. FieldNames is the visitor for both: it notes each name
 * and overwrites the value with a marker the tests can recognise.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Fields.h"

namespace varn::test {
namespace {

// Lists field names, and writes a recognisable value into each number it sees.
class FieldNames final : public FieldsVisitor {
public:
    std::vector<std::string> names;
    void Field(std::string_view n, bool& v) override { Note(n), v = true; }
    void Field(std::string_view n, float& v) override { Note(n), v = 7; }
    void Field(std::string_view n, Vector3& v) override { Note(n), v = {1, 2, 3}; }
    void Enum(std::string_view n, int& v, std::span<const EnumName> values) override {
        Note(n);
        // Takes the last listed value, which for the capsule's direction is Z.
        v = values.back().value;
    }
    using Fields::Field;

private:
    void Note(std::string_view n) { names.emplace_back(n); }
};

// Describe hands out writable references, so collecting the names also leaves the component filled
// with the visitor's markers.
template <class T>
std::vector<std::string> Described(T& component) {
    FieldNames names;
    component.Describe(names);
    return names.names;
}

using Names = std::vector<std::string>;

TEST(DescribeTest, EachPhysicsComponentListsItsAuthoredFields) {
    // The components are made bare, without an object or scene, as describing them needs neither.
    BoxCollider box;
    SphereCollider sphere;
    CapsuleCollider capsule;
    Body body;
    CharacterController controller;
    EXPECT_EQ(Described(box), (Names{"isTrigger", "center", "size"}));
    EXPECT_EQ(Described(sphere), (Names{"isTrigger", "center", "radius"}));
    EXPECT_EQ(Described(capsule), (Names{"isTrigger", "center", "radius", "height", "direction"}));
    EXPECT_EQ(Described(body), (Names{"velocity", "kinematic", "useGravity", "friction"}));
    EXPECT_EQ(Described(controller), (Names{"center", "radius"}));
}

TEST(DescribeTest, FieldsAreSetThroughTheDescription) {
    CapsuleCollider capsule;
    // Called for its writes; the returned names are not needed here.
    Described(capsule);
    EXPECT_TRUE(capsule.IsTrigger());
    EXPECT_EQ(capsule.Center(), Vector3(1, 2, 3));
    EXPECT_EQ(capsule.Radius(), 7);
    EXPECT_EQ(capsule.GetDirection(), CapsuleCollider::Direction::Z);
    Body body;
    Described(body);
    EXPECT_TRUE(body.Kinematic());
    EXPECT_EQ(body.Velocity(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace varn::test
