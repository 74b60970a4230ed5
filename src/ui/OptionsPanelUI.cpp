/*
 * Keeps the player's choices in the preferences store and applies them to the audio buses and the
 * stick. The store is the only copy: a slider or toggle writes its value there, and ApplyAudio,
 * ApplyStick and ShowChoices read it back through the getters. A setter must therefore store
 * before it applies. OnStart attaches the slider listeners and then applies what was stored
 * earlier.
 */
#include "ui/OptionsPanelUI.h"

#include <algorithm>

#include "audio/SoundManger.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "ui/VarnCamera.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<OptionsPanelUI>("OptionsPanelUI");

// Clamps on reading as well as on writing, so a stored value outside the range cannot get through:
// a stick size of 250 reads as 140, and 0 reads as 60.
int Stored(PrefsStore& prefs, const char* key, int fallback, int lo, int hi) {
    return std::clamp(prefs.GetInt(key, fallback), lo, hi);
}

// Turns a slider position from 0 to 1 into a whole percent. The cast cuts off decimals, so 0.5 is
// added to round to the nearest: position 0.5 in the range 60 to 140 gives 60 + int(40.5), which
// is 100.
int Percent(float value, int lo, int hi) {
    return lo + static_cast<int>(value * static_cast<float>(hi - lo) + 0.5f);
}

// The inverse of Percent, used to place a slider: 100 in the range 60 to 140 gives 40 / 80, or
// 0.5. The two ends must differ, as their distance is the divisor.
float Fraction(int percent, int lo, int hi) {
    return static_cast<float>(percent - lo) / static_cast<float>(hi - lo);
}
}  // namespace

void OptionsPanelUI::Describe(Fields& f) {
    f.Field("optionsObjects", optionsObjects);
    f.Field("musicSlider", musicSlider);
    f.Field("effectsSlider", effectsSlider);
    f.Field("stickSizeSlider", stickSizeSlider);
    f.Field("stickOpacitySlider", stickOpacitySlider);
    f.Field("musicToggleLabel", musicToggleLabel);
    f.Field("musicToggleIcon", musicToggleIcon);
    f.Field("shakeToggleLabel", shakeToggleLabel);
    f.Field("stick", stick);
    f.Method("SetOptionsPanel", [this](bool v) { SetOptionsPanel(v); });
    f.Method("OnMusicTogglePressed", [this] { OnMusicTogglePressed(); });
    f.Method("OnShakeTogglePressed", [this] { OnShakeTogglePressed(); });
}

int OptionsPanelUI::MusicVolume() const {
    return Stored(Engine().Prefs(), MusicVolumeKey, 100, 0, 100);
}
int OptionsPanelUI::EffectsVolume() const {
    return Stored(Engine().Prefs(), EffectsVolumeKey, 100, 0, 100);
}
bool OptionsPanelUI::MusicOn() const {
    // Music counts as on when nothing is stored yet, and any stored value but 0 means on.
    return Engine().Prefs().GetInt(MusicOnKey, 1) != 0;
}
int OptionsPanelUI::StickSize() const {
    return Stored(Engine().Prefs(), StickSizeKey, 100, MinStickSize, MaxStickSize);
}
int OptionsPanelUI::StickOpacity() const {
    return Stored(Engine().Prefs(), StickOpacityKey, 100, MinStickOpacity, MaxStickOpacity);
}

// The choices of the last run take effect at start, before the panel is ever opened.
void OptionsPanelUI::OnStart() {
    if (optionsObjects) optionsObjects->SetActive(false);
    // Each listener converts the position with the same range that ShowChoices uses to place that
    // slider. The two must change together, or a slider would reopen somewhere other than where it
    // was left.
    if (musicSlider) musicSlider->AddListener([this](float v) { SetMusicVolume(Percent(v, 0, 100)); });
    if (effectsSlider) effectsSlider->AddListener([this](float v) { SetEffectsVolume(Percent(v, 0, 100)); });
    if (stickSizeSlider) {
        stickSizeSlider->AddListener(
            [this](float v) { SetStickSize(Percent(v, MinStickSize, MaxStickSize)); });
    }
    if (stickOpacitySlider) {
        stickOpacitySlider->AddListener(
            [this](float v) { SetStickOpacity(Percent(v, MinStickOpacity, MaxStickOpacity)); });
    }
    ApplyAudio();
    ApplyStick();
    ShowChoices();
}

