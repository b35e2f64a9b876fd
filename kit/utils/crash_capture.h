// The quit handler that start-up components register (splash, start-scene loader, push
// controller): when the application quits, the crash reporter stops capturing exceptions.
// Each call adds one more handler, as registering with the platform's quit notice does.
#pragma once

namespace engine {
class Engine;
}

namespace Kite {

// Logs an error and does nothing when the run has no outside SDKs.
void SwitchOffExceptionCaptureOnQuit(engine::Engine& engine);

}  // namespace Kite
