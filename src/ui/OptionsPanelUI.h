// The options panel, from the home screen and the pause panel: music and effects volume (on the
// audio buses, heard at once), music on or off, the screen's shaking on or off, and the stick's
// size and opacity. Every choice is
// kept in the preferences store as a whole number under its own key.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Button;
class Image;
class Joystick;
class Slider;
class Text;

class OptionsPanelUI : public Component {
public:
    static constexpr const char* MusicVolumeKey = "MusicVolume";      // percent
    static constexpr const char* EffectsVolumeKey = "EffectsVolume";  // percent
    static constexpr const char* MusicOnKey = "MusicOn";              // 1 on, 0 off
    static constexpr const char* StickSizeKey = "StickSize";          // percent of the authored size
    static constexpr const char* StickOpacityKey = "StickOpacity";    // percent
    static constexpr int MinStickSize = 60, MaxStickSize = 140;
    static constexpr int MinStickOpacity = 30, MaxStickOpacity = 100;

    // Authored.
    Ref<GameObject> optionsObjects;  // the panel's root
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Slider> stickSizeSlider;
    Ref<Slider> stickOpacitySlider;
    Ref<Text> musicToggleLabel;
    Ref<Image> musicToggleIcon;  // the music picture, struck through while the music is off
    Ref<Text> shakeToggleLabel;
    Ref<Joystick> stick;

    void OnStart() override;
    void Describe(Fields& f) override;

    void SetOptionsPanel(bool show);
    void OnMusicTogglePressed();
    void OnShakeTogglePressed();
    void SetMusicVolume(int percent);
    void SetEffectsVolume(int percent);
    void SetMusicOn(bool on);
    void SetStickSize(int percent);
    void SetStickOpacity(int percent);

    // The stored choices, defaults when absent and kept inside their ranges.
    int MusicVolume() const;
    int EffectsVolume() const;
    bool MusicOn() const;
    int StickSize() const;
    int StickOpacity() const;

private:
    void ApplyAudio();
    void ApplyStick();
    void ShowChoices();
};

}  // namespace varn
