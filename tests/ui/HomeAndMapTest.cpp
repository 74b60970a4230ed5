/*
 * Exercises the home screen, the story intro and the mission map as a player would meet them, by
 * calling their button handlers and then reading which objects are active. One fixture builds the
 * three screens inside a ScreensWorld and runs a frame before each test body. Progress reaches the
 * screens through the stored UnlockedLevels number, so the tests write that preference first and
 * open the map or press Play afterwards. Opened addresses and raised errors are collected in lists
 * instead of leaving the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/services/UrlOpener.h"
#include "support/TestEngine.h"
#include "ui/HomeScreen.h"
#include "ui/MapButtonUI.h"
#include "ui/ScrollLevelUI.h"
#include "ui/StoryIntroObject.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// Stands in for the platform's opener: it records each address and reports success, so a test can
// count what would have been opened without starting a browser.
class RecordingOpener : public UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened(opened) {}
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    // Borrowed from the fixture. The engine takes ownership of the opener itself, so the test
    // reads the results through its own vector.
    std::vector<std::string>& opened;
};

class HomeAndMap : public ::testing::Test {
protected:
    HomeAndMap() {
        w.scene.Engine().SetUrlOpener(std::make_unique<RecordingOpener>(opened));
        home = w.homeScreen->AddComponent<HomeScreen>();
        intro = w.scene.CreateObject("StoryIntro");
        for (int i = 0; i < 3; ++i) {
            panels.push_back(w.scene.CreateObject("Panel" + std::to_string(i), &intro->transform));
        }
        // The intro is switched off before its story component is added, so the component starts
        // on a hidden object and the intro first appears when a button asks for it.
        intro->SetActive(false);
        story = intro->AddComponent<StoryIntroObject>();
        for (GameObject* p : panels) story->panels.emplace_back(p);
        home->storyIntro = Ref<GameObject>(intro);

        // The map: three mission buttons, locked as the scene authors them.
        w.missionMap->SetActive(false);
        scroll = w.missionMap->AddComponent<ScrollLevelUI>();
        for (int i = 0; i < 3; ++i) {
            GameObject* b = w.scene.CreateObject("Mission" + std::to_string(i), &w.missionMap->transform);
            auto* button = b->AddComponent<Button>();
            // Button and lock start in agreement, not pressable and lock showing, which is the
            // pairing Unlocked() checks.
            button->interactable = false;
            GameObject* lock = w.scene.CreateObject("Lock", &b->transform);
            auto* map = b->AddComponent<MapButtonUI>();
            map->levelButton = Ref<Button>(button);
            map->lockImage = Ref<GameObject>(lock);
            buttons.push_back(map);
            scroll->missionButtons.emplace_back(map);
        }
        // Runs after all references are wired, because the components' first frame must find them
        // set.
        w.Frames(1);
    }

    // Reads the map as one flag per mission and checks on the way that a button is pressable
    // exactly when its lock is hidden. The check does not stop the loop, so the caller still gets
    // a full list to compare.
    std::vector<bool> Unlocked() const {
        std::vector<bool> out;
        for (const MapButtonUI* b : buttons) {
            EXPECT_EQ(b->levelButton->interactable, !b->lockImage->ActiveSelf());
            out.push_back(b->levelButton->interactable);
        }
        return out;
    }
    // Goes through the UI manager's own switches rather than activating the map object, so that
    // the unlocking done on opening takes place. It can be called repeatedly, once per case.
    void OpenMap() {
        w.ui->SetScrollPanel(false);
        w.ui->SetHomeScreen(false);
    }

    ScreensWorld w;
    std::vector<std::string> opened;
    HomeScreen* home = nullptr;
    GameObject* intro = nullptr;
    std::vector<GameObject*> panels;
    StoryIntroObject* story = nullptr;
    ScrollLevelUI* scroll = nullptr;
    std::vector<MapButtonUI*> buttons;
};

TEST_F(HomeAndMap, TheMapUnlocksTheMissionsReached) {
    struct Case {
        int unlocked;  // stored; -1 for a fresh install
        std::vector<bool> pressable;
    };
    // The stored number is the index of the highest mission reached, not a count: 1 makes missions
    // 0 and 1 pressable. With no key stored, mission 0 is still open.
    const Case cases[] = {{-1, {true, false, false}}, {1, {true, true, false}}, {2, {true, true, true}}};
    for (const Case& c : cases) {
        // Locks every button again, so a pass cannot come from what the previous row unlocked.
        for (MapButtonUI* b : buttons) b->SetMapButton(false);
        if (c.unlocked < 0) {
            w.scene.Engine().Prefs().DeleteKey("UnlockedLevels");
        } else {
            w.scene.Engine().Prefs().SetInt("UnlockedLevels", c.unlocked);
        }
        OpenMap();
        EXPECT_EQ(Unlocked(), c.pressable) << c.unlocked;
    }
}

TEST_F(HomeAndMap, ReopeningTheMapPlaysItsOpeningAgain) {
    auto* animator = w.missionMap->AddComponent<Animator>();
    scroll->animator = Ref<Animator>(animator);
    OpenMap();
    EXPECT_TRUE(animator->Enabled());
    // The end of the opening animation switches the animator off; opening the map again must
    // switch it back on, or the opening would play once only.
    scroll->OnAnimatorComplete();
    EXPECT_FALSE(animator->Enabled());
    w.ui->SetScrollPanel(false);
    OpenMap();
    EXPECT_TRUE(animator->Enabled());
}

TEST_F(HomeAndMap, AMissionButtonMissingFromTheMapIsAnErrorNamingIt) {
    // Leaves just entry 0 while the stored progress reaches mission 1, so unlocking needs the
    // absent entry 1. One error is expected, and it carries that index.
    scroll->missionButtons.resize(1);
    w.scene.Engine().Prefs().SetInt("UnlockedLevels", 1);
    OpenMap();
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("missionButtons[1]"), std::string::npos);
}

TEST_F(HomeAndMap, TheSocialButtonOpensTheSetAddressEachTime) {
    test::TestEngine().SetSettings(
        Settings::FromJson({{"socialPageUrl", "https://varn.example.org/page"}}, {}));
    home->OnFbButtonPressed();
    home->OnFbButtonPressed();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://varn.example.org/page", "https://varn.example.org/page"}));
    // An address with a file scheme is refused before it reaches the opener: the list stays at two
    // entries and the error names the setting.
    test::TestEngine().SetSettings(Settings::FromJson({{"socialPageUrl", "file:///etc/passwd"}}, {}));
    home->OnFbButtonPressed();
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("socialPageUrl"), std::string::npos);
}

TEST_F(HomeAndMap, PlayTellsTheStoryOnAFreshInstallAndItsEndStartsMissionZero) {
    // Missions already unlocked do not stand in for having seen the story: Play still opens the
    // intro here.
    w.scene.Engine().Prefs().SetInt("UnlockedLevels", 2);
    AudioSource* music = w.music->MusicSource();
    music->Play();
    home->OnPlayButtonPressed();
    EXPECT_TRUE(intro->ActiveSelf());
    EXPECT_FALSE(w.homeScreen->ActiveSelf());
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(panels[0]->ActiveSelf());
    EXPECT_FALSE(panels[1]->ActiveSelf());
    story->OnNextPressed();
    EXPECT_TRUE(panels[1]->ActiveSelf());
    EXPECT_FALSE(panels[0]->ActiveSelf());
    story->OnNextPressed();
    // Two presses lead from panel 0 to panel 2, the last one, and the game must not have begun
    // yet.
    EXPECT_FALSE(w.game->GameLive());
    story->OnNextPressed();  // past the last panel: the intro ends
    EXPECT_FALSE(intro->ActiveSelf());
    EXPECT_TRUE(w.game->GameLive());
    EXPECT_EQ(w.levels->LevelIndex, 0);
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(w.missionMap->ActiveSelf());
}

TEST_F(HomeAndMap, AfterTheStoryPlayOpensTheMissionMap) {
    home->OnPlayButtonPressed();
    // Ending the story early this way counts as having seen it, so the next Play goes to the map.
    story->StartFirstLevel();  // skipped
    w.game->EndGame(false);
    w.ui->SetHomeScreen(true);
    home->OnPlayButtonPressed();
    EXPECT_FALSE(intro->ActiveSelf());
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.homeScreen->ActiveSelf());
}

TEST_F(HomeAndMap, TheStoryCanBeToldAgainFromItsStart) {
    home->OnPlayButtonPressed();
    // Moves on to panel 1 before leaving, so the later check proves that retelling goes back to
    // panel 0 and does not resume where it stopped.
    story->OnNextPressed();
    story->StartFirstLevel();
    w.game->EndGame(false);
    w.ui->SetHomeScreen(true);
    home->OnStoryButtonPressed();
    EXPECT_TRUE(intro->ActiveSelf());
    EXPECT_FALSE(w.homeScreen->ActiveSelf());
    EXPECT_TRUE(panels[0]->ActiveSelf());
    EXPECT_FALSE(panels[1]->ActiveSelf());
}

TEST_F(HomeAndMap, QuitAsksTheApplicationToEnd) {
    // Quitting sets a request on the application and returns, which is why the test can go on to
    // read it.
    home->OnQuitButtonPressed();
    EXPECT_TRUE(w.scene.Engine().App().QuitRequested());
}

}  // namespace
