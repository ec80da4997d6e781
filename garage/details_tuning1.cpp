/*
 * Carries six suspension values between the store, the sliders and the model of one car. Start
 * takes the car index from the catalogue, Load fills the six fields from the store and moves the
 * parts, and the sliders are then set from the same fields. A slider movement goes through its
 * setter, which checks the number, keeps it in the field and moves the parts that depend on it.
 * Back writes the fields to the store. These steps find their car through CarSelected, which
 * ShownRow turns into a row or null.
 */
#include "garage/details_tuning1.h"

#include <cmath>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace ts {
namespace {

using Detail = keys::SuspensionDetail;

void PlaceAt(const Ref<GameObject>& part, const glm::vec3& local_position) {
    if (part) part->transform().SetLocalPosition(local_position);
}

// Camber turns a wheel about its local Y axis; the right-hand wheel turns the other way.
void TurnBy(const Ref<GameObject>& wheel, float degrees) {
    if (wheel) wheel->transform().SetLocalEulerAngles({0.f, degrees, 0.f});
}

// Works on a copy, so the row's stock position stays as it was: a stock x of 0.8 with an offset of
// 0.05 gives 0.85, with y and z unchanged.
glm::vec3 AlongX(glm::vec3 stock, float offset) {
    stock.x += offset;
    return stock;
}

void Show(const Ref<Slider>& slider, float value) {
    if (slider) slider->AssignValue(value);
}

}  // namespace

void DetailsTuning1::Awake() {
    // Bound once per screen and not per car change, since another round of AddListener would run
    // each setter twice.
    BindSliders();
}

void DetailsTuning1::Start() {
    // A component found on this object replaces the assigned reference; when there is none, the
    // assigned one stays in use.
    if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    // The catalogue loads the stored selection when it wakes, so its index is the saved car here
    // whichever of the two starts first.
    if (CarSelectorScript) CarSelected = CarSelectorScript->CarSelected;
    Load();
    SetUIelementsValues();
}

// The index has to change first, because Load and the setters fired by the sliders find their row
// through it. The sliders come last, as they show the fields Load has just filled.
void DetailsTuning1::SetCarSelected(int car) {
    SetEditedCar(car);
    Load();
    SetUIelementsValues();
}

// Without a row the six fields keep their former values, and a following SetUIelementsValues shows
// those.
void DetailsTuning1::Load() {
    Cars* row = ShownRow();
    if (!row) {
        Log::Warn(Str("DetailsTuning1: car ", CarSelected, " has no suspension row; nothing loaded"));
        return;
    }
    PersistentStore& store = engine().store();
    // Replaces a stored NaN or infinity by 0, so that it reaches neither the fields nor a
    // transform.
    auto read = [&](Detail detail) {
        const std::string key = keys::Suspension(row->name, detail);
        const float value = store.ReadFloat(key, 0.f);
        if (std::isfinite(value)) return value;
        Log::Warn(Str("DetailsTuning1: ", key, " holds no finite number; the car shows stock there"));
        return 0.f;
    };
    FrontCamber = read(Detail::FrontCamber);
    BackCamber = read(Detail::BackCamber);
    FrontOffset = read(Detail::FrontOffset);
    BackOffset = read(Detail::BackOffset);
    FrontHeight = read(Detail::FrontHeight);
    BackHeight = read(Detail::BackHeight);
    // Camber writes a wheel's rotation and offset its position, so these calls do not undo one
    // another.
    ApplyFrontCamber(*row);
    ApplyBackCamber(*row);
    ApplyFrontOffset(*row);
    ApplyBackOffset(*row);
    ApplyHeight(*row);
}

// Each slider fires its setter with the value it is given, which re-applies what Load applied.
void DetailsTuning1::SetUIelementsValues() {
    Show(FrontCamberSlider, FrontCamber);
    Show(RearCamberSlider, BackCamber);
    Show(FrontOffSetSlider, FrontOffset);
    Show(RearOffSetSlider, BackOffset);
    Show(FrontHeighSlider, FrontHeight);
    Show(RearHeighSlider, BackHeight);
}

// With no row for the car the field still takes the value and only the model step is skipped. The
// other setters treat a missing row the same way.
void DetailsTuning1::SetFrontCamber(float value) {
    if (!Accept(value, "front camber")) return;
    FrontCamber = value;
    if (Cars* row = ShownRow()) ApplyFrontCamber(*row);
}

void DetailsTuning1::SetBackCamber(float value) {
    if (!Accept(value, "back camber")) return;
    BackCamber = value;
    if (Cars* row = ShownRow()) ApplyBackCamber(*row);
}

void DetailsTuning1::SetFrontOffSet(float value) {
    if (!Accept(value, "front offset")) return;
    FrontOffset = value;
    if (Cars* row = ShownRow()) ApplyFrontOffset(*row);
}

void DetailsTuning1::SetBackOffSet(float value) {
    if (!Accept(value, "back offset")) return;
    BackOffset = value;
    if (Cars* row = ShownRow()) ApplyBackOffset(*row);
}

