/*
 * Keeps a list of tracks in step with the store and draws the selected one. Start loads the saved
 * state into the rows; from then on Update redraws the interface from the selected row every
 * frame, so paging just changes TrackSelected and lets the next frame show it. Load must run again
 * if the records change in the store while this component lives, because Update reads only the
 * money from there.
 */
#include "activities/race_selection.h"

#include "activities/race_timer.h"
#include "core/money.h"
#include "core/store_keys.h"
#include "core/wrap_step.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

void Show(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void RaceSelection::Start() {
    TotalTrack = static_cast<int>(track.size());
    TrackSelected = IndexOrFirst(TrackSelected, track.size());
    if (Tracks* row = Selected()) {
        Show(TrackName, row->name);
        Show(TrackPrice, money::Label(row->price));
    }
    AuSource = GetComponent<AudioSource>();
    Load();
    if (ShowLoadingScreen) LoadingScript = GetComponent<LoadingScreen>();
}

// Only a stored 1 unlocks a track; an absent entry or another number leaves it locked, even if the
// row was set unlocked beforehand.
void RaceSelection::Load() {
    const PersistentStore& store = engine().store();
    for (size_t i = 0; i < track.size(); ++i)
        track[i].unlocked = store.ReadInt(keys::TrackUnlocked(static_cast<int>(i)), 0) == 1;
    for (size_t i = 0; i < track.size(); ++i) {
        track[i].BestScore = store.ReadInt(keys::TrackScore(static_cast<int>(i)), 0);
        track[i].BestTime = store.ReadFloat(keys::TrackBestTime(static_cast<int>(i)), 0.f);
    }
}

void RaceSelection::Update() {
    Money = money::Balance(engine().store());
    if (Tracks* row = Selected()) {
        Show(TrackName, row->name);
        ShowImage(*row);
        Show(BestScoreText, std::to_string(row->BestScore));
        // A stored time that is zero or below is no record.
        Show(BestTimeText, row->BestTime > 0.f ? Timer::Format(row->BestTime) : "--");
        if (row->unlocked) {
            Show(StateText, "Unloked");
            Show(TrackPrice, "");
            SetShown(Select, true);
            SetShown(Buy, false);
        } else {
            Show(StateText, "Locked");
            Show(TrackPrice, money::Label(row->price));
            SetShown(Buy, true);
            SetShown(Select, false);
        }
    }
    const Input& input = engine().input();
    if (input.GetKeyDown(KeyCode::LeftArrow)) Previous();
    if (input.GetKeyDown(KeyCode::RightArrow)) Next();
}

void RaceSelection::Previous() {
    Play(ButtonSound);
    TrackSelected = WrapStep(TrackSelected, -1, track.size());
}

void RaceSelection::Next() {
    Play(ButtonSound);
    TrackSelected = WrapStep(TrackSelected, +1, track.size());
}

void RaceSelection::BuyFunc() {
    Tracks* row = Selected();
    // A second press on an owned track must not pay again.
    if (!row || row->unlocked) return;
    PersistentStore& store = engine().store();
    if (!money::TryPay(store, Money, row->price)) {
        SetShown(NotMoney, true);
        Play(NotMoneySound);
        return;
    }
    row->unlocked = true;
    // The row covers this session and the store the next: without this write Load would lock the
    // track again.
    store.WriteInt(keys::TrackUnlocked(TrackSelected), 1);
    // Done at once so the buttons do not wait for the next Update.
    SetShown(Buy, false);
    SetShown(Select, true);
    Play(BuySound);
}

void RaceSelection::SelectFunc() {
    Tracks* row = Selected();
    if (!row) return;
    // A locked track is only reachable by a stale button: never start one that was not bought.
    if (!row->unlocked) return;
    // With the loading screen wanted but no such component found at start, the scene loads
    // directly.
    if (ShowLoadingScreen && LoadingScript) {
        StartSequence(LoadingScript->LoadScene(row->SceneName));
        return;
    }
    engine().scenes().LoadScene(row->SceneName);
}

void RaceSelection::ActivateBlur() {
    Play(ButtonSound);
    SetShown(Blur, true);
}

void RaceSelection::Back() {
    Play(ButtonSound);
    SetShown(Blur, false);
}

// Null when the list is empty or the index is out of range. The pointer aims into the vector, so
// it must not be kept while tracks are added or removed.
RaceSelection::Tracks* RaceSelection::Selected() {
    if (TrackSelected < 0 || static_cast<size_t>(TrackSelected) >= track.size()) return nullptr;
    return &track[static_cast<size_t>(TrackSelected)];
}

void RaceSelection::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!AuSource || !clip) return;
    // One source serves all the sounds here, so a new clip takes the place of the last.
    AuSource->clip = clip;
    AuSource->Play();
}

void RaceSelection::ShowImage(const Tracks& row) {
    if (!TrackImage) return;
    // Compared by address: nothing is done until the widget or the picture is another object.
    if (TrackImage == shown_on_ && row.image.get() == shown_image_) return;
    shown_on_ = TrackImage.get();
    shown_image_ = row.image.get();
    if (!row.image || row.image->name.empty()) {
        TrackImage->sprite.clear();
        return;
    }
    // The image widget draws a texture resource by name: a picture not registered yet is added,
    // and one registered under that name is never replaced.
    Resources& resources = engine().resources();
    if (!resources.Load<Texture>(row.image->name)) resources.Add<Texture>(row.image->name, row.image);
    TrackImage->sprite = row.image->name;
}

}  // namespace ts
