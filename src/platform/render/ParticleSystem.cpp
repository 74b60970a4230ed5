/*
 * Plays a particle effect one animation step at a time. Animate ages and removes the live
 * particles, then RunEmission cuts the step into spans of the cycle, and EmitSpan turns each span
 * into bursts and rate-owed particles made by EmitOne. Stop only marks the system as stopping;
 * Finish follows in a step that finds no particle left. The playback state sits in run, and its
 * single random stream means that the order of the draws decides what a seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<ParticleSystem>("ParticleSystem");

constexpr float kGravity = 9.81f;
// Whole cycles one step of a looping system emits; a longer stall skips the older ones.
constexpr int kMaxCycles = 8;

// The numbers in these tables are the enumerators' values, so reordering an enum in the header
// means changing its table too.
const EnumName kSpaceNames[] = {{"Local", 0}, {"World", 1}};
const EnumName kShapeNames[] = {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Circle", 3}};
const EnumName kStopActionNames[] = {{"None", 0}, {"Disable", 1}, {"Destroy", 2}};
const EnumName kFacingNames[] = {{"Camera", 0}, {"Ground", 1}, {"Local", 2}};

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}

// Inline and unclamped: t is already 0..1 on this hot path.
Color Blend(const Color& a, const Color& b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
}  // namespace

void ParticleSystem::Burst::Describe(Fields& f) {
    f.Field("time", time);
    f.Field("count", count);
}

void ParticleSystem::Describe(Fields& f) {
    f.Field("duration", duration);
    f.Field("loop", loop);
    f.Field("playOnEnable", playOnEnable);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("startColorA", startColorA);
    f.Field("startColorB", startColorB);
    f.Field("gravity", gravity);
    f.Field("emissionRate", emissionRate);
    f.Field("bursts", bursts);
    f.Field("colorOverLifeStart", colorOverLifeStart);
    f.Field("colorOverLifeEnd", colorOverLifeEnd);
    f.Field("sizeOverLifeStart", sizeOverLifeStart);
    f.Field("sizeOverLifeEnd", sizeOverLifeEnd);
    f.Field("shape", shape, kShapeNames);
    f.Field("shapeAngle", shapeAngle);
    f.Field("shapeRadius", shapeRadius);
    f.Field("simulationSpace", simulationSpace, kSpaceNames);
    f.Field("maxParticles", maxParticles);
    f.Field("sprite", sprite);
    f.Field("facing", facing, kFacingNames);
    f.Field("sortingOrder", sortingOrder);
    f.Field("stopAction", stopAction, kStopActionNames);
    f.Field("randomSeed", randomSeed);
    f.Method("Play", [this] { Play(); });
    f.Method("Stop", [this] { Stop(); });
    f.Method("Clear", [this] { Clear(); });
    f.Method("Emit", [this](int count) { Emit(count); });
}

void ParticleSystem::OnCreate() {
    // Seeds taken from the scene depend on how many were handed out before, so a fixed randomSeed
    // is the way to get the same effect regardless of the other objects.
    const uint32_t seed = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                                          : AnimationSystem::Of(GetGameObject()->scene).NextSeed();
    run.random.Seed(seed);
}

void ParticleSystem::OnEnable() {
    if (!playOnEnable) return;
    Clear();
    // Play does nothing while the state is Playing, so an object disabled in mid-play needs this
    // reset to start its cycle again.
    run.state = State::Stopped;
    Play();
}

// Also restarts a system that is stopping: the cycle begins anew while the particles still alive
// stay.
void ParticleSystem::Play() {
    if (run.state == State::Playing) return;
    run.state = State::Playing;
    run.cycleTime = 0;
    run.emitDebt = 0;
}

void ParticleSystem::Stop(bool clear) {
    if (clear) Clear();
    // Finish is left to Animate, even after a clear, so the stop action runs in a later step and
    // not inside this call.
    if (run.state == State::Playing) run.state = State::Stopping;
}

void ParticleSystem::Clear() {
    run.particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::IsEmitting() const {
    return IsPlaying() && (loop || run.cycleTime < duration);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : GetTransform()->TransformPoint(p.position);
}

void ParticleSystem::Animate(float dt) {
    if (dt <= 0) return;
    // Ageing comes before emission, so a new particle is not moved or aged in the step that
    // creates it.
    AgeParticles(dt);
    if (run.state == State::Playing) RunEmission(dt);
    // A stopped system is not spent: particles emitted by hand while it is stopped live and die
    // without setting off the stop action.
    const bool spent = run.state == State::Stopping || (run.state == State::Playing && !IsEmitting());
    if (spent && run.particles.empty()) Finish();
}

void ParticleSystem::AgeParticles(float dt) {
    Vector3 fall(0, -kGravity * gravity, 0);
    // Gravity points down in the world, so for a rotated object it has to be turned into the local
    // space in which the particles move.
    if (simulationSpace == Space::Local) fall = GetTransform()->InverseTransformDirection(fall);
    for (Particle& p : run.particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: from rest with
        // gravity 1 and dt 0.1, velocity becomes -0.981 and the particle drops 0.0981.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
        const float t = std::min(1.0f, p.age / p.lifetime);
        p.size = p.startSize * Blend(sizeOverLifeStart, sizeOverLifeEnd, t);
        p.color = Multiply(p.startColor, Blend(colorOverLifeStart, colorOverLifeEnd, t));
    }
    std::erase_if(run.particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::RunEmission(float dt) {
    const float length = std::max(duration, 1e-3f);
    if (!loop) {
        // The end was already included in an earlier span; emitting it again would repeat a burst
        // set exactly there.
        if (run.cycleTime >= length) return;
        const float to = std::min(run.cycleTime + dt, length);
        EmitSpan(run.cycleTime, to, to >= length);
        run.cycleTime = to;
        return;
    }
    // A step across the end of a cycle is split there: with length 1, cycleTime 0.9 and dt 0.3, it
    // emits 0.9 to 1 and then 0 to 0.2 of the next cycle.
    float to = run.cycleTime + dt;
    int cycles = 0;
    while (to >= length) {
        if (cycles++ < kMaxCycles) EmitSpan(run.cycleTime, length, false);
        run.cycleTime = 0;
        to -= length;
    }
    EmitSpan(run.cycleTime, to, false);
    run.cycleTime = to;
}

// Emission over [from, to) of the cycle (to included at the end of a system that plays once).
void ParticleSystem::EmitSpan(float from, float to, bool includeEnd) {
    // The half-open span gives a burst on the border between two steps to the later one only, so
    // it fires once.
    for (const Burst& b : bursts) {
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) Emit(b.count);
    }
    // Fractions carry over between steps: at 25 a second and steps of 0.1 s, 2.5 are owed, 2 leave
    // and 0.5 stays, so the next step emits 3.
    run.emitDebt += std::max(0.0f, emissionRate) * (to - from);
    // A hair of slack, so that 20 a second for 1 s is 20 despite float sums.
    const int owed = static_cast<int>(run.emitDebt + 1e-4f);
    // The slack can leave the debt a hair below zero, which the next span makes up.
    run.emitDebt -= static_cast<float>(owed);
    Emit(owed);
}

Vector3 ParticleSystem::Direction() {
    Random& r = run.random;
    const float turn = r.Range(0.0f, 360.0f) * kDeg2Rad;
    switch (shape) {
        case Shape::Sphere: {
            // A uniform height with the ring radius to match spreads directions evenly over the
            // sphere; a uniform angle would crowd them at the poles.
            const float z = r.Range(-1.0f, 1.0f);
            const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            return {ring * std::cos(turn), ring * std::sin(turn), z};
        }
        case Shape::Hemisphere: {
            const float y = r.Range(0.0f, 1.0f);
            const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
            return {ring * std::cos(turn), y, ring * std::sin(turn)};
        }
        case Shape::Cone: {
            // Drawing the cosine, not the angle, spreads directions evenly over the cone's cap: 25
            // degrees gives a range of about 0.906 to 1.
            const float cosTheta = r.Range(std::cos(math::Clamp(shapeAngle, 0, 180) * kDeg2Rad), 1.0f);
            const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
            return {sinTheta * std::cos(turn), sinTheta * std::sin(turn), cosTheta};
        }
        case Shape::Circle:
            return {std::cos(turn), 0, std::sin(turn)};
    }
    return Vector3::Forward();
}

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped before any random draw; the live ones are kept.
    if (static_cast<int>(run.particles.size()) >= maxParticles) return;
    Random& r = run.random;
    const Vector3 dir = Direction();
    const Vector3 offset = dir * (shapeRadius * r.Value());
    const float speedNow = r.Range(startSpeed.x, startSpeed.y);
    Particle p;
    // The floor keeps AgeParticles from dividing by zero.
    p.lifetime = std::max(1e-3f, r.Range(startLifetime.x, startLifetime.y));
    p.startSize = r.Range(startSize.x, startSize.y);
    p.startColor = Color::Lerp(startColorA, startColorB, r.Value());
    // World particles take the object's place and rotation once, at birth, and do not follow it
    // later. Local ones stay relative to it, and WorldPosition applies the transform when asked.
    if (simulationSpace == Space::World) {
        p.position = GetTransform()->TransformPoint(offset);
        p.velocity = GetTransform()->TransformDirection(dir) * speedNow;
    } else {
        p.position = offset;
        p.velocity = dir * speedNow;
    }
    // Set here because AgeParticles first reaches this particle in the next step, and it can be
    // drawn before then.
    p.size = p.startSize * sizeOverLifeStart;
    p.color = Multiply(p.startColor, colorOverLifeStart);
    run.particles.push_back(p);
}

void ParticleSystem::Finish() {
    // Set before the stop action, so the next step does not finish again.
    run.state = State::Stopped;
    switch (stopAction) {
        case StopAction::None:
            return;
        case StopAction::Disable:
            GetGameObject()->SetActive(false);
            return;
        case StopAction::Destroy:
            Destroy(GetGameObject());
            return;
    }
}

}  // namespace varn
