/*
 * Keeps track of the gun in the hand and passes shots and sound requests to it. OnStart takes the
 * starting gun from the hand's first child, and SwapGun replaces it later. The animator is told of
 * the gun family by number, and the knife and the hand are shown in turn. With no gun, shooting
 * returns null.
 */
#include "combat/GunHandler.h"

#include "battlefield/VarnGroundManager.h"
#include "combat/Gun.h"
#include "combat/VarnBaseAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GunHandler>("GunHandler");
}  // namespace

void GunHandler::Describe(Fields& f) {
    f.Field("gunParent", gunParent);
    f.Field("knife", knife);
    f.Method("ResetPose", [this] { ResetPose(); });
}

void GunHandler::OnStart() {
    animator = Ref<Animator>(VarnBaseAnimator::ModelAnimatorOf(*GetGameObject()));
    if (gunParent && gunParent->ChildCount() > 0) {
        currentGun = Ref<Gun>(gunParent->GetChild(0)->gameObject->GetComponent<Gun>());
    }
    if (!currentGun) {
        Log::Error(DebugName() + ": the hand (gunParent) holds no Gun; the character cannot shoot");
    } else if (animator) {
        animator->SetFloat("firingRate", currentGun->firingRate);
    }
    // Puts the knife away and shows the hand, whatever state they were authored in.
    SetKnife(false);
}

GameObject* GunHandler::ShootTowardsLoc(Vector3 target, bool bigAndSlow) {
    return currentGun ? currentGun->ShootTowardsLoc(target, bigAndSlow) : nullptr;
}

Gun* GunHandler::SwapGun(Gun* newGun) {
    Gun* old = currentGun.Get();
    // Must run before currentGun changes, because DropGun acts on currentGun.
    DropGun();
    currentGun = Ref<Gun>(newGun);
    if (newGun) {
        if (gunParent) newGun->GetTransform()->SetParent(gunParent.Get(), false);  // snaps into the hand
        if (animator) {
            animator->SetTrigger("gunChange");
            // The tens digit of the name picks the animations: "Gun23" sends 2.
            animator->SetInteger("gunIndx", newGun->Index());
        }
    }
    return old;
}

void GunHandler::DropGun() {
    Gun* gun = currentGun.Get();
    if (!gun) return;
    const VarnGroundManager* ground = VarnGroundManager::Instance();
    // Detached before Drop, so the gun no longer follows the hand as it flies off. Without a
    // ground manager it gets no parent.
    gun->GetTransform()->SetParent(ground ? ground->ExtraObjs.Get() : nullptr, true);
    gun->Drop();
}

void GunHandler::ResetPose() {
    if (animator) animator->SetTrigger("gunChange");
}

void GunHandler::SetKnife(bool on) {
    // A character without a knife keeps its gun in view, even when asked to switch.
    if (!knife) return;
    knife->SetActive(on);
    if (gunParent) gunParent->gameObject->SetActive(!on);
}

void GunHandler::SetGunSound(bool on) {
    if (currentGun) currentGun->SetGunSound(on);
}

}  // namespace varn
