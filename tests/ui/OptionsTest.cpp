/*
 * Checks that the player's options reach what they control: the music and effects buses, the
 * on-screen stick, the toggles' labels and the stored preferences. The fixture wires the panel but
 * runs no frame, because the panel takes up stored choices in its first frame. A test therefore
 * writes preferences, calls Start(), and then changes options through the slider or the panel's
 * methods. Preferences hold whole percentages, while buses, slider, scale and opacity use
 * fractions, so 40 is stored where 0.4 is heard.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "platform/audio/AudioBuses.h"
#include "platform/core/EngineContext.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/OptionsPanelUI.h"
#include "ui/VarnCamera.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

class Options : public ::testing::Test {
protected:
    // Builds a slider with knob and fill, plus a base image for the stick, and hands them to the
    // panel. No frame runs here, which leaves each test free to store preferences or add labels
    // first.
    Options() {
        GameObject* canvas = w.scene.Find("Canvas");
        root = w.Rect("Options", canvas, {920, 1160});
        track = w.Rect("Music", root, {440, 48});
        track->AddComponent<Image>();
        slider = track->AddComponent<Slider>();
        GameObject* knob = w.Rect("Knob", track, {80, 80});
        slider->knob = Ref<UIRect>(knob->GetComponent<UIRect>());
        GameObject* fill = w.Rect("Fill", track, {440, 24});
        slider->fill = Ref<Image>(fill->AddComponent<Image>());
        // The base is what the size and opacity options act on, so the tests read its scale and
        // its image's alpha.
        base = w.Rect("Base", w.stick->GetGameObject(), {320, 320});
        base->AddComponent<Image>();
        w.stick->background = Ref<UIRect>(base->GetComponent<UIRect>());
        options = w.scene.Find("Managers")->AddComponent<OptionsPanelUI>();
        options->optionsObjects = Ref<GameObject>(root);
        options->musicSlider = Ref<Slider>(slider);
        options->stick = Ref<Joystick>(w.stick);
    }
    // Lets the components start. Preferences meant to count as stored from an earlier run must be
    // written before this call.
    void Start() { w.Frames(1); }
    float Bus(AudioBus bus) { return AudioBuses::Of(w.scene).Volume(bus); }

    ScreensWorld w;
    GameObject* root = nullptr;
    GameObject* track = nullptr;
    GameObject* base = nullptr;
    Slider* slider = nullptr;
    OptionsPanelUI* options = nullptr;
};

TEST_F(Options, ANewInstallHasFullVolumesMusicOnAndTheStickAsAuthored) {
    Start();
    // The panel hides its own objects at start, although the fixture leaves them active.
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 1);
    EXPECT_FLOAT_EQ(Bus(AudioBus::Effects), 1);
    EXPECT_TRUE(options->MusicOn());
    EXPECT_EQ(base->transform.LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(slider->value, 1);
}

TEST_F(Options, StoredChoicesTakeEffectAtStartAndOutOfRangeValuesAreKeptInRange) {
    w.scene.Engine().Prefs().SetInt("MusicVolume", 40);
    // Values beyond the range are limited when used: 250 percent gives a bus volume of 1, and a
    // stick size of 10 gives a scale of 0.6, the smallest allowed.
    w.scene.Engine().Prefs().SetInt("EffectsVolume", 250);
    w.scene.Engine().Prefs().SetInt("StickSize", 10);
    w.scene.Engine().Prefs().SetInt("StickOpacity", 50);
    Start();
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 0.4f);
    EXPECT_FLOAT_EQ(Bus(AudioBus::Effects), 1);
    EXPECT_FLOAT_EQ(base->transform.LocalScale().x, 0.6f);
    EXPECT_FLOAT_EQ(base->GetComponent<Image>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(slider->value, 0.4f);
}

TEST_F(Options, DraggingTheSliderIsHeardAtOnceAndKept) {
    Start();
    // The panel is hidden after Start(), so it has to be opened before a press can land on the
    // track.
    options->SetOptionsPanel(true);
    UIEventSystem events(w.scene);
    const UIRect* r = track->GetComponent<UIRect>();
    // The track is 440 wide with its origin in the middle, so x runs from -220 to 220. The point
    // -110 lies at (-110 + 220) / 440 = 0.25.
    const Vector2 left = r->LocalToScreen({-220, 0});
    const Vector2 quarter = r->LocalToScreen({-110, 0});
    // The press alone sets the value, without a drag: the slider goes from 1 straight to 0, and
    // the bus follows at once.
    events.PointerDown(0, left);
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 0);
    events.PointerMove(0, quarter);
    events.PointerUp(0, quarter);
    EXPECT_NEAR(slider->value, 0.25f, 1e-3);
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt("MusicVolume"), 25);
    // The bus is held to a tighter tolerance than the slider because it should match the stored
    // whole percentage, 25, while the slider's value comes through screen coordinates.
    EXPECT_NEAR(Bus(AudioBus::Music), 0.25f, 1e-6);
    EXPECT_NEAR(slider->fill->fillAmount, 0.25f, 1e-3);
    EXPECT_NEAR(slider->knob->anchoredPosition.x, -110, 0.5f);
}

TEST_F(Options, MusicOffSilencesTheMusicBusUntilTurnedOnAgain) {
    w.scene.Engine().Prefs().SetInt("MusicVolume", 80);
    Start();
    options->OnMusicTogglePressed();
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt("MusicOn"), 0);
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 0);
    // Switching music off must leave the effects bus alone.
    EXPECT_FLOAT_EQ(Bus(AudioBus::Effects), 1);
    options->SetMusicVolume(60);  // the volume is kept for when it comes back
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 0);
    options->OnMusicTogglePressed();
    // The volume returns as 0.6, the value set while music was off, and not as the 0.8 stored at
    // the start.
    EXPECT_FLOAT_EQ(Bus(AudioBus::Music), 0.6f);
}

TEST_F(Options, StickSizeAndOpacityChangeTheStickAtOnce) {
    Start();
    // No frame is run after these calls, so the base has to change within them.
    options->SetStickSize(140);
    options->SetStickOpacity(30);
    EXPECT_FLOAT_EQ(base->transform.LocalScale().x, 1.4f);
    EXPECT_FLOAT_EQ(base->GetComponent<Image>()->color.a, 0.3f);
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt("StickSize"), 140);
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt("StickOpacity"), 30);
}

}  // namespace

namespace {

// The toggles say what they are set to, in words and, for the music, in its picture; the
// screen's shaking is kept in the preferences like every other choice.
TEST_F(Options, TheTogglesShowTheirStateAndShakingIsKept) {
    // The icon and labels are created and assigned before Start(), so that the panel can write the
    // opening state into them.
    GameObject* toggle = w.Rect("MusicToggle", root, {380, 130});
    auto* icon = w.Rect("Icon", toggle, {84, 84})->AddComponent<Image>();
    auto* musicLabel = w.Rect("Label", toggle, {250, 100})->AddComponent<Text>();
    auto* shakeLabel = w.Rect("ShakeLabel", root, {250, 100})->AddComponent<Text>();
    options->musicToggleIcon = Ref<Image>(icon);
    options->musicToggleLabel = Ref<Text>(musicLabel);
    options->shakeToggleLabel = Ref<Text>(shakeLabel);
    Start();
    // Stops the test if no sprite was set, since the next lines read through it.
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->path.find("MusicOff"), std::string::npos);
    EXPECT_EQ(musicLabel->text, "Music on");
    EXPECT_EQ(shakeLabel->text, "Shake on");
    options->OnMusicTogglePressed();
    EXPECT_NE(icon->sprite->path.find("MusicOff"), std::string::npos);
    EXPECT_EQ(musicLabel->text, "Music off");
    options->OnShakeTogglePressed();
    EXPECT_EQ(shakeLabel->text, "Shake off");
    // The fallback of 1 matters: a missing key would read as 1, so getting 0 proves that the
    // choice was stored.
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt(VarnCamera::ShakeKey, 1), 0);
    EXPECT_FALSE(VarnCamera::ShakeOn(w.scene.Engine().Prefs()));
    options->OnShakeTogglePressed();
    EXPECT_TRUE(VarnCamera::ShakeOn(w.scene.Engine().Prefs()));
}

}  // namespace
