// A headless scene with the game's layers and a physics world, stepped one fixed step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace varn::test {

// Writes down every OnTriggerEnter its object hears, by the other collider's object name.
class TriggerLog : public Component {
public:
    // Names stay in the order heard and repeat when the same object enters again, so a test can
    // tell one meeting from two.
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetGameObject()->name); }
    int Count() const { return static_cast<int>(entered.size()); }
};

// Returns a value, so it can't use a fatal ASSERT. When loading fails the test is marked failed
// but goes on with default layers, in which everything meets, and later expectations may then fail
// as a consequence.
inline Layers GameLayers() {
    std::string error;
    auto layers = Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
    EXPECT_TRUE(layers.has_value()) << error;
    return layers ? *layers : Layers();
}

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    PhysicsFixture() : layers(GameLayers()), world(scene.AddSystem<PhysicsWorld>(layers)) {}

    void Steps(int n) { scene.RunFrames(n, kStep); }

    GameObject* Make(const std::string& name, const std::string& layer, Vector3 position) {
        GameObject* obj = scene.CreateObject(name);
        obj->SetLayer(layers.IndexOf(layer));
        // A negative layer fails the test here and prints the layer's name, but the object is
        // still built and returned.
        EXPECT_GE(obj->Layer(), 0) << layer;
        obj->transform.SetPosition(position);
        obj->AddComponent<TriggerLog>();
        return obj;
    }
    // Size and trigger flag are set after the collider is added, so they count from the next step;
    // call Steps before querying the world.
    GameObject* Box(const std::string& name, const std::string& layer, Vector3 position, Vector3 size,
                    bool trigger = false) {
        GameObject* obj = Make(name, layer, position);
        auto* box = obj->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return obj;
    }
    GameObject* Sphere(const std::string& name, const std::string& layer, Vector3 position, float radius,
                       bool trigger = false) {
        GameObject* obj = Make(name, layer, position);
        auto* sphere = obj->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(trigger);
        return obj;
    }
    GameObject* Walker(const std::string& name, Vector3 position, float radius = 0.5f) {
        GameObject* obj = Make(name, "Player", position);
        obj->AddComponent<CharacterController>()->SetRadius(radius);
        return obj;
    }
    // Needs an object built by Make or its callers, since the log component is fetched without a
    // null check.
    static int Heard(const GameObject* obj) { return obj->GetComponent<TriggerLog>()->Count(); }
    static const std::vector<std::string>& Log(const GameObject* obj) {
        return obj->GetComponent<TriggerLog>()->entered;
    }

    // The order of these three members matters: they are initialised as declared, and world is
    // made from both scene and layers. It refers to the system added to the scene, so it must not
    // outlive it.
    Scene scene;
    Layers layers;
    PhysicsWorld& world;
};

}  // namespace varn::test
