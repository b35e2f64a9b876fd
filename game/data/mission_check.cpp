/*
 * Compares each classic mission of the designer data with the level scene it names and returns the
 * mismatches as texts for whoever edits the assets. CheckMissions reads the data and runs one
 * MissionCheck per mission whose scene exists; that builds the scene without waking it, then
 * examines its controller, crane, truck, finish, roads, cargo and rope ends. The findings go into
 * one shared list, worded by where the correction belongs: the scene, one object in it, or the
 * data entry. A scene that does not build, or a wrong number of controllers, ends that mission's
 * check; other findings skip only what depends on them.
 */
#include "game/data/mission_check.h"

#include <cctype>
#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/resources.h"
#include "engine/data/scene_builder.h"
#include "game/crane/crane_script.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/data/game_data.h"
#include "game/data/mission_road_check.h"
#include "game/flow/game_controller.h"
#include "game/level/road_path.h"
#include "game/truck/trigger_point_script.h"
#include "game/truck/truck_script.h"

namespace game {

namespace {

// Switched on as authored: OBJECT and every object above it, up to but not including TOP
// (a group the level switches on itself when it is needed, such as a side's anchors).
bool ActiveAsAuthored(const engine::GameObject& object, const engine::GameObject* top = nullptr) {
    // One switched-off ancestor is enough to fail. For an object C below B below A, with A as top,
    // the flags of C and B are read and A's is not; without a top the walk goes on through the
    // root.
    for (const engine::GameObject* at = &object; at != nullptr && at != top; at = at->Parent()) {
        if (!at->ActiveSelf())
            return false;
    }
    return true;
}

// The components of type T that wake with SCENE, in load order: what the level's own
// searches by type (FindObjectOfType) find once it runs.
template <class T>
std::vector<T*> Waking(const engine::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.Roots()) {
        // The scene is never activated here, so the authored flags of the whole parent chain have
        // to stand in for what would be awake in a run.
        for (T* component : root->GetComponentsInChildren<T>(true)) {
            if (ActiveAsAuthored(*component->gameObject))
                found.push_back(component);
        }
    }
    return found;
}

// Joins the quoted paths for a message: two components give 'a/x', 'b/y', and an empty list gives
// an empty string.
template <class T>
std::string Paths(const std::vector<T*>& components) {
    std::string paths;
    for (const T* component : components)
        paths += (paths.empty() ? "'" : ", '") + component->gameObject->Path() + "'";
    return paths;
}

// The mission details show objectName as the cargo's name, where "Pipe Bundle" reads
// better than the object's PipeBundle: the two agree when equal but for case and spaces.
bool NamesTheCargo(const std::string& objectName, const std::string& cargoName) {
    // Only the space character is dropped; hyphens, underscores and digits still have to match.
    // "Pipe Bundle" and "PipeBundle" both become "pipebundle". The cast to unsigned char is needed
    // because std::tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    auto letters = [](const std::string& text) {
        std::string kept;
        for (char c : text) {
            if (c != ' ')
                kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return kept;
    };
    // An empty entry is refused explicitly, since an empty text would otherwise match a cargo name
    // made of spaces alone.
    return !objectName.empty() && letters(objectName) == letters(cargoName);
}

// Checks one mission, once. It keeps references to the engine, the mission and the problem list,
// so all three must outlive it; CheckMissions uses it as a temporary inside its loop.
class MissionCheck {
  public:
    MissionCheck(engine::Engine& engine, const game::Mission& mission, size_t index,
                 std::vector<std::string>& problems)
        : _engine(engine),
          _mission(mission),
          _index(index),
          _problems(problems),
          _sceneFile(engine.AssetsDir() + "/scenes/" + mission.sceneName + ".json"),
          _dataFile(engine.GetResources().PathOf(GameData::kAssetName)) {}

