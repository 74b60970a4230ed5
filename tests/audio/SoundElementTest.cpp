// A sound element and the audio source it brings: restart, loop start, stop, clip, and the effects
// volume applied once when it starts.
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "audio/SoundElement.h"
#include "audio/SoundManger.h"
#include "platform/core/GameObject.h"

using namespace varn;
using namespace varn::test;

namespace {

// Checks how an element gets its audio source, how it starts and stops it, and when SFXVolume
// reaches the volume. An element starts in its first frame and then multiplies its source's volume
// once by the manager's SFXVolume; later frames and later changes leave it alone. A copy of a
// started element keeps the scaled volume, while a copy of a template is scaled at its own start.
// The volume tests therefore set the authored volume before the first frame.
SoundManger* AddMusicManager(AudioWorld& w, float sfx) {
    GameObject* o = w.scene.CreateObject("Music");
    o->AddComponent<AudioSource>();
    auto* music = o->AddComponent<SoundManger>();
    music->SFXVolume = sfx;
    return music;
}

TEST(SoundElement, AddingAnElementAddsItsAudioSource) {
    AudioWorld w;
    GameObject* o = w.scene.CreateObject("Gate");
    auto* element = o->AddComponent<SoundElement>();
    ASSERT_NE(element->Source(), nullptr);
    EXPECT_EQ(element->Source(), o->GetComponent<AudioSource>());
}

TEST(SoundElement, AnElementAuthoredBeforeItsSourceUsesThatSourceNotASecond) {
    AudioWorld w;
    Scene templates(Scene::Kind::TemplateStore);
    GameObject* t = templates.CreateObject("Hazard");
    // The element is added first, when the object has no source yet; the copy must still end up
    // with the one that carries the wire clip.
    t->AddComponent<SoundElement>();
    t->AddComponent<AudioSource>()->clip = SilentClip("wire");
    GameObject* o = w.scene.Instantiate(*t);
    EXPECT_EQ(o->GetComponents<AudioSource>().size(), 1u);
    auto* element = o->GetComponent<SoundElement>();
    ASSERT_NE(element->Source(), nullptr);
    EXPECT_EQ(element->Source()->clip->name, "wire");
}

TEST(SoundElement, PlayRestartsALoopStartsOnlyWhenSilentStopEnds) {
    AudioWorld w;
    auto* element = w.scene.CreateObject("Gate")->AddComponent<SoundElement>();
    element->SetClip(SilentClip("open", 1.0));
    EXPECT_EQ(element->Source()->clip->name, "open");
    element->PlayLoopSound();
    // Fifteen frames are 0.25 s, a position that tells a sound left alone from one begun again.
    w.Frames(15);
    element->PlayLoopSound();
    EXPECT_NEAR(element->Source()->Time(), 0.25, 1e-6) << "a loop start leaves a playing sound be";
    element->PlaySound();
    EXPECT_NEAR(element->Source()->Time(), 0, 1e-9) << "a play starts it over";
    EXPECT_EQ(w.Sounding(), 1u);
    element->StopSound();
    EXPECT_FALSE(element->Source()->IsPlaying());
    EXPECT_EQ(w.Sounding(), 0u);
}

TEST(SoundElement, TheEffectsVolumeScalesTheAuthoredVolumeOnceAtStart) {
    AudioWorld w;
    SoundManger* music = AddMusicManager(w, 0.5f);
    GameObject* o = w.scene.CreateObject("Gate");
    o->AddComponent<AudioSource>()->SetVolume(0.8f);
    auto* element = o->AddComponent<SoundElement>();
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.8f) << "not before it starts";
    // Three frames show that the scaling happens once: 0.8 * 0.5 is 0.4, where scaling in each
    // frame would give 0.1.
    w.Frames(3);
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.4f);
    music->SFXVolume = 0.1f;
    w.Frames(2);
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.4f) << "a later change reaches only later elements";
    // Its new source has volume 1, so it takes the changed 0.1 as it stands.
    auto* later = w.scene.CreateObject("Hazard")->AddComponent<SoundElement>();
    w.Frames(1);
    EXPECT_FLOAT_EQ(later->Source()->Volume(), 0.1f);
}

TEST(SoundElement, ACopyOfAStartedElementIsNotScaledTwice) {
    AudioWorld w;
    AddMusicManager(w, 0.5f);
    GameObject* o = w.scene.CreateObject("Gun21");
    o->AddComponent<AudioSource>()->SetVolume(0.8f);
    o->AddComponent<SoundElement>();
    // The original is already down to 0.4 when it is copied; a second scaling would leave the copy
    // at 0.2.
    w.Frames(1);
    GameObject* copy = w.scene.Instantiate(*o);
    w.Frames(1);
    auto* element = copy->GetComponent<SoundElement>();
    EXPECT_EQ(element->Source(), copy->GetComponent<AudioSource>()) << "its own source, not the original's";
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.4f);
}

TEST(SoundElement, ACopyOfATemplateIsScaledWhenItStarts) {
    AudioWorld w;
    AddMusicManager(w, 0.5f);
    Scene templates(Scene::Kind::TemplateStore);
    GameObject* t = templates.CreateObject("Gun21");
    t->AddComponent<AudioSource>()->SetVolume(0.8f);
    t->AddComponent<SoundElement>();
    GameObject* first = w.scene.Instantiate(*t);
    GameObject* second = w.scene.Instantiate(*t);
    // Both copies were made from an element that has not started, so this frame scales each on its
    // own from 0.8 to 0.4.
    w.Frames(1);
    EXPECT_FLOAT_EQ(first->GetComponent<AudioSource>()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(second->GetComponent<AudioSource>()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(t->GetComponent<AudioSource>()->Volume(), 0.8f) << "the template is untouched";
}

TEST(SoundElement, WithoutAMusicManagerTheAuthoredVolumeStands) {
    AudioWorld w;
    GameObject* o = w.scene.CreateObject("Gate");
    o->AddComponent<AudioSource>()->SetVolume(0.7f);
    auto* element = o->AddComponent<SoundElement>();
    w.Frames(1);
    // With no manager there is no factor to apply, and the volume stays as set rather than falling
    // to 0.
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.7f);
}

}  // namespace
