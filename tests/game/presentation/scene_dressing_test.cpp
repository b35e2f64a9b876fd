// The small scene pieces: the canvas camera binder, slow motion, the bar edge marker and
// the placeholder component.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/canvas_camera_setter.h"
#include "game/presentation/fill_amount_edge.h"
#include "game/presentation/slowmo_toggler.h"
#include "game/presentation/timer_cash_controller.h"
#include "tests/game/game_fixture.h"
#include "tests/support/allocation/allocation_counter.h"

namespace {

using game::FillAmountEdge;
using game::SlowmoToggler;

// Shared by the tests below. A test hands its scene as JSON text to Load, which writes, starts,
// loads and steps one frame, then reads components off the run and messages out of the captured
// log. Since that first frame has already run when Load returns, a test checks what the pieces did
// on it without stepping again.
class SceneDressing : public gametest::GameTest {
  public:
    // The module goes in with the constructor, so it is in place before a test body starts the run
    // and loads a scene with cameras.
    SceneDressing() { run->AddModule<engine::RenderModule>(); }
    void Load(const std::string& text) {
        WriteScene("dressing", text);
        StartWith();
        run->scenes.LoadScene("dressing");
        // The first frame is when the components do their start-up work. Without this step the
        // checks right after Load would see the values as the scene file gave them.
        run->Step();
    }
    // Joins the captured lines into one text, so a check can search for a fragment without knowing
    // which line holds it, and a failing check can print the whole log.
    std::string Logged() const {
        std::string text;
        for (const engine::LogLine& line : log.lines)
            text += line.text + "\n";
        return text;
    }
    engine::LogCapture log;
};

// ---- CanvasCameraSetter ----------------------------------------------------------------

TEST_F(SceneDressing, TheCanvasFollowsTheCameraThatIsMainOnItsFirstFrame) {
    // The canvas starts out bound to the side camera, so the test shows that the setter replaces a
    // camera named in the scene and does not just fill an empty slot.
    Load(R"({"objects": [
        {"id": "side", "name": "SideCamera", "components": [{"type": "Camera"}]},
        {"id": "main", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Overlay", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "side"},
            {"type": "CanvasCameraSetter"}]}]})");
    auto* canvas = run->Find("Overlay")->GetComponent<engine::Canvas>();
    engine::Camera* main = run->Find("MainCamera")->GetComponent<engine::Camera>();
    EXPECT_EQ(canvas->worldCamera.Get(), main);
    // The scene gives no plane distance, and a canvas left unbound keeps 100, as the next test
    // shows. The 1 therefore comes from the setter.
    EXPECT_FLOAT_EQ(canvas->planeDistance, 1);
    // Only the first frame binds: a camera that becomes main later is not followed.
    main->gameObject->SetActive(false);
    // Gives a setter that kept following the main camera a frame in which to change the binding.
    // The main camera is switched off, not destroyed, so the pointer may still be compared.
    run->Step();
    EXPECT_EQ(canvas->worldCamera.Get(), main);
}

TEST_F(SceneDressing, ASetterWithNoCanvasOrNoCameraSaysSoAndChangesNothing) {
    // One load covers both failures: Lonely has a setter but no canvas, and Overlay has a canvas
    // in a scene without a camera. The object name in the message tells them apart.
    Load(R"({"objects": [
        {"name": "Lonely", "components": [{"type": "CanvasCameraSetter"}]},
        {"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasCameraSetter"}]}]})");
    EXPECT_NE(Logged().find("'Lonely': there is no Canvas on this object"), std::string::npos)
        << Logged();
    EXPECT_NE(Logged().find("'Overlay': no camera is main"), std::string::npos) << Logged();
    auto* canvas = run->Find("Overlay")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera.Get(), nullptr);
    // 100 is what the canvas holds when neither the scene nor the setter gives a distance, so the
    // setter that found no camera did not write half of its settings.
    EXPECT_FLOAT_EQ(canvas->planeDistance, 100);
}

// ---- SlowmoToggler ---------------------------------------------------------------------

engine::Routine WaitThenCount(bool realTime, float seconds, int* framesWhenDone, int* frame) {
    // Waits on the chosen clock, then stores the frame number current at that moment. The number
    // is read through the pointer after the wait, not at the start, so both integers must outlive
    // the wait.
    if (realTime)
        co_await engine::RealSeconds{seconds};
    else
        co_await engine::Seconds{seconds};
    *framesWhenDone = *frame;
}

