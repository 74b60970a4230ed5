// Every test runs in an engine context of its own, made before the test's fixture and gone after
// it: the source checkout's assets, no data folder, its own log, settings and resources. Scenes
// and commands made in the test share its services, so what a test sets dies with it.
#pragma once

#include <filesystem>

namespace varn {
class EngineContext;
}

namespace varn::test {

// The checkout's assets folder, which the tests read the shipped content from.
std::filesystem::path SourceAssets();
// The context of the running test.
EngineContext& TestEngine();

}  // namespace varn::test
