// Drawing costs on this machine's software GL (Mesa llvmpipe): a frame of a lit yard of
// about 200 objects with shadows, fog, lines, sprites and a UI layer at 1080 x 2340;
// process start to the first presented frame; resident memory of windowed and headless
// runs of cranequay.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// Measures drawing in two ways. BM_RenderYard builds a Yard inside this process and times its
// frames by hand, while the two other benchmarks start cranequay as a child through RunChild and
// watch it from outside. RunChild polls the child's log pipe, its exit and its memory in one loop
// and hands back a ChildRun, which the benchmarks turn into counters. Because the timing is
// manual, an iteration counts for the seconds passed to SetIterationTime. The window has to be
// open before the renderer starts, and the yard is built and drawn before the first timed frame.
extern char** environ;

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

struct Yard {
    Engine engine;
    // Initialised from engine, so it must stay declared after it: members are initialised in the
    // order they are declared.
    Scene& scene = engine.scenes.CreateScene("yard");
    int objects = 0;

    // Makes one mesh object and counts it in objects. The renderer is returned so that a caller
    // can still change the object, as the wheels do with their rotation. Materials are passed as
    // shared pointers, so many objects use the same one.
    MeshRenderer* Shape(const char* name, MeshShape shape, glm::vec3 size, glm::vec3 position,
                        const std::shared_ptr<Material>& material, float yaw = 0) {
        GameObject* object = engine.CreateGameObject(name, scene);
        object->transform->SetPosition(position);
        object->transform->SetEulerAngles({0, yaw, 0});
        auto* r = object->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->size = size;
        r->radius = 0.12f;
        r->SetSharedMaterial(material);
        ++objects;
        return r;
    }

