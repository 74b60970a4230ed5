// The full-screen picture of a local advert: a backdrop that takes every touch, the poster, a
// countdown ring with the seconds left, a caption and a close button.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace varn {

class Button;
class GameObject;
class Scene;
class Text;

class AdOverlay {
public:
    static constexpr int SortingOrder = 1000;  // above every screen of the game

    // Builds the overlay in scene; onClose runs when the close button is pressed.
    AdOverlay(Scene& scene, const std::string& caption, std::function<void()> onClose);
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;
    // Removes the overlay at the end of the frame.
    ~AdOverlay();

    void SetSecondsLeft(int seconds);
    void SetHint(const std::string& hint);
    void ShowClose(bool show);
    bool CloseShown() const;
    GameObject* Root() const { return root.Get(); }

private:
    Scene& scene;
    Ref<GameObject> root;
    Ref<Text> seconds;
    Ref<Text> hint;
    Ref<GameObject> close;
    int shownSeconds = -1;
};

}  // namespace varn
