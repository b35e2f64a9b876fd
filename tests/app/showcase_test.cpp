// The showcase scene: the yard drawn offscreen by the real executable (a picture with sky,
// ground and truck told apart), and its widgets driven through injected pointers in a
// headless run (the sound button plays its click, the fuel lever sets the fuel bar, the
// cargo list scrolls, the pedals, lever and wheel drive the truck), and the load swinging
// on its simulated rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/render/bitmap.h"
#include "engine/render/joystick_orbit.h"
#include "engine/render/line_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/rope/verlet_rope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_marker.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/drive_buttons.h"
#include "support/player.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// Portrait size in pixels. The widget tests hand it to the input before the scene loads. The
// picture run gets no size on its command line, so the picture test checks that the executable
// comes to the same size by itself.
constexpr glm::vec2 kScreen{1080, 2340};

// Owns its directory: made with the object and removed with everything in it when the object goes.
struct TempDir {
    std::string path = cqtest::MakeTempDir("cq-showcase");
    ~TempDir() { std::filesystem::remove_all(path); }
};

// --- The picture -------------------------------------------------------------------------

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    // Scenes are searched in order and the first object with the path wins. The result points into
    // the dump, so it is good for as long as the dump lives. Const access adds no missing keys, so
    // the dump must already hold "scenes" and each scene "objects".
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path)
                return &object;
    return nullptr;
}

