// Road data that cannot be built is refused at load, naming the file, the object and the
// field, with what to do; a road set up in code with the same faults says so when it wakes
// and builds nothing, rather than guessing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/game/level/road_fixture.h"

namespace {

using roadtest::RoadTest;

// One refusal case: what to write into the road's component, and how the loader's complaint about
// it must read.
struct BadRoad {
    // Bare JSON members without enclosing braces. WriteRoad pastes them straight after the
    // component's "type" entry and a comma, so an empty string or a trailing comma here would
    // break the scene's JSON itself.
    const char* fields;
    const char* expected;  // after "road.json: object 'Road', RoadPath."
};

// A member left out of a piece reads as 0 in the message, as the first row's radius does. Some
// rows sit on a limit or depend on arithmetic: a rise of -3 m over 6 m is 1 in 2, and at 1 in 3 it
// needs 3 * 3 = 9 m; a width of 10 m makes 5 m the tightest radius, so 4 m is refused; a kerbStart
// of 5 m on a 5 m road is refused although it only equals the road's end.
const BadRoad kBadRoads[] = {
    {R"("pieces": [{"kind": "Curve", "angle": 90, "turn": "Left"}])",
     "pieces[0].radius: a Curve needs a radius above 0 m, it has 0"},
    {R"("pieces": [{"kind": "Straight", "length": 5}, {"kind": "Straight", "length": 0}])",
     "pieces[1].length: a Straight needs a length above 0 m, it has 0"},
    {R"("pieces": [{"kind": "Ramp", "rise": 1}])",
     "pieces[0].length: a Ramp needs a length above 0 m, it has 0"},
    {R"("pieces": [{"kind": "Bend", "length": 5}])",
     "pieces[0].kind: unknown value \"Bend\" (one of: Straight, Curve, Ramp)"},
    {R"("pieces": [{"kind": 7, "length": 5}])",
     "pieces[0].kind: unknown kind 7 (one of: Straight, Curve, Ramp)"},
    {R"("pieces": [{"kind": "Curve", "angle": 90, "radius": 10, "turn": "Up"}])",
     "pieces[0].turn: unknown value \"Up\" (one of: Left, Right)"},
    {R"("pieces": [{"kind": "Curve", "angle": 0, "radius": 10}])",
     "pieces[0].angle: a Curve turns more than 0 and at most 180 degrees, it has 0"},
    {R"("pieces": [{"kind": "Curve", "angle": 270, "radius": 10}])",
     "pieces[0].angle: a Curve turns more than 0 and at most 180 degrees, it has 270"},
    {R"("pieces": [{"kind": "Straight", "length": 10, "radius": 15}])",
     "pieces[0].radius: a Straight has no radius (it is 15); remove it or change the kind"},
    {R"("pieces": [{"kind": "Curve", "angle": 90, "radius": 10, "length": 10}])",
     "pieces[0].length: a Curve has no length (it is 10)"},
    {R"("pieces": [{"kind": "Ramp", "length": 10}])", "pieces[0].rise: a Ramp needs a rise"},
    {R"("pieces": [{"kind": "Ramp", "length": 6, "rise": -3}])",
     "pieces[0].rise: a Ramp of -3 m over 6 m is steeper than 1 in 3; make it at least 9 m long"},
    {R"("pieces": [{"kind": "Straight", "length": 5}], "width": 0)",
     "width: width 0 m must be above zero"},
    {R"("pieces": [])", "pieces: a road needs at least one piece"},
    {R"("width": 10, "pieces": [{"kind": "Curve", "angle": 90, "radius": 4}])",
     "pieces[0].radius: a Curve of radius 4 m is tighter than half the road's width (5 m)"},
    {R"("pieces": [{"kind": "Straight", "length": 5}], "kerbHeight": -0.2)",
     "kerbHeight: kerb height -0.2 m is negative"},
    {R"("pieces": [{"kind": "Straight", "length": 5}], "kerbHeight": 0.2, "kerbWidth": 0)",
     "kerbWidth: kerb width 0 m must be above zero"},
    {R"("pieces": [{"kind": "Straight", "length": 5}], "kerbHeight": 1, "kerbStart": -2)",
     "kerbStart: kerb start -2 m is negative"},
    {R"("pieces": [{"kind": "Straight", "length": 5}], "kerbHeight": 1, "kerbStart": 5)",
     "kerbStart: kerb start 5 m is past the road's end at 5 m"},
    {R"("pieces": [{"kind": "Straight", "length": 5, "lenght": 6}])", "pieces[0].lenght"},
};

// Every row overwrites the same scenes/road.json and loads it again. Load expects LoadScene to
// return true even here: the refusal shows only after the next step, when no scene named "road"
// exists.
TEST_F(RoadTest, TheLoaderRefusesARoadThatCannotBeBuilt) {
    for (const BadRoad& c : kBadRoads) {
        SCOPED_TRACE(c.fields);
        WriteRoad(c.fields);
        // Made anew for each row and before Load, so the count below takes in this row's messages
        // alone.
        engine::LogCapture log;
        EXPECT_EQ(Load(), nullptr) << "the scene is refused";
        // Exactly one, so a fault reported twice fails as well as one not reported.
        EXPECT_EQ(log.Count(std::string("road.json: object 'Road', RoadPath.") + c.expected), 1)
            << "wanted: " << c.expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

// No JSON is read here, so the check has to come from the component itself, and its message names
// the object instead of a file and scene object.
TEST_F(RoadTest, ARoadMadeInCodeWithABadPieceSaysSoAndBuildsNothing) {
    engine::Scene& scene = engine->scenes.CreateScene("code");
    engine::GameObject* object = engine->CreateGameObject("CodeRoad", scene);
    // Inactive while it is put together, so the road does not wake before its pieces are set;
    // activating it below is what triggers the check.
    object->SetActive(false);
    auto* road = object->AddComponent<game::RoadPath>();
    // The first piece is sound and the second lacks a radius, which shows that the message carries
    // the right index and that one bad piece stops the whole road.
    road->pieces = {{.kind = game::RoadPiece::Kind::Straight, .length = 10},
                    {.kind = game::RoadPiece::Kind::Curve, .angle = 90}};
    engine::LogCapture log;
    object->SetActive(true);
    EXPECT_EQ(log.Count("RoadPath on 'CodeRoad': pieces[1].radius: a Curve needs a radius above "
                        "0 m, it has 0; the road is not built"),
              1);
    EXPECT_TRUE(road->Centerline().empty());
    EXPECT_EQ(object->transform->ChildCount(), 0) << "no surface to drive on half a road";
}

}  // namespace
