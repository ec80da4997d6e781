#pragma once
// The paint screen: body paint (colour, glossiness, metallic), predefined liveries, glass tint, rim
// and neon colours with an optional neon pulse, the number-plate picture and text, and a windshield
// decal, for the car the catalogue shows. Every change is previewed on the car's materials at once;
// only the livery choice is stored at once, everything else when the player confirms (for free).
// Showing another car drops unconfirmed changes and loads that car's stored look.
//
// Saved per car index: 3RedMat/GreenMat/BlueMat, 3GlossMat, 3MetalMat, 3Livery, 3GlassR..A,
// 3wheel1R..B, 3neonR..B, 3PulseSpeed, 3smokeR..B, Plate3, Plate_Text3, WindShield_Decal3.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "garage/car_edit_listener.h"
#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ts {

class ChangeColor : public Component, public CarEditListener {
  public:
    // Per-car lists (Mat, GMat, w1Mat, Nmat, PlateTexts) are indexed by catalogue car index.
    Color Paint = colors::kBlack;  // (R, G, B, 1)
    std::vector<std::shared_ptr<Material>> Mat;
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float Glossiness = keys::kDefaultGloss;
    float Metallic = 0.f;
    std::vector<std::shared_ptr<Texture>> Livery;  // livery number = position; shared by all cars
    int SelectedLivery = 0;                        // a predefined livery number, or 99 + painted slot (0..5)
    Color Glass = colors::kBlack;                  // (gR, gG, gB, gA)
    std::vector<std::shared_ptr<Material>> GMat;
    float gR = 0.f;
    float gG = 0.f;
    float gB = 0.f;
    float gA = keys::kDefaultGlassAlpha;
    Color Wheel1 = colors::kWhite;  // (w1R, w1G, w1B, 1)
    std::vector<std::shared_ptr<Material>> w1Mat;
    float w1R = keys::kDefaultRimChannel;
    float w1G = keys::kDefaultRimChannel;
    float w1B = keys::kDefaultRimChannel;
    Color neon = colors::kBlack;  // (nR, nG, nB, 1)
    std::vector<std::shared_ptr<Material>> Nmat;
    float nR = 0.f;
    float nG = 0.f;
    float nB = 0.f;
    float NeonPulseSpeed = 0.f;     // intensity units per second; 0 or less: steady neon
    bool IsPulseAnimation = false;  // a pulse sequence is running
    // Tyre smoke: only stored on confirm; nothing in the garage shows it.
    float sR = 0.f;
    float sG = 0.f;
    float sB = 0.f;
    std::shared_ptr<Material> PlateMaterial;  // one plate material for every car
    std::vector<std::shared_ptr<Texture>> Plates;
    int PlateIndex = 0;
    std::vector<Ref<TextMesh>> PlateTexts;
    std::string PlateTextValue = std::string(keys::kDefaultPlateText);  // the text a confirm stores
    std::vector<std::shared_ptr<Texture>> Decals;
    int DecalsIndex = 0;                     // 0: no decal
    std::shared_ptr<Texture> CompleteAlpha;  // fully transparent: the "no decal" of a loaded car
    Ref<AudioSource> AuSource;
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> SprayLoadSound;
    Ref<GameObject> PaintPanel;  // paint particles play only while it is shown
    bool UsePaintParticles = true;
    Ref<ParticleSystem> PaintParticles;  // taken from this object at start when not set up
    Ref<Text> SectionText;               // "Body" / "Details"
    int Section = 1;                     // 1 body, 2 details
    Ref<GameObject> BodySection;
    Ref<GameObject> DetailsSection;
    Ref<Slider> CarColorRed;
    Ref<Slider> CarColorGreen;
    Ref<Slider> CarColorBlue;
    Ref<Slider> CarGloss;
    Ref<Slider> CarMetal;
    Ref<Slider> NeonRslider;
    Ref<Slider> NeonGslider;
    Ref<Slider> NeonBslider;
    Ref<Slider> NeonPulseSlider;  // optional
    Ref<Slider> GlassRslider;     // glass opacity has no slider
    Ref<Slider> GlassGslider;
    Ref<Slider> GlassBslider;
    Ref<Slider> WheelRslider;
    Ref<Slider> WheelGslider;
    Ref<Slider> WheelBslider;
    Ref<InputField> PlateTextText;
    Ref<CarSelector> CarSelectorScript;  // the catalogue on this object, found at start
    int CarSelected = 0;                 // the shown car
    // Where painted liveries are read from; empty: "Livery" in the working directory. The scene
    // set-up points it at the save folder's Livery/ so liveries live beside the store.
    std::filesystem::path LiveryFolder;

    void Start() override;
    // The pulse ends with the object's sequences when it is switched off; coming back resumes it.
    void OnEnable() override;

    // The catalogue's hand-over: shows `car` with its stored look and puts it on the controls.
    void SetCarSelected(int car) override;

    void SetR(float value);
    void SetG(float value);
    void SetB(float value);
    void SetGloss(float value);
    void SetMetal(float value);
    void SetGlassR(float value);
    void SetGlassG(float value);
    void SetGlassB(float value);
    void SetGlassA(float value);
    void SetWheelR(float value);
    void SetWheelG(float value);
    void SetWheelB(float value);
    void SetNeonR(float value);
    void SetNeonG(float value);
    void SetNeonB(float value);
    // Above 0 starts the pulse (one at a time); 0 or less makes the neon steady at full colour.
    void SetNeonPulseSpeed(float value);
    // Picks predefined livery `liv` and stores it at once. A number outside Livery changes nothing.
    void SetLivery(int liv);
    void PlateNext();
    void PlatePrevious();
    void PlateText(std::string text);
    void decalNext();
    void decalPrevious();
    // Stores every value of the shown car. Free: no money changes hands.
    void ConfirmColor();
    // Reads the shown car's stored look (with the fresh-store defaults) and shows it.
    void LoadColor();
    // Shows the current values on the sliders and the car's stored plate text in the text field.
    void UpdateUI();
    void NextSection();
    void PaintStart();
    void PlayPaintParticles();
    // The pulse: fades the neon from full to dark and back at NeonPulseSpeed per second, one step
    // per frame, on whichever car is shown at that step, until the speed drops to 0 or less.
    Sequence NeonPulseAnimation();

    std::string Describe() const override;

  private:
    void UpdateAllValues();
    void StartPulse();
    void ShowPicture(Material* material, std::string_view property, const std::shared_ptr<Texture>& picture);
    void ShowPredefinedLivery(int liv);
    void ShowPaintedLivery(int slot);
    void ShowPlate();
    void StepPlate(int delta);
    void StepDecal(int delta);
    void ShowSection();
    TextMesh* PlateLabel() const;  // the shown car's plate label, or null
    std::string StoredPlateText() const;
    void PlayButtonSound();
    void Warn(const std::string& what, const std::string& detail);

    float Nintensity = 1.f;             // current pulse intensity, 0..1 (a ramp may overshoot slightly)
    Color PulseColor = colors::kBlack;  // the neon colour the pulse scales
    // Each new pulse gets the next number; an older pulse that sees another number ends, so two
    // can never run side by side (a speed dropped and raised again within one frame, a pulse that
    // outlived its component being switched off).
    uint64_t pulse_generation_ = 0;
    std::set<std::string> reported_;  // bad livery files already shown to the player
};

}  // namespace ts