// Expects an array of at least three numbers, in x, y, z order.
glm::vec3 Vec3(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Where a world point lands in the picture (pixels, rows from the top), seen by the camera
// in the dump: Y up, Z forward, Euler degrees applied Z, X, Y.
glm::vec2 ProjectToPicture(const nlohmann::json& camera, glm::vec3 world, glm::vec2 size) {
    // glm works in radians, while the dump gives degrees. In the product below the rightmost
    // factor acts first, so z stands last and y first; another order would turn the camera
    // differently as soon as two angles are not zero.
    glm::vec3 euler = glm::radians(Vec3(camera["rotation"]));
    glm::quat rotation = glm::angleAxis(euler.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(euler.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(euler.z, glm::vec3(0, 0, 1));
    // Undoing the camera's rotation turns the world offset into the camera's own axes: x right, y
    // up, z the distance ahead. The divisions by local.z below need a point in front of the
    // camera.
    glm::vec3 local = glm::inverse(rotation) * (world - Vec3(camera["position"]));
    // Used when the object has no Camera component; otherwise the value from the dump replaces it.
    float fov = 60;
    for (const auto& component : camera["components"])
        if (component["type"] == "Camera")
            fov = component["fieldOfView"].get<float>();
    // The scale that puts the edge of the vertical field of view at 1: 60 degrees gives 1 /
    // tan(30) = 1.732. A point 1 up and 10 ahead gets ndc.y = 0.173, which on 2340 rows is row (1
    // - 0.173) / 2 * 2340, about 967, a little above the middle row 1170.
    float f = 1.0f / std::tan(glm::radians(fov) / 2);
    float aspect = size.x / size.y;
    // The field of view is vertical, so only x is divided by the aspect; without that, points
    // would spread too far sideways in a picture that is not square.
    glm::vec2 ndc{local.x * f / aspect / local.z, local.y * f / local.z};
    // From -1..1 to pixels. y is flipped because ndc counts upwards and picture rows count
    // downwards.
    return {(ndc.x + 1) / 2 * size.x, (1 - ndc.y) / 2 * size.y};
}

// The median colour of a square of the picture around CENTRE (robust to thin lines).
glm::ivec3 MedianColour(const engine::Bitmap& image, glm::vec2 centre, int half) {
    // Each channel gets its own median, so the result can be a mix that no single pixel has. A
    // half of 12 samples 25 by 25 pixels, 625 in all.
    std::array<std::vector<int>, 3> channels;
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y) {
        for (int x = int(centre.x) - half; x <= int(centre.x) + half; ++x) {
            // Pixels beyond the picture are left out, so a square across the edge is judged by the
            // part inside.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            glm::u8vec4 p = image.At(x, y);
            channels[0].push_back(p.r);
            channels[1].push_back(p.g);
            channels[2].push_back(p.b);
        }
    }
    glm::ivec3 median{0};
    for (int c = 0; c < 3; ++c) {
        // A square wholly outside the picture has no samples and gives -1000 in each channel, a
        // value no pixel can have, which shows up in the trace.
        auto& values = channels[c];
        if (values.empty())
            return glm::ivec3(-1000);
        // Puts just the middle value in its place, which costs less than a full sort. With an even
        // count this is the upper of the two middle values: of 4 samples, the one at index 2.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        median[c] = values[values.size() / 2];
    }
    return median;
}

// The sum of the three channel differences, from 0 to 765 for real colours. A difference of 30 in
// each channel gives 90, the limit the tests use.
int Distance(glm::ivec3 a, glm::ivec3 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The executable runs once for the suite, and its exit code, output, picture and dump are kept in
// static members that the tests read. The tests check the exit code first, since the rest means
// little after a failed run.
class ShowcasePicture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the directory stays until the test program ends. The tests themselves work on
        // what was read into memory.
        static TempDir dir;
        std::string png = dir.path + "/showcase.png";
        std::string dumpPath = dir.path + "/showcase.json";
        // Thirty frames are run before the results are used. The preferences go to a file in the
        // temporary directory, which keeps them apart from those of other runs.
        cqtest::ProcessResult result = cqtest::RunCranequay(
            {"--headless", "--scene", "showcase", "--frames", "30", "--screenshot", png, "--dump",
             dumpPath, "--prefs", dir.path + "/prefs.db"});
        output = new std::string(result.output);
        exitCode = result.exitCode;
        picture = new engine::Bitmap();
        // A picture that cannot be read does not stop the setup. The reason is added to the
        // output, which the tests print when their checks fail.
        std::string error;
        if (!engine::ReadPng(png, picture, &error))
            *output += "\nreading the screenshot: " + error;
        // With exceptions turned off, a broken dump parses to a discarded value instead of
        // throwing, and a missing file gives a null value.
        std::ifstream file(dumpPath);
        dump = new nlohmann::json(file ? nlohmann::json::parse(file, nullptr, false)
                                       : nlohmann::json());
        // Set this variable to a directory to keep a copy of the picture for looking at; the
        // temporary one is removed at the end.
        if (const char* keep = std::getenv("CQ_TEST_SCREENSHOTS"))
            engine::WritePng(std::string(keep) + "/showcase.png", *picture, nullptr);
    }
    static void TearDownTestSuite() {
        delete output;
        delete picture;
        delete dump;
    }

    // Starts as a failure, so the tests' check for 0 cannot pass unless the run has stored a
    // result.
    static inline int exitCode = -1;
    static inline std::string* output = nullptr;
    static inline engine::Bitmap* picture = nullptr;
    static inline nlohmann::json* dump = nullptr;
};

TEST_F(ShowcasePicture, IsAPortraitPictureWithManyColours) {
    ASSERT_EQ(exitCode, 0) << *output;
    ASSERT_EQ(picture->width, int(kScreen.x)) << *output;
    ASSERT_EQ(picture->height, int(kScreen.y));
    // Each pixel takes four bytes. Red, green and blue are packed into one number and alpha is
    // left out: 1, 2, 3 becomes 1 + 512 + 196608 = 197121. The set drops repeats, so its size is
    // the number of different colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture->pixels.size(); i += 4)
        colours.insert(picture->pixels[i] | picture->pixels[i + 1] << 8 |
                       picture->pixels[i + 2] << 16);
    // Lit, shaded and fogged surfaces, a sky gradient and anti-aliased type.
    EXPECT_GT(colours.size(), 5000u);
}

TEST_F(ShowcasePicture, LoadsAndDrawsWithoutAComplaint) {
    ASSERT_EQ(exitCode, 0) << *output;
    // A bad reference, a missing sprite or sound, a shader that failed: each logs a line.
    EXPECT_EQ(output->find("error: "), std::string::npos) << *output;
    EXPECT_EQ(output->find("warning: "), std::string::npos) << *output;
}

TEST_F(ShowcasePicture, SkyGroundAndTruckStandApart) {
    ASSERT_EQ(exitCode, 0) << *output;
    // A picture without pixels would give a zero size, and the projection divides by the height.
    ASSERT_FALSE(picture->IsEmpty());
    const nlohmann::json* camera = FindObject(*dump, "Main Camera");
    const nlohmann::json* truck = FindObject(*dump, "Truck");
    ASSERT_NE(camera, nullptr) << "the dump names no Main Camera";
    ASSERT_NE(truck, nullptr) << "the dump names no Truck";
    glm::vec3 truckAt = Vec3((*truck)["position"]);
    glm::vec2 size{float(picture->width), float(picture->height)};

    // The truck's body; the road far enough ahead that the cab does not hide it; sky far
    // beyond the quay, seen through the gantry between its beams.
    glm::vec2 truckPixel = ProjectToPicture(*camera, truckAt + glm::vec3(0, 1.2f, 0), size);
    glm::vec2 groundPixel = ProjectToPicture(*camera, truckAt + glm::vec3(0, 0, 12), size);
    glm::vec2 skyPixel = ProjectToPicture(*camera, truckAt + glm::vec3(-3, 40, 300), size);
    // Rows count from the top, so the larger y is lower in the picture. This also catches a
    // projection that came out upside down before any colour is judged.
    ASSERT_GT(truckPixel.y, groundPixel.y) << "the truck is nearer the camera than the road ahead";

    glm::ivec3 truckColour = MedianColour(*picture, truckPixel, 12);
    glm::ivec3 groundColour = MedianColour(*picture, groundPixel, 12);
    glm::ivec3 skyColour = MedianColour(*picture, skyPixel, 20);
    // Adds the three measured colours to the message of each check below that fails.
    SCOPED_TRACE(engine::Format("sky {0},{1},{2} ground {3},{4},{5} truck {6},{7},{8}", skyColour.r,
                                skyColour.g, skyColour.b, groundColour.r, groundColour.g,
                                groundColour.b, truckColour.r, truckColour.g, truckColour.b));
    // Blue has to lead red by more than 30, so a grey or white sky fails even if it differs from
    // the ground.
    EXPECT_GT(skyColour.b, skyColour.r + 30) << "a blue sky";
    EXPECT_GT(Distance(skyColour, groundColour), 90);
    EXPECT_GT(Distance(truckColour, groundColour), 90);
    EXPECT_GT(Distance(truckColour, skyColour), 90);
}

// --- The widgets -------------------------------------------------------------------------

class ShowcaseScene : public ::testing::Test {
  protected:
    // The screen size and the audio module are in place before the scene loads, so its objects
    // find both from the start. The load is checked with EXPECT because ASSERT returns from the
    // function, which a constructor does not allow. Two frames then run before the test body.
    ShowcaseScene() {
        run.input.screenSize = kScreen;
        audio = &run.AddModule<engine::AudioModule>();
        EXPECT_TRUE(run.scenes.LoadScene("showcase"));
        run.Step(2);
    }

    // Throws on a missing object, so tests can use the result without a null check; gtest reports
    // the exception, with the path, as a failure of that test.
    engine::GameObject& Object(std::string_view path) {
        engine::GameObject* object = run.Find(path);
        if (object == nullptr)
            throw std::runtime_error("the showcase has no object '" + std::string(path) + "'");
        return *object;
    }
    // In screen pixels, ready for pointer events. Here y grows upwards, unlike the rows of the
    // picture above.
    glm::vec2 CentreOf(std::string_view path) {
        return engine::RectOf(Object(path))->ScreenRect().Center();
    }
    // Takes steps + 2 frames: one for the press, one for each move and one for the release. Fewer
    // steps over the same way make a faster drag: 80 pixels in 20 steps is 4 a frame, 1500 in 6
    // steps is 250 a frame.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) {
        run.input.QueuePointerDown(0, from);
        run.Step(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction; whole-number division would give 0 until the last step.
            // At i == steps the pointer is exactly at the end point, so the release adds no
            // further movement.
            run.input.QueuePointerMove(0, from + (to - from) * (float(i) / steps));
            run.Step(1);
        }
        run.input.QueuePointerUp(0, to);
        run.Step(1);
    }

    // Declared before the player, which is built from it; members are constructed in the order of
    // declaration.
    engine::Engine run;
    engine::AudioModule* audio = nullptr;
    cqtest::Player player{run};
};

