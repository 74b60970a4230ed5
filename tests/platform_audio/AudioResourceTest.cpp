// Clips reach prefab and scene files through the resource store, and sources by their type name.
#include <gtest/gtest.h>

#include "platform/audio/AudioClipStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

TEST(AudioResources, TheResourceStoreLoadsClipsByPath) {
    ResourceStore store((test::SourceAssets() / "resources").string());
    // The store is told how to load clips before the first one is asked for.
    AudioClipStore::AddLoaderTo(store);
    const auto clip = store.Load<AudioClip>("Audio/UI/ButtonClick");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Audio/UI/ButtonClick");
    EXPECT_GT(clip->Frames(), 0);
    EXPECT_EQ(store.Load<AudioClip>("Audio/UI/ButtonClick"), clip);
    // Counts the clips shipped in that folder, so adding or removing one there means changing this
    // number.
    EXPECT_EQ(store.LoadAll<AudioClip>("Audio/Battle").size(), 8u);
}

TEST(AudioResources, AudioSourceIsRegisteredByName) {
    const ComponentType* type = ComponentRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    Scene scene;
    // The component is made from the registry entry alone and comes back as a general component;
    // the cast shows that it really is an audio source.
    EXPECT_NE(dynamic_cast<AudioSource*>(scene.CreateObject("speaker")->AddComponent(*type)), nullptr);
}

}  // namespace
}  // namespace varn
