// A headless fighting scene built in code: physics with the game's layers, a camera over the
// field, the object pool with small shot and blast templates, the managers the fighters reach, and
// builders for guns, enemies and the player. Fixed frame time, seeded random numbers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/GameSoundPlayer.h"
#include "audio/LocalSoundPlayer.h"
#include "audio/SoundElement.h"
#include "audio/SoundManger.h"
#include "battlefield/GridWalker.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/Bullet.h"
#include "combat/Destructable.h"
#include "combat/Explosion.h"
#include "combat/Gun.h"
#include "combat/GunHandler.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyAnimator.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnEnemySoldier.h"
#include "combat/VarnPlayer.h"
#include "combat/VarnPlayerAnimator.h"
#include "data/ObjectPoolManager.h"
#include "data/PoolParticle.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/GameInput.h"
#include "ui/VarnUIManager.h"

namespace varn::test {

// A sound element that counts what it was asked to do.
class CountingSound : public SoundElement {
public:
    int plays = 0;
    int loops = 0;
    int stops = 0;
    void PlaySound() override { ++plays; }
    void PlayLoopSound() override { ++loops; }
    void StopSound() override { ++stops; }
};

// A short silent clip.
inline std::shared_ptr<const AudioClip> TinyClip(const std::string& name) {
    // The samples are value-initialised to zero. The name is what lets a test tell which clip a
    // source was given.
    return std::make_shared<const AudioClip>(AudioClip::FromFloats(name, 1, std::vector<float>(441)));
}

// An enemy controller: "fire" plays a 0.3 s firing clip whose SpawnBullet events sit at `shots`.
inline std::shared_ptr<const AnimatorController> EnemyController(std::vector<float> shots = {0.05f}) {
    // Starts as an explicit array so that an empty `shots` still gives a list of no events rather
    // than a JSON null. A list of {0.05, 0.2} makes two events and so two shots per firing; times
    // should stay within the clip's 0.3 s.
    nlohmann::json events = nlohmann::json::array();
    for (float t : shots) events.push_back({{"time", t}, {"function", "SpawnBullet"}});
    // nlohmann turns a braced list into an object when all its entries are pairs led by a string,
    // and into an array otherwise. The extra braces around the single layer and the single
    // conditions are therefore needed to keep them arrays. Of the parameters just fire, JkaraRun
    // and die lead to another state; the rest are declared so that game code can set them and
    // tests can read them. Fire returns to Idle after its full length, while Flee and Dead have no
    // way back to Idle.
    const nlohmann::json doc = {
        {"parameters",
         {{{"name", "fire"}, {"type", "trigger"}},
          {{"name", "gunIndx"}, {"type", "int"}},
          {{"name", "JkaraRun"}, {"type", "trigger"}},
          {{"name", "JkaraRunIndx"}, {"type", "int"}},
          {{"name", "JkaraUp"}, {"type", "trigger"}},
          {{"name", "die"}, {"type", "trigger"}},
          {{"name", "dieNum"}, {"type", "int"}},
          {{"name", "firingRate"}, {"type", "float"}},
          {{"name", "gunChange"}, {"type", "trigger"}},
          {{"name", "move"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Idle"}, {"loop", true}},
             {{"name", "Fire"}, {"length", 0.3}, {"events", events}},
             {{"name", "Flee"}, {"loop", true}},
             {{"name", "Dead"}}}},
           {"transitions",
            {{{"from", "Idle"}, {"to", "Fire"}, {"conditions", {{{"parameter", "fire"}}}}},
             {{"from", "Fire"}, {"to", "Idle"}, {"exitTime", 1}},
             {{"from", "AnyState"}, {"to", "Flee"}, {"conditions", {{{"parameter", "JkaraRun"}}}}},
             {{"from", "AnyState"}, {"to", "Dead"}, {"conditions", {{{"parameter", "die"}}}}}}}}}}};
    return AnimatorController::FromJson(doc, "test enemy controller");
}

