// A small field built in code so that `varn play` shows the drawing until the game's scene file
// exists: ground, cover, trees, the player walking a loop and enemies watching him. Replace this
// with the scene loader.
#pragma once

namespace varn {

class Scene;

class DemoScene {
public:
    // Fills scene with the demo objects, sized for the current screen. Draws a caption when the
    // scene has a Renderer.
    static void Build(Scene& scene);
};

}  // namespace varn
