// The screen UI's per-frame cost, headless (no GL): a HUD-sized tree of 300 elements
// (a scrolling list of 40 cards with labels and stars under a layout group and a content
// fitter, bars, a radial fill, buttons) laid out twice, its pointers handled and its draw
// list rebuilt, with one finger dragging the list.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Builds one synthetic canvas and times two things on it. BuildHud makes the tree through Rect,
// which gives each new child a RectTransform and returns the object so the caller can add images,
// text or buttons. BM_UiFrame times whole engine steps while a finger moves over the list;
// BM_UiRaycast times lookups alone on a tree nobody touches. Both set the screen size before
// building and step the engine before timing.
engine::GameObject* Rect(engine::Engine& engine, engine::GameObject* parent, glm::vec2 position,
                         glm::vec2 size) {
    engine::GameObject* object = engine.CreateGameObject("e", parent->transform);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

void BuildHud(engine::Engine& engine) {
    engine::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* view = Rect(engine, canvas, {0, 0}, {800, 1000});
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::Mask>();
    // The height of 0 is only a start: the content size fitter replaces it with the preferred
    // height of the cards.
    engine::GameObject* list = Rect(engine, view, {0, 0}, {800, 0});
    auto* listRect = list->GetComponent<engine::RectTransform>();
    // Anchors and pivot share the middle of the top edge, so the list hangs from the view's top
    // and grows downwards.
    listRect->anchorMin = listRect->anchorMax = listRect->pivot = {0.5f, 1};
    list->AddComponent<engine::VerticalLayoutGroup>()->spacing = 12;
    list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* card = Rect(engine, list, {0, 0}, {800, 160});
        card->AddComponent<engine::Image>();
        card->AddComponent<engine::Button>();
        auto* label = Rect(engine, card, {-100, 0}, {500, 100})->AddComponent<engine::Text>();
        label->text = "<color=#FFD900>MISSION</color> " + std::to_string(i + 1);
        label->bestFit = true;
        for (int s = 0; s < 3; ++s)
            Rect(engine, card, {250 + 60.0f * s, 0}, {50, 50})->AddComponent<engine::Image>();
    }
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = listRect;
    for (int i = 0; i < 5; ++i) {
        auto* bar =
            Rect(engine, canvas, {0, 800 - 60.0f * i}, {600, 40})->AddComponent<engine::Image>();
        bar->type = engine::ImageType::Filled;
        // The fills are 0, 0.2, 0.4, 0.6 and 0.8, so the first bar is empty and none is full.
        bar->SetFillAmount(0.2f * i);
    }
    auto* ring = Rect(engine, canvas, {400, 800}, {150, 150})->AddComponent<engine::Image>();
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->SetFillAmount(0.6f);
}

}  // namespace

static void BM_UiFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.scenes.CreateScene("bench");
    engine.input.screenSize = {1080, 2340};
    BuildHud(engine);
    // Pressed once and never released, so the timed moves all continue one drag.
    engine.input.QueuePointerDown(0, {540, 1170});
    engine.Step(10);
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    int frame = 0;
    for (auto _ : state) {
        // The height climbs from 1170 to 1369, one unit a frame, then jumps back to 1170, so the
        // drag never runs off the screen.
        engine.input.QueuePointerMove(0, {540, 1170 + static_cast<float>(frame++ % 200)});
        engine.Step(1);
        benchmark::DoNotOptimize(ui.DrawList().Commands().data());
    }
    state.counters["drawCommands"] = static_cast<double>(ui.DrawList().Commands().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

static void BM_UiRaycast(benchmark::State& state) {
    engine::Engine engine;
    engine.scenes.CreateScene("bench");
    engine.input.screenSize = {1080, 2340};
    BuildHud(engine);
    engine.Step(2);
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    float y = 0;
    for (auto _ : state) {
        engine::UiHit hit;
        benchmark::DoNotOptimize(ui.Raycast({540, 700 + y}, &hit));
        // The offset goes 0, 7, 14 up to 903, the first value above 900, then restarts: 130
        // heights from 700 to 1603, not one spot again and again.
        y = y > 900 ? 0 : y + 7;
    }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);
