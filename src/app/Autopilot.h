// Plays the game as a person would, through the stick and the buttons only: it reads the scene to
// decide, never changes it. It runs at the enemies, lets go of the stick to fight, steps out of
// the landing spots of enemy shells and off their blasts, fights from nowhere near the muzzle of
// a machine-gun post, picks up what lies about, plays power cards when they help, walks into the open gate,
// and pays to continue when it can. Its choices (how soon it reacts, which way it dodges) draw on its own
// seeded random stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InputDriver.h"
#include "app/StickHand.h"
#include "app/WalkGrid.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace varn {

class Button;
class ObjectPoolManager;
class VarnEnemy;
class VarnGunMachineEnemy;
class VarnPlayer;

class Autopilot : public InputDriver {
public:
    static constexpr int kMinReaction = 3;  // frames between two looks at the field
    static constexpr int kMaxReaction = 6;
    static constexpr float kDodgeMargin = 0.7f;    // beyond a blast's reach and the player's size
    static constexpr float kDodgeHorizon = 1.6f;   // seconds: a shell landing later is not yet a worry
    static constexpr float kPickUpReach = 7;       // units: a pick-up farther than this is left
    static constexpr float kFieldHalfWidth = 7;    // stay where the camera shows the field
    static constexpr float kCloseIn = 0.75f;       // of the gun's reach: where to stand to fire
    static constexpr float kMinFireDistance = 2;   // closer, he would use the knife anyway
    static constexpr int kSpotKeep = 30;           // looks before a firing spot is chosen again
    static constexpr float kFirstAidBelow = 0.4f;  // of full health
    static constexpr int kWarCryCrowd = 4;         // enemies in view and awake
    static constexpr int kBomberCrowd = 3;
    static constexpr float kBossBomberChance = 0.05f;  // per look, while the boss is in view
    static constexpr int kAfterClickWait = 20;         // frames after pressing a panel's button
    static constexpr int kButtonFinger = 1;

    explicit Autopilot(uint32_t seed) : random(seed) {}
    void Decide(Scene& scene, SimInput& input, bool inMission) override;

private:
    // A place to keep away from: where an enemy shell will burst, or a live blast.
    struct Threat {
        Vector3 at;
        float reach = 0;
        float seconds = 0;  // until it bursts (0 for a live blast)
    };

    // An enemy the player could fight this look, and where he stands.
    struct Fighter {
        const VarnEnemy* enemy = nullptr;
        Vector3 at;
    };

    bool OnPanels(Scene& scene, SimInput& input);
    bool PlayCard(Scene& scene, SimInput& input, const VarnPlayer& player);
    void Play(Scene& scene, SimInput& input, VarnPlayer& player);
    void ReadThreats(Scene& scene, Vector3 player);
    std::optional<Vector2> Dodge(Vector3 player);
    std::optional<Vector3> PickUpNear(Vector3 player) const;
    std::optional<Vector3> Advance(Vector3 player) const;
    void ReadFighters();
    const Fighter* Target(Vector3 player, float* distance = nullptr) const;
    float ShellBlastReach(const ObjectPoolManager& pools, const std::string& explosion);
    bool CanHit(Vector3 from, Vector3 at, float range) const;
    Vector3 FiringSpot(Vector3 player, float range);
    void Steer(Scene& scene, SimInput& input, Vector3 from, Vector3 to);
    void Press(const Button& button, SimInput& input, int64_t frame);
    bool Safe(Vector3 p) const;
    bool NearPost(Vector3 p) const;

    Random random;
    StickHand hand;
    WalkGrid grid;
    std::vector<Threat> threats;
    std::vector<Vector3> posts;  // the machine-gun posts' muzzles
    std::vector<Fighter> fighters;
    // Kept between looks only for their storage:
    std::vector<VarnGunMachineEnemy*> postGuns;
    std::vector<std::pair<std::string, float>> blastReaches;  // by the blast's pool tag
    Vector3 spot;
    int spotAge = kSpotKeep;
    int wait = 0;
    int stageSeen = -1;
    int64_t stageFrame = -1;
};

}  // namespace varn