    void Run() {
        // Built as a run builds it, never activated: nothing wakes, so nothing needs the
        // run's store, SDKs or sound, and taking it down runs no component code.
        engine::SceneBuilder builder(_engine, _mission.sceneName);
        bool built = builder.Parse();
        if (built) {
            // The largest possible count asks for the whole scene in one call, as there are no
            // frames here to spread the work over. Finish is reached only after a successful
            // Parse, and its result decides whether the level is checked.
            builder.BuildSome(SIZE_MAX);
            built = builder.Finish();
        }
        if (!built || builder.BuiltScene() == nullptr) {
            // The error list may be empty even though the build failed, and front() on an empty
            // vector is undefined, so the text falls back to an empty string. One error is quoted,
            // not the whole list.
            const std::string first = builder.Errors().empty() ? "" : builder.Errors().front();
            InScene(
                "the scene does not build, so its level cannot be checked; fix its problems "
                "first (the first of them: " +
                first + ")");
            return;
        }
        // The findings are stored as text rather than as pointers into the scene, so the problem
        // list stays valid after the builder goes out of scope.
        CheckLevel(*builder.BuiltScene());
    }

  private:
    // Gives both ways of counting: index 0 reads "mission 1, GameData.allClassicMissions[0]". The
    // bracketed number is the one that StartClassicMission takes.
    std::string Which() const {
        return engine::Format("mission {0}, GameData.allClassicMissions[{1}]", _index + 1, _index);
    }

    // For findings about the level as a whole, where no single object can be blamed. The mission
    // is appended because several entries may name the same scene file.
    void InScene(const std::string& what) {
        _problems.push_back(_sceneFile + ": " + what + " (" + Which() + ")");
    }

    // For findings that are corrected on one field of one object; the object's path lets it be
    // found in the scene file.
    void OnObject(const engine::Component& component, const std::string& field,
                  const std::string& what) {
        _problems.push_back(_sceneFile + ": object '" + component.gameObject->Path() + "', " +
                            field + ": " + what + " (" + Which() + ")");
    }

    // For findings that are corrected in the designer data: the text starts with the data file and
    // the entry's field, and names the scene only for reference.
    void InEntry(const std::string& field, const std::string& what) {
        _problems.push_back(
            engine::Format("{0}: GameData.allClassicMissions[{1}].{2}: {3} "
                           "(mission {4}, scene {5})",
                           _dataFile, _index, field, what, _index + 1, _mission.sceneName));
    }

    void CheckLevel(const engine::Scene& scene) {
        const std::vector<GameController*> controllers = Waking<GameController>(scene);
        // The crane and the finish are reached through the controller, so with none, or with
        // several to choose from, the remaining checks would have no defined subject and the
        // method stops.
        if (controllers.size() != 1) {
            InScene(controllers.empty()
                        ? "the level has no GameController; a classic level runs exactly one: add "
                          "the level/classic_level prefab"
                        : engine::Format("the level has {0} GameControllers ({1}); a classic "
                                         "level runs exactly one (only the last to wake is "
                                         "the level's): keep one",
                                         controllers.size(), Paths(controllers)));
            return;
        }
        const GameController& controller = *controllers.front();
        // Crane and Truck report their own problem and return nullptr. The steps below accept or
        // test for that, so one missing part does not hide findings about the others.
        const CraneScript* crane = Crane(controller);
        const TruckScript* truck = Truck(scene);
        CheckFinish(controller);
        const std::vector<RoadPath*> roads = Waking<RoadPath>(scene);
        // The truck and the finish may both be null here, since Truck and CheckFinish only report
        // and do not stop the check. The texts that come back are about the level, so InScene adds
        // the file and mission to each.
        for (const std::string& problem : MissionRoadProblems(
                 {roads.begin(), roads.end()}, truck != nullptr ? truck->gameObject : nullptr,
                 controller.parkTriggerPoint.Get()))
            InScene(problem);
        const PickableObject* cargo = Cargo(scene, crane);
        // Comparing the entry with the truck needs the truck alone, while matching rope ends to
        // anchors needs the cargo as well.
        if (truck != nullptr) {
            CheckEntryTruck(*truck);
            if (cargo != nullptr)
                CheckSecuring(*truck, *cargo);
        }
        // Skipped when Cargo found none or several, because there would be no single name to
        // compare with.
        if (cargo != nullptr && !NamesTheCargo(_mission.objectName, cargo->gameObject->Name()))
            InEntry("objectName",
                    engine::Format("is \"{0}\", but the cargo of the scene, '{1}', is named "
                                   "\"{2}\"; the mission details show objectName as the name of "
                                   "the cargo loaded, so it must name it (case and spaces aside: "
                                   "\"Pipe Bundle\" names PipeBundle)",
                                   _mission.objectName, cargo->gameObject->Path(),
                                   cargo->gameObject->Name()));
    }

