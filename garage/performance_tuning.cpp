/*
 * Runs the stage shop for one car: choose a category, step through its stages, buy one and fit it.
 * The five stage fields hold what is on screen, which may be a preview, while the store holds what
 * is owned and fitted. LoadCar brings the fields, the Bought flags and the catalogue's figures in
 * line with the store. Stepping, pricing, buying and fitting all reach the current category's list
 * and field through VisitCategory, since each category has its own list. UpdateAllValues then
 * refreshes the balance, the price and the buttons.
 */
#include "garage/performance_tuning.h"

#include "content/car_figures.h"
#include "core/stages.h"
#include "core/money.h"
#include "core/scene_refs.h"
#include "core/wrap_step.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

using PT = PerformanceTuning;

// Null for an index outside the list, so an empty list gives null for every index.
template <typename StageRecord>
StageRecord* StageAt(std::vector<StageRecord>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// The Bonus overloads pick the one figure each record type adds, so FitPerformance can handle the
// five lists with the same code.
float Bonus(const PT::Engine& s) {
    return s.HP;
}
float Bonus(const PT::Turbo& s) {
    return s.NM;
}
float Bonus(const PT::Brake& s) {
    return s.BNM;
}
float Bonus(const PT::N2O& s) {
    return s.NM;
}
float Bonus(const PT::Clutch& s) {
    return s.NM;
}

// Calls fn(list, stage field, stage) for one category, in the order of the category table.
template <typename Fn>
void VisitCategory(PT& t, PT::Cars& row, int category, Fn&& fn) {
    using S = keys::Stage;
    // The numbers must agree with StageField and with the order of CategoryImage, because
    // CategorySelected indexes all three.
    switch (category) {
        case 0:
            fn(row.CarEngine, t.EngineLevelSelected, S::Engine);
            break;
        case 1:
            fn(row.CarTurbo, t.TurboLevelSelected, S::Turbo);
            break;
        case 2:
            fn(row.CarBrake, t.BrakeLevelSelected, S::Brake);
            break;
        case 3:
            fn(row.CarClutch, t.ClutchLevelSelected, S::Clutch);
            break;
        case 4:
            fn(row.CarN2O, t.N2OLevelSelected, S::N2O);
            break;
        default:
            break;  // a picture list longer than the five categories: nothing to show
    }
}

template <typename Fn>
void VisitAllCategories(PT& t, PT::Cars& row, Fn&& fn) {
    // fn is handed on without forwarding because it is called again for each category.
    for (int category = 0; category < keys::kStageCount; ++category) VisitCategory(t, row, category, fn);
}

// Needs no row, unlike VisitCategory, so the stage label can be written even for a car without
// one.
int* StageField(PT& t, int category) {
    switch (category) {
        case 0:
            return &t.EngineLevelSelected;
        case 1:
            return &t.TurboLevelSelected;
        case 2:
            return &t.BrakeLevelSelected;
        case 3:
            return &t.ClutchLevelSelected;
        case 4:
            return &t.N2OLevelSelected;
        default:
            return nullptr;
    }
}

}  // namespace

void PerformanceTuning::Start() {
    if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    if (CarSelectorScript) CarSelected = CarSelectorScript->CarSelected;
    LoadCar();
}

void PerformanceTuning::SetCarSelected(int car) {
    CarSelected = car;
    LoadCar();
}

// The order matters: Load writes the stage label from the fields set by LoadPurchasedTuning, and
// UpdateAllValues chooses between Buy and Fit from the Bought flags set by Load.
void PerformanceTuning::LoadCar() {
    LoadPurchasedTuning();
    Load();
    UpdateAllValues();
    UpdateCarStatsSlider();
}

PerformanceTuning::Cars* PerformanceTuning::ShownRow() {
    if (CarSelected < 0 || CarSelected >= static_cast<int>(car.size())) return nullptr;
    return &car[CarSelected];
}

// Checked against the catalogue's own list, whose length need not match this screen's `car`.
CarSelector::Cars* PerformanceTuning::CatalogueRow() {
    if (!CarSelectorScript) return nullptr;
    std::vector<CarSelector::Cars>& rows = CarSelectorScript->car;
    if (CarSelected < 0 || CarSelected >= static_cast<int>(rows.size())) return nullptr;
    return &rows[CarSelected];
}