void OptionsPanelUI::SetOptionsPanel(bool show) {
    // Refreshed before the panel appears, so it opens on the stored values and not on what the
    // controls last held.
    if (show) ShowChoices();
    if (optionsObjects) optionsObjects->SetActive(show);
}

void OptionsPanelUI::ShowChoices() {
    if (musicSlider) musicSlider->SetValue(Fraction(MusicVolume(), 0, 100), false);
    if (effectsSlider) effectsSlider->SetValue(Fraction(EffectsVolume(), 0, 100), false);
    if (stickSizeSlider) stickSizeSlider->SetValue(Fraction(StickSize(), MinStickSize, MaxStickSize), false);
    if (stickOpacitySlider) {
        stickOpacitySlider->SetValue(Fraction(StickOpacity(), MinStickOpacity, MaxStickOpacity), false);
    }
    if (musicToggleLabel) musicToggleLabel->text = MusicOn() ? "Music on" : "Music off";
    if (musicToggleIcon)
        musicToggleIcon->sprite =
            Sprite::Load(Engine().Resources(), MusicOn() ? "UI/Icons/Music" : "UI/Icons/MusicOff");
    if (shakeToggleLabel)
        shakeToggleLabel->text = VarnCamera::ShakeOn(Engine().Prefs()) ? "Shake on" : "Shake off";
}

void OptionsPanelUI::OnShakeTogglePressed() {
    // This choice is read and written through VarnCamera, which leaves the panel without a key of
    // its own for it.
    VarnCamera::SetShakeOn(Engine().Prefs(), !VarnCamera::ShakeOn(Engine().Prefs()));
    // Redraws the label from the value just stored.
    ShowChoices();
}

void OptionsPanelUI::SetMusicVolume(int percent) {
    Engine().Prefs().SetInt(MusicVolumeKey, std::clamp(percent, 0, 100));
    ApplyAudio();
}

void OptionsPanelUI::SetEffectsVolume(int percent) {
    Engine().Prefs().SetInt(EffectsVolumeKey, std::clamp(percent, 0, 100));
    ApplyAudio();
}

void OptionsPanelUI::OnMusicTogglePressed() {
    SetMusicOn(!MusicOn());
}

// Off, the music bus is silent, so a new track started at a stage change stays unheard too.
void OptionsPanelUI::SetMusicOn(bool on) {
    // Stored first, because ApplyAudio and ShowChoices below both read the choice back from the
    // store.
    Engine().Prefs().SetInt(MusicOnKey, on ? 1 : 0);
    if (SoundManger* music = SoundManger::Instance()) music->SetBGMusic(on);
    ApplyAudio();
    ShowChoices();
}

void OptionsPanelUI::SetStickSize(int percent) {
    Engine().Prefs().SetInt(StickSizeKey, std::clamp(percent, MinStickSize, MaxStickSize));
    ApplyStick();
}

void OptionsPanelUI::SetStickOpacity(int percent) {
    Engine().Prefs().SetInt(StickOpacityKey, std::clamp(percent, MinStickOpacity, MaxStickOpacity));
    ApplyStick();
}

void OptionsPanelUI::ApplyAudio() {
    AudioBuses& buses = AudioBuses::Of(GetScene());
    // Switching the music off leaves the stored volume alone. At volume 70 the bus gets 0 while
    // off and 0.7 once on again, and moving the slider while off changes only what will be heard
    // later.
    buses.SetVolume(AudioBus::Music, MusicOn() ? static_cast<float>(MusicVolume()) / 100 : 0.0f);
    buses.SetVolume(AudioBus::Effects, static_cast<float>(EffectsVolume()) / 100);
}

// Size and opacity are both set afresh from the store, so either setter can call this without
// knowing the other's value.
void OptionsPanelUI::ApplyStick() {
    if (!stick || !stick->background) return;
    // The local scale is set outright, not multiplied, so repeated calls do not add up: a size of
    // 140 gives 1.4 each time.
    const float scale = static_cast<float>(StickSize()) / 100;
    stick->background->GetTransform()->SetLocalScale({scale, scale, 1});
    const float alpha = static_cast<float>(StickOpacity()) / 100;
    // Only alpha changes, leaving each image's own colour. It is written to every image found, so
    // the stick's parts fade together.
    for (Image* image : stick->background->GetGameObject()->GetComponentsInChildren<Image>(true))
        image->color.a = alpha;
}

}  // namespace varn
