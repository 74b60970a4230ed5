// Makes ready, ahead of their first sight, the rasters of every picture some objects can draw: their
// sprite renderers with their shadows, particle and trail pictures, and the frames their animators
// show, at the sizes a camera of that scale draws them. Used on a stage's objects and on the
// templates it makes objects from, while the stage is built, so that the fight never waits for one.
#pragma once

namespace varn {

class Animator;
class GameObject;
class ResourceStore;
class Sprite;
class SpriteCache;

class SpritePreparer {
public:
    // Animators' frames are loaded from resources.
    SpritePreparer(SpriteCache& cache, ResourceStore& resources, float pixelsPerUnit)
        : cache(cache), resources(resources), ppu(pixelsPerUnit) {}

    // The object and everything under it, active or not.
    void PrepareTree(const GameObject& root);
    int Pictures() const { return pictures; }  // pictures asked for so far

    // The raster edge the renderer asks for, in pixels, for a world length at a camera's scale:
    // for sprites, and for particle and trail pictures (which are capped).
    static int DrawnPixels(float worldLength, float pixelsPerUnit);
    static int EffectPixels(float worldLength, float pixelsPerUnit);

private:
    void PrepareObject(const GameObject& object);
    void PrepareFrames(const Animator& animator);
    void Prepare(const Sprite& sprite, float worldWidth, float worldHeight, bool shadow, bool effect);

    SpriteCache& cache;
    ResourceStore& resources;
    float ppu;
    int pictures = 0;
};

}  // namespace varn
