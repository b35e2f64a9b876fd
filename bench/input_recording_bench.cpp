// Recording must cost a run nothing it would notice: a frame's line is built and written
// every frame; a replay reads its whole file before the run starts.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/recording_backend.h"
#include "engine/platform/recording_reader.h"

namespace {

// A finger dragging and a key going down and up: more than most frames carry.
class DraggingHands final : public engine::AppBackend {
  public:
    explicit DraggingHands(engine::AppBackend& inner) : _inner(inner) {}
    bool Init(engine::Engine& engine, std::string* error) override {
        return _inner.Init(engine, error);
    }
    float NewFrame(engine::Engine& engine) override {
        _inner.NewFrame(engine);
        _x = _x > 1000 ? 0 : _x + 3.7f;
        engine.input.QueuePointerMove(0, {_x, 1170.25f});
        engine.input.QueuePointerMove(1, {1080 - _x, 400.5f});
        engine.input.QueueKey(engine::Key::Left, true);
        return 1.0f / 60.0f;
    }
    void Render(engine::Engine&) override {}
    void Shutdown(engine::Engine& engine) override { _inner.Shutdown(engine); }

  private:
    engine::AppBackend& _inner;
    float _x = 0;
};

engine::RecordingHeader BenchHeader() {
    engine::RecordingHeader header;
    header.scene = "mission_01";
    header.ads = "watch";
    return header;
}

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / "cq-bench-recording.rec").string();
}

void RecordFrames(const std::string& path, int frames) {
    engine::Engine engine;
    engine::HeadlessBackend headless;
    DraggingHands hands(headless);
    engine::RecordingBackend recorder(hands, path, BenchHeader());
    std::string error;
    recorder.Init(engine, &error);
    for (int i = 0; i < frames; ++i) {
        recorder.NewFrame(engine);
        engine.input.BeginFrame();
    }
    recorder.Shutdown(engine);
}

}  // namespace

static void BM_RecordFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessBackend headless;
    DraggingHands hands(headless);
    engine::RecordingBackend recorder(hands, BenchFile(), BenchHeader());
    std::string error;
    if (!recorder.Init(engine, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        recorder.NewFrame(engine);
        engine.input.BeginFrame();  // takes the queue, as the frame would
    }
    recorder.Shutdown(engine);
    std::filesystem::remove(BenchFile());
}
BENCHMARK(BM_RecordFrame);

// A mission's length of frames (about 30 s at 60 frames a second), read and checked whole.
static void BM_ReadRecording(benchmark::State& state) {
    const std::string path = BenchFile();
    RecordFrames(path, 1800);
    std::string error;
    for (auto _ : state) {
        std::optional<engine::Recording> recording = engine::ReadRecording(path, &error);
        if (!recording) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(recording->frames.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadRecording)->Unit(benchmark::kMillisecond);
