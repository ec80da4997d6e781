/*
 * Puts the player's stored tuning on a car. The setup call fills in the part lists and plate
 * labels, Start reads the selections and plate text from the store into fields, and UpdateTuning
 * shows them. CarNumber has to be right before Start, because it is part of the keys read there.
 */
#include "loaders/tuning_loader.h"

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {

TuningLoader& TuningLoader::SetUpFromBuiltCar(GameObject& car, int car_index) {
    auto& loader = car.AddComponent<TuningLoader>();
    loader.CarNumber = car_index;
    loader.FillFrom(car);
    // A plate whose node or text component is missing is skipped, so PlateText gains two labels at
    // most here.
    for (const char* plate : {"Body/PlateFront/PlateText", "Body/PlateRear/PlateText"})
        if (Transform* t = car.transform().Find(plate))
            if (TextMesh* text = t->gameObject().GetComponent<TextMesh>())
                loader.PlateText.emplace_back(text);
    return loader;
}

void TuningLoader::Start() {
    const PersistentStore& store = engine().store();
    auto selected = [&](keys::BodyPart part) {
        return store.ReadInt(keys::PartSelected(CarNumber, part), 0);
    };
    FrontBumperSelected = selected(keys::BodyPart::FrontBumper);
    RearBumperSelected = selected(keys::BodyPart::RearBumper);
    SideSkirtSelected = selected(keys::BodyPart::SideSkirt);
    HoodSelected = selected(keys::BodyPart::Hood);
    RoofSelected = selected(keys::BodyPart::Roof);
    SpoilerSelected = selected(keys::BodyPart::Spoiler);
    WheelSelected = selected(keys::BodyPart::Wheels);
    // Must come before UpdateTuning, which copies this text to the plates. With LoadPlate off the
    // labels keep the text they have.
    if (LoadPlate) PlateTextLoaded = store.ReadString(keys::PlateText(CarNumber), keys::kDefaultPlateText);
    UpdateTuning(FrontBumperSelected, RearBumperSelected, SideSkirtSelected, HoodSelected, RoofSelected,
                 SpoilerSelected, WheelSelected);
}

void TuningLoader::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe) {
    ShowBodyKit({FrontBumpers, RearBumpers, SideSkirts, Hoods, Roofs, spoilers},
                {FrBump, ReBump, SiSk, Ho, Ro, spo}, reported_, "TuningLoader");
    if (!WheelFL.empty()) ShowWheelSet({WheelFR, WheelRR, WheelFL, WheelRL}, whe, reported_, "TuningLoader");
    if (LoadPlate)
        for (const Ref<TextMesh>& plate : PlateText)
            if (plate) plate->text = PlateTextLoaded;
}

}  // namespace ts
