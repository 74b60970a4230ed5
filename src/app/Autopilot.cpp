#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/ScreenButtons.h"
#include "app/SimInput.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/Bullet.h"
#include "combat/Explosion.h"
#include "combat/Gun.h"
#include "combat/GunHandler.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyBoss.h"
#include "combat/VarnEnemyGeneral.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnGunMachineEnemy.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "pickups/PowerCardUI.h"
#include "pickups/PowerCardUIManager.h"
#include "pickups/VarnEffectsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
constexpr int kEnemyShotLayer = 14;
constexpr int kEnemyBlastLayer = 2;
constexpr int kBigBlastLayer = 3;
constexpr int kPlayerZoneLayer = 11;
constexpr float kPlayerSize = 0.45f;  // the player's reach on the ground, about his controller's radius
constexpr float kBlastScale = 0.99f;  // blasts burst at up to this scale of their template
constexpr float kDodgeStep = 1.6f;    // how far a dodge looks ahead
constexpr float kStandOff = 6;        // units short of an enemy the player walks to
constexpr int kDirections = 16;
// A machine-gun post's shells burst almost as they leave its muzzle: this close, nobody can step
// out of their way, so nobody stands there to fight.
constexpr float kPostReach = 1.4f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// The same sum as Flat(a - b).Length(), without the call: the same float.
float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The reach of a blast on the ground: its trigger's radius at its largest scale.
float BlastReach(const Explosion* e, float scale) {
    const SphereCollider* sphere =
        e && e->colder ? dynamic_cast<const SphereCollider*>(e->colder.Get()) : nullptr;
    return sphere ? sphere->Radius() * scale : 1.0f;
}

// Distance from p to the segment a-b on the ground.
float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = Flat(b - a), ap = Flat(p - a);
    const float len2 = ab.SqrLength();
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

bool IsTarget(const VarnEnemy* e) {
    return e && e->IsAlive() && !e->Passive && e->IsVisible();
}

// The player's gun reaches as far as its bullet flies.
float GunRange(const VarnPlayer& player) {
    const Gun* gun = player.gunHandler ? player.gunHandler->currentGun.Get() : nullptr;
    const ObjectPoolManager* pools = ObjectPoolManager::Instance.Get();
    const GameObject* bullet = gun && pools ? pools->FindPrefabInPool(gun->ammoName) : nullptr;
    const Bullet* flight = bullet ? bullet->GetComponent<Bullet>() : nullptr;
    return flight ? flight->DisToTravel : 10.0f;
}
}  // namespace

void Autopilot::Decide(Scene& scene, SimInput& input, bool inMission) {
    if (!inMission) {
        hand.Release(input);
        return;
    }
    if (wait > 0) {
        --wait;
        return;
    }
    wait = random.Range(kMinReaction, kMaxReaction + 1);
    VarnPlayer* player = VarnPlayer::Instance();
    if (player && player->IsDead()) {
        hand.Release(input);
        OnPanels(scene, input);
        return;
    }
    const VarnUIManager* ui = VarnUIManager::Instance.Get();
    if (!player || player->playerPassive || !ui || !ui->ControlsActive) {
        hand.Release(input);
        stageSeen = -1;  // the field is read again when control comes back
        return;
    }
    Play(scene, input, *player);
}

// The continue panel: pay with coins when they suffice, else watch the advert.
bool Autopilot::OnPanels(Scene& scene, SimInput& input) {
    const UIEventSystem& ui = *scene.GetSystem<UIEventSystem>();
    Button* pay = ScreenButtons::FindPressable(scene, ui, "OnCoinsPayButtonPressed");
    if (!pay) pay = ScreenButtons::FindPressable(scene, ui, "OnAdButtonPressed");
    if (!pay) return false;
    Press(*pay, input, scene.time.frameCount);
    wait = kAfterClickWait;
    return true;
}

void Autopilot::Press(const Button& button, SimInput& input, int64_t frame) {
    InputEvent e;
    e.source = InputEvent::Source::Autopilot;
    e.pointer = kButtonFinger;
    e.position = ScreenButtons::Centre(button);
    e.kind = InputEvent::Kind::Down;
    e.frame = frame + 1;
    input.Queue(e);
    e.kind = InputEvent::Kind::Up;
    e.frame = frame + 2;
    input.Queue(e);
}