    const CraneScript* Crane(const GameController& controller) {
        const CraneScript* crane = controller.crane.Get();
        // A crane that is referenced but switched off, itself or through a parent, counts as
        // absent too. Returning nullptr then also keeps Cargo from comparing the pickableObject of
        // a crane that will not be there.
        if (crane == nullptr || !ActiveAsAuthored(*crane->gameObject)) {
            OnObject(controller, "GameController.crane",
                     crane == nullptr ? "names no crane; point it at the level's CraneScript (the "
                                        "crane rig's \"rig/crane\")"
                                      : "'" + crane->gameObject->Path() +
                                            "' is switched off; the crane must be there to load "
                                            "the cargo");
            return nullptr;
        }
        return crane;
    }

    // The level finds its truck by type when play starts: it must find exactly one.
    const TruckScript* Truck(const engine::Scene& scene) {
        // Searches the whole scene instead of following a reference, to match the way the level
        // itself finds the truck.
        const std::vector<TruckScript*> trucks = Waking<TruckScript>(scene);
        if (trucks.size() == 1)
            return trucks.front();
        InScene(trucks.empty() ? "the level has no truck (TruckScript); add a trucks/truck_N "
                                 "instance"
                               : engine::Format("the level has {0} trucks ({1}); the controller "
                                                "plays the first it finds: keep one",
                                                trucks.size(), Paths(trucks)));
        return nullptr;
    }

    void CheckFinish(const GameController& controller) {
        const engine::GameObject* finish = controller.parkTriggerPoint.Get();
        const TriggerPointScript* point =
            finish != nullptr ? finish->GetComponent<TriggerPointScript>() : nullptr;
        // The tests form a chain because each relies on the one before: the component is read only
        // when the finish exists, and its type only when the component exists. So at most one
        // problem is reported for the finish, the most basic one.
        std::string problem;
        if (finish == nullptr)
            problem = "names no finish; point it at the level's props/finish_area instance";
        else if (point == nullptr)
            problem = "'" + finish->Path() +
                      "' has no TriggerPointScript, so reaching it completes nothing; point it "
                      "at the props/finish_area instance";
        else if (point->triggerType != TriggerPointScript::TriggerType::TruckParking)
            problem = engine::Format(
                "'{0}' is a {1} point (TriggerPointScript.triggerType); the "
                "truck completes a classic level only at a TruckParking one",
                finish->Path(), engine::EnumName(point->triggerType));
        else if (!ActiveAsAuthored(*finish))
            problem = "'" + finish->Path() + "' is switched off, so the truck cannot reach it";
        if (!problem.empty())
            OnObject(controller, "GameController.parkTriggerPoint", problem);
    }

    // The crane lifts CraneScript.pickableObject; a first level, started without the crane,
    // ties down the first cargo found by type: both must be the one cargo.
    const PickableObject* Cargo(const engine::Scene& scene, const CraneScript* crane) {
        // Only cargo that would be awake is counted, so a switched-off spare in the scene does not
        // make the level ambiguous.
        const std::vector<PickableObject*> cargos = Waking<PickableObject>(scene);
        if (cargos.size() != 1) {
            InScene(cargos.empty() ? "the level has no cargo (PickableObject); add a cargo/KIND "
                                     "instance and point the crane's pickableObject at it"
                                   : engine::Format("the level has {0} cargos ({1}); the crane "
                                                    "and the level's start each take one: "
                                                    "keep one",
                                                    cargos.size(), Paths(cargos)));
            return nullptr;
        }
        const PickableObject* cargo = cargos.front();
        // Compared by identity, so a crane that points at a switched-off cargo is reported even
        // when that one has the same name. A null crane skips the test, having been reported
        // already.
        if (crane != nullptr && crane->pickableObject.Get() != cargo) {
            OnObject(
                *crane, "CraneScript.pickableObject",
                "names " +
                    (crane->pickableObject ? "'" + crane->pickableObject->gameObject->Path() + "'"
                                           : std::string("nothing")) +
                    ", not the level's cargo '" + cargo->gameObject->Path() +
                    "'; point it at the cargo");
        }
        // Returned even when the crane points elsewhere: the cargo itself is unambiguous, so its
        // name and anchors can still be checked.
        return cargo;
    }