// Prototypes are built in `templates` and copied into `scene`, where the frames run. Use one world
// at a time: the constructor takes over the log listener and the destructor clears it. The raw
// pointers below are owned by the two scenes and stay usable as long as the world and the objects
// themselves do.
struct CombatWorld {
    // Declared before `scene` and so destroyed after it, which keeps the prototypes alive while
    // scene objects that refer to them are torn down.
    Scene templates{Scene::Kind::TemplateStore};
    Scene scene;
    // Filled by the log listener from before the templates are built; Info lines are dropped. A
    // test that wants a silent run has to check these itself.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    ObjectPoolManager* pool = nullptr;
    VarnGroundManager* ground = nullptr;
    VarnEnemyManager* enemies = nullptr;
    VarnLevelManager* levels = nullptr;
    VarnUIManager* ui = nullptr;
    Camera* camera = nullptr;
    GameObject* extras = nullptr;
    GameObject* soldiers = nullptr;
    GameObject* levelStart = nullptr;
    GameObject* lowHealth = nullptr;
    GameObject* coinTemplate = nullptr;
    GameObject* markerTemplate = nullptr;
    // The shot and blast pointers name the prototypes, not the copies in play; CopiesOf finds
    // those by pool tag.
    GameObject* playerShot = nullptr;
    GameObject* enemyShot = nullptr;
    GameObject* playerBlast = nullptr;
    GameObject* enemyBlast = nullptr;
    GameObject* bigBlast = nullptr;

    // The order counts: engine settings, then physics, the log listener, the templates, the scene
    // objects and last a first frame. Random seed, keyboard axes and view size belong to the
    // engine rather than to this scene, so they are set anew instead of relying on what an earlier
    // test left.
    explicit CombatWorld(uint32_t seed = 7) {
        scene.Engine().GameRandom().Seed(seed);
        scene.Engine().Input().SetKeyboardAxes({0, 0});
        scene.Engine().View().SetSize(540, 960);
        std::string error;
        const auto layers =
            Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
        // Added before any object with a collider enters the scene. If the layer file cannot be
        // loaded, physics runs on a default Layers, and the layer numbers used below then follow
        // those defaults.
        scene.AddSystem<PhysicsWorld>(layers ? *layers : Layers());
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
        // Has to come before the pool and the managers, which take poolProto, coinTemplate and
        // markerTemplate from it.
        MakeTemplates();

        GameObject* cam = scene.CreateObject("Camera");
        cam->transform.SetPosition({0, 14, -3});
        cam->transform.SetRotation(Camera::PitchedRotation());
        camera = cam->AddComponent<Camera>();
        camera->orthoSize = 8;

        GameObject* field = scene.CreateObject("Field");
        GameObject* corner = scene.CreateObject("Corner", &field->transform);
        corner->transform.SetPosition({-10, 0, 0});
        levelStart = scene.CreateObject("LevelStart", &field->transform);
        levelStart->transform.SetPosition({0, 0, 5});
        extras = scene.CreateObject("ExtraObjs", &field->transform);
        soldiers = scene.CreateObject("Soldiers", &field->transform);
        lowHealth = scene.CreateObject("LowHealth");
        // Starts hidden, so a test that finds it active knows something switched it on.
        lowHealth->SetActive(false);

        // The pool comes up before the managers and before any gun, since shots, blasts and
        // effects are drawn from it by tag.
        pool = scene.Instantiate(*poolProto)->GetComponent<ObjectPoolManager>();
        // All four managers share one object. Their references are filled in straight after
        // AddComponent, before the frame that ends this constructor, so no manager runs a frame
        // half wired.
        GameObject* managers = scene.CreateObject("Managers");
        levels = managers->AddComponent<VarnLevelManager>();
        levels->LevelStartPos = Ref<Transform>(&levelStart->transform);
        ground = managers->AddComponent<VarnGroundManager>();
        ground->disRef = Ref<Transform>(&corner->transform);
        ground->ExtraObjs = Ref<Transform>(&extras->transform);
        enemies = managers->AddComponent<VarnEnemyManager>();
        enemies->soldierParent = Ref<Transform>(&soldiers->transform);
        enemies->CoinPrefab = Ref<GameObject>(coinTemplate);
        enemies->EnemyTargetPrefab = Ref<GameObject>(markerTemplate);
        ui = managers->AddComponent<VarnUIManager>();
        ui->lowHealth = Ref<GameObject>(lowHealth);
        ui->_moveStick = Ref<Joystick>(scene.CreateObject("Stick")->AddComponent<Joystick>());
        GameObject* gate = scene.CreateObject("Gate");
        gate->AddComponent<VarnLevelExitGate>();
        // The first frame, run once everything is connected, so that tests begin with managers
        // that have already started.
        scene.RunFrames(1);
    }
    ~CombatWorld() {
        // The listener captures this world. The two message lists are destroyed before the scenes,
        // so a line logged during teardown would otherwise be written into a dead vector.
        Log::SetListener({});
        scene.Engine().Input().SetKeyboardAxes({0, 0});
    }