    // Fills the empty scene and is meant to run once per Yard, since a second call would add
    // everything again. The calls to Shape add up to 218, the value of the objects counter;
    // lights, ropes, the camera and the UI are not in that count.
    void Build() {
        auto color = [](const char* name, glm::vec4 c) { return Material::Make(name, c); };
        auto ground = color("ground", {0.55f, 0.6f, 0.5f, 1});
        auto asphalt = color("asphalt", {0.25f, 0.26f, 0.28f, 1});
        auto paint = color("paint", {0.95f, 0.95f, 0.9f, 1});
        std::shared_ptr<Material> containers[] = {
            color("red", {0.8f, 0.25f, 0.2f, 1}), color("blue", {0.2f, 0.4f, 0.75f, 1}),
            color("green", {0.25f, 0.6f, 0.35f, 1}), color("orange", {0.95f, 0.6f, 0.15f, 1}),
            color("grey", {0.6f, 0.62f, 0.65f, 1})};
        auto yellow = color("crane", {0.95f, 0.75f, 0.1f, 1});
        auto steel = color("steel", {0.45f, 0.47f, 0.5f, 1});
        auto wood = color("wood", {0.6f, 0.42f, 0.25f, 1});
        auto leaf = color("leaf", {0.3f, 0.55f, 0.25f, 1});
        auto tyre = color("tyre", {0.12f, 0.12f, 0.13f, 1});
        auto lamp = Material::Make("lamp", {1, 0.95f, 0.8f, 1}, Shading::Unlit);
        lamp->emission = {0.6f, 0.55f, 0.4f, 0};

        Shape("Ground", MeshShape::Plane, {200, 0, 200}, {0, 0, 0}, ground);
        Shape("Road", MeshShape::Box, {8, 0.05f, 200}, {0, 0.02f, 0}, asphalt);
        for (int i = 0; i < 20; ++i) {
            // The stripe's top is at 0.03 + 0.03 = 0.06, just above the road's at 0.02 + 0.025 =
            // 0.045, so the two surfaces do not fight for the same depth. Stripes are 3 long and 8
            // apart, which leaves gaps of 5.
            Shape("Line", MeshShape::Box, {0.2f, 0.06f, 3}, {0, 0.03f, -60.0f + i * 8}, paint);
        }
        for (int i = 0; i < 60; ++i) {
            // Five rows of twelve. For i = 14 this gives row 1, column 2 and layer 1, so the
            // container stands at (-17, 3.9, -17). Its colour index is 98 % 5 = 3; as 7 and 5
            // share no factor, five containers in a row get five different colours.
            int row = i / 12, column = i % 12, layer = i % 3 == 2 ? 1 : 0;
            Shape("Container", MeshShape::RoundedBox, {2.4f, 2.6f, 6},
                  {-14.0f - row * 3, 1.3f + layer * 2.6f, -30.0f + column * 6.5f},
                  containers[(i * 7) % 5]);
        }
        // The crane: a mast, a turning head, arm sections, a rope and a hook.
        Shape("Mast", MeshShape::Box, {1.2f, 14, 1.2f}, {10, 7, 10}, yellow);
        Shape("Head", MeshShape::RoundedBox, {3, 2, 3}, {10, 15, 10}, yellow);
        for (int i = 0; i < 6; ++i) {
            // Sections are 4 long but only 3.8 apart, so neighbours overlap by 0.2 and the arm
            // shows no gaps. The last joint lands at z = 11 + 5 * 3.8 = 30, which is where the
            // rope's top and the hook are placed.
            Shape("Arm", MeshShape::Box, {0.8f, 0.8f, 4}, {10, 15.5f, 13.0f + i * 3.8f}, yellow);
            Shape("Joint", MeshShape::Cylinder, {1, 1, 1}, {10, 15.5f, 11.0f + i * 3.8f}, steel);
        }
        Shape("Hook", MeshShape::Cone, {1, 1.2f, 1}, {10, 6, 30}, steel);
        // The truck.
        Shape("Cab", MeshShape::RoundedBox, {2.5f, 2.4f, 2.2f}, {0, 1.8f, 3}, containers[1]);
        Shape("Bed", MeshShape::Box, {2.5f, 0.4f, 6}, {0, 1.0f, -1.2f}, steel);
        Shape("Cargo", MeshShape::RoundedBox, {2.2f, 1.6f, 4}, {0, 2.0f, -1.2f}, containers[3]);
        for (int i = 0; i < 6; ++i) {
            // Wheels come in pairs, even i on one side and odd i on the other. Pairs 0-1, 2-3 and
            // 4-5 get z = 3, -0.5 and -3; the integer division i / 2 is what keeps both wheels of
            // a pair on one axle.
            float z = i < 2 ? 3.0f : -0.5f - (i / 2 - 1) * 2.5f;
            auto* wheel = Shape("Wheel", MeshShape::Cylinder, {1, 0.5f, 1},
                                {i % 2 ? 1.3f : -1.3f, 0.5f, z}, tyre);
            // Replaces the rotation that Shape set, turning the cylinder's axis from upright to
            // across the truck.
            wheel->transform->SetEulerAngles({0, 0, 90});
        }
        for (float side : {-0.8f, 0.8f}) {
            Shape("Headlamp", MeshShape::Box, {0.4f, 0.25f, 0.1f}, {side, 1.2f, 4.15f}, lamp);
            GameObject* beam = engine.CreateGameObject("Beam", scene);
            // The lamp box ends at z = 4.15 + 0.05 = 4.2, so the light starts 0.1 in front of it
            // and not inside the mesh.
            beam->transform->SetPosition({side, 1.2f, 4.3f});
            beam->transform->SetEulerAngles({8, 0, 0});
            auto* light = beam->AddComponent<Light>();
            light->lightType = LightType::Spot;
            light->range = 25;
            light->spotAngle = 50;
            light->intensity = 1.5f;
        }
        // Crates, fences, trees, lamp posts.
        for (int i = 0; i < 30; ++i) {
            // Six crates to a row, three rows to a layer. Crate 20 has 20 % 6 = 2, 20 / 18 = 1 and
            // 20 / 6 % 3 = 0, so it sits at (11, 1.8, -10) in the upper layer, turned by 260 % 30
            // = 20 degrees. The turn depends on i alone, so the yard is the same in each run.
            Shape("Crate", MeshShape::Box, {1.2f, 1.2f, 1.2f},
                  {8.0f + (i % 6) * 1.5f, 0.6f + (i / 18) * 1.2f, -10.0f - (i / 6 % 3) * 1.5f},
                  wood, static_cast<float>(i * 13 % 30));
        }
        for (int i = 0; i < 40; ++i) {
            Shape("Fence", MeshShape::Box, {0.1f, 1.5f, 2.4f}, {22, 0.75f, -48.0f + i * 2.5f},
                  steel);
        }
        for (int i = 0; i < 10; ++i) {
            // The foot of the tree on the ground. The trunk spans heights 0 to 2 and the crown 2
            // to 6, so changing one height means moving the other part too.
            glm::vec3 at(30.0f + (i % 3) * 4, 0, -40.0f + i * 9);
            Shape("Trunk", MeshShape::Cylinder, {0.5f, 2, 0.5f}, at + glm::vec3(0, 1, 0), wood);
            Shape("Crown", MeshShape::Cone, {3, 4, 3}, at + glm::vec3(0, 4, 0), leaf);
        }
        for (int i = 0; i < 10; ++i) {
            glm::vec3 at(5, 0, -45.0f + i * 10);
            Shape("Post", MeshShape::Cylinder, {0.2f, 6, 0.2f}, at + glm::vec3(0, 3, 0), steel);
            Shape("Bulb", MeshShape::Sphere, {0.6f, 0.6f, 0.6f}, at + glm::vec3(0, 6.2f, 0), lamp);
        }
        auto* rope = engine.CreateGameObject("Rope", scene)->AddComponent<LineRenderer>();
        // The lower end, 6.6, is the hook's centre at 6 plus half its height of 1.2.
        rope->positions = {{10, 15.5f, 30}, {10, 11, 30.2f}, {10, 6.6f, 30}};
        rope->tube = true;
        rope->SetWidth(0.12f, 0.12f);
        auto* guide = engine.CreateGameObject("Guide", scene)->AddComponent<LineRenderer>();
        for (int i = 0; i < 50; ++i) {
            // Dividing by 49 rather than 50 makes t run from exactly 0 to 1 over the 50 points, so
            // the line ends at z = 25.
            float t = i / 49.0f;
            guide->positions.push_back({std::sin(t * 2) * 3, 0.1f, 5 + t * 20});
        }
        guide->SetWidth(0.35f, 0.35f);
        guide->startColor = guide->endColor = {1, 0.85f, 0.2f, 0.8f};

        GameObject* sun = engine.CreateGameObject("Sun", scene);
        sun->transform->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        auto* settings = engine.CreateGameObject("Settings", scene)->AddComponent<RenderSettings>();
        settings->skybox = MaterialRef(Material::Make("sky", {1, 1, 1, 1}, Shading::Skybox));
        settings->fog = true;
        settings->fogStartDistance = 40;
        settings->fogEndDistance = 160;

        GameObject* cam = engine.CreateGameObject("Main Camera", scene);
        cam->tag = "MainCamera";
        cam->transform->SetPosition({0, 12, -16});
        // Must follow SetPosition, because the direction to the target is worked out from where
        // the camera stands.
        cam->transform->LookAt({0, 1, 6});
        cam->AddComponent<Camera>()->fieldOfView = 55;

        // A HUD: bars, buttons and texts.
        GameObject* canvas = engine.CreateGameObject("Canvas", scene);
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // Makes a child of the canvas with its size and position set, and returns the object so
        // that the caller can add an Image or a Text to it.
        auto element = [&](const char* name, glm::vec2 position, glm::vec2 size) {
            GameObject* object = engine.CreateGameObject(name, canvas->transform);
            auto* rect = object->AddComponent<RectTransform>();
            rect->sizeDelta = size;
            rect->SetAnchoredPosition(position);
            return object;
        };
        // Centres run from x = -400 to 400 in steps of 160; with a width of 140 that leaves 20
        // between buttons.
        for (int i = 0; i < 6; ++i) {
            auto* image =
                element("Button", {-400.0f + i * 160, -800}, {140, 140})->AddComponent<Image>();
            image->color = {0.1f, 0.15f, 0.25f, 0.8f};
        }
        auto* health = element("Health", {0, 850}, {700, 40})->AddComponent<Image>();
        health->color = {0.9f, 0.2f, 0.2f, 1};
        health->type = ImageType::Filled;
        health->SetFillAmount(0.7f);
        const char* labels[] = {"Cash 12,450", "Level 7", "<color=#FFD900>3/4</color> ropes",
                                "TAP TO START"};
        for (int i = 0; i < 4; ++i) {
            auto* text = element("Label", {0, 700.0f - i * 120}, {900, 100})->AddComponent<Text>();
            text->text = labels[i];
            text->fontSize = 56;
            text->alignment = TextAlignment::MiddleCenter;
        }
    }
};

