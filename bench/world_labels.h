// The 20 world-space labels (a plate behind a text each) that the world-label benchmarks
// measure, laid out in rows over the showcase's road.
#pragma once

namespace engine {
class Engine;
}

void AddBenchWorldLabels(engine::Engine& run);
