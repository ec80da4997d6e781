#include "garage/change_color.h"

#include "core/scene_refs.h"
#include "core/wrap_step.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "garage/paint_helpers.h"

namespace ts {
namespace {

using keys::Channel;
using paint::EntryAt;

void Show(const Ref<Slider>& slider, float value) {
    // Showing a loaded value must not feed back through the slider's callback: a slider whose range
    // is narrower than the stored value would otherwise rewrite the preview with its clamped value.
    if (slider) slider->SetValueWithoutNotify(value);
}

}  // namespace

void ChangeColor::Start() {
    if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
    // The catalogue loads the stored selection when it wakes, so this is the stored car whichever
    // of the two starts first.
    if (CarSelectorScript) CarSelected = CarSelectorScript->CarSelected;
    UpdateAllValues();
    LoadColor();
    UpdateUI();
    if (UsePaintParticles && !PaintParticles)
        if (ParticleSystem* own = GetComponent<ParticleSystem>()) PaintParticles = own;
}

void ChangeColor::OnEnable() {
    if (!started()) return;
    // Switching the object off ended every sequence, the pulse included; a pulse that outlived the
    // component being disabled ends at its next step, as it is no longer the newest.
    ++pulse_generation_;
    IsPulseAnimation = false;
    if (NeonPulseSpeed > 0.f) StartPulse();
}

void ChangeColor::SetCarSelected(int car) {
    CarSelected = car;
    LoadColor();
    UpdateUI();
}

void ChangeColor::SetR(float value) {
    R = value;
    UpdateAllValues();
}
void ChangeColor::SetG(float value) {
    G = value;
    UpdateAllValues();
}
void ChangeColor::SetB(float value) {
    B = value;
    UpdateAllValues();
}
void ChangeColor::SetGloss(float value) {
    Glossiness = value;
    UpdateAllValues();
}
void ChangeColor::SetMetal(float value) {
    Metallic = value;
    UpdateAllValues();
}
void ChangeColor::SetGlassR(float value) {
    gR = value;
    UpdateAllValues();
}
void ChangeColor::SetGlassG(float value) {
    gG = value;
    UpdateAllValues();
}
void ChangeColor::SetGlassB(float value) {
    gB = value;
    UpdateAllValues();
}
void ChangeColor::SetGlassA(float value) {
    gA = value;
    UpdateAllValues();
}
void ChangeColor::SetWheelR(float value) {
    w1R = value;
    UpdateAllValues();
}
void ChangeColor::SetWheelG(float value) {
    w1G = value;
    UpdateAllValues();
}
void ChangeColor::SetWheelB(float value) {
    w1B = value;
    UpdateAllValues();
}
void ChangeColor::SetNeonR(float value) {
    nR = value;
    UpdateAllValues();
}
void ChangeColor::SetNeonG(float value) {
    nG = value;
    UpdateAllValues();
}
void ChangeColor::SetNeonB(float value) {
    nB = value;
    UpdateAllValues();
}
void ChangeColor::SetNeonPulseSpeed(float value) {
    NeonPulseSpeed = value;
    UpdateAllValues();
}

void ChangeColor::SetLivery(int liv) {
    if (!EntryAt(Livery, liv)) {
        // A livery button past the end of the list: keep the car's livery rather than store a
        // number that shows nothing.
        Warn("livery button " + std::to_string(liv), "no such predefined livery; nothing changed");
        return;
    }
    SelectedLivery = liv;
    ShowPicture(EntryAt(Mat, CarSelected), props::kMainTex, Livery[liv]);
    engine().store().WriteInt(keys::Livery(CarSelected), liv);
    UpdateAllValues();
}

void ChangeColor::PlateNext() {
    StepPlate(+1);
}
void ChangeColor::PlatePrevious() {
    StepPlate(-1);
}

void ChangeColor::PlateText(std::string text) {
    PlateTextValue = std::move(text);
    if (TextMesh* label = PlateLabel()) label->text = PlateTextValue;
    UpdateAllValues();
}

void ChangeColor::decalNext() {
    StepDecal(+1);
}
void ChangeColor::decalPrevious() {
    StepDecal(-1);
}

void ChangeColor::ConfirmColor() {
    PlayButtonSound();
    PersistentStore& store = engine().store();
    const int c = CarSelected;
    store.WriteFloat(keys::BodyColor(c, Channel::R), R);
    store.WriteFloat(keys::BodyColor(c, Channel::G), G);
    store.WriteFloat(keys::BodyColor(c, Channel::B), B);
    store.WriteFloat(keys::Gloss(c), Glossiness);
    store.WriteFloat(keys::Metal(c), Metallic);
    store.WriteInt(keys::Livery(c), SelectedLivery);
    store.WriteFloat(keys::Glass(c, Channel::R), gR);
    store.WriteFloat(keys::Glass(c, Channel::G), gG);
    store.WriteFloat(keys::Glass(c, Channel::B), gB);
    store.WriteFloat(keys::Glass(c, Channel::A), gA);
    store.WriteFloat(keys::RimColor(c, Channel::R), w1R);
    store.WriteFloat(keys::RimColor(c, Channel::G), w1G);
    store.WriteFloat(keys::RimColor(c, Channel::B), w1B);
    store.WriteFloat(keys::NeonColor(c, Channel::R), nR);
    store.WriteFloat(keys::NeonColor(c, Channel::G), nG);
    store.WriteFloat(keys::NeonColor(c, Channel::B), nB);
    store.WriteFloat(keys::PulseSpeed(c), NeonPulseSpeed);
    store.WriteFloat(keys::SmokeColor(c, Channel::R), sR);
    store.WriteFloat(keys::SmokeColor(c, Channel::G), sG);
    store.WriteFloat(keys::SmokeColor(c, Channel::B), sB);
    store.WriteInt(keys::Plate(c), PlateIndex);
    store.WriteString(keys::PlateText(c), PlateTextValue);
    store.WriteInt(keys::WindShieldDecal(c), DecalsIndex);
    UpdateAllValues();
}

void ChangeColor::LoadColor() {
    const PersistentStore& store = engine().store();
    const int c = CarSelected;
    R = store.ReadFloat(keys::BodyColor(c, Channel::R), 0.f);
    G = store.ReadFloat(keys::BodyColor(c, Channel::G), 0.f);
    B = store.ReadFloat(keys::BodyColor(c, Channel::B), 0.f);
    Glossiness = store.ReadFloat(keys::Gloss(c), keys::kDefaultGloss);
    Metallic = store.ReadFloat(keys::Metal(c), 0.f);

    SelectedLivery = store.ReadInt(keys::Livery(c), 0);
    if (std::optional<int> slot = keys::PaintedLiverySlot(SelectedLivery))
        ShowPaintedLivery(*slot);
    else
        ShowPredefinedLivery(SelectedLivery);

    gR = store.ReadFloat(keys::Glass(c, Channel::R), 0.f);
    gG = store.ReadFloat(keys::Glass(c, Channel::G), 0.f);
    gB = store.ReadFloat(keys::Glass(c, Channel::B), 0.f);
    gA = store.ReadFloat(keys::Glass(c, Channel::A), keys::kDefaultGlassAlpha);
    nR = store.ReadFloat(keys::NeonColor(c, Channel::R), 0.f);
    nG = store.ReadFloat(keys::NeonColor(c, Channel::G), 0.f);
    nB = store.ReadFloat(keys::NeonColor(c, Channel::B), 0.f);
    NeonPulseSpeed = store.ReadFloat(keys::PulseSpeed(c), 0.f);
    w1R = store.ReadFloat(keys::RimColor(c, Channel::R), keys::kDefaultRimChannel);
    w1G = store.ReadFloat(keys::RimColor(c, Channel::G), keys::kDefaultRimChannel);
    w1B = store.ReadFloat(keys::RimColor(c, Channel::B), keys::kDefaultRimChannel);

    PlateIndex = store.ReadInt(keys::Plate(c), 0);
    ShowPlate();

    // The text a confirm stores follows the loaded car too: keeping the previous car's text here
    // would overwrite this car's plate with it on the next confirm, even one made for its paint.
    PlateTextValue = StoredPlateText();
    if (TextMesh* label = PlateLabel()) label->text = PlateTextValue;

    DecalsIndex = store.ReadInt(keys::WindShieldDecal(c), 0);
    // A stored 0 means "no decal", unlike decal picture 0 that the arrows reach; a stored number
    // past the list shows no decal either, and is kept for a later, longer list.
    std::shared_ptr<Texture> decal = DecalsIndex == 0 ? CompleteAlpha : paint::SharedAt(Decals, DecalsIndex);
    if (DecalsIndex != 0 && !decal) {
        if (!Decals.empty())
            Warn("stored decal " + std::to_string(DecalsIndex), "no such decal; showing none");
        decal = CompleteAlpha;
    }
    ShowPicture(EntryAt(GMat, c), props::kDecalsLayer, decal);

    UpdateAllValues();
}

void ChangeColor::UpdateUI() {
    UpdateAllValues();
    Show(CarColorRed, R);
    Show(CarColorGreen, G);
    Show(CarColorBlue, B);
    Show(CarGloss, Glossiness);
    Show(CarMetal, Metallic);
    Show(NeonRslider, nR);
    Show(NeonGslider, nG);
    Show(NeonBslider, nB);
    Show(NeonPulseSlider, NeonPulseSpeed);
    Show(GlassRslider, gR);
    Show(GlassGslider, gG);
    Show(GlassBslider, gB);
    Show(WheelRslider, w1R);
    Show(WheelGslider, w1G);
    Show(WheelBslider, w1B);
    if (PlateTextText) PlateTextText->SetTextWithoutNotify(StoredPlateText());
}

void ChangeColor::NextSection() {
    PlayButtonSound();
    Section = Section == 2 ? 1 : Section + 1;
    ShowSection();
    UpdateAllValues();
}

void ChangeColor::PaintStart() {
    // A scene that set up a source elsewhere keeps it when this object has none.
    if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
    paint::PlayOn(AuSource, SprayLoadSound);
}

void ChangeColor::PlayPaintParticles() {
    if (!UsePaintParticles || !PaintParticles || !PaintPanel || !PaintPanel->activeInHierarchy()) return;
    PaintParticles->startColor = Paint;
    PaintParticles->Play();
}

Sequence ChangeColor::NeonPulseAnimation() {
    const uint64_t mine = pulse_generation_;
    // Read afresh at every step; a newer pulse reads as speed 0 to this one, which then ends.
    auto speed = [this, mine] { return mine == pulse_generation_ ? NeonPulseSpeed : 0.f; };
    auto step = [this](float intensity) {
        Nintensity = intensity;
        if (Material* m = EntryAt(Nmat, CarSelected))
            m->SetColor(props::kColor, paint::Opaque(PulseColor.r * intensity, PulseColor.g * intensity,
                                                     PulseColor.b * intensity));
    };
    while (speed() > 0.f) {
        float intensity = 1.f;
        while (intensity > 0.f && speed() > 0.f) {
            intensity -= engine().time().deltaTime * speed();
            step(intensity);
            co_await NextFrame();
        }
        intensity = 0.f;
        while (intensity < 1.f && speed() > 0.f) {
            intensity += engine().time().deltaTime * speed();
            step(intensity);
            co_await NextFrame();
        }
    }
    // Ending by itself frees the way for the next pulse even when the speed was changed without
    // going through the screen's setters.
    if (mine == pulse_generation_) IsPulseAnimation = false;
    co_await NextFrame();
}

std::string ChangeColor::Describe() const {
    return Str("car=", CarSelected, " livery=", SelectedLivery, " plate=", PlateIndex, " decal=", DecalsIndex,
               " section=", Section, IsPulseAnimation ? " pulsing" : "");
}

void ChangeColor::UpdateAllValues() {
    Paint = paint::Opaque(R, G, B);
    Glass = Color{gR, gG, gB, gA};
    Wheel1 = paint::Opaque(w1R, w1G, w1B);
    neon = paint::Opaque(nR, nG, nB);
    if (Material* body = EntryAt(Mat, CarSelected)) {
        body->SetColor(props::kColor, Paint);
        body->SetFloat(props::kGlossiness, Glossiness);
        body->SetFloat(props::kMetallic, Metallic);
    }
    if (Material* glass = EntryAt(GMat, CarSelected)) glass->SetColor(props::kColor, Glass);
    if (Material* light = EntryAt(Nmat, CarSelected)) light->SetColor(props::kColor, neon);
    if (Material* rim = EntryAt(w1Mat, CarSelected)) rim->SetColor(props::kColor, Wheel1);
    PulseColor = neon;
    if (NeonPulseSpeed > 0.f) {
        if (!IsPulseAnimation) StartPulse();
        return;
    }
    Nintensity = 1.f;
    // A running pulse sees the speed at its next step and ends; the steady colour is already shown.
    IsPulseAnimation = false;
}

void ChangeColor::StartPulse() {
    ++pulse_generation_;
    IsPulseAnimation = true;
    // An inactive object runs no sequences: no pulse is counted as running then, and switching the
    // object on starts one (OnEnable).
    if (StartSequence(NeonPulseAnimation()) == 0) IsPulseAnimation = false;
}

void ChangeColor::ShowPicture(Material* material, std::string_view property,
                              const std::shared_ptr<Texture>& picture) {
    if (material) material->SetTexture(property, picture);
}

void ChangeColor::ShowPredefinedLivery(int liv) {
    if (Livery.empty()) return;
    if (!EntryAt(Livery, liv)) {
        // A save made with a longer livery list: show the first livery, keep the stored number.
        Warn("stored livery " + std::to_string(liv), "no such predefined livery; showing livery 0");
        liv = 0;
    }
    ShowPicture(EntryAt(Mat, CarSelected), props::kMainTex, Livery[liv]);
}

void ChangeColor::ShowPaintedLivery(int slot) {
    paint::PaintedLivery painted =
        paint::LoadPaintedLivery(paint::LiveryFolder(LiveryFolder), CarSelected, slot);
    switch (painted.status) {
        case paint::LiveryLoadStatus::Loaded:
            ShowPicture(EntryAt(Mat, CarSelected), props::kMainTex, painted.texture);
            return;
        case paint::LiveryLoadStatus::NoFolder:
            return;  // nothing was ever painted: the body keeps its picture
        case paint::LiveryLoadStatus::NoFile:
            Warn("painted livery", painted.error + "; the body keeps its picture");
            return;
        case paint::LiveryLoadStatus::Unreadable:
            // The player painted this: say once why it does not show (the notice is logged too).
            // The file is left as it is.
            if (reported_.insert(painted.error).second)
                engine().Notify("A painted livery could not be read and is not shown (" + painted.error +
                                ").");
            else
                Warn("painted livery", painted.error + "; the body keeps its picture");
            return;
    }
}

void ChangeColor::ShowPlate() {
    if (!PlateMaterial || Plates.empty()) return;
    int shown = PlateIndex;
    if (!EntryAt(Plates, shown)) {
        Warn("stored plate " + std::to_string(PlateIndex), "no such plate picture; showing plate 0");
        shown = 0;
    }
    PlateMaterial->SetTexture(props::kMainTex, Plates[shown]);
}

void ChangeColor::StepPlate(int delta) {
    PlateIndex = WrapStep(PlateIndex, delta, Plates.size());
    if (PlateMaterial && EntryAt(Plates, PlateIndex))
        PlateMaterial->SetTexture(props::kMainTex, Plates[PlateIndex]);
    UpdateAllValues();
}

void ChangeColor::StepDecal(int delta) {
    DecalsIndex = WrapStep(DecalsIndex, delta, Decals.size());
    // The arrows show decal picture 0 at index 0 as well; only a loaded car shows CompleteAlpha.
    if (EntryAt(Decals, DecalsIndex))
        ShowPicture(EntryAt(GMat, CarSelected), props::kDecalsLayer, Decals[DecalsIndex]);
    UpdateAllValues();
}

void ChangeColor::ShowSection() {
    const bool body = Section == 1;
    if (SectionText) SectionText->text = body ? "Body" : "Details";
    SetShown(BodySection, body);
    SetShown(DetailsSection, !body);
}

TextMesh* ChangeColor::PlateLabel() const {
    if (CarSelected < 0 || static_cast<size_t>(CarSelected) >= PlateTexts.size()) return nullptr;
    return PlateTexts[CarSelected].get();
}

std::string ChangeColor::StoredPlateText() const {
    return engine().store().ReadString(keys::PlateText(CarSelected), keys::kDefaultPlateText);
}

void ChangeColor::PlayButtonSound() {
    paint::PlayOn(AuSource, ButtonSound);
}

void ChangeColor::Warn(const std::string& what, const std::string& detail) {
    Log::Warn(Str("paint screen, car ", CarSelected, ": ", what, ": ", detail));
}

}  // namespace ts
