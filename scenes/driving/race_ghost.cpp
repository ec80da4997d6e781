/*
 * Links the race clock, the car spawner, the ghost files and the pause menu. AddRaceGhost runs
 * while the scene is built and only fills in references; the work waits for Start, which reads the
 * stored switch, tells the recorder which car is driven, looks for a run and builds the ghost car
 * for it. Recorder and ghost share one track name and course fingerprint, so a run is looked up
 * under the same values it is recorded with.
 */
#include "scenes/driving/race_ghost.h"

#include <memory>

#include "activities/checkpoint_manager.h"
#include "activities/race_finish.h"
#include "assets/meshes/car_model.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/ghost_car.h"
#include "scenes/driving/race_hud.h"
#include "scenes/driving/track_catalogue.h"
#include "vehicles/car_spawner.h"

namespace ts {

using namespace ui_builder;

void RaceGhost::Start() {
    shown_ = engine().store().ReadInt(keys::kGhostShown, 1) != 0;
    // The car must have been spawned by now, since its index picks the ghost file and its object
    // goes to the recorder. Without a spawner car 0 is assumed.
    const int car = spawner ? spawner->spawnedIndex() : 0;
    if (recorder) {
        recorder->carIndex = car;
        if (spawner) recorder->car = spawner->spawned();
    }
    run_ = FindRun(car);
    if (run_) {
        // A copy of its own for the driver, because run_ stays here for run() and Describe().
        auto recording = std::make_shared<const DriveRecording>(run_->recording);
        // Captured as a Ref by value, so a ghost that outlasts the timer reads 0 instead of a dead
        // pointer.
        Ref<Timer> clock = timer;
        GameObject& ghost = BuildGhostCar(scene(), run_->car, std::move(recording), [clock] {
            return clock ? clock->Now() : 0.f;
        });
        ghost_car_ = &ghost;
        // The ghost is built even when switched off, so that the menu can show it at once in the
        // middle of a race.
        ghost.SetActive(shown_);
    }
    ShowSwitch();
}

std::optional<GhostRun> RaceGhost::FindRun(int car) {
    const std::filesystem::path& dir = engine().dataDirectory();
    auto load = [&](int c) -> std::optional<GhostRun> {
        GhostRead read = LoadGhost(dir, track, c, course);
        if (!read.error.empty()) Log::Warn(Str("ghost: ", read.error, "; the race runs without it"));
        return std::move(read.run);
    };
    // The player's own car first: racing its own best is the point. Failing that, the best run any
    // car left on this track.
    if (std::optional<GhostRun> own = load(car)) return own;
    // Other cars count only when the player's car has no run: its own 95 s is chosen over another
    // car's 90 s. On equal times the lower car index stays, as the comparison is strict.
    std::optional<GhostRun> best;
    for (int c = 0; c < CarCount(); ++c) {
        if (c == car) continue;
        std::optional<GhostRun> other = load(c);
        if (other && (!best || other->finishTime < best->finishTime)) best = std::move(other);
    }
    return best;
}

void RaceGhost::SetShown(bool on) {
    shown_ = on;
    engine().store().WriteInt(keys::kGhostShown, on ? 1 : 0);
    // With no run found there is no ghost car, yet the choice is still stored and the caption
    // still changes.
    if (ghost_car_) ghost_car_->SetActive(on);
    ShowSwitch();
}

void RaceGhost::ShowSwitch() {
    if (switchLabel) switchLabel->text = shown_ ? "Ghost: On" : "Ghost: Off";
}

std::string RaceGhost::Describe() const {
    return Str("RaceGhost shown=", shown_ ? "true" : "false", " run=",
               run_ ? run_->track + "_" + std::to_string(run_->car) : std::string("none"));
}

RaceGhost& AddRaceGhost(Scene& scene, const DrivingHud& hud, CarSpawner& spawner, CheckpointManager& checkpoints,
                        int track_index) {
    // The index is not checked here; the caller must pass one inside the catalogue.
    const TrackInfo& info = TrackCatalogue()[static_cast<size_t>(track_index)];
    GameObject& host = scene.CreateObject("RaceGhost");
    GhostRecorder& recorder = host.AddComponent<GhostRecorder>();
    RaceGhost& ghost = host.AddComponent<RaceGhost>();
    ghost.spawner = &spawner;
    ghost.recorder = &recorder;
    ghost.track = info.sceneName;
    ghost.course = CourseFingerprint(info.layout);
    recorder.manager = &checkpoints;
    recorder.track = ghost.track;
    recorder.course = ghost.course;
    // Looked up by name, so the race clock has to be in the scene before this call.
    GameObject* race = scene.Find("RaceTimer");
    if (TS_SETUP_CHECK(race && race->GetComponent<Timer>(), "race ghost: no race clock; the race keeps no ghost")) {
        ghost.timer = race->GetComponent<Timer>();
        recorder.timer = ghost.timer;
        if (RaceFinish* finish = race->GetComponent<RaceFinish>()) finish->ghost = &recorder;
    }
    // One more row under the pause menu's buttons.
    if (TS_SETUP_CHECK(hud.pauseBox, "race ghost: no pause menu; the ghost has no switch")) {
        GameObject& box = *hud.pauseBox;
        // The box is set 520 high to take the new row, which starts 450 below the top and is 64
        // high, ending at 514.
        Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 520.f});
        Ref<RaceGhost> ref = &ghost;
        // The caption given here is provisional: Start sets it from the stored choice through
        // ShowSwitch.
        Button& button = MakeButton(scene, box, "GhostButton", "Ghost: On", {0.5f, 1.f}, {0.f, -450.f},
                                    {320.f, 64.f}, [ref] {
                                        if (ref) ref->Toggle();
                                    });
        ghost.switchLabel = button.gameObject().GetComponentInChildren<Text>(true);
    }
    return ghost;
}

}  // namespace ts