void Autopilot::Play(Scene& scene, SimInput& input, VarnPlayer& player) {
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    const int stage = levels ? levels->FileIndex() : 0;
    if (stage != stageSeen) {
        if (const VarnGroundManager* ground = VarnGroundManager::Instance()) grid.Read(*ground);
        stageSeen = stage;
    }
    const Vector3 here = player.GetTransform()->Position();
    if (PlayCard(scene, input, player)) return;
    ReadThreats(scene, here);
    if (const std::optional<Vector2> away = Dodge(here)) {
        hand.Steer(*away, VarnUIManager::Instance ? VarnUIManager::Instance->_moveStick.Get() : nullptr,
                   *scene.GetSystem<UIEventSystem>(), input);
        return;
    }
    const VarnLevelExitGate* gate = VarnLevelExitGate::Instance();
    const bool gateOpen = gate && gate->gateTriggerCollider && gate->gateTriggerCollider->Enabled();
    if (gateOpen && levels && levels->LevelEnemiesAreDead()) {
        Steer(scene, input, here, gate->gateTriggerCollider->GetTransform()->Position());
        return;
    }
    ReadFighters();
    if (const Fighter* target = Target(here)) {
        const float range = GunRange(player);
        if (target->enemy->IsVisible() && CanHit(here, target->at, range) && !NearPost(here)) {
            hand.Release(input);  // let go: he turns to the enemy and fights
            spotAge = kSpotKeep;  // a fresh spot for the next enemy
            return;
        }
        Steer(scene, input, here, FiringSpot(here, range));
        return;
    }
    if (const std::optional<Vector3> item = PickUpNear(here)) {
        Steer(scene, input, here, *item);
        return;
    }
    if (const std::optional<Vector3> goal = Advance(here)) {
        Steer(scene, input, here, *goal);
        return;
    }
    hand.Release(input);
}

bool Autopilot::CanHit(Vector3 from, Vector3 at, float range) const {
    return FlatDistance(from, at) <= range && grid.ClearLine(from, at);
}

// Where to stand to fight: the nearest cell from which the enemy the player would pick there is in
// his gun's reach with no cover between, inside the field. Kept for a while, so that two enemies
// at the same distance do not pull him to and fro.
Vector3 Autopilot::FiringSpot(Vector3 here, float range) {
    const float reach = range * kCloseIn;
    if (spotAge++ < kSpotKeep) {
        const Fighter* chosen = Target(spot);
        if (chosen && CanHit(spot, chosen->at, reach)) return spot;
    }
    spotAge = 0;
    const Fighter* nearest = Target(here);
    spot = nearest ? nearest->at : here;
    float best = 1e9f;
    int hx, hy;
    grid.CellOf(here, hx, hy);
    const int r = static_cast<int>(range) + 2;
    for (int y = hy - r; y <= hy + r; ++y) {
        for (int x = hx - r; x <= hx + r; ++x) {
            if (!grid.Walkable(x, y)) continue;
            const Vector3 c = grid.CentreOf(x, y);
            const float cost = FlatDistance(here, c);
            if (cost >= best || std::fabs(c.x) > kFieldHalfWidth) continue;
            if (NearPost(c)) continue;
            float d = 0;
            const Fighter* target = Target(c, &d);
            if (!target) continue;
            if (d < kMinFireDistance || !(d <= reach) || !grid.ClearLine(c, target->at)) continue;
            best = cost;
            spot = c;
        }
    }
    return spot;
}

// A card when it helps: first aid when badly hurt, the war-cry against a crowd, the bomber
// against several enemies or the boss. Played by touching its slot on the bar.
bool Autopilot::PlayCard(Scene& scene, SimInput& input, const VarnPlayer& player) {
    const VarnEffectsManager* effects = VarnEffectsManager::Instance();
    const PowerCardUIManager* bar = PowerCardUIManager::Instance();
    const VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    if (!effects || !bar || !enemies) return false;
    const float health = player.playerHealth ? player.playerHealth->HealthRatio() : 1;
    // Counted only as far as they can change the card: badly hurt, first aid comes first; past a
    // crowd, the war-cry does.
    int visible = 0;
    bool boss = false;
    if (health >= kFirstAidBelow) {
        for (const Ref<VarnEnemy>& e : enemies->EnemyList) {
            if (!IsTarget(e.Get())) continue;
            if (++visible >= kWarCryCrowd) break;
            boss = boss || e->GetComponent<VarnEnemyBoss>() != nullptr;
        }
    }
    int code = 0;
    if (health < kFirstAidBelow) {
        code = VarnEffectsManager::FIRSTAIDCODE;
    } else if (visible >= kWarCryCrowd) {
        code = VarnEffectsManager::JKARACODE;
    } else if (visible >= kBomberCrowd || (boss && random.Chance(kBossBomberChance))) {
        code = VarnEffectsManager::PLANECODE;
    }
    if (!code || effects->GetPowerCardCount(code) < 1) return false;
    const PowerCardUI* slot = bar->Slot(code);
    const Button* button = slot ? slot->Btn() : nullptr;
    if (!button || !ScreenButtons::Pressable(*button, *scene.GetSystem<UIEventSystem>())) return false;
    Press(*button, input, scene.time.frameCount);
    return true;
}