    // The two comparisons are independent, and one entry can get both findings. Both are reported
    // on the entry, although changing the scene's truck would settle them as well.
    void CheckEntryTruck(const TruckScript& truck) {
        if (truck.truckType != _mission.truckType)
            InEntry("truckType",
                    engine::Format("is {0}, but the truck of the scene ('{1}', "
                                   "TruckScript.truckType) is {2}; the missions unlock and show "
                                   "by the entry and are driven with the scene's truck: make them "
                                   "the same",
                                   engine::EnumName(_mission.truckType), truck.gameObject->Path(),
                                   engine::EnumName(truck.truckType)));
        // The truck is asked through its own overload test instead of comparing with ratedLoad
        // here, so the limit is not defined in a second place. The entry stores whole kilograms,
        // hence the cast.
        if (truck.IsOverloadedBy(static_cast<float>(_mission.objectWeight)))
            InEntry(
                "objectWeight",
                engine::Format("is {0} kg, above the {1} kg rated load of the scene's truck "
                               "('{2}', TruckScript.ratedLoad): the truck is overloaded as "
                               "soon as the cargo is set on it and the mission always fails; "
                               "lighten the cargo or give the mission a bigger truck",
                               _mission.objectWeight, truck.ratedLoad, truck.gameObject->Path()));
    }

    // The drive button shows once every rope end below the truck's securing object is tied;
    // the truck offers a side's listed rope ends while the cargo shows that side's anchors,
    // and each tied rope end holds an anchor for good. So every counted rope end must be
    // listed on a side, and no side may list more rope ends than the cargo has anchors there.
    void CheckSecuring(const TruckScript& truck, const PickableObject& cargo) {
        const TruckLevelDetail& detail = truck.currentTruckDetail;
        const engine::GameObject* level = detail.level.Get();
        // Everything below depends on the rope ends found under this object, so without it neither
        // the listing nor the two sides are checked.
        if (level == nullptr) {
            OnObject(truck, "TruckScript.currentTruckDetail.level",
                     "names no object; the truck counts the rope ends to tie below it");
            return;
        }
        const std::vector<Rope*> counted = level->GetComponentsInChildren<Rope>(true);
        // Does not return: the loop below then has nothing to do, but the side lists can still
        // hold more ends than the cargo has anchors, and that is checked regardless.
        if (counted.empty())
            OnObject(truck, "TruckScript.currentTruckDetail.level",
                     "'" + level->Path() +
                         "' holds no rope end (Rope); the drive button shows once every rope "
                         "end is tied, so with none it never shows: keep at least one");
        // An end has to appear in at least one list. One that is in neither is reported under
        // ropeHooksLeft only because a finding needs one field to name; the text mentions both.
        for (const Rope* end : counted) {
            if (!Lists(detail.ropeHooksLeft, end) && !Lists(detail.ropeHooksRight, end))
                OnObject(truck, "TruckScript.currentTruckDetail.ropeHooksLeft",
                         "the rope end '" + end->gameObject->Path() +
                             "' is counted (it is below currentTruckDetail.level) but listed on "
                             "neither side (ropeHooksLeft, ropeHooksRight), so it is never "
                             "offered and the drive never starts; list it on its side or remove "
                             "it");
        }
        // The sides are checked apart because spare anchors on one side cannot make up for missing
        // ones on the other. With 2 ends left and 4 right against 3 anchors on each, the totals
        // would fit, yet the right side is reported.
        CheckSide(truck, "left", "ropeHooksLeft", detail.ropeHooksLeft, cargo,
                  "ropeHooksPlacerLeft", cargo.ropeHooksPlacerLeft.Get());
        CheckSide(truck, "right", "ropeHooksRight", detail.ropeHooksRight, cargo,
                  "ropeHooksPlacerRight", cargo.ropeHooksPlacerRight.Get());
    }