TEST_F(SceneDressing, SlowMotionStretchesGameTimeWaitsFourTimesButNotRealTimeOnes) {
    Load(R"({"objects": [{"name": "Slowmo", "components": [{"type": "SlowmoToggler"}]}]})");
    auto* toggler = run->Find("Slowmo")->GetComponent<SlowmoToggler>();
    struct Case {
        const char* label;
        bool slowmo;
        bool realTime;
        // Slow motion runs game time at a quarter speed, so a frame adds 1/240 s of it and one
        // game second takes 240 frames. Real time still gains 1/60 s a frame, which keeps that
        // wait at 60.
        int frames;  // at 60 frames a second, for a 1 s wait
    } cases[] = {
        {"game time, normal speed", false, false, 60},
        {"game time, slow motion", true, false, 240},
        {"real time, normal speed", false, true, 60},
        {"real time, slow motion", true, true, 60},
    };
    for (const Case& c : cases) {
        // The same toggler serves the whole table, so the third case also checks that switching
        // slow motion off undoes the second.
        toggler->Slowmo(c.slowmo);
        // The -1 means the wait is still running. It is also what the check below sees if the wait
        // never finishes.
        int frame = 0, doneAt = -1;
        toggler->StartCoroutine(WaitThenCount(c.realTime, 1.0f, &doneAt, &frame));
        // The counter is set before the step, so the coroutine reads the number of the frame that
        // resumes it. The limit of 300 leaves room beyond the longest wait of 240 and ends the
        // loop if a wait hangs.
        for (frame = 1; frame <= 300 && doneAt < 0; ++frame)
            run->Step();
        // Two frames of slack allow for which frame starts and ends the wait. That is far too
        // little to confuse 60 with 240.
        EXPECT_NEAR(doneAt, c.frames, 2) << c.label;
    }
}

TEST_F(SceneDressing, SlowMotionOffRestoresNormalSpeed) {
    Load(R"({"objects": [{"name": "Slowmo", "components": [{"type": "SlowmoToggler"}]}]})");
    auto* toggler = run->Find("Slowmo")->GetComponent<SlowmoToggler>();
    toggler->Slowmo(true);
    EXPECT_FLOAT_EQ(run->time.timeScale, 0.25f);
    // Ten slow frames move game time by about 0.04 s. The clock is read after them, so the
    // difference measured at the end holds normal-speed frames alone.
    run->Step(10);
    float before = run->time.time;
    toggler->Slowmo(false);
    EXPECT_FLOAT_EQ(run->time.timeScale, 1);
    run->Step(60);
    // Sixty frames at normal speed make one second. Had the quarter speed stayed on, the
    // difference would be 0.25, well outside the tolerance.
    EXPECT_NEAR(run->time.time - before, 1.0f, 0.02f);
}

// ---- FillAmountEdge --------------------------------------------------------------------

constexpr const char* kBarScene = R"({"objects": [
    {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": "bar", "name": "Bar", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 40]},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.3}],
         "children": [
            {"id": "edge", "name": "Edge", "components": [
                {"type": "RectTransform", "sizeDelta": [20, 60], "anchoredPosition": [7, 12]}]}]},
        {"name": "Marker", "components": [{"type": "FillAmountEdge", "lProgress": "bar",
            "indicator": "edge"}]}]}]})";

TEST_F(SceneDressing, TheMarkerSitsOnTheBarsFilledEdgeEveryFrame) {
    Load(kBarScene);
    auto* bar = run->Find("Hud/Bar")->GetComponent<engine::Image>();
    auto* edge = run->Find("Hud/Bar/Edge")->GetComponent<engine::RectTransform>();
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    struct Case {
        float width;
        float fill;
        // Measured from the middle of the bar: width * (fill - 0.5). A bar 300 wide filled to 0.9
        // puts the marker at 300 * 0.4 = 120, and an empty bar 400 wide puts it at -200.
        float x;
    } cases[] = {
        {400, 0, -200}, {400, 0.5f, 0}, {400, 1, 200}, {400, 0.25f, -100}, {300, 0.9f, 120},
    };
    for (const Case& c : cases) {
        // The width changes along with the fill, so a marker that remembered the width from its
        // first frame would miss the last case, landing at 160 instead of 120.
        barRect->sizeDelta.x = c.width;
        bar->SetFillAmount(c.fill);
        run->Step();
        EXPECT_NEAR(edge->AnchoredPosition().x, c.x, 1e-3f) << c.width << " at " << c.fill;
        EXPECT_FLOAT_EQ(edge->AnchoredPosition().y, 12);  // only x follows the bar
    }
}

