/*
 * Walks one player through the hints of a first fight by feeding keyboard axes to the engine's
 * input and reading the hint's text after each action. It then plays a second fight in the same
 * world, where the stored preference must keep the hints away.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "ui/FirstPlayHints.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// The first fight teaches the three moves in turn, each hint staying until it is done; then the
// preferences remember, and no later fight shows them again.
TEST(FirstPlayHintsTest, TeachMoveFightAndCardsOnceInTheFirstFight) {
    ScreensWorld w;
    GameObject* root = w.Rect("Hint", w.scene.Find("Canvas"), {760, 120});
    Text* text = w.Rect("Text", root, {720, 110})->AddComponent<Text>();
    auto* hints = w.scene.Find("Managers")->AddComponent<FirstPlayHints>();
    hints->hintObjects = Ref<GameObject>(root);
    hints->hintText = Ref<Text>(text);
    hints->stick = Ref<Joystick>(w.stick);
    w.Frames(1);
    EXPECT_FALSE(root->ActiveSelf());
    w.StartMission(0);
    // One second is still well inside the briefing.
    w.Seconds(1);
    EXPECT_FALSE(root->ActiveSelf()) << "not during the briefing";
    w.SitThroughBriefing();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(text->text, "Drag to move");
    w.Seconds(10);
    EXPECT_EQ(text->text, "Drag to move") << "it waits for the player";
    // Pushing the axis counts as moving and returning it to zero as letting go. Each state is held
    // for two frames so the hints can notice it.
    w.scene.Engine().Input().SetKeyboardAxes({0, 1});
    w.Frames(2);
    EXPECT_EQ(text->text, "Let go to fight");
    w.scene.Engine().Input().SetKeyboardAxes({0, 0});
    w.Frames(2);
    EXPECT_EQ(text->text, "Tap a card");
    // Reaching the last hint is not enough; the preference is written when that hint has ended.
    EXPECT_FALSE(FirstPlayHints::Shown(w.scene.Engine().Prefs()));
    // No card is tapped, so the last hint has to end by its own time limit. The extra 0.1 is a
    // margin.
    w.Seconds(FirstPlayHints::CardHintSeconds + 0.1);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt(FirstPlayHints::ShownKey, 0), 1);
    w.game->EndGame(false);
    w.Frames(2);
    w.StartMission(0);
    w.SitThroughBriefing();
    w.Seconds(1);
    EXPECT_FALSE(root->ActiveSelf()) << "shown once";
}

}  // namespace
