// The processor side of 20 world-space labels (a plate and a text each, facing the camera)
// for one camera, no GL: the UI's layout and world draw list, then the labels painted in
// their planes and placed in the camera's draw list, as the render module does every frame.
// BM_RenderShowcaseWorldLabels (showcase_bench.cpp) measures them drawn in the showcase.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_module.h"
#include "engine/render/ui_bridge.h"
#include "engine/render/world_ui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_label.h"
#include "world_labels.h"

void AddBenchWorldLabels(engine::Engine& run) {
    for (int i = 0; i < 20; ++i) {
        engine::WorldLabelSettings settings;
        settings.name = "BenchLabel";
        settings.text = engine::Format("Cargo {0}", i + 1);
        settings.size = {300, 80};
        settings.fontSize = 48;
        settings.position = {static_cast<float>(i % 5) * 3 - 6, 2.5f + static_cast<float>(i / 5),
                             static_cast<float>(i / 5) * 3 - 2};
        engine::WorldLabel label = engine::CreateWorldLabel(run, settings);
        engine::GameObject* plate = run.CreateGameObject("Plate", label.canvas->transform);
        auto* rect = plate->AddComponent<engine::RectTransform>();
        rect->anchorMin = glm::vec2(0);
        rect->anchorMax = glm::vec2(1);
        rect->sizeDelta = glm::vec2(0);
        plate->AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.15f, 0.7f};
        plate->transform->SetAsFirstSibling();  // behind the text
    }
}

static void BM_WorldLabels20(benchmark::State& state) {
    engine::Engine run;
    run.input.screenSize = {1080, 2340};
    run.GetOrAddModule<engine::RenderModule>();
    engine::GameObject* eye = run.CreateGameObject("Camera");
    eye->transform->SetPosition({0, 6, -14});
    eye->transform->LookAt({0, 2, 4});
    auto* camera = eye->AddComponent<engine::Camera>();
    engine::UiSystem& ui = engine::UiSystem::Of(run);
    engine::FontTextMeasurer measurer;  // the real fonts, as a run with a renderer has
    ui.SetTextMeasurer(&measurer);
    AddBenchWorldLabels(run);
    run.Step(2);
    engine::WorldUiPainter painter;
    engine::DrawList list;
    float t = 0;
    for (auto _ : state) {
        // The camera drifts, so the labels turn to it every frame.
        t += 0.01f;
        eye->transform->SetPosition({std::sin(t) * 3, 6, -14});
        ui.UpdateLayout();
        ui.BuildDrawList();
        list.Clear();
        painter.Append(ui.WorldDrawList(), *camera, camera->View().projection.View(), list);
        benchmark::DoNotOptimize(list.DynamicVertices().data());
    }
    state.counters["draws"] = static_cast<double>(list.Dynamics().size());
    state.counters["vertices"] = static_cast<double>(list.DynamicVertices().size());
    ui.SetTextMeasurer(nullptr);
}
BENCHMARK(BM_WorldLabels20)->Unit(benchmark::kMicrosecond);