void PerformanceTuning::LoadPurchasedTuning() {
    Cars* row = ShownRow();
    if (!row) return;
    const PersistentStore& store = engine().store();
    VisitAllCategories(*this, *row, [&](auto& list, int& stage, keys::Stage which) {
        // The fitted stage is stored by car index, while ownership and figures are stored by car
        // name. Reordering the cars would therefore give a saved fitting to another car, and
        // renaming one would lose its purchases. The list size bounds the stored number, which may
        // come from a longer list.
        stage = IndexOrFirst(store.ReadInt(keys::StageSelected(CarSelected, which), 0), list.size());
    });
}

void PerformanceTuning::Load() {
    ShowLevelText();
    Cars* row = ShownRow();
    if (!row) return;
    const PersistentStore& store = engine().store();
    VisitAllCategories(*this, *row, [&](auto& list, int&, keys::Stage which) {
        // Only a stored 1 counts as owned; an absent key reads 0. The flags are overwritten both
        // ways, so a Bought value set beforehand does not survive.
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            list[i].Bought = store.ReadInt(keys::StageUnlocked(row->CarName, which, i), 0) == 1;
    });
    // A car never fitted keeps the figures the catalogue was set up with.
    if (CarSelector::Cars* figures = CatalogueRow()) {
        figures->HorsePower = store.ReadFloat(keys::EngineStats(row->CarName), figures->HorsePower);
        figures->Torque = store.ReadFloat(keys::TurboStats(row->CarName), figures->Torque);
        figures->BrakeTorque = store.ReadFloat(keys::BrakeStats(row->CarName), figures->BrakeTorque);
    }
}

void PerformanceTuning::UpdateAllValues() {
    Money = money::Balance(engine().store());
    Cars* row = ShownRow();
    if (!row) return;
    VisitCategory(*this, *row, CategorySelected, [&](auto& list, int stage, keys::Stage) {
        auto* record = StageAt(list, stage);
        // Stage 0 is the stock part and is never for sale. An unowned stage 2 priced 500 shows its
        // price and Buy; once owned, it shows an empty price and Fit.
        if (stage != 0 && record && !record->Bought) {
            SetText(PerformancePrice, money::Label(record->price));
            SetShown(Buy, true);
            SetShown(Fit, false);
        } else {
            SetText(PerformancePrice, "");
            SetShown(Fit, true);
            SetShown(Buy, false);
        }
    });
}

void PerformanceTuning::UpdateCarStatsSlider() {
    // With content present the figures come from the stages in the store, not from the fields, so
    // stepping through previews does not move these bars. A new fitting must be stored before this
    // is called.
    if (content) {
        const CarContent shown = FiguresWith(*content, CarSelected, StoredStages(engine().store(), CarSelected)).car;
        if (CarTorqueUI) CarTorqueUI->AssignValue(shown.Torque);
        if (CarHpUI) CarHpUI->AssignValue(shown.HorsePower);
        if (CarBrakeUI) CarBrakeUI->AssignValue(shown.BrakeTorque);
        return;
    }
    CarSelector::Cars* figures = CatalogueRow();
    if (!figures) return;
    if (CarTorqueUI) CarTorqueUI->AssignValue(figures->Torque);
    if (CarHpUI) CarHpUI->AssignValue(figures->HorsePower);
    if (CarBrakeUI) CarBrakeUI->AssignValue(figures->BrakeTorque);
}

void PerformanceTuning::ShowLevelText() {
    // For a category without a stage field the label keeps its former text.
    if (const int* stage = StageField(*this, CategorySelected))
        SetText(LevelText, "Stage " + std::to_string(*stage));
}

void PerformanceTuning::ShowCategoryImages() {
    const int count = static_cast<int>(CategoryImage.size());
    if (count == 0) return;
    // With five pictures and the first one current, the next is index 1 and the previous is index
    // 4.
    const int current = IndexOrFirst(CategorySelected, CategoryImage.size());
    if (CategoryImageUI) CategoryImageUI->sprite = CategoryImage[current];
    if (NextCategoryImageUI) NextCategoryImageUI->sprite = CategoryImage[WrapStep(current, +1, count)];
    if (PreviuosCategoryImageUI)
        PreviuosCategoryImageUI->sprite = CategoryImage[WrapStep(current, -1, count)];
}

void PerformanceTuning::NextCategory() {
    StepCategory(+1);
}
void PerformanceTuning::PreviousCategory() {
    StepCategory(-1);
}

void PerformanceTuning::StepCategory(int delta) {
    Play(ButtonSound);
    // Wraps over the number of pictures, so the pictures decide how many categories can be
    // reached.
    CategorySelected = WrapStep(CategorySelected, delta, CategoryImage.size());
    ShowCategoryImages();
    // Stages go back to their fitted values before the label is written, so the label never shows
    // a preview that was just dropped (with a single category the "new" one is the one left).
    LoadPurchasedTuning();
    ShowLevelText();
    UpdateAllValues();
}

