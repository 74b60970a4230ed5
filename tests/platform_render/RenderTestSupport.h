// Helpers for the render tests: a temporary resources folder with small SVGs, and pixel checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

namespace varn::test {

// A fresh folder under the system's temporary folder, removed at the end of the test. While it
// lives, it is the test's resource store's folder.
class TempResources {
public:
    TempResources() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("varn-render-" + std::to_string(rd()));
        std::filesystem::create_directories(root);
        test::TestEngine().SetResources(std::make_unique<ResourceStore>(root));
    }
    ~TempResources() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& content) const {
        const auto file = root / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // A filled rectangle picture of w x h pixels.
    void WriteBox(const std::string& name, int w, int h, const std::string& fill) const {
        Write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                        "\" height=\"" + std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" +
                        std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill +
                        "\"/></svg>");
    }

    std::filesystem::path root;
};

struct Rgb {
    int r, g, b;
};
inline Rgb ToRgb(uint32_t argb) {
    return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}
inline int Brightness(uint32_t argb) {
    const Rgb c = ToRgb(argb);
    return c.r + c.g + c.b;
}

}  // namespace varn::test