TEST_F(SceneDressing, FollowingTheEdgeAllocatesNothing) {
    Load(kBarScene);
    auto* edge = run->FindObjectOfType<FillAmountEdge>();
    auto* bar = run->Find("Hud/Bar")->GetComponent<engine::Image>();
    // One call before counting starts, so that work done just once on the first update is not
    // charged to the loop.
    edge->Update();
    // Counting starts here, after the scene load and the lookups, which may allocate freely.
    cqtest::CountAllocations count;
    for (int i = 0; i < 100; ++i) {
        // The fill moves from 0 to 0.99, a new value on each pass, so the update has a new
        // position to work out and cannot pass by finding nothing changed.
        bar->SetFillAmount(i / 100.0f);
        edge->Update();
    }
    EXPECT_EQ(count.Count(), 0);
}

TEST_F(SceneDressing, ABarThatIsNotAHorizontalFillIsReportedAndTheMarkerLeftAlone) {
    // The image and marker texts are complete JSON components that are spliced into the scene
    // below. The expected text is the part of the message that names the reason.
    struct Case {
        const char* label;
        const char* image;
        const char* marker;
        const char* expected;
    } cases[] = {
        {"simple image", R"({"type": "Image"})",
         R"({"type": "FillAmountEdge", "lProgress": "bar", "indicator": "edge"})",
         "is not a horizontally filled image"},
        {"vertical fill", R"({"type": "Image", "imageType": "Filled", "fillMethod": "Vertical"})",
         R"({"type": "FillAmountEdge", "lProgress": "bar", "indicator": "edge"})",
         "is not a horizontally filled image"},
        {"no bar", R"({"type": "Image"})", R"({"type": "FillAmountEdge", "indicator": "edge"})",
         "lProgress names no image"},
        {"no marker", R"({"type": "Image", "imageType": "Filled"})",
         R"({"type": "FillAmountEdge", "lProgress": "bar"})", "indicator names no rectangle"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The image text lands after the bar's RectTransform in the same component list, and the
        // marker text becomes the one component of Marker, so each must be a single object without
        // a trailing comma.
        std::string scene =
            R"({"objects": [{"name": "Hud", "components": [{"type": "RectTransform"},
            {"type": "Canvas"}], "children": [
            {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, )" +
            std::string(c.image) + R"(], "children": [
                {"id": "edge", "name": "Edge", "components": [{"type": "RectTransform",
                    "anchoredPosition": [7, 12]}]}]},
            {"name": "Marker", "components": [)" +
            std::string(c.marker) + "]}]}]}";
        // A separate scene name for each case, from bad_bar_0 to bad_bar_3. The increment happens
        // here, so index is already 1 during the first pass, which is what the next check looks
        // for.
        std::string name = "bad_bar_" + std::to_string(index++);
        WriteScene(name, scene);
        // The run is started once, after the first scene has been written. Later cases load into
        // the same run.
        if (index == 1)
            StartWith();
        // Two cases expect the same reason, so a message left from the case before could make this
        // one pass.
        log.lines.clear();
        run->scenes.LoadScene(name);
        // Several frames, so that a marker which reports the problem but goes on moving the
        // rectangle is caught as well.
        run->Step(3);
        EXPECT_NE(Logged().find("FillAmountEdge on 'Hud/Marker': "), std::string::npos)
            << c.label << "\n"
            << Logged();
        EXPECT_NE(Logged().find(c.expected), std::string::npos) << c.label << "\n" << Logged();
        auto* edge = run->Find("Hud/Bar/Edge")->GetComponent<engine::RectTransform>();
        // The position from the scene file, compared exactly because nothing may have written to
        // it.
        EXPECT_EQ(edge->AnchoredPosition(), glm::vec2(7, 12)) << c.label;
    }
}

// ---- TimerCashController ---------------------------------------------------------------

TEST_F(SceneDressing, TheTimerCashPlaceholderLoadsFromSceneData) {
    Load(R"({"objects": [{"name": "Cash", "components": [{"type": "TimerCashController"}]}]})");
    // Finding the component shows that the loader knows the type name and built the object.
    // Nothing about its behaviour is checked.
    EXPECT_NE(run->FindObjectOfType<game::TimerCashController>(), nullptr) << Logged();
}

}  // namespace
