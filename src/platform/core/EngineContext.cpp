#include "platform/core/EngineContext.h"

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"
#include "platform/ui/GameInput.h"

namespace varn {

EngineContext::EngineContext()
    : random(std::make_unique<Random>()),
      screen(std::make_unique<Screen>()),
      input(std::make_unique<GameInput>()),
      app(std::make_unique<Application>()),
      cameras(std::make_unique<CameraList>()) {}

EngineContext::~EngineContext() = default;

}  // namespace varn
