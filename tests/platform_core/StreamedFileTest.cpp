#include "platform/core/StreamedFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "support/Files.h"

namespace varn {
namespace {

using test::ReadFile;
using test::TempFolder;

// More than one buffer's worth, in lines of differing length, so some lines straddle a flush.
std::string ManyLines() {
    std::string text;
    for (int i = 0; text.size() < 3 * StreamedFile::kBufferSize; ++i) {
        text += "{\"frame\":" + std::to_string(i) + ",\"event\":\"shot\"}" + std::string(size_t(i % 7), ' ') +
                "\n";
    }
    return text;
}

TEST(StreamedFileTest, EveryByteReachesTheFileInOrder) {
    TempFolder folder;
    const auto file = folder.path / "run.trace";
    const std::string text = ManyLines();
    StreamedFile out;
    std::string error;
    ASSERT_TRUE(out.Open(file, error)) << error;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at) + 1;
        out.Append(std::string_view(text).substr(at, end - at));
        at = end;
    }
    out.Append(std::string(StreamedFile::kBufferSize + 10, 'x'));  // larger than the buffer
    ASSERT_TRUE(out.Close(error)) << error;
    EXPECT_EQ(ReadFile(file), text + std::string(StreamedFile::kBufferSize + 10, 'x'));
}

TEST(StreamedFileTest, AFullDiskIsAnErrorNamingTheFile) {
    StreamedFile out;
    std::string error;
    ASSERT_TRUE(out.Open("/dev/full", error)) << error;
    out.Append("one line\n");
    EXPECT_FALSE(out.Close(error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

TEST(StreamedFileTest, AFileThatCannotBeMadeIsNamed) {
    StreamedFile out;
    std::string error;
    EXPECT_FALSE(out.Open("/nonexistent/folder/run.trace", error));
    EXPECT_EQ(error, "cannot write /nonexistent/folder/run.trace: No such file or directory");
}

// The lines before a crash are what tell of it: they reach the file even though nothing closes it.
TEST(StreamedFileDeathTest, AFatalErrorStillWritesWhatWasBuffered) {
    TempFolder folder;
    const auto aborted = folder.path / "aborted.trace";
    const auto thrown = folder.path / "thrown.trace";
    EXPECT_DEATH(
        {
            StreamedFile out;
            std::string error;
            if (out.Open(aborted, error)) out.Append("before the abort\n");
            std::abort();
        },
        "");
    EXPECT_DEATH(
        {
            StreamedFile out;
            std::string error;
            if (out.Open(thrown, error)) out.Append("before the throw\n");
            std::terminate();  // what an exception nobody catches ends in
        },
        "");
    EXPECT_EQ(ReadFile(aborted), "before the abort\n");
    EXPECT_EQ(ReadFile(thrown), "before the throw\n");
}

}  // namespace
}  // namespace varn
