/*
 * Checks that the ConfirmPanel stands between a request and its effect, for PausePanelUI leaving a
 * mission and for HomeScreen quitting. The tests call the button handlers directly, then look at
 * the game or the application to see whether anything happened. The fixture gives the panel its
 * objects and runs one frame, after which the question is expected to be hidden.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "platform/core/Application.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmPanel.h"
#include "ui/HomeScreen.h"
#include "ui/PausePanelUI.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// Leaving a mission from the pause panel and quitting from the home screen each ask first; No
// leaves everything as it was.
class Confirm : public ::testing::Test {
protected:
    Confirm() {
        root = w.Rect("Confirm", w.scene.Find("Canvas"), {860, 640});
        question = w.Rect("Question", root, {740, 260})->AddComponent<Text>();
        confirm = w.scene.Find("Managers")->AddComponent<ConfirmPanel>();
        confirm->confirmObjects = Ref<GameObject>(root);
        confirm->question = Ref<Text>(question);
        w.Frames(1);
    }

    ScreensWorld w;
    GameObject* root = nullptr;
    Text* question = nullptr;
    ConfirmPanel* confirm = nullptr;
};

TEST_F(Confirm, LeavingAMissionFromPauseAsksAndOnlyYesLeaves) {
    EXPECT_FALSE(root->ActiveSelf());
    w.StartMission(0);
    w.SitThroughBriefing();
    w.pause->SetPausePanel(true);
    w.pause->AskToAbandon();
    EXPECT_TRUE(confirm->Asking());
    // Looks for the words anywhere in the text, so the question may say more than this.
    EXPECT_NE(question->text.find("Leave this mission?"), std::string::npos);
    EXPECT_TRUE(w.game->GameLive());
    confirm->OnNoPressed();
    EXPECT_FALSE(confirm->Asking());
    EXPECT_TRUE(w.pause->Paused()) << "No goes back to the pause panel";
    EXPECT_TRUE(w.game->GameLive());
    w.pause->AskToAbandon();
    // Closing the pause panel takes the question away unanswered, which must count as No: the
    // mission is still live.
    w.pause->SetPausePanel(false);  // the pause key: the question goes with the panel
    EXPECT_FALSE(confirm->Asking());
    EXPECT_TRUE(w.game->GameLive());
    w.pause->SetPausePanel(true);
    w.pause->AskToAbandon();
    confirm->OnYesPressed();
    EXPECT_FALSE(confirm->Asking());
    EXPECT_FALSE(w.pause->Paused());
    EXPECT_FALSE(w.game->GameLive());
    EXPECT_TRUE(w.missionMap->ActiveSelf());
}

TEST_F(Confirm, QuittingFromHomeAsksAndOnlyYesQuits) {
    HomeScreen* home = w.homeScreen->AddComponent<HomeScreen>();
    w.Frames(1);
    home->AskToQuit();
    EXPECT_TRUE(confirm->Asking());
    EXPECT_EQ(question->text, "Quit Varn?");
    confirm->OnNoPressed();
    // Checked after No as well, so the request found at the end can only come from Yes.
    EXPECT_FALSE(w.scene.Engine().App().QuitRequested());
    home->AskToQuit();
    confirm->OnYesPressed();
    EXPECT_TRUE(w.scene.Engine().App().QuitRequested());
}

}  // namespace
