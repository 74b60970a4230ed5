// The first fight's hints, shown once per install: drag to move, let go to fight, tap a card.
// Each stays until the player has done it; once all three are done the preferences remember it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Joystick;
class PrefsStore;
class Text;

class FirstPlayHints : public Component {
public:
    static constexpr const char* ShownKey = "HintsShown";  // preference: 1 once all were seen
    static constexpr float CardHintSeconds = 5;            // the last hint goes by itself after this
    static constexpr const char* Texts[] = {"Drag to move", "Let go to fight", "Tap a card"};

    // Authored.
    Ref<GameObject> hintObjects;  // the hint's root
    Ref<Text> hintText;
    Ref<Joystick> stick;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    // Which hint shows: 0..2, or -1 for none.
    int Step() const { return step; }
    static bool Shown(const PrefsStore& prefs);

private:
    bool InFirstFight() const;
    void Show(int next);

    int step = -1;
    double stepStart = 0;
};

}  // namespace varn