TEST_F(ShowcaseScene, TheSoundButtonPlaysTheClickOncePerTap) {
    auto* source = Object("HUD/Sound Button").GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    engine::NullAudioDevice& device = *audio->NullDevice();
    // Later counts are compared with this one, so sounds the scene may have started by itself do
    // not matter.
    size_t before = device.PlayCount();
    EXPECT_FALSE(source->IsPlaying());

    ASSERT_TRUE(player.Tap("HUD/Sound Button"));
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(device.PlayCount(), before + 1);
    EXPECT_EQ(device.History().back().clip->name, "button_click");

    // A tap beside the button plays nothing.
    run.Step(30);
    // The frames run just before let the first click end. The point is 200 pixels left of the
    // button's centre.
    glm::vec2 beside = CentreOf("HUD/Sound Button") - glm::vec2(200, 0);
    run.input.QueueTap(beside, 0);
    run.Step(1);
    EXPECT_EQ(device.PlayCount(), before + 1);
}

TEST_F(ShowcaseScene, TheFuelLeverSetsTheFuelBar) {
    auto* lever = Object("HUD/Fuel Lever/Slider").GetComponent<engine::Slider>();
    auto* fuel = Object("HUD/Fuel/Track/Fill").GetComponent<engine::Image>();
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(fuel, nullptr);
    engine::UiRect track = engine::RectOf(*lever->gameObject)->ScreenRect();
    // The knob moves with the value, so the second drag looks up its centre again, while the
    // track's rectangle is read once and kept.
    glm::vec2 knob = CentreOf("HUD/Fuel Lever/Slider/Handle Area/Knob");

    // Dragged below the bottom of the lever: empty, the bar empties with it (clamped).
    Drag(knob, {knob.x, track.y - 300});
    // Clamping gives exactly the end value, so no tolerance is needed here. Halfway up, the result
    // depends on where the knob was caught, so that check allows 0.05; the bar must still match
    // the lever.
    EXPECT_FLOAT_EQ(lever->Value(), 0.0f);
    EXPECT_FLOAT_EQ(fuel->FillAmount(), 0.0f);

    // Halfway up.
    Drag(CentreOf("HUD/Fuel Lever/Slider/Handle Area/Knob"), track.Center());
    EXPECT_NEAR(lever->Value(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(fuel->FillAmount(), lever->Value());
}

TEST_F(ShowcaseScene, TheCargoListScrollsAndStaysInRange) {
    auto* list = Object("HUD/Cargo Panel/Viewport").GetComponent<engine::ScrollRect>();
    ASSERT_NE(list, nullptr);
    // 1 is the top of the list and 0 its end, so scrolling down lowers the value.
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1.0f, 0.01f) << "starts at the top";
    glm::vec2 centre = CentreOf("HUD/Cargo Panel/Viewport");

    // Pulled up slowly by a short way: the list moves part of the way towards its end.
    Drag(centre, centre + glm::vec2(0, 80), 20);
    // Two seconds for the list to come to rest, so that the reading is not taken while it still
    // glides.
    run.Step(120);
    float afterShort = list->VerticalNormalizedPosition();
    EXPECT_LT(afterShort, 0.95f);
    EXPECT_GT(afterShort, 0.0f);

    // Flung far past the end: it settles at the bottom, not beyond.
    Drag(centre, centre + glm::vec2(0, 1500), 6);
    run.Step(240);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.0f, 0.02f);
}

