/*
 * Runs the body-kit screen from one tuned car, one current category and one shown entry per
 * category. Load fills the bought flags and selections from the store, ShowParts switches the part
 * objects to match, and UpdateAllValues refreshes picture, price and buttons. Stepping through
 * parts changes only the selection fields, so a preview lasts until the next Load; BuyPart and
 * SelectTuningPart write to the store. The lists differ in element type, so shared work goes
 * through VisitCategory with generic lambdas.
 */
#include "garage/tuning_controller.h"

#include "core/money.h"
#include "core/scene_refs.h"
#include "core/wrap_step.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// Null for an index outside the list, including any index into an empty one. The pointer leads
// into the vector itself, so resizing the list invalidates it.
template <typename Entry>
Entry* EntryAt(std::vector<Entry>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// Calls fn(list, selection field, part) for one category, in the order of the category table.
template <typename Fn>
void VisitCategory(TuningController& t, TuningCars& row, int category, Fn&& fn) {
    using P = keys::BodyPart;
    // The selection field is passed by reference: a callback taking int& changes the controller's
    // own field, one taking int gets a copy. The entry type differs per case, hence the auto&
    // parameters in the callers.
    switch (category) {
        case 0:
            fn(row.FrontBumpers, t.FrontBumperSelected, P::FrontBumper);
            break;
        case 1:
            fn(row.RearBumpers, t.RearBumperSelected, P::RearBumper);
            break;
        case 2:
            fn(row.SideSkirts, t.SideSkirtSelected, P::SideSkirt);
            break;
        case 3:
            fn(row.Hoods, t.HoodSelected, P::Hood);
            break;
        case 4:
            fn(row.Roofs, t.RoofSelected, P::Roof);
            break;
        case 5:
            fn(row.spoilers, t.SpoilerSelected, P::Spoiler);
            break;
        case 6:
            fn(row.Wheels, t.WheelSelected, P::Wheels);
            break;
        default:
            break;  // a picture list longer than the seven categories: nothing to show
    }
}

template <typename Fn>
void VisitAllCategories(TuningController& t, TuningCars& row, Fn&& fn) {
    for (int category = 0; category < keys::kBodyPartCount; ++category) VisitCategory(t, row, category, fn);
}

// These overloads give ShowOnly one name for differently named object fields. Wheels have none,
// since a set holds four objects.
const Ref<GameObject>& PartObject(const FrontBumperParts& e) {
    return e.FrontBumper;
}
const Ref<GameObject>& PartObject(const RearBumperParts& e) {
    return e.RearBumper;
}
const Ref<GameObject>& PartObject(const SideSkirtParts& e) {
    return e.SideSkirt;
}
const Ref<GameObject>& PartObject(const HoodsParts& e) {
    return e.Hood;
}
const Ref<GameObject>& PartObject(const RoofsParts& e) {
    return e.Roof;
}
const Ref<GameObject>& PartObject(const SpoilersParts& e) {
    return e.Spoiler;
}

template <typename Entry>
void ShowOnly(std::vector<Entry>& list, int selected) {
    // Hiding the whole list comes first, so an object shared by two entries ends up visible if
    // either is selected. An index outside the list leaves the category hidden.
    for (const Entry& e : list) SetShown(PartObject(e), false);
    if (Entry* e = EntryAt(list, selected)) SetShown(PartObject(*e), true);
}

// Overload resolution prefers this plain function to the template, which could not compile for
// wheel sets.
void ShowOnly(std::vector<WheelsParts>& sets, int selected) {
    for (const WheelsParts& s : sets) SetShown(s.WheelFL, false);
    for (const WheelsParts& s : sets) SetShown(s.WheelFR, false);
    for (const WheelsParts& s : sets) SetShown(s.WheelRL, false);
    for (const WheelsParts& s : sets) SetShown(s.WheelRR, false);
    if (WheelsParts* s = EntryAt(sets, selected)) {
        SetShown(s->WheelFR, true);
        SetShown(s->WheelRR, true);
        SetShown(s->WheelFL, true);
        SetShown(s->WheelRL, true);
    }
}

}  // namespace

void TuningController::Start() {
    if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    // Has to precede Load, which picks the row and the fitted-entry keys by this index.
    if (CarSelectorScript) TuningCarSelected = CarSelectorScript->CarSelected;
    Load();
    ShowParts();
}

TuningCars* TuningController::TunedRow() {
    if (TuningCarSelected < 0 || TuningCarSelected >= static_cast<int>(TuningCar.size())) return nullptr;
    return &TuningCar[TuningCarSelected];
}

void TuningController::SetCarSelected(int car) {
    TuningCarSelected = car;
    Load();
}

