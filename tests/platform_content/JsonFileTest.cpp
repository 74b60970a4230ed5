/*
 * Checks the JSON reader's limits on nesting, number range, file kind and file size, and the
 * wording of its refusals. Parse takes text and a source name, Read takes a path; both give a
 * false result on failure and put the reason in the error string, while ReadOrThrow throws.
 */
#include "platform/content/JsonFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace varn {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running side by side apart. Within one process the path is
// the same each time, so only one Folder may be alive at once: a second would wipe the first.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("varn-jsonfile-" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonFileTest, BadTextIsRefusedWithAReasonNamingTheSource) {
    struct Case {
        const char* name;
        std::string text;
        std::string said;
    };
    // Bytes count from 0, so byte 100 is the 101st bracket. An object directly inside an object is
    // also a syntax error, yet depth is what must be reported.
    const Case cases[] = {
        {"arrays nested without end", Nested(200000), "source: nested deeper than 100 levels (at byte 100)"},
        {"objects nested one too deep", std::string(101, '{') + "}", "source: nested deeper than 100 levels"},
        {"a number beyond a double", R"({"a": 1e400})",
         "source: not valid JSON: a number beyond the range of a double"},
        {"a syntax error", R"({"adAppKey": "s3cr3t",, })", "source: not valid JSON: parse error at line 1"},
        {"nothing", "", "source: not valid JSON: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(JsonFile::Parse(c.text, "source", error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
}

TEST(JsonFileTest, NestingUpToTheLimitAndBracketsInStringsAreRead) {
    std::string error;
    // The limit itself is allowed: 100 levels pass, 101 do not.
    EXPECT_TRUE(JsonFile::Parse(Nested(JsonFile::MaxDepth), "source", error)) << error;
    // The escaped quote must not end the string; the four brackets after it still belong to the
    // value.
    const std::string brackets = R"({"a": "[[[[{{{{\"[[[[", "b": [1, {"c": "]]]]"}]})";
    const auto document = JsonFile::Parse(brackets, "source", error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ((*document)["a"], "[[[[{{{{\"[[[[");
}

TEST(JsonFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const Folder folder;
    const fs::path fifo = folder.path / "fifo.json";
    // Opening a FIFO to read waits for a writer, and /dev/zero never ends, so reading either would
    // hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path device = folder.path / "zero.json";
    fs::create_symlink("/dev/zero", device);
    const fs::path large = folder.Write("large.json", "[]");
    fs::resize_file(large, JsonFile::MaxBytes + 1);  // sparse: nothing is written
    struct Case {
        fs::path file;
        std::string said;
    };
    const Case cases[] = {
        {folder.path / "none.json", "cannot read " + (folder.path / "none.json").string() + ": No such file"},
        {fifo, "cannot read " + fifo.string() + ": not a regular file"},
        {device, "cannot read " + device.string() + ": not a regular file"},
        {folder.path, "cannot read " + folder.path.string() + ": not a regular file"},
        {large, "cannot read " + large.string() + ": larger than 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(JsonFile::Read(c.file, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

TEST(JsonFileTest, AFileIsReadWholeAndItsErrorsNameIt) {
    const Folder folder;
    std::string error;
    const auto good = JsonFile::Read(folder.Write("good.json", R"({"a": [1, 2]})"), error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ((*good)["a"][1], 2);
    const fs::path deep = folder.Write("deep.json", Nested(1000));
    EXPECT_FALSE(JsonFile::Read(deep, error));
    // Compared whole: the path stands where Parse puts the source name.
    EXPECT_EQ(error, deep.string() + ": nested deeper than 100 levels (at byte 100)");
    EXPECT_THROW(JsonFile::ReadOrThrow(deep), std::runtime_error);
}

}  // namespace
}  // namespace varn