void PerformanceTuning::NextLevel() {
    StepLevel(+1);
}
void PerformanceTuning::PreviousLevel() {
    StepLevel(-1);
}

// Changes only the field and stores nothing, so the step remains a preview until it is fitted; a
// category step or LoadCar replaces it with the stored stage. In a list of four, one step forward
// from stage 3 leads to stage 0.
void PerformanceTuning::StepLevel(int delta) {
    Play(ButtonSound);
    if (Cars* row = ShownRow())
        VisitCategory(*this, *row, CategorySelected, [delta](auto& list, int& stage, keys::Stage) {
            stage = WrapStep(stage, delta, list.size());
        });
    ShowLevelText();
    UpdateAllValues();
}

void PerformanceTuning::BuyPerformance() {
    // Set inside the visitor and read after it, so fitting starts only when this call has paid for
    // a stage.
    bool bought = false;
    if (Cars* row = ShownRow()) {
        VisitCategory(*this, *row, CategorySelected, [&](auto& list, int stage, keys::Stage which) {
            auto* record = StageAt(list, stage);
            // The stock stage and an owned one are never charged; the buy button only shows otherwise.
            if (!record || stage == 0 || record->Bought) return;
            PersistentStore& store = engine().store();
            // Payment comes before any change of ownership; when it is refused, the flag and the
            // store stay as they were.
            if (!money::TryPay(store, Money, record->price)) {
                SetShown(NotMoney, true);
                Play(NotMoneySound);
                return;
            }
            // Flag and store are set together: the flag lets UpdateAllValues show the stage as
            // owned without a reload, and the key keeps it for the next Load.
            record->Bought = true;
            store.WriteInt(keys::StageUnlocked(row->CarName, which, stage), 1);
            SetShown(Buy, false);
            SetShown(Fit, true);
            Play(BuySound);
            bought = true;
        });
    }
    UpdateAllValues();
    // The refresh leaves the stage field alone, so FitPerformance fits the stage that was just
    // bought.
    if (bought && AutoInstallParts) FitPerformance();
}

void PerformanceTuning::FitPerformance() {
    if (!FitSound.empty()) {
        // Brought into range before it is used as an index, then advanced, so three sounds play in
        // the order 0, 1, 2, 0.
        FSTP = IndexOrFirst(FSTP, FitSound.size());
        Play(FitSound[FSTP]);
        FSTP = WrapStep(FSTP, +1, FitSound.size());
    }
    if (Cars* row = ShownRow()) {
        VisitCategory(*this, *row, CategorySelected, [&](auto& list, int stage, keys::Stage which) {
            PersistentStore& store = engine().store();
            store.WriteInt(keys::StageSelected(CarSelected, which), stage);
            auto* record = StageAt(list, stage);
            // A stage without a record adds nothing, which leaves the row's base figure.
            const float bonus = record ? Bonus(*record) : 0.f;
            CarSelector::Cars* figures = CatalogueRow();
            switch (which) {
                case keys::Stage::Engine: {
                    // Starts from the row's own figure and not from the catalogue's current one,
                    // so repeated fittings do not pile up: with a base of 200, a stage of 30 gives
                    // 230, and a later stage of 50 gives 250, not 280.
                    const float hp = row->HorsePower + bonus;
                    if (figures) figures->HorsePower = hp;
                    store.WriteFloat(keys::EngineStats(row->CarName), hp);
                    break;
                }
                case keys::Stage::Brake: {
                    const float brake = row->BrakeTorque + bonus;
                    if (figures) figures->BrakeTorque = brake;
                    store.WriteFloat(keys::BrakeStats(row->CarName), brake);
                    break;
                }
                case keys::Stage::Turbo:
                case keys::Stage::Clutch:
                case keys::Stage::N2O: {
                    const float torque = row->Torque + bonus;
                    if (figures) figures->Torque = torque;
                    store.WriteFloat(keys::TurboStats(row->CarName), torque);
                    break;
                }
            }
        });
    }
    UpdateAllValues();
    // Comes after the writes above, because the bars are computed from the store or from the
    // catalogue row.
    UpdateCarStatsSlider();
}

void PerformanceTuning::NotMoneyBack() {
    Play(ButtonSound);
    UpdateAllValues();
}

// The screen's sounds share one source, so each call replaces the clip set by the one before.
void PerformanceTuning::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!AuSource) return;
    AuSource->clip = clip;
    AuSource->Play();
}

}  // namespace ts