TEST_F(ShowcaseScene, TheTruckDrivesUpTheRoad) {
    engine::GameObject& truck = Object("Truck");
    glm::vec3 start = truck.transform->Position();
    // The key counts as held until the matching release is queued, so one event covers all 180
    // frames.
    run.input.QueueKey(engine::Key::Up, true);
    run.Step(180);
    run.input.QueueKey(engine::Key::Up, false);
    glm::vec3 end = truck.transform->Position();
    EXPECT_GT(end.z - start.z, 8.0f) << "three seconds of throttle";
    EXPECT_NEAR(end.x, start.x, 1.0f) << "straight up its lane";
    EXPECT_NEAR(end.y, start.y, 0.5f) << "on its wheels, on the road";
}

TEST_F(ShowcaseScene, TheJoystickLooksAroundTheTruckAndLetGoItEasesBack) {
    auto* camera = Object("Truck Camera").GetComponent<engine::VirtualCamera>();
    // A copy, because the orbit changes followOffset itself while the stick is held.
    const glm::vec3 rest = camera->followOffset;
    const glm::vec2 centre = CentreOf("HUD/Joystick");
    // Held right and a little up for a second: the camera swings round and rises.
    run.input.QueuePointerDown(0, centre);
    run.Step(1);
    run.input.QueuePointerMove(0, centre + glm::vec2(200, 60));
    // No more pointer events are needed: the pointer stays down where it is, and the stick keeps
    // turning the camera.
    run.Step(60);
    const glm::vec3 swung = camera->followOffset;
    EXPECT_GT(Object("Truck Camera").GetComponent<engine::JoystickOrbit>()->Yaw(), 30.0f);
    EXPECT_LT(swung.x, rest.x - 3.0f) << "the view turned right: the camera went round to the left";
    EXPECT_GT(swung.y, rest.y + 0.5f);
    // Height is left out, because the camera also rises; the distance in the ground plane is what
    // has to stay the same.
    EXPECT_NEAR(glm::length(glm::vec2(swung.x, swung.z)), glm::length(glm::vec2(rest.x, rest.z)),
                0.01f)
        << "round the truck at the same distance";
    run.input.QueuePointerUp(0, centre + glm::vec2(200, 60));
    run.Step(60);
    EXPECT_LT(glm::distance(camera->followOffset, rest), 0.05f);
}