    // ---- templates

    GameObject* poolProto = nullptr;

    // `blast` is a pool tag, not an object name, and must match an entry in MakeTemplates. `onEnd`
    // is true for the enemy's shot and false for the player's. At speed 20 a shot covers a third
    // of a unit in a 1/60 s frame, so a target 8 units away is reached in about 0.4 s.
    GameObject* ShotTemplate(const std::string& name, const std::string& blast, bool onEnd) {
        GameObject* t = templates.CreateObject(name);
        t->SetActive(false);
        // Kinematic with a trigger collider: the bullet is moved by code and reports overlaps
        // without pushing anything or being pushed.
        t->AddComponent<Body>()->SetKinematic(true);
        auto* c = t->AddComponent<SphereCollider>();
        c->SetTrigger(true);
        c->SetRadius(0.1f);
        auto* trail = t->AddComponent<TrailRenderer>();
        auto* b = t->AddComponent<Bullet>();
        b->speed = 20;
        b->explosionName = blast;
        b->ExplosionOnEnd = onEnd;
        b->trail = Ref<TrailRenderer>(trail);
        return t;
    }
    // Builds a trigger sphere of radius 1. The layer goes on the object with the collider, because
    // the layer settings decide which fighters a blast can touch. The marker child starts hidden,
    // so it shows just when the explosion turns it on.
    GameObject* BlastTemplate(const std::string& name, int layer, float damage) {
        GameObject* t = templates.CreateObject(name);
        t->SetActive(false);
        t->SetLayer(layer);
        t->AddComponent<Body>()->SetKinematic(true);
        auto* c = t->AddComponent<SphereCollider>();
        c->SetTrigger(true);
        c->SetRadius(1);
        auto* e = t->AddComponent<Explosion>();
        e->damage = damage;
        e->colder = Ref<Collider>(c);
        GameObject* mark = templates.CreateObject("Mark", &t->transform);
        mark->SetActive(false);
        e->WarningCircle = Ref<GameObject>(mark);
        return t;
    }
    // An effect without visuals: PoolParticle alone is enough for it to be handed out and counted
    // by tag.
    GameObject* EffectTemplate(const std::string& name) {
        GameObject* t = templates.CreateObject(name);
        t->SetActive(false);
        t->AddComponent<PoolParticle>();
        return t;
    }
    // Object names and pool tags are separate: the object "PlayerShot" is reached by the tag
    // "playerShot", and "BigBlast" by "bigExplosion". Renaming a tag means changing the shots that
    // name it as their blast and the guns that name it as their ammo. By these numbers an enemy
    // with 20 hit points falls to four player blasts of 5, and a player with 100 to twenty-five
    // enemy blasts of 4.
    void MakeTemplates() {
        playerShot = ShotTemplate("PlayerShot", "playerBlast", false);
        enemyShot = ShotTemplate("EnemyShot", "enemyBlast", true);
        playerBlast = BlastTemplate("PlayerBlast", 1, 5);
        enemyBlast = BlastTemplate("EnemyBlast", 2, 4);
        bigBlast = BlastTemplate("BigBlast", 3, 30);
        coinTemplate = templates.CreateObject("Coin");
        markerTemplate = templates.CreateObject("Target");
        markerTemplate->transform.SetLocalPosition({0, 0.02f, 0});
        poolProto = templates.CreateObject("Pools");
        poolProto->AddComponent<ObjectPoolManager>()->pools = {
            {"playerShot", Ref<GameObject>(playerShot)},
            {"enemyShot", Ref<GameObject>(enemyShot)},
            {"playerBlast", Ref<GameObject>(playerBlast)},
            {"enemyBlast", Ref<GameObject>(enemyBlast)},
            {"bigExplosion", Ref<GameObject>(bigBlast)},
            {"blood", Ref<GameObject>(EffectTemplate("Blood"))},
            {"dustPuff", Ref<GameObject>(EffectTemplate("Dust"))}};
    }

