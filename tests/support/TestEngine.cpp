/*
 * Gives each test a new EngineContext through a gtest listener that is registered during static
 * initialisation, before the tests run. TestEngine looks up the running context at each call and
 * keeps no pointer of its own.
 */
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"

namespace varn::test {

namespace {

class EnginePerTest final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        engine = std::make_unique<EngineContext>();
        engine->SetFolders({SourceAssets(), {}});
    }
    void OnTestEnd(const testing::TestInfo&) override { engine.reset(); }

private:
    std::unique_ptr<EngineContext> engine;
};

const bool installed = [] {
    // gtest takes ownership of an appended listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new EnginePerTest);
    return true;
}();

}  // namespace

std::filesystem::path SourceAssets() {
    return std::filesystem::path(VARN_SOURCE_DIR) / "assets";
}

EngineContext& TestEngine() {
    return EngineContext::Running();
}

}  // namespace varn::test