TEST_F(ShowcaseScene, TheMarkerSitsOverTheLoadAndCountsTheMetresFromTheTruck) {
    auto* marker = Object("HUD/Marker").GetComponent<engine::ScreenMarker>();
    auto* label = Object("HUD/Marker/Label/Distance").GetComponent<engine::Text>();
    run.Step(1);
    EXPECT_FALSE(marker->IsClamped()) << "the load is in view";
    glm::vec3 truck = Object("Truck").transform->Position();
    float metres = glm::distance(marker->TargetPoint(), truck);
    // The label shows whole metres, rounded to the nearest with halves going up: 12.5 reads 13.
    // The positions are read after the same frame that wrote the label, so both sides describe one
    // moment.
    EXPECT_EQ(label->text, engine::Format("{0} m", std::lround(metres)));
    ASSERT_TRUE(marker->arrow);
    EXPECT_FALSE(marker->arrow->gameObject->ActiveSelf()) << "no arrow while on screen";
}

TEST_F(ShowcaseScene, TheGasPedalDrivesTheTruckAndTheLeverBacksItUp) {
    engine::GameObject& truck = Object("Truck");
    const float start = truck.transform->Position().z;
    ASSERT_TRUE(player.Hold("HUD/DriveControls/Gas", 2));
    const float forward = truck.transform->Position().z;
    EXPECT_GT(forward - start, 4.0f) << "two seconds on the gas pedal";

    // Brake to a stop, pull the lever down to reverse, and the gas pedal backs it up.
    ASSERT_TRUE(player.Hold("HUD/DriveControls/Brake", 2));
    // y is the lower edge of the lever, so the drag below ends 100 pixels past it and pulls the
    // knob to its lowest position.
    engine::UiRect lever = engine::RectOf(Object("HUD/DriveControls/GearLever"))->ScreenRect();
    ASSERT_TRUE(player.Drag("HUD/DriveControls/GearLever/HandleArea/Knob",
                            {lever.Center().x, lever.y - 100}, 12));
    // Measured after braking and shifting, so the way rolled until then does not count towards the
    // reversing.
    const float stopped = truck.transform->Position().z;
    ASSERT_TRUE(player.Hold("HUD/DriveControls/Gas", 2));
    EXPECT_LT(truck.transform->Position().z - stopped, -2.0f) << "in reverse";
}