void DetailsTuning1::SetFrontHeight(float value) {
    if (!Accept(value, "front height")) return;
    FrontHeight = value;
    if (Cars* row = ShownRow()) ApplyHeight(*row);
}

void DetailsTuning1::SetBackHeight(float value) {
    if (!Accept(value, "back height")) return;
    BackHeight = value;
}

// Writes the fields as they stand under the name of the current row, so they must already belong
// to that car: between SetEditedCar and Load they still hold the previous car's values. The click
// plays even when there is no row to store.
void DetailsTuning1::Back() {
    if (AuSource) {
        AuSource->clip = ButtonSound;
        AuSource->Play();
    }
    Cars* row = ShownRow();
    if (!row) {
        Log::Warn(Str("DetailsTuning1: car ", CarSelected, " has no suspension row; nothing stored"));
        return;
    }
    PersistentStore& store = engine().store();
    store.WriteFloat(keys::Suspension(row->name, Detail::FrontCamber), FrontCamber);
    store.WriteFloat(keys::Suspension(row->name, Detail::BackCamber), BackCamber);
    store.WriteFloat(keys::Suspension(row->name, Detail::FrontOffset), FrontOffset);
    store.WriteFloat(keys::Suspension(row->name, Detail::BackOffset), BackOffset);
    store.WriteFloat(keys::Suspension(row->name, Detail::FrontHeight), FrontHeight);
    store.WriteFloat(keys::Suspension(row->name, Detail::BackHeight), BackHeight);
}

// The pointer leads into the `car` vector, so it must not be kept across a change to that vector.
DetailsTuning1::Cars* DetailsTuning1::ShownRow() {
    if (CarSelected < 0 || CarSelected >= static_cast<int>(car.size())) return nullptr;
    return &car[CarSelected];
}

void DetailsTuning1::BindSliders() {
    using Setter = void (DetailsTuning1::*)(float);
    // Pairs each slider with its setter, so a new slider needs one more entry here. The references
    // are read during this call; a slider assigned later gets no listener.
    const std::pair<const Ref<Slider>*, Setter> bindings[] = {
        {&FrontCamberSlider, &DetailsTuning1::SetFrontCamber},
        {&RearCamberSlider, &DetailsTuning1::SetBackCamber},
        {&FrontOffSetSlider, &DetailsTuning1::SetFrontOffSet},
        {&RearOffSetSlider, &DetailsTuning1::SetBackOffSet},
        {&FrontHeighSlider, &DetailsTuning1::SetFrontHeight},
        {&RearHeighSlider, &DetailsTuning1::SetBackHeight},
    };
    for (const auto& [slider, setter] : bindings) {
        if (!*slider) continue;
        // The slider may outlive the screen; a stale call is dropped.
        (*slider)->onValueChanged.AddListener([self = Ref<DetailsTuning1>(this), setter](float value) {
            if (self) (self.get()->*setter)(value);
        });
    }
}

// One NaN would spread, as stock plus NaN is NaN, and the part would lose its position. `what`
// only names the value in the log.
bool DetailsTuning1::Accept(float value, const char* what) const {
    if (std::isfinite(value)) return true;
    Log::Warn(Str("DetailsTuning1: refused a ", what, " that is not a finite number"));
    return false;
}

// The two sides get opposite signs: a camber of 3 turns the left wheel to 3 degrees and the right
// one to -3.
void DetailsTuning1::ApplyFrontCamber(Cars& row) {
    TurnBy(row.WheelFL, FrontCamber);
    TurnBy(row.WheelFR, -FrontCamber);
}

void DetailsTuning1::ApplyBackCamber(Cars& row) {
    TurnBy(row.WheelRL, BackCamber);
    TurnBy(row.WheelRR, -BackCamber);
}

// An offset of 0.05 adds 0.05 to the left wheel's stock x and takes 0.05 from the right one's, so
// the pair moves symmetrically.
void DetailsTuning1::ApplyFrontOffset(Cars& row) {
    PlaceAt(row.WheelFL, AlongX(row.StockWheelFL, FrontOffset));
    PlaceAt(row.WheelFR, AlongX(row.StockWheelFR, -FrontOffset));
}

void DetailsTuning1::ApplyBackOffset(Cars& row) {
    PlaceAt(row.WheelRL, AlongX(row.StockWheelRL, BackOffset));
    PlaceAt(row.WheelRR, AlongX(row.StockWheelRR, -BackOffset));
}

// Every write starts from the stock vector, so of several set axes the last one in X, Y, Z order
// decides, and with none set the height moves nothing.
void DetailsTuning1::ApplyHeight(Cars& row) {
    const bool flags[3] = {UpIsX, UpIsY, UpIsZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!flags[axis]) continue;
        // Body and tuning parts get the same shift, which keeps the distance between them. With
        // UpIsY, a stock body y of 0.5 and a height of -0.1 give 0.4.
        glm::vec3 body = row.StockBody;
        glm::vec3 tuning = row.StockTuning;
        body[axis] += FrontHeight;
        tuning[axis] += FrontHeight;
        PlaceAt(row.Body, body);
        PlaceAt(row.Tuning, tuning);
    }
}

}  // namespace ts