// A frame of the yard at 1080 x 2340: the engine's frame (with drawing) and the finished
// picture (glFinish), as on a phone whose screen waits for it.
void BM_RenderYard(benchmark::State& state) {
    // The last argument, 0, keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.offscreen = true;
    settings.width = 1080;
    settings.height = 2340;
    settings.vsync = false;
    std::string error;
    // Declared before the yard, so it is destroyed after it: the GL context outlives the engine on
    // the early returns as well.
    auto window = SdlWindow::Open(settings, &error);
    if (window == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    Yard yard;
    Engine& engine = yard.engine;
    engine.input.screenSize = glm::vec2(window->DrawableSize());
    RenderModule& module = engine.GetOrAddModule<RenderModule>();
    if (!module.StartRenderer({}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    yard.Build();
    engine.Step(5);
    // Waits for the GL work of the warm-up frames, which would otherwise be charged to the first
    // timed frame.
    glFinish();
    std::vector<double> frames;
    // Room for 4096 frames up front keeps the vector from reallocating inside the loop until that
    // many have been stored.
    frames.reserve(4096);
    int i = 0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (Transform* cam = engine.Find("Main Camera")->transform) {
            // Sways the camera by up to 2 to either side, so successive frames do not show an
            // identical view. The sine peaks near frame 157 (1.57 radians) and a full swing takes
            // about 628 frames.
            cam->SetPosition({std::sin(++i * 0.01f) * 2, 12, -16});
        }
        // A fixed time step: the simulated time per frame does not depend on how long the drawing
        // took.
        engine.Frame(Engine::kHeadlessFrameTime);
        window->Present();
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        frames.push_back(ms);
        // The library takes seconds here, while frames holds milliseconds.
        state.SetIterationTime(ms / 1000);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    // User plus system time, after minus before. The warm-up is left out because the first reading
    // was taken behind it.
    double cpu =
        ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    // All threads' processor time per frame (the GL's rasteriser threads included): a
    // figure that depends less on what else the machine is running than wall time does.
    state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(frames.size());
    // Saved after the second processor reading, so writing the picture adds nothing to the
    // per-frame figure, and before StopRenderer, while there is still a renderer to read from.
    if (const char* picture = std::getenv("CQ_BENCH_PICTURE")) {
        module.SaveScreenshot(picture, 1, nullptr);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    // Integer arithmetic on the sorted list: 200 frames give index 190, 10 frames give index 9.
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["objects"] = yard.objects;
    state.counters["draw_calls"] = module.LastStats().drawCalls;
    state.counters["triangles"] = module.LastStats().triangles;
    // Runs while the window and its GL context still exist.
    module.StopRenderer();
    engine.scenes.UnloadAll();
}
BENCHMARK(BM_RenderYard)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// CQ_CRANEQUAY overrides the path. Otherwise the program is looked for one directory above the one
// holding this benchmark: /b/bench/run leads to /b/cranequay. read_symlink throws if the link
// can't be read.
std::string Cranequay() {
    if (const char* path = std::getenv("CQ_CRANEQUAY"))
        return path;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "cranequay").string();
}

// The defaults describe a run that never started: status and firstFrameSeconds stay at -1, which
// callers treat as failure. status is the raw value from waitpid, and 0 means a normal exit with
// code 0.
struct ChildRun {
    double seconds = 0;
    double firstFrameSeconds = -1;  // when the child logged its first frame on screen
    long peakKb = 0;
    int status = -1;
};

// The process's peak resident memory so far (VmHWM), or -1 once it has gone.
long PeakResidentKb(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (file == nullptr)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // Only the line that starts with VmHWM yields a number, so kb stays -1 if the file has no
        // such line, as for a process that has exited but has not been waited for.
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(file);
    return kb;
}

// Runs cranequay with ARGS to its end: wall time, the time its log says the first frame
// was on screen, and its peak resident memory read while it runs (the figure wait4
// reports would include this large benchmark process, which the child shares until it
// starts its own program).
ChildRun RunChild(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Cranequay()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must be complete before they are taken
    // and must not change until the spawn is done.
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    raw.push_back(nullptr);
    int logPipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child's program. The copy made on
    // descriptor 2 below does not inherit the flag, so the child's stderr stays connected.
    if (pipe2(logPipe, O_CLOEXEC) != 0)
        return {};
    // Only the reading end is non-blocking. An empty pipe then ends the inner read loop at once,
    // leaving the outer loop free to check for the exit and sample memory.
    fcntl(logPipe[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is thrown away; the log is read from standard error.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logPipe[1], 2);
    ChildRun run;
    // Taken before the spawn, so creating the process is part of both times.
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(logPipe[1]);
    // posix_spawn returns an error number instead of setting errno. The run goes back with status
    // -1.
    if (spawned != 0) {
        close(logPipe[0]);
        return run;
    }
    std::string log;
    char buffer[4096];
    while (true) {
        ssize_t got = 0;
        // Keeps emptying the pipe even after the message was found, since a full pipe would block
        // the child in its next write.
        while ((got = read(logPipe[0], buffer, sizeof buffer)) > 0) {
            if (run.firstFrameSeconds >= 0)
                continue;
            // Text is gathered over several reads because the message may be split between two of
            // them.
            log.append(buffer, static_cast<size_t>(got));
            if (log.find("first frame on screen") != std::string::npos)
                run.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        // WNOHANG returns 0 while the child is still running, and the loop goes on. Once it
        // returns the pid the child has been reaped, and its memory can no longer be read.
        pid_t done = waitpid(pid, &run.status, WNOHANG);
        if (done == pid)
            break;
        // A zombie has no memory figures left; the last reading stands.
        run.peakKb = std::max(run.peakKb, PeakResidentKb(pid));
        // The pause limits how finely the times are resolved, to roughly half a millisecond.
        // Memory suffers little from it: VmHWM is itself a running peak, so only growth after the
        // last sample is missed.
        usleep(500);
    }
    close(logPipe[0]);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

// A fixed path shared by all child runs. Nothing here deletes it, so whatever a run stores there
// is still present for the next.
std::string PrefsFile() {
    return (std::filesystem::temp_directory_path() / "cq_bench_prefs.db").string();
}

// The scene of a run: the first in build order (the main yard) or the showcase.
std::vector<std::string> SceneArgs(int64_t which) {
    if (which == 0)
        return {};
    return {"--scene", "showcase"};
}

// Must split the values as SceneArgs does, or results would carry the wrong scene's name.
const char* SceneLabel(int64_t which) {
    return which == 0 ? "main" : "showcase";
}

// Process start to the first presented frame of a window (SDL's offscreen driver stands in
// for a display), as the child's log line tells it; the run ends after that one frame, and
// its whole length is reported too. The figures are medians of the runs: another program
// starting on the machine can slow any one of them.
void BM_StartToFirstFrame(benchmark::State& state) {
    // The child sees this too, because RunChild passes on environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Lives outside the loop so that the check after it can see the run that caused a break.
    ChildRun run;
    std::vector<double> firstFrames, wholeRuns;
    for (auto _ : state) {
        std::vector<std::string> args = {"--frames", "1", "--prefs", PrefsFile()};
        for (const std::string& a : SceneArgs(state.range(0)))
            args.push_back(a);
        run = RunChild(args);
        if (run.status != 0 || run.firstFrameSeconds < 0)
            break;
        state.SetIterationTime(run.firstFrameSeconds);
        firstFrames.push_back(run.firstFrameSeconds);
        wholeRuns.push_back(run.seconds);
    }
    if (run.status != 0 || run.firstFrameSeconds < 0) {
        state.SkipWithError("cranequay did not run cleanly to a first frame");
        return;
    }
    // Takes its list by value, so the caller's order is kept, and converts seconds to
    // milliseconds. With 10 runs it picks index 5, the sixth smallest.
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2] * 1000;
    };
    state.counters["median_ms"] = median(firstFrames);
    state.counters["run_to_exit_ms"] = median(wholeRuns);
    // From the last run only, unlike the two medians above; 204800 kB shows as 200.
    state.counters["peak_rss_MB"] = run.peakKb / 1024.0;
    state.SetLabel(SceneLabel(state.range(0)));
}
BENCHMARK(BM_StartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Peak resident memory of a windowed and a headless run of 120 frames, of the main yard
// and of the showcase.
void BM_ResidentMemory(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The first argument picks headless or windowed, the second the scene, in the order
    // ArgsProduct lists them below.
    const bool headless = state.range(0) != 0;
    ChildRun run;
    for (auto _ : state) {
        std::vector<std::string> args = {"--frames", "120", "--prefs", PrefsFile()};
        if (headless)
            args.insert(args.begin(), "--headless");
        for (const std::string& a : SceneArgs(state.range(1)))
            args.push_back(a);
        run = RunChild(args);
        // The time shown is the child's whole run; the memory counter comes from the last
        // iteration.
        state.SetIterationTime(run.seconds);
    }
    if (run.status != 0)
        state.SkipWithError("cranequay did not run cleanly");
    state.counters["peak_rss_MB"] = run.peakKb / 1024.0;
    state.SetLabel(std::string(headless ? "headless " : "windowed ") + SceneLabel(state.range(1)));
}
// Four combinations with three child runs each. The count is fixed, so the library does not search
// for one by starting more children.
BENCHMARK(BM_ResidentMemory)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
