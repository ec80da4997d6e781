#include "garage/car_selector.h"

#include "core/money.h"
#include "core/scene_refs.h"
#include "core/wrap_step.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_system.h"

namespace ts {

int CarSelector::ConfirmedCar(const PersistentStore& store, int car_count) {
    if (car_count <= 0) return 0;
    const int selected = IndexOrFirst(store.ReadInt(keys::kCarSelected, 0), static_cast<size_t>(car_count));
    auto owned = [&store](int car) { return store.ReadInt(keys::CarUnlocked(car), 0) == 1; };
    if (owned(selected)) return selected;
    for (int car = 0; car < car_count; ++car)
        if (owned(car)) return car;
    return selected;
}

void CarSelector::Awake() {
    // Loaded here as well as at start, so the tuning screens on this object read the stored car
    // when they start, whichever of the components starts first.
    TotalCar = static_cast<int>(car.size());
    StartLoad();
}

void CarSelector::Start() {
    TotalCar = static_cast<int>(car.size());
    if (Cars* row = ShownRow()) {
        SetText(CarName, row->name);
        SetText(CarPrice, money::Label(row->price));
    }
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    StartLoad();
    UpdateAllValues();
}

void CarSelector::Update() {
    // Arrow keys are read every frame, not only in frames that happen to refresh, so a press
    // browses whenever keyboard browsing is on.
    ReadArrowKeys();
    ToLevelCar = CarSelected;
}

void CarSelector::StartLoad() {
    PersistentStore& store = engine().store();
    Show(store.ReadInt(keys::kCarSelected, 0));
    for (int i = 0; i < static_cast<int>(car.size()); ++i)
        car[i].Unlocked = store.ReadInt(keys::CarUnlocked(i), 0) == 1;
}

CarSelector::Cars* CarSelector::ShownRow() {
    if (CarSelected < 0 || CarSelected >= static_cast<int>(car.size())) return nullptr;
    return &car[CarSelected];
}

void CarSelector::Show(int index) {
    CarSelected = IndexOrFirst(index, car.size());
}

void CarSelector::ShowOnlyShownModel() {
    for (Cars& row : car) SetShown(row.carObj, false);
    if (Cars* row = ShownRow()) SetShown(row->carObj, true);
}

void CarSelector::UpdateAllValues() {
    Show(CarSelected);
    ShowOnlyShownModel();
    if (Cars* row = ShownRow()) {
        if (!row->Unlocked) {
            SetText(Locked, "Locked");
            SetText(CarPrice, money::Label(row->price));
            SetShown(Buy, true);
            SetShown(Select, false);
        }
        if (row->Unlocked) {
            SetText(Locked, "Unlocked");
            SetText(CarPrice, "");
            SetShown(Select, true);
            SetShown(Buy, false);
        }
        SetText(CarName, row->name);
    }
    ReadArrowKeys();
    Money = money::Balance(engine().store());
}

void CarSelector::ReadArrowKeys() {
    if (!CanKeyboardChange || arrowKeysHeld()) return;
    // The arrow keys move the caret of a text field being typed in.
    if (engine().System<UiSystem>().TypingActive()) return;
    // A step refreshes, and the refresh looks at the keys again: one press must make one step.
    const int64_t frame = engine().time().frameCount;
    if (arrow_keys_frame_ == frame) return;
    arrow_keys_frame_ = frame;
    const Input& input = engine().input();
    if (input.GetKeyDown(KeyCode::LeftArrow)) Previous();
    if (input.GetKeyDown(KeyCode::RightArrow)) Next();
}

void CarSelector::Previous() {
    PlayButtonSound();
    Show(WrapStep(CarSelected, -1, car.size()));
    UpdateAllValues();
    HandOver();
}

void CarSelector::Next() {
    PlayButtonSound();
    Show(WrapStep(CarSelected, +1, car.size()));
    UpdateAllValues();
    HandOver();
}

void CarSelector::BuyFunc() {
    Cars* row = ShownRow();
    // An owned car is never charged again; the buy button only shows for a locked one.
    if (row && !row->Unlocked) {
        PersistentStore& store = engine().store();
        if (money::TryPay(store, Money, row->price)) {
            row->Unlocked = true;
            store.WriteInt(keys::CarUnlocked(CarSelected), 1);
            SetShown(Buy, false);
            SetShown(Select, true);
            if (AutoBuyCar) SelectFunc();
            Play(BuySound);
        } else {
            SetShown(NotMoney, true);
            Play(NotMoneySound);
        }
    }
    UpdateAllValues();
}

void CarSelector::SelectFunc() {
    PlayButtonSound();
    engine().store().WriteInt(keys::kCarSelected, CarSelected);
    ShowOnlyShownModel();
    UpdateAllValues();
}

void CarSelector::BackFunc() {
    PlayButtonSound();
    Show(engine().store().ReadInt(keys::kCarSelected, 0));
    ShowOnlyShownModel();
    UpdateAllValues();
    HandOver();
}

void CarSelector::SetCarFromList(int i) {
    Show(i);
    UpdateAllValues();
    HandOver();
}

void CarSelector::genBut() {
    PlayButtonSound();
}

void CarSelector::NotMoneyBack() {
    PlayButtonSound();
}

void CarSelector::HandOver() {
    if (LatencyTime != 0.f)
        SetToTuningCarSelected();
    else
        SetToTuningCarSelectedVOID();
}

void CarSelector::SetToTuningCarSelected() {
    StartSequence(DelayedHandOver());
}

void CarSelector::SetToTuningCarSelectedVOID() {
    TellDetails();
    if (ColorScript) ColorScript->SetCarSelected(CarSelected);
    if (BodyScript) BodyScript->SetCarSelected(CarSelected);
    if (PerformanceScript) PerformanceScript->SetCarSelected(CarSelected);
    if (DecalsSystemScript) DecalsSystemScript->SetCarSelected(CarSelected);
}

// Each step passes the car shown when the step runs, so quick repeated browsing, whose sequences
// overlap, leaves every screen on the latest car.
Sequence CarSelector::DelayedHandOver() {
    co_await Seconds(LatencyTime);
    TellDetails();
    co_await Seconds(LatencyTime);
    if (ColorScript) ColorScript->SetCarSelected(CarSelected);
    co_await Seconds(LatencyTime);
    if (BodyScript) BodyScript->SetCarSelected(CarSelected);
    co_await Seconds(LatencyTime);
    if (PerformanceScript) PerformanceScript->SetCarSelected(CarSelected);
}

void CarSelector::TellDetails() {
    if (!DetailsScript) return;
    DetailsScript->SetEditedCar(CarSelected);
    DetailsScript->Load();
    DetailsScript->SetUIelementsValues();
}

void CarSelector::PlayButtonSound() {
    Play(ButtonSound);
}

void CarSelector::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!AuSource) return;
    AuSource->clip = clip;
    AuSource->Play();
}

}  // namespace ts
