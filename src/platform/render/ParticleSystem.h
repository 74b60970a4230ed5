// A simple particle emitter: particles leave the object's shape at a start speed, size and colour
// drawn from ranges, fall with gravity, change colour and size over their life and die at the end
// of it. Emission runs for `duration` seconds (again and again when looping) at `emissionRate`
// per second plus bursts. Simulated headless in the animation step from a Random stream of its
// own; the renderer draws Particles() with `sprite`, `size` wide (its height by the picture's shape).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

namespace varn {

class ParticleSystem : public AnimatedComponent {
public:
    enum class Space { Local, World };
    // Sphere: every way; Hemisphere: the local up half; Cone: about local forward (+z) within
    // shapeAngle; Circle: the local x-z plane (dust on the ground).
    enum class Shape { Sphere, Hemisphere, Cone, Circle };
    // How a particle's picture is drawn: Camera stands it upright, facing the viewer (sparks,
    // smoke); Ground lays it flat with its top towards +z (dust, blood); Local puts it in the
    // object's own x-y plane, as a sprite renderer on the object would be (a flash on a gun).
    enum class Facing { Camera, Ground, Local };
    // What the object does when the system has stopped and its last particle has died.
    enum class StopAction { None, Disable, Destroy };

    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 10;
        void Describe(Fields& f);
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // units per second, in the simulation space
        float age = 0;
        float lifetime = 1;
        float startSize = 1;
        Color startColor;
        float size = 1;  // now, in world units
        Color color;     // now
    };

    float duration = 1;
    bool loop = true;
    bool playOnEnable = true;
    Vector2 startLifetime{1, 1};  // seconds, drawn between x and y
    Vector2 startSpeed{2, 2};
    Vector2 startSize{0.2f, 0.2f};
    Color startColorA = Color::White();  // each particle takes a random mix of A and B
    Color startColorB = Color::White();
    float gravity = 0;  // times 9.81 units/s² downwards (world -y)
    float emissionRate = 10;
    std::vector<Burst> bursts;
    Color colorOverLifeStart = Color::White();  // multiplies the start colour, blended over life
    Color colorOverLifeEnd = Color::White();
    float sizeOverLifeStart = 1;  // multiplies the start size, blended over life
    float sizeOverLifeEnd = 1;
    Shape shape = Shape::Cone;
    float shapeAngle = 25;  // degrees, the cone's half-angle
    float shapeRadius = 0;  // particles start up to this far from the centre
    Space simulationSpace = Space::Local;
    int maxParticles = 1000;
    std::shared_ptr<const Sprite> sprite;  // each particle's picture; none: a soft round dot
    Facing facing = Facing::Camera;
    int sortingOrder = 0;  // sorted with the sprite renderers, at the object's place
    StopAction stopAction = StopAction::None;
    int randomSeed = 0;  // 0: a seed from the scene, in creation order

    void Play();                    // from the start of a cycle; nothing when already playing
    void Stop(bool clear = false);  // emission ends; live particles die out unless cleared
    void Clear();                   // removes every particle
    void Emit(int count);           // now, playing or not
    bool IsPlaying() const { return run.state == State::Playing; }
    bool IsEmitting() const;
    bool IsAlive() const { return run.state != State::Stopped || !run.particles.empty(); }
    float Time() const { return run.cycleTime; }  // seconds into the current cycle

    const std::vector<Particle>& Particles() const { return run.particles; }
    size_t ParticleCount() const { return run.particles.size(); }
    Vector3 WorldPosition(const Particle& p) const;
    void SetSeed(uint32_t seed) { run.random.Seed(seed); }

    void Animate(float dt) override;
    void OnCreate() override;
    void OnEnable() override;
    void Describe(Fields& f) override;

private:
    enum class State { Stopped, Playing, Stopping };

    void EmitOne();
    void AgeParticles(float dt);
    void RunEmission(float dt);
    void EmitSpan(float from, float to, bool includeEnd);
    Vector3 Direction();
    void Finish();

    // Playback, which a copy does not take: a copy starts stopped and empty.
    struct Run {
        Random random;
        std::vector<Particle> particles;
        State state = State::Stopped;
        float cycleTime = 0;
        float emitDebt = 0;  // fractional particles owed by the rate
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    Run run;
};

}  // namespace varn