// The stage's roster alive and awake, with where each stands, read once a look: the field holds
// still while the autopilot thinks (the general is not on the roster).
void Autopilot::ReadFighters() {
    fighters.clear();
    const VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    if (!enemies) return;
    for (const Ref<VarnEnemy>& ref : enemies->EnemyList) {
        const VarnEnemy* e = ref.Get();
        if (!e || !e->IsAlive() || e->Passive || !e->GetGameObject()->ActiveInHierarchy()) continue;
        fighters.push_back({e, e->GetTransform()->Position()});
    }
}

// The enemy the player fights when he stands at a point: the nearest one of the fighters, as he
// picks it (the first of equals), with its distance.
const Autopilot::Fighter* Autopilot::Target(Vector3 here, float* distance) const {
    const Fighter* best = nullptr;
    float nearest = 1e9f;
    for (const Fighter& f : fighters) {
        const float d = FlatDistance(here, f.at);
        if (d < nearest) {
            nearest = d;
            best = &f;
        }
    }
    if (distance) *distance = nearest;
    return best;
}

// The reach of the blast a shell bursts into, looked up once a look for each kind of blast.
float Autopilot::ShellBlastReach(const ObjectPoolManager& pools, const std::string& explosion) {
    for (const auto& [name, reach] : blastReaches) {
        if (name == explosion) return reach;
    }
    const GameObject* blast = pools.FindPrefabInPool(explosion);
    const float reach = blast ? BlastReach(blast->GetComponent<Explosion>(), kBlastScale) : 1.0f;
    blastReaches.emplace_back(explosion, reach);
    return reach;
}

void Autopilot::ReadThreats(Scene& scene, Vector3 player) {
    threats.clear();
    posts.clear();
    blastReaches.clear();
    scene.FindObjectsOfType(postGuns);
    for (const VarnGunMachineEnemy* post : postGuns) {
        const Gun* gun = post->gun.Get();
        const Vector3 muzzle =
            gun && gun->firingLoc ? gun->firingLoc->Position() : post->GetTransform()->Position();
        posts.push_back(muzzle);
    }
    ObjectPoolManager* pools = ObjectPoolManager::Instance.Get();
    if (!pools) return;
    for (const Pool& pool : pools->pools) {
        const ObjectPoolManager::Queue* copies = pools->Copies(pool.tag);
        if (!copies) {
            pools->getWholeList(pool.tag);  // its warning
            continue;
        }
        for (const Ref<GameObject>& copy : *copies) {
            const GameObject* o = copy.Get();
            if (!o || !o->ActiveInHierarchy()) continue;
            if (o->Layer() == kEnemyShotLayer) {
                const Bullet* shell = o->GetComponent<Bullet>();
                if (!shell) continue;
                const Vector3 now = o->transform.Position();
                const float flown = FlatDistance(now, shell->StartPos());
                const float range = shell->ExplosionOnEnd ? std::min(shell->ExplosionDis, shell->DisToTravel)
                                                          : shell->DisToTravel;
                const float left = std::max(0.0f, range - flown);
                const Vector3 land = now + Flat(o->transform.Forward()).Normalized() * left;
                const float speed = std::max(0.1f, shell->speed * shell->SpeedFactor());
                const float reach = ShellBlastReach(*pools, shell->explosionName);
                threats.push_back({land, reach, left / speed});
                // In flight it bursts on whoever it touches first.
                if (SegmentDistance(player, now, land) < kPlayerSize + 0.3f) {
                    threats.push_back({player, reach, FlatDistance(player, now) / speed});
                }
            } else if (o->Layer() == kEnemyBlastLayer || o->Layer() == kBigBlastLayer) {
                const Explosion* blast = o->GetComponent<Explosion>();
                if (!blast || !blast->Live()) continue;
                threats.push_back(
                    {o->transform.Position(), BlastReach(blast, o->transform.LocalScale().x), 0});
            }
        }
    }
}