// Overwrites the selections with the fitted entries, which is what drops previews. Without a row
// for the car the reading is skipped and the selections keep their values.
void TuningController::Load() {
    if (TuningCars* row = TunedRow()) {
        const PersistentStore& store = engine().store();
        VisitAllCategories(*this, *row, [&](auto& list, int& selected, keys::BodyPart part) {
            // Bought flags are keyed by car name and fitted entries by car index, so renaming a
            // car loses its purchases and reordering rows moves fitted kits to other cars. A
            // missing flag reads as 0, which means locked.
            for (int i = 0; i < static_cast<int>(list.size()); ++i)
                list[i].unlocked = store.ReadInt(keys::PartBought(row->CarName, part, i), 0) == 1;
            selected =
                IndexOrFirst(store.ReadInt(keys::PartSelected(TuningCarSelected, part), 0), list.size());
        });
    }
    ShowParts();
    UpdateAllValues();
}

void TuningController::ShowParts() {
    if (TuningCars* row = TunedRow())
        VisitAllCategories(*this, *row,
                           [](auto& list, int selected, keys::BodyPart) { ShowOnly(list, selected); });
    UpdateAllValues();
}

void TuningController::UpdateAllValues() {
    Money = money::Balance(engine().store());
    if (CategoryImageUI && CategorySelected >= 0 && CategorySelected < static_cast<int>(CategoryImage.size()))
        CategoryImageUI->sprite = CategoryImage[CategorySelected];
    TuningCars* row = TunedRow();
    if (!row) return;
    VisitCategory(*this, *row, CategorySelected, [&](auto& list, int selected, keys::BodyPart) {
        auto* entry = EntryAt(list, selected);
        // Entry 0 counts as owned whatever its flag says. Entry 2 with its flag off shows its
        // price and Buy; once the flag is on it shows Unlocked and Fit, with no price.
        if (selected != 0 && entry && !entry->unlocked) {
            SetText(Locked, "Locked");
            SetText(PartPrice, money::Label(entry->Price));
            SetShown(Buy, true);
            SetShown(Fit, false);
        } else {
            SetText(Locked, "Unlocked");
            SetText(PartPrice, "");
            SetShown(Fit, true);
            SetShown(Buy, false);
        }
    });
}

void TuningController::NextTuningCategory() {
    StepCategory(+1);
}
void TuningController::PreviousTuningCategory() {
    StepCategory(-1);
}

void TuningController::StepCategory(int delta) {
    Play(ButtonSound);
    CategorySelected = WrapStep(CategorySelected, delta, CategoryImage.size());
    UpdateAllValues();
}

void TuningController::NextTuningPart() {
    StepPart(+1);
}
void TuningController::PreviousTuningPart() {
    StepPart(-1);
}

void TuningController::StepPart(int delta) {
    Play(ButtonSound);
    if (TuningCars* row = TunedRow())
        VisitCategory(*this, *row, CategorySelected, [delta](auto& list, int& selected, keys::BodyPart) {
            selected = WrapStep(selected, delta, list.size());
        });
    ShowParts();
}

void TuningController::BuyPart() {
    bool bought = false;
    if (TuningCars* row = TunedRow()) {
        VisitCategory(*this, *row, CategorySelected, [&](auto& list, int selected, keys::BodyPart part) {
            auto* entry = EntryAt(list, selected);
            // The stock entry and an owned one are never charged; the buy button only shows otherwise.
            if (!entry || selected == 0 || entry->unlocked) return;
            PersistentStore& store = engine().store();
            // Payment comes before the flag: a refusal returns here, so the entry stays locked and
            // nothing is fitted.
            if (!money::TryPay(store, Money, entry->Price)) {
                SetShown(NotMoney, true);
                Play(NotMoneySound);
                return;
            }
            entry->unlocked = true;
            store.WriteInt(keys::PartBought(row->CarName, part, selected), 1);
            SetShown(Buy, false);
            SetShown(Fit, true);
            Play(BuySound);
            bought = true;
        });
    }
    UpdateAllValues();
    if (bought && AutoInstallParts) SelectTuningPart();
}

// Expects the shown entry to be owned: UpdateAllValues hides Fit while it is locked, and BuyPart
// calls this only after a successful payment.
void TuningController::SelectTuningPart() {
    if (!FitSound.empty()) {
        // FitSound is public and may have shrunk since the last fit, so the index is checked again
        // before use.
        FSTP = IndexOrFirst(FSTP, FitSound.size());
        Play(FitSound[FSTP]);
        FSTP = WrapStep(FSTP, +1, FitSound.size());
    }
    if (TuningCars* row = TunedRow()) {
        VisitCategory(*this, *row, CategorySelected, [&](auto&, int selected, keys::BodyPart part) {
            engine().store().WriteInt(keys::PartSelected(TuningCarSelected, part), selected);
        });
    }
    UpdateAllValues();
}

void TuningController::Back() {
    Play(ButtonSound);
    Load();
    ShowParts();
}

void TuningController::NotMoneyBack() {
    Play(ButtonSound);
}

void TuningController::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!AuSource) return;
    AuSource->clip = clip;
    AuSource->Play();
}

}  // namespace ts
