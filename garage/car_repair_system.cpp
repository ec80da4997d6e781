/*
 * Sells repairs for the car shown in the catalogue. Update watches the catalogue's index and calls
 * Load on a change; Load reads the saved life, opens or closes the damage notice and picks the
 * price level that Repair later charges. `notice_car_` remembers whose damaged look is up, so it
 * can be hidden after the shown car has changed.
 */
#include "garage/car_repair_system.h"

#include "core/money.h"
#include "core/scene_refs.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {

void CarRepairSystem::Start() {
    if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
    if (CarSelectorScript) {
        CarSelected = CarSelectorScript->CarSelected;
        // Made equal so the first Update does not repeat the Load below.
        PreviousCarSelected = CarSelected;
    }
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    Load();
}

void CarRepairSystem::Update() {
    if (!CarSelectorScript) return;
    CarSelected = CarSelectorScript->CarSelected;
    if (CarSelected != PreviousCarSelected) {
        PreviousCarSelected = CarSelected;
        Load();
    }
}

// Returns null for any index outside the list, including the -1 of a closed notice, so callers can
// pass `notice_car_` unchecked.
CarRepairSystem::Cars* CarRepairSystem::Row(int index) {
    if (index < 0 || index >= static_cast<int>(Car.size())) return nullptr;
    return &Car[index];
}

// Each limit belongs to the heavier level: exactly 50 gives 1 and exactly 25 gives 2.
int CarRepairSystem::DamageLevelFor(float life) {
    if (life > 50.f) return 0;
    if (life > 25.f) return 1;
    return 2;
}

void CarRepairSystem::Load() {
    PersistentStore& store = engine().store();
    Money = money::Balance(store);
    Cars* row = Row(CarSelected);
    if (!row) return;
    row->CarLife = store.ReadFloat(keys::Life(row->CarName), keys::kDefaultLife);
    if (row->CarLife < kDamagedBelow) {
        // Moving from one damaged car to another keeps the notice open, so only the earlier car's
        // damaged look is taken down.
        if (notice_car_ != CarSelected)
            if (Cars* before = Row(notice_car_)) SetShown(before->Damage, false);
        SetShown(CarDamaged, true);
        SetShown(row->Damage, true);
        SetShown(MainMenu, false);
        notice_car_ = CarSelected;
        DamageLevel = DamageLevelFor(row->CarLife);
    } else if (notice_car_ >= 0) {
        // The notice belongs to the car shown before: left up, its repair button would charge this
        // undamaged car for the other one's repair. The menu it hid comes back.
        const bool notice_up = CarDamaged && CarDamaged->activeSelf();
        // HideNotice deactivates the notice, so whether it was up has to be read before this call.
        HideNotice();
        if (notice_up) SetShown(MainMenu, true);
    }
    // A car with too few prices shows an empty label, and Repair refuses the same case.
    const bool priced = DamageLevel >= 0 && DamageLevel < static_cast<int>(row->DamagePrice.size());
    SetText(RepairPrice, priced ? money::Label(row->DamagePrice[DamageLevel]) : "");
}

// Balance and life are read from the store again, so the decision does not rest on values cached
// by the last Load.
void CarRepairSystem::Repair() {
    PersistentStore& store = engine().store();
    Money = money::Balance(store);
    Cars* row = Row(CarSelected);
    if (!row) return;
    // Nothing to repair on an undamaged car: it is never charged.
    if (store.ReadFloat(keys::Life(row->CarName), keys::kDefaultLife) >= kDamagedBelow) return;
    if (DamageLevel < 0 || DamageLevel >= static_cast<int>(row->DamagePrice.size())) return;
    const int price = row->DamagePrice[DamageLevel];
    // The life is restored and saved only after the payment succeeds; a refused one leaves the car
    // as it was.
    if (!money::TryPay(store, Money, price)) {
        Play(NotMoneySound);
        return;
    }
    Play(RepairSound);
    row->CarLife = keys::kDefaultLife;
    store.WriteFloat(keys::Life(row->CarName), row->CarLife);
    // The notice stays up until the player closes it; its money label follows the wallet.
}

void CarRepairSystem::Back() {
    Play(ButtonSound);
    SetShown(CarDamaged, false);
    if (Cars* row = Row(CarSelected)) SetShown(row->Damage, false);
    SetShown(MainMenu, false);
    if (Cars* before = Row(notice_car_)) SetShown(before->Damage, false);
    notice_car_ = -1;
}

// Leaves the main menu alone; Load decides whether to bring it back.
void CarRepairSystem::HideNotice() {
    SetShown(CarDamaged, false);
    if (Cars* before = Row(notice_car_)) SetShown(before->Damage, false);
    notice_car_ = -1;
}

// Without an audio source this does nothing, so repairs work silently.
void CarRepairSystem::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!AuSource) return;
    AuSource->clip = clip;
    AuSource->Play();
}

}  // namespace ts