    // Compares by identity. An unset entry yields null and so never matches, as the ends passed in
    // come from the scene.
    static bool Lists(const std::vector<engine::Ref<Rope>>& side, const Rope* end) {
        for (const engine::Ref<Rope>& listed : side) {
            if (listed.Get() == end)
                return true;
        }
        return false;
    }

    void CheckSide(const TruckScript& truck, const char* side, const char* ropesField,
                   const std::vector<engine::Ref<Rope>>& ropes, const PickableObject& cargo,
                   const char* placerField, const engine::GameObject* placer) {
        if (placer == nullptr)
            return;  // the cargo's own check refuses an anchor group that names nothing
        // Unset entries in the list are left out, because they stand for no rope end that would
        // need an anchor.
        size_t ends = 0;
        for (const engine::Ref<Rope>& end : ropes) {
            if (end)
                ++ends;
        }
        // The cargo switches the group on for its side; what is switched off inside stays so.
        size_t anchors = 0;
        // The group itself is passed as the top, so its own switched-off state does not matter,
        // while a switched-off hook or parent inside it does. A switched-off group of 4 hooks, one
        // of them off, counts as 3 anchors.
        for (const Hook* anchor : placer->GetComponentsInChildren<Hook>(true)) {
            if (ActiveAsAuthored(*anchor->gameObject, placer))
                ++anchors;
        }
        // Equal numbers pass, since every end then still finds its own anchor: 3 ends with 3
        // anchors are fine, 4 with 3 are reported. Spare anchors are no problem.
        if (ends <= anchors)
            return;
        OnObject(truck, std::string("TruckScript.currentTruckDetail.") + ropesField,
                 engine::Format(
                     "{0} rope ends on the {1} side, but the cargo '{2}' has only {3} "
                     "anchor(s) there (PickableObject.{4}, '{5}'); each rope end is tied "
                     "to a free anchor of its own side and an anchor is never freed, "
                     "so a side may have at most as many rope ends as the cargo has "
                     "anchors there, or the drive never starts: remove rope ends in "
                     "the scene's truck overrides (and from this list) or load a cargo "
                     "with more anchors",
                     ends, side, cargo.gameObject->Path(), anchors, placerField, placer->Path()));
    }

    engine::Engine& _engine;
    const game::Mission& _mission;
    // Counted from 0, as in the data; the messages add 1 where they give a mission number.
    size_t _index;
    std::vector<std::string>& _problems;
    // Both paths are built once in the constructor and serve only as text in the messages; the
    // scene itself is built by name.
    std::string _sceneFile;
    std::string _dataFile;
};

}  // namespace

// Returns the problems in mission order, or an empty list when nothing was found. It needs no
// bound game run, as everything is reached through the engine passed in.
std::vector<std::string> CheckMissions(engine::Engine& engine) {
    std::vector<std::string> problems;
    // The reader's errors are collected apart so that they do not enter the result one by one; the
    // first is quoted inside the single problem that reports the unreadable data.
    std::vector<std::string> unreadable;
    // This pointer keeps the missions alive for the whole loop, which matters because each
    // MissionCheck refers to its mission instead of copying it.
    std::shared_ptr<GameData> data =
        engine.GetResources().Read<GameData>(GameData::kAssetName, unreadable);
    if (data == nullptr) {
        problems.push_back(engine.GetResources().PathOf(GameData::kAssetName) +
                           ": the classic missions cannot be checked against their scenes until "
                           "the designer data reads (" +
                           (unreadable.empty() ? std::string() : unreadable.front()) + ")");
        return problems;
    }
    // The index is passed along because a mission does not know its own number, and the messages
    // need it to point at the entry.
    for (size_t i = 0; i < data->allClassicMissions.size(); ++i) {
        const game::Mission& mission = data->allClassicMissions[i];
        // A scene that is not there is GameData's own check's to refuse.
        if (engine.scenes.SceneExists(mission.sceneName))
            MissionCheck(engine, mission, i, problems).Run();
    }
    return problems;
}

}  // namespace game
