/*
 * Helpers for checking the game's SVG art against its written list. One side walks the resource
 * folder and scans SVG text for tags, while the other reads the picture table out of the Markdown
 * document. Both name a picture by its path under the resource folder, without the extension, so
 * the two can be compared.
 */
#include "ArtFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace art {

fs::path ResourceRoot() {
    return fs::path(VARN_SOURCE_DIR) / "assets" / "resources";
}

fs::path ArtListFile() {
    return fs::path(VARN_SOURCE_DIR) / "docs" / "ART.md";
}

// A file ui/play.svg under the root comes out as ui/play, with forward slashes on each platform.
// The match on .svg is case-sensitive, and a missing root throws.
std::vector<std::string> AllPictures() {
    std::vector<std::string> out;
    const fs::path root = ResourceRoot();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        fs::path rel = fs::relative(entry.path(), root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting keeps the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A plain scanner rather than std::regex: path data runs to tens of thousands of characters,
// deeper than a backtracking regex can go.
std::vector<Tag> Tags(const std::string& text) {
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.';
    };
    std::vector<Tag> out;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            const size_t end = text.find("-->", i + 4);
            // An unclosed comment swallows the rest of the text. Tags inside comments are skipped.
            i = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        ++i;
        // Closing tags, declarations and the XML prologue have no letter after the bracket and are
        // passed over.
        if (i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i]))) continue;
        Tag tag;
        while (i < text.size() && isNameChar(text[i])) tag.name += text[i++];
        while (i < text.size() && text[i] != '>') {
            if (!isNameChar(text[i])) {
                ++i;
                continue;
            }
            std::string key;
            while (i < text.size() && isNameChar(text[i])) key += text[i++];
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            // A name without a value is dropped. The position has already moved past it, so the
            // loop still advances.
            if (i >= text.size() || text[i] != '=') continue;
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
            const char quote = text[i++];
            const size_t end = text.find(quote, i);
            if (end == std::string::npos) break;
            tag.attributes.emplace_back(key, text.substr(i, end - i));
            // Jumping past the closing quote means a > inside a value does not end the tag.
            i = end + 1;
        }
        out.push_back(std::move(tag));
    }
    return out;
}

// The first match wins. A missing attribute and an empty one both give an empty string.
std::string Attribute(const Tag& tag, const std::string& name) {
    for (const auto& [key, value] : tag.attributes)
        if (key == name) return value;
    return {};
}

// Works from left to right, calling itself for the text after the first group: ui/{a,b}_{1,2} has
// the tails _1 and _2 and gives ui/a_1, ui/a_2, ui/b_1, ui/b_2. Groups do not nest, and a brace
// left open is kept as plain text.
std::vector<std::string> ExpandBraces(const std::string& pattern) {
    const size_t open = pattern.find('{');
    if (open == std::string::npos) return {pattern};
    const size_t close = pattern.find('}', open);
    if (close == std::string::npos) return {pattern};
    const std::string head = pattern.substr(0, open);
    const std::string body = pattern.substr(open + 1, close - open - 1);
    const std::vector<std::string> tails = ExpandBraces(pattern.substr(close + 1));
    std::vector<std::string> out;
    std::stringstream items(body);
    std::string item;
    while (std::getline(items, item, ','))
        for (const std::string& tail : tails) out.push_back(head + item + tail);
    return out;
}

std::vector<ListedPicture> ListedPictures(const std::string& markdown) {
    // | `path` | what | W×H | used by |
    static const std::regex row(R"(^\|\s*`([^`]+)`\s*\|[^|]*\|\s*(\d+)\s*(?:×|x)\s*(\d+)\s*\|)");
    std::vector<ListedPicture> out;
    std::stringstream lines(markdown);
    std::string line;
    bool inList = false;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts lines outside the table as well, so the number is the row's place in the
        // document, from 1.
        ++number;
        // Another second-level heading closes the list, while a ### heading leaves it open because
        // its third character is not a space.
        if (line.rfind("## ", 0) == 0) inList = line == "## Every picture";
        std::smatch m;
        // The table's header and divider rows have no path in backticks, so they do not match.
        if (inList && std::regex_search(line, m, row))
            out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), number});
    }
    return out;
}

}  // namespace art
