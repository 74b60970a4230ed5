// The screens' headless world with the power cards: the effects manager, a bar of three slots and
// the flying card, pools for the pick-up sparkle and the bomber's blasts, and a player holding a gun.
#pragma once

#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "combat/Gun.h"
#include "combat/GunHandler.h"
#include "combat/VarnEnemy.h"
#include "data/ObjectPoolManager.h"
#include "data/PoolParticle.h"
#include "pickups/PowerCardFlyUI.h"
#include "pickups/PowerCardUI.h"
#include "pickups/PowerCardUIManager.h"
#include "pickups/VarnEffectsManager.h"
#include "pickups/VarnPlane.h"
#include "platform/core/EngineContext.h"

namespace varn::test {

// Everything is built in the constructor, so a test can still change stocks or add enemies before
// it runs a frame. The pointers are handles into the scene and the templates; nothing here deletes
// them.
struct PickupsWorld : ScreensWorld {
    VarnEffectsManager* effects = nullptr;
    PowerCardUIManager* bar = nullptr;
    PowerCardFlyUI* flyCard = nullptr;
    // Index i holds the card with code 90 + i; Slot() depends on that order.
    std::vector<PowerCardUI*> slots;
    ObjectPoolManager* pools = nullptr;
    GameObject* wave = nullptr;
    GameObject* plane = nullptr;

    PickupsWorld() {
        // The player holds a gun in his hand.
        GameObject* playerTemplate = levels->playerPrefab.Get();
        // Hand and gun go onto the player's template rather than onto a living player, so a player
        // made from it later has them from the start.
        GameObject* hand = templates.CreateObject("Hand", &playerTemplate->transform);
        GameObject* pistol = templates.CreateObject("Gun01", &hand->transform);
        pistol->AddComponent<Gun>();
        auto* handler = playerTemplate->AddComponent<GunHandler>();
        handler->gunParent = Ref<Transform>(&hand->transform);

        GameObject* managers = scene.Find("Managers");
        GameObject* poolObject = scene.CreateObject("Pools");
        poolObject->SetActive(false);  // the pools are read when it first runs
        pools = poolObject->AddComponent<ObjectPoolManager>();
        // Blasts() looks its pool up by tag, so the string there must match the one given here.
        for (const char* tag : {"pickUpEffect", "planeExplosion"}) {
            GameObject* t = templates.CreateObject(tag);
            t->AddComponent<PoolParticle>();
            t->SetActive(false);
            pools->pools.push_back({tag, Ref<GameObject>(t)});
        }
        poolObject->SetActive(true);
        effects = managers->AddComponent<VarnEffectsManager>();
        wave = templates.CreateObject("WarCryWave");
        plane = templates.CreateObject("Bomber");
        plane->AddComponent<VarnPlane>();
        effects->JkaraEffectPrefab = Ref<GameObject>(wave);
        effects->PlaneEffectPrefab = Ref<GameObject>(plane);

        GameObject* canvas = scene.Find("Canvas");
        GameObject* holder = Rect("Cards", canvas, {600, 220});
        holder->GetComponent<UIRect>()->anchorMin = holder->GetComponent<UIRect>()->anchorMax = {0.5f, 0};
        holder->GetComponent<UIRect>()->anchoredPosition = {0, 130};
        for (int i = 0; i < 3; ++i) {
            GameObject* slotObject = Rect("Card", holder, {160, 200});
            // Puts the cards at x = -190, 0 and 190; at 160 wide they leave gaps of 30.
            slotObject->GetComponent<UIRect>()->anchoredPosition = {-190.0f + 190.0f * i, 0};
            slotObject->AddComponent<Image>();
            auto* slot = slotObject->AddComponent<PowerCardUI>();
            slot->Code = 90 + i;
            slot->Count = Ref<Text>(Rect("Count", slotObject, {72, 72})->AddComponent<Text>());
            slots.push_back(slot);
        }
        GameObject* fly = Rect("FlyCard", canvas, {160, 200});
        // The faces follow the order of the slot codes: collecting code 91 shows child 1.
        for (int i = 0; i < 3; ++i) Rect("Face", fly, {160, 200})->AddComponent<Image>();
        flyCard = fly->AddComponent<PowerCardFlyUI>();
        bar = managers->AddComponent<PowerCardUIManager>();
        bar->CardsHolder = Ref<Transform>(&holder->transform);
        bar->powerCardFlyUI = Ref<PowerCardFlyUI>(flyCard);
        // As the scene binds each slot's button.
        for (PowerCardUI* slot : slots) {
            // The button is looked up, not added, so the slot must already have one here. The slot
            // is captured by value because the loop variable is gone when the click comes.
            slot->GetComponent<Button>()->AddListener([slot] { slot->OnButtonPressed(); });
        }
    }

    // Reads the store directly, past the effects manager, so that looking does not write a
    // starting stock. -1 means nothing is stored, which keeps that apart from a stored 0.
    int Stock(int code) { return scene.Engine().Prefs().GetInt("POWERCARD" + std::to_string(code), -1); }
    // There is no range check, so the code must be 90, 91 or 92; 92 gives index 2.
    PowerCardUI* Slot(int code) { return slots[static_cast<size_t>(code - 90)]; }
    // An enemy standing in view at x across the field, in the manager's roster.
    VarnEnemy* AddEnemy(float x, float z) {
        GameObject* o = scene.CreateObject("Enemy");
        o->transform.SetPosition({x, 0, z});
        auto* e = o->AddComponent<VarnEnemy>();
        enemies->EnemyList.emplace_back(e);
        return e;
    }
    // Lists the blasts now active, in the pool's order, which Bomber::Watch relies on to tell new
    // ones from old. A missing pool gives an empty list.
    std::vector<GameObject*> Blasts() {
        std::vector<GameObject*> out;
        const auto copies = pools->getWholeList("planeExplosion");
        if (!copies) return out;
        for (GameObject* o : *copies) {
            if (o->ActiveSelf()) out.push_back(o);
        }
        return out;
    }
};

}  // namespace varn::test