bool Autopilot::NearPost(Vector3 p) const {
    for (const Vector3& muzzle : posts) {
        if (FlatDistance(p, muzzle) < kPostReach + kPlayerSize + kDodgeMargin) return true;
    }
    return false;
}

bool Autopilot::Safe(Vector3 p) const {
    for (const Threat& t : threats) {
        if (t.seconds <= kDodgeHorizon && FlatDistance(p, t.at) < t.reach + kPlayerSize + kDodgeMargin)
            return false;
    }
    return true;
}

std::optional<Vector2> Autopilot::Dodge(Vector3 here) {
    if (Safe(here)) return std::nullopt;
    float best = -1e9f;
    Vector2 choice;
    const float turn = random.Value();  // which of equal ways, this time
    for (int i = 0; i < kDirections; ++i) {
        const float a = (static_cast<float>(i) + turn) * (2 * kPi / kDirections);
        const Vector3 d{std::cos(a), 0, std::sin(a)};
        const Vector3 p = here + d * kDodgeStep;
        float score = 1e6f;
        for (const Threat& t : threats) {
            if (t.seconds <= kDodgeHorizon) score = std::min(score, FlatDistance(p, t.at) - t.reach);
        }
        int x, y;
        grid.CellOf(p, x, y);
        if (!grid.Walkable(x, y)) score -= 10;
        if (std::fabs(p.x) > kFieldHalfWidth) score -= 10;
        if (score > best) {
            best = score;
            choice = {d.x, d.z};
        }
    }
    return choice;
}

std::optional<Vector3> Autopilot::PickUpNear(Vector3 here) const {
    const VarnGroundManager* ground = VarnGroundManager::Instance();
    if (!ground || !ground->ExtraObjs) return std::nullopt;
    std::optional<Vector3> best;
    float bestDistance = kPickUpReach;
    for (const Transform* child : ground->ExtraObjs->Children()) {
        const GameObject* o = child->gameObject;
        if (!o->ActiveInHierarchy() || o->Layer() != kPlayerZoneLayer) continue;
        const Vector3 at = child->Position();
        const float d = FlatDistance(here, at);
        if (d < bestDistance && Safe(at) && std::fabs(at.x) <= kFieldHalfWidth) {
            bestDistance = d;
            best = at;
        }
    }
    return best;
}

// Where to go when nobody can be fought: towards the nearest enemy still standing, far enough to
// bring him into view, or the general, who must be seen for the stage to end.
std::optional<Vector3> Autopilot::Advance(Vector3 here) const {
    const VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    if (!enemies) return std::nullopt;
    std::optional<Vector3> goal;
    float nearest = 1e9f;
    auto consider = [&](const VarnEnemy* e) {
        if (!e || !e->IsAlive() || !e->GetGameObject()->ActiveInHierarchy()) return;
        const Vector3 at = e->GetTransform()->Position();
        const float d = FlatDistance(here, at);
        if (d < nearest) {
            nearest = d;
            goal = at;
        }
    };
    for (const Ref<VarnEnemy>& e : enemies->EnemyList) consider(e.Get());
    consider(enemies->GeneralEnemy());
    // The general hides by the exit once he has escaped; the stage ends when he is seen there.
    const VarnEnemyGeneral* general = enemies->General();
    if (!goal && general) goal = general->GetTransform()->Position();
    if (!goal) return std::nullopt;
    // Stop short of him, at the player's side, inside the field.
    const Vector3 back = Flat(here - *goal).Normalized();
    Vector3 stand = *goal + back * kStandOff;
    stand.x = std::clamp(stand.x, -kFieldHalfWidth, kFieldHalfWidth);
    return stand;
}

void Autopilot::Steer(Scene& scene, SimInput& input, Vector3 from, Vector3 to) {
    const Vector3 next = grid.Towards(from, to);
    Vector3 d = Flat(next - from);
    if (d.Length() < 0.15f) {
        hand.Release(input);
        return;
    }
    hand.Steer({d.x, d.z}, VarnUIManager::Instance ? VarnUIManager::Instance->_moveStick.Get() : nullptr,
               *scene.GetSystem<UIEventSystem>(), input);
}

}  // namespace varn