TEST_F(ShowcaseScene, TheControlsButtonSwapsArrowsForTheWheelThatSteers) {
    engine::GameObject& truck = Object("Truck");
    // Found through the control set: the hidden one of the two is not found by path.
    auto* controls = Object("HUD/DriveControls").GetComponent<engine::DriveButtons>();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->steeringWheel && controls->rightButton);
    engine::GameObject& wheel = *controls->steeringWheel->gameObject;
    engine::GameObject& right = *controls->rightButton->gameObject;
    // The test does not rely on which of the two is shown first; it compares later states with
    // this one.
    const bool wheelFirst = wheel.ActiveInHierarchy();
    EXPECT_NE(wheelFirst, right.ActiveInHierarchy()) << "one way of steering at a time";
    run.input.QueueTap(CentreOf("HUD/Controls Button"), 0);
    run.Step(2);
    EXPECT_NE(wheel.ActiveInHierarchy(), wheelFirst);
    // The arrow has to take over the state the wheel had. If the wheel was hidden at first, the
    // arrow was shown and must now be hidden.
    EXPECT_NE(right.ActiveInHierarchy(), !wheelFirst);
    // If the wheel was the one shown first, the tap has hidden it, and a second tap brings it back
    // for the steering below.
    if (!wheel.ActiveInHierarchy()) {
        run.input.QueueTap(CentreOf("HUD/Controls Button"), 0);
        run.Step(2);
    }
    ASSERT_TRUE(wheel.ActiveInHierarchy());

    // Gas, and the wheel turned a quarter turn clockwise and held: the truck bears right.
    run.input.QueuePointerDown(0, CentreOf("HUD/DriveControls/Gas"));
    const glm::vec2 centre = engine::RectOf(wheel)->ScreenRect().Center();
    const float r = 120;
    // A second pointer takes the top of the wheel while pointer 0 stays on the gas; neither is
    // released, so both act to the end of the test.
    run.input.QueuePointerDown(1, centre + glm::vec2(0, r));
    run.Step(1);
    for (int i = 1; i <= 9; ++i) {
        // The angle falls from 80 to 0 degrees in steps of 10, so the pointer goes from the top of
        // the wheel (0, 120) to its right side (120, 0): a quarter turn clockwise with y upwards.
        const float a = glm::radians(90.0f - 10.0f * i);
        run.input.QueuePointerMove(1, centre + r * glm::vec2(std::cos(a), std::sin(a)));
        run.Step(1);
    }
    const float x = truck.transform->Position().x;
    run.Step(90);
    // On level ground this is the sine of the heading, so 0.2 means a turn of more than about 11
    // degrees.
    EXPECT_GT(truck.transform->Forward().x, 0.2f) << "turned right";
    EXPECT_GT(truck.transform->Position().x - x, 0.5f);
}

