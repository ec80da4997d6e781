/*
 * Start shows the first checkpoint and launches FindGuide, which attaches the player's indicator
 * later. From then on NextCheckpoint drives the race: it reports the passed index, moves on, and
 * either shows and targets the next checkpoint or finishes. Both paths share currentCheckpoint and
 * finished_, so they work in either order.
 */
#include "activities/checkpoint_manager.h"

#include "platform/engine/scene.h"

namespace ts {

void CheckpointManager::Start() {
    HideAll();
    if (!checkpoints.empty() && checkpoints.front()) checkpoints.front()->SetActive(true);
    StartSequence(FindGuide());
}

Sequence CheckpointManager::FindGuide() {
    // The player's car may be spawned by another component's Start: look once the frame is over.
    co_await EndOfFrame();
    GameObject* player = scene().FindWithTag("Player");
    if (!player) co_return;
    DirectionIndicator* indicator = player->GetComponent<DirectionIndicator>();
    if (!indicator) indicator = player->GetComponentInChildren<DirectionIndicator>();
    fLight = indicator;
    if (!indicator || finished_) co_return;
    // The due checkpoint may have moved on during the wait, so the index is read now and not taken
    // as 0.
    if (currentCheckpoint >= 0 && currentCheckpoint < count() && checkpoints[currentCheckpoint])
        indicator->SetTarget(&checkpoints[currentCheckpoint]->transform());
    indicator->SetOn(true);
}

void CheckpointManager::NextCheckpoint() {
    if (finished_) return;
    // Listeners run before the index moves: three checkpoints report 0, 1 and 2, and onFinished
    // follows the 2.
    onCheckpoint.Invoke(currentCheckpoint);
    ++currentCheckpoint;
    HideAll();
    if (currentCheckpoint < count()) {
        const Ref<GameObject>& next = checkpoints[currentCheckpoint];
        if (next) next->SetActive(true);
        if (fLight) fLight->SetTarget(next ? &next->transform() : nullptr);
        return;
    }
    // Set before onFinished fires, so a listener that calls NextCheckpoint again returns at once.
    finished_ = true;
    // Nothing is left to guide the player to.
    if (fLight) fLight->SetOn(false);
    onFinished.Invoke();
}

void CheckpointManager::HideAll() {
    for (const Ref<GameObject>& checkpoint : checkpoints)
        if (checkpoint) checkpoint->SetActive(false);
}

}  // namespace ts
