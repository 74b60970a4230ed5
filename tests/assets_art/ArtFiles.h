// Reading the game's SVG art and its list in docs/ART.md, for the art tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace art {

// One opening tag of an SVG file: its element name and its attributes in file order.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// One picture row of docs/ART.md: the path pattern and the size it gives.
struct ListedPicture {
    std::string pattern;
    int width = 0;
    int height = 0;
    int line = 0;
};

std::filesystem::path ResourceRoot();
std::filesystem::path ArtListFile();

// Resource paths ("Guns/Gun23") of every SVG under the resource root, sorted.
std::vector<std::string> AllPictures();

std::string ReadText(const std::filesystem::path& file);

// The opening tags of an SVG text, comments skipped.
std::vector<Tag> Tags(const std::string& text);

std::string Attribute(const Tag& tag, const std::string& name);

// "a{b,c}/{d,e}" gives "ab/d", "ab/e", "ac/d", "ac/e".
std::vector<std::string> ExpandBraces(const std::string& pattern);

// The rows of the "Every picture" section of docs/ART.md.
std::vector<ListedPicture> ListedPictures(const std::string& markdown);

}  // namespace art
