// A headless battlefield: a level manager, the ground manager with four obstacle templates and a
// pick-up carrier, over the battlefield fixture's level file and resources.
#pragma once

#include <string>
#include <vector>

#include "battlefield/GroundObj.h"
#include "battlefield/VarnGroundManager.h"
#include "flow/VarnLevelManager.h"
#include "pickups/PickUpHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/StageFolders.h"

namespace varn::test {

// The folders come first, so they are set up before both scenes and outlive them. The templates
// likewise outlive the scene whose objects are made from them. The raw pointers belong to the
// scene.
struct GroundWorld {
    StageFolders folders{"battlefield"};
    Scene templates{Scene::Kind::TemplateStore};
    Scene scene;
    VarnLevelManager* levels = nullptr;
    VarnGroundManager* ground = nullptr;
    GameObject* corner = nullptr;
    GameObject* obstacles = nullptr;
    GameObject* sideObjs = nullptr;
    GameObject* extras = nullptr;

    GroundWorld() {
        GameObject* field = scene.CreateObject("Field");
        corner = scene.CreateObject("Corner", &field->transform);
        // Cell positions are measured from this corner. At x = -10 the 20 columns span -10 to 10,
        // so column 10 is centred on x = 0.5.
        corner->transform.SetPosition({-10, 0, 0});
        obstacles = scene.CreateObject("Obstacles", &field->transform);
        sideObjs = scene.CreateObject("SideObjs", &field->transform);
        extras = scene.CreateObject("ExtraObjs", &field->transform);

        GameObject* managers = scene.CreateObject("Managers");
        levels = managers->AddComponent<VarnLevelManager>();
        ground = managers->AddComponent<VarnGroundManager>();
        ground->disRef = Ref<Transform>(&corner->transform);
        ground->obstacleParent = Ref<Transform>(&obstacles->transform);
        ground->sideObjsParent = Ref<Transform>(&sideObjs->transform);
        ground->ExtraObjs = Ref<Transform>(&extras->transform);
        // The order matters: the last digit of an obstacle's id indexes this list, so 0 is Crate,
        // 1 Wire, 2 Sandbags and 3 Bunker. The level file's codes depend on it.
        ground->GroundObjPrefabs = {Obstacle("Crate", 1, 1, false), Obstacle("Wire", 1, 1, true),
                                    Obstacle("Sandbags", 1, 2, false), Obstacle("Bunker", 2, 3, false)};
        GameObject* carrier = templates.CreateObject("PickUpHandler");
        GameObject* holder = templates.CreateObject("Holder", &carrier->transform);
        // Pick-up content is attached to this holder, so it has to be set before a build places
        // any carrier.
        carrier->AddComponent<PickUpHandler>()->holder = Ref<Transform>(&holder->transform);
        ground->PickUpHandlerPrefab = Ref<GameObject>(carrier);
        scene.RunFrames(1);  // the builder starts: its path finder is made
    }

    // Makes a template with a footprint of gridX columns by gridY rows. It lives in the template
    // store, so it never counts among the scene's obstacles.
    Ref<GameObject> Obstacle(const std::string& name, int gridX, int gridY, bool danger) {
        GameObject* t = templates.CreateObject(name);
        auto* g = t->AddComponent<GroundObj>();
        g->GridX = gridX;
        g->GridY = gridY;
        g->IsDanger = danger;
        return Ref<GameObject>(t);
    }

    // The manager reads the stage from the level manager, so both indices must be set before the
    // ground is built. An error in the record comes out of this call as an exception.
    void Build(int mission, int stage) {
        levels->LevelIndex = mission;
        levels->LevelSubIndex = stage;
        ground->SetLevelGround();
    }
    bool Walkable(int x, int y) const { return ground->PathFinder()->GetNode(x, y)->isWalkable; }
    // Scans all 20 x 90 cells; a cell covered by several obstacles is counted once.
    int BlockedCount() const {
        int n = 0;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 90; ++y) n += Walkable(x, y) ? 0 : 1;
        }
        return n;
    }
    // Names the children in order, leaving out those already marked for removal. Those stay
    // attached until a frame runs, so without the check a list taken right after a second build
    // would mix in the old stage.
    static std::vector<std::string> Names(const GameObject* parent) {
        std::vector<std::string> out;
        for (const Transform* t : parent->transform.Children()) {
            if (!t->gameObject->MarkedForDestroy()) out.push_back(t->gameObject->name);
        }
        return out;
    }
};

}  // namespace varn::test
