// Not a check: with VARN_AUDIO_OUT set to a folder, writes every clip (or those whose path contains
// VARN_AUDIO_ONLY) there as WAV for listening. scripts/render-audio runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/audio/AudioClipStore.h"
#include "platform/audio/WavFile.h"
#include "support/TestEngine.h"

namespace varn {

TEST(WriteWavTool, WritesClipsWhenAsked) {
    const char* folder = std::getenv("VARN_AUDIO_OUT");
    if (!folder) GTEST_SKIP() << "set VARN_AUDIO_OUT to a folder to write WAV files";
    const char* only = std::getenv("VARN_AUDIO_ONLY");
    AudioClipStore store((test::SourceAssets() / "resources").string());
    for (const std::string& path : store.List()) {
        if (only && path.find(only) == std::string::npos) continue;
        const auto clip = store.Load(path);
        std::string file = path.substr(6);
        for (char& c : file) c = c == '/' ? '_' : c;
        const std::string out = (std::filesystem::path(folder) / (file + ".wav")).string();
        WavFile::Write(*clip, out);
        std::cout << path << "  " << clip->Length() << " s  peak " << clip->Peak() << "  channels "
                  << clip->channels << "\n";
    }
}

}  // namespace varn