    // A gun named name (two digits after "Gun"), muzzle 0.5 ahead at height 0.5, under parent.
    GameObject* GunTemplate(const std::string& name, const std::string& ammo, Transform* parent = nullptr) {
        // `ammo` is a pool tag such as "enemyShot". Without a parent the gun becomes a template of
        // its own.
        GameObject* g = templates.CreateObject(name, parent);
        auto* gun = g->AddComponent<Gun>();
        gun->ammoName = ammo;
        GameObject* muzzle = templates.CreateObject("Muzzle", &g->transform);
        muzzle->transform.SetLocalPosition({0, 0.5f, 0.5f});
        gun->firingLoc = Ref<Transform>(&muzzle->transform);
        return g;
    }

    // Gives an enemy that can walk, aim and fire. `shots` sets when in the firing clip the bullets
    // leave. Muzzle and HitLoc both sit 0.5 above the feet, as they do on the player, so fighters
    // on level ground shoot flat at each other. The references set here point into the template; a
    // copy is expected to have them point at its own children.
    GameObject* EnemyTemplate(const std::string& name = "Soldier", std::vector<float> shots = {0.05f}) {
        GameObject* e = templates.CreateObject(name);
        e->SetLayer(9);
        e->AddComponent<SphereCollider>()->SetRadius(0.4f);
        e->AddComponent<GridWalker>();
        auto* handler = e->AddComponent<GunHandler>();
        auto* enemy = e->AddComponent<VarnEnemy>();
        enemy->hitPoints = 20;
        e->AddComponent<VarnEnemySoldier>();
        GameObject* model = templates.CreateObject("Model", &e->transform);
        model->AddComponent<Animator>()->controller = EnemyController(std::move(shots));
        enemy->enemyAnimator = Ref<VarnEnemyAnimator>(model->AddComponent<VarnEnemyAnimator>());
        GameObject* hand = templates.CreateObject("Hand", &e->transform);
        handler->gunParent = Ref<Transform>(&hand->transform);
        GunTemplate("Gun11", "enemyShot", &hand->transform);
        GameObject* hit = templates.CreateObject("HitLoc", &e->transform);
        hit->transform.SetLocalPosition({0, 0.5f, 0});
        enemy->HitTarget.HitLoc = Ref<Transform>(&hit->transform);
        return e;
    }