// The hoist rope is simulated: its particles are what the line draws, it runs from the
// trolley down to the hook block, and the load swings on it under gravity.
TEST_F(ShowcaseScene, TheHoistRopeIsDrawnFromItsParticles) {
    auto* rope = Object("Hoist Rope").GetComponent<engine::VerletRope>();
    auto* line = Object("Hoist Rope").GetComponent<engine::LineRenderer>();
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(line, nullptr);
    run.Step(10);
    // A view of the rope's particles and not a copy, so it is taken after the frames have run.
    std::span<const glm::vec3> particles = rope->Positions();
    ASSERT_GT(particles.size(), 10u);
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(line->positions.size(), particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        EXPECT_EQ(line->positions[i], particles[i]) << i;
    const glm::vec3 top = particles.front(), bottom = particles.back();
    EXPECT_LT(glm::distance(top, Object("Trolley").transform->Position()), 1.0f);
    EXPECT_LT(glm::distance(bottom, Object("Hook Block").transform->Position()), 1.0f);
    // A straight rope at its rest length could lean about 25 degrees and still pass, which leaves
    // room for the swing.
    EXPECT_LT(bottom.y, top.y - 0.9f * rope->RestLength()) << "hangs down";
}

TEST_F(ShowcaseScene, ATornRopeIsDrawnUpToItsTearAndLetsTheLoadFall) {
    auto* rope = Object("Hoist Rope").GetComponent<engine::VerletRope>();
    auto* line = Object("Hoist Rope").GetComponent<engine::LineRenderer>();
    engine::Transform& hook = *Object("Hook Block").transform;
    const float hung = hook.Position().y;
    rope->tearingEnabled = true;
    // Set after the load was hanging normally, so the height stored above is that of a whole rope.
    rope->tearResistanceMultiplier = 1e-3f;  // the slightest stretch breaks it
    run.Step(30);
    ASSERT_TRUE(rope->IsTorn());
    // The search has no bound of its own; it ends because the rope was just shown to be torn.
    // Segment i joins particles i and i + 1, so a first tear at segment 3 leaves particles 0 to 3
    // on the trolley, 4 points to draw.
    int firstTear = 0;
    while (!rope->Solver().IsSegmentTorn(firstTear))
        ++firstTear;
    EXPECT_EQ(line->positions.size(), size_t(firstTear + 1)) << "the piece on the trolley";
    EXPECT_LT(hook.Position().y, hung - 0.5f) << "nothing holds the load up any more";
}

TEST_F(ShowcaseScene, TheLoadSwingsOnTheRopeUnderGravity) {
    auto* rope = Object("Hoist Rope").GetComponent<engine::VerletRope>();
    engine::GameObject& load = Object("Hook Block/Hanging Container");
    engine::Transform& hook = *Object("Hook Block").transform;
    engine::Transform& trolley = *Object("Trolley").transform;
    // All four extremes start from a real reading, so the spans below measure movement and not a
    // distance from zero.
    float left = load.transform->Position().x, right = left;
    float low = hook.Position().y, high = low;
    for (int i = 0; i < 300; ++i) {
        run.Step(1);
        const glm::vec3 at = load.transform->Position();
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        low = std::min(low, hook.Position().y);
        high = std::max(high, hook.Position().y);
        // Held by the rope: never farther from the trolley than the rope's reach.
        const glm::vec3 attach = hook.TransformPoint({0, 0.4f, 0});
        const glm::vec3 anchor = trolley.TransformPoint({0, -0.5f, 0});
        // One percent is allowed for stretch. ASSERT stops at the first frame that breaks the
        // limit, so the message names where it began.
        ASSERT_LT(glm::distance(attach, anchor), rope->RestLength() * 1.01f) << "frame " << i;
    }
    EXPECT_GT(right - left, 1.0f) << "the load swings across the road";
    EXPECT_GT(high - low, 0.02f) << "rising at the ends of its swing, as a pendulum does";
    // Even the highest point of the hook has to stay this far below the trolley.
    EXPECT_LT(high, trolley.Position().y - 0.9f * rope->RestLength()) << "hanging below";
}

}  // namespace
