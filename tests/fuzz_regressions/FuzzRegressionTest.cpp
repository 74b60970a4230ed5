// Replays every input the fuzzers ever found a fault with (tests/fuzz_regressions/TARGET/), and the
// fuzzers' own seeds (fuzz/seeds/TARGET/), through the same harness libFuzzer runs: the game's
// loaders on the input as a file, with the checks that no error leaves the file unnamed. A
// regression aborts the test with the harness's report; the sanitizer build catches memory faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AnimControllerFuzz.h"
#include "LevelFileFuzz.h"
#include "PrefabFuzz.h"
#include "SettingsFuzz.h"
#include "SoundFuzz.h"

namespace varn::fuzz {
namespace {

using Harness = void (*)(const uint8_t* data, size_t size);

// The name ties three things together: the input folders searched by Inputs(), the stem of the
// fuzz target after "fuzz_", and the start of the test names. Renaming one means renaming the
// others.
struct Target {
    const char* name;
    Harness run;
};

constexpr Target kTargets[] = {
    {"level_file", &LevelFileFuzz::Run},
    {"prefab", &PrefabFuzz::Run},
    {"anim_controller", &AnimControllerFuzz::Run},
    {"sound_recipe", &SoundFuzz::RunRecipe},
    {"song", &SoundFuzz::RunSong},
    {"settings", &SettingsFuzz::Run},
};

struct Input {
    Target target;
    std::filesystem::path file;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Input. A failing case then prints its target and path instead of raw bytes.
void PrintTo(const Input& input, std::ostream* os) {
    *os << input.target.name << ": " << input.file.string();
}

// The folders are read when the tests are registered, so a new input file becomes a test case of
// its own without a change to this code.
std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    const std::filesystem::path root(VARN_SOURCE_DIR);
    for (const Target& target : kTargets) {
        for (const auto& folder :
             {root / "tests" / "fuzz_regressions" / target.name, root / "fuzz" / "seeds" / target.name}) {
            // A target may lack one of the two folders, and directory_iterator would throw on a
            // missing one.
            if (!std::filesystem::is_directory(folder)) continue;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            // Directory order is unspecified; sorting keeps the order of the cases stable between
            // machines.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) inputs.push_back({target, file});
        }
    }
    return inputs;
}

// GoogleTest wants unique names of letters, digits and underscores. The folder two levels up tells
// the two sources apart: fuzz/seeds/prefab/a.bin becomes prefab_seeds_a_bin.
std::string TestName(const testing::TestParamInfo<Input>& info) {
    std::string name = std::string(info.param.target.name) + "_" +
                       info.param.file.parent_path().parent_path().filename().string() + "_" +
                       info.param.file.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzRegressionTest : public testing::TestWithParam<Input> {};

TEST_P(FuzzRegressionTest, LoadsOrSaysWhatIsWrongNamingTheFile) {
    const Input& input = GetParam();
    std::ifstream in(input.file, std::ios::binary);
    ASSERT_TRUE(in) << input.file;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // is replayed too, with size 0.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    input.target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegressionTest, testing::ValuesIn(Inputs()), TestName);

// Compares file stems, so fuzz_prefab.cpp needs an entry named "prefab" in kTargets. Entries of
// the folder without the prefix, such as seeds, are skipped.
TEST(FuzzRegressionInputs, EveryFuzzTargetIsReplayed) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VARN_SOURCE_DIR) / "fuzz")) {
        const std::string stem = entry.path().stem().string();
        if (!stem.starts_with("fuzz_")) continue;
        const bool replayed = std::any_of(std::begin(kTargets), std::end(kTargets), [&](const Target& t) {
            return stem == "fuzz_" + std::string(t.name);
        });
        EXPECT_TRUE(replayed) << entry.path();
    }
}

}  // namespace
}  // namespace varn::fuzz