    // Adds the enemy to EnemyList by hand, because nothing is spawned through the manager here;
    // code that searches the list would otherwise miss it. No frame is run, unlike in AddPlayer,
    // so the caller can still adjust the enemy before its first one.
    VarnEnemy* AddEnemy(Vector3 at, bool passive = false, GameObject* tpl = nullptr) {
        // The default template is built at the first call and shared by later ones, so a change to
        // it carries over to enemies added afterwards.
        if (!tpl && !enemyTemplate) enemyTemplate = EnemyTemplate();
        GameObject* t = tpl ? tpl : enemyTemplate;
        GameObject* e = scene.Instantiate(*t, at, Quaternion::Identity(), &soldiers->transform);
        auto* enemy = e->GetComponent<VarnEnemy>();
        enemy->Passive = passive;
        enemies->EnemyList.push_back(Ref<VarnEnemy>(enemy));
        return enemy;
    }
    GameObject* enemyTemplate = nullptr;

    // Unlike the enemy, the player uses the shipped animation file, so tests with a player depend
    // on that asset. Each call makes another template. The knife starts hidden and is handed to
    // the GunHandler.
    GameObject* PlayerTemplate() {
        GameObject* p = templates.CreateObject("Player");
        p->SetLayer(8);
        p->AddComponent<CharacterController>()->SetRadius(0.45f);
        p->AddComponent<Destructable>()->hitPoints = 100;
        auto* handler = p->AddComponent<GunHandler>();
        auto* player = p->AddComponent<VarnPlayer>();
        GameObject* model = templates.CreateObject("Model", &p->transform);
        model->AddComponent<Animator>()->controller = AnimatorController::FromFile(
            std::string(VARN_SOURCE_DIR) + "/assets/resources/Anim/Player.anim.json");
        player->playerAnimator = Ref<VarnPlayerAnimator>(model->AddComponent<VarnPlayerAnimator>());
        GameObject* hand = templates.CreateObject("Hand", &p->transform);
        handler->gunParent = Ref<Transform>(&hand->transform);
        GunTemplate("Gun05", "playerShot", &hand->transform);
        GameObject* knife = templates.CreateObject("Knife", &p->transform);
        knife->SetActive(false);
        handler->knife = Ref<GameObject>(knife);
        GameObject* hit = templates.CreateObject("HitLoc", &p->transform);
        hit->transform.SetLocalPosition({0, 0.5f, 0});
        player->HitTarget.HitLoc = Ref<Transform>(&hit->transform);
        return p;
    }

    // The player, started and standing active at `at`.
    VarnPlayer* AddPlayer(Vector3 at = {0, 0, 8}) {
        GameObject* p = scene.Instantiate(*PlayerTemplate());
        // One frame passes before the player is placed and released, so nothing the components do
        // on starting can undo the position or the active state.
        scene.RunFrames(1);
        auto* player = p->GetComponent<VarnPlayer>();
        p->transform.SetPosition(at);
        player->SetPlayerPassive(false);
        return player;
    }

    // The ground point seen at a fraction of the screen (0..1 across, 0..1 up).
    Vector3 OnScreen(float fx, float fy) const {
        // Turns fractions into pixels and asks for the point at height 0. In the 540 by 960 view,
        // (0.5, 0.25) is pixel (270, 240).
        return camera->ScreenToWorld({fx * camera->ScreenWidth(), fy * camera->ScreenHeight()}, 0);
    }

    std::vector<GameObject*> CopiesOf(const std::string& tag) {
        // An unknown tag gives an empty list, so a misspelt one reads as zero copies instead of
        // failing.
        return pool->getWholeList(tag).value_or(std::vector<GameObject*>());
    }
    int ActiveCopies(const std::string& tag) {
        int n = 0;
        // Looks at the whole hierarchy, so a copy under a hidden parent is not counted.
        for (GameObject* g : CopiesOf(tag)) n += g->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // Counts idle copies too; the difference from ActiveCopies is what lies unused.
    int Copies(const std::string& tag) { return static_cast<int>(CopiesOf(tag).size()); }

    void Frames(int n) { scene.RunFrames(n); }
    void Seconds(double s) { scene.RunSeconds(s); }
};

}  // namespace varn::test
