#pragma once
// The suspension screen: wheel camber, wheel offset and ride height, front and rear, set with six
// sliders and shown at once on the car on the turntable. Every adjustment is computed from the stock
// positions set up per car, never from where a part stands now, so moving a slider back and forth
// never drifts. The values are stored only when the player leaves the screen.
//
// Saved: six floats per car name (Coupe_FrontCamber .. Coupe_BackHeight); absent reads 0, stock.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "garage/car_edit_listener.h"
#include "garage/car_selector.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/slider.h"

namespace ts {

class DetailsTuning1 : public Component, public DetailsEditListener {
  public:
    // One catalogue car; row i belongs to car index i. The part references are the objects whose
    // transforms are moved. Camber replaces a wheel's local rotation outright, so the wheel objects
    // must stand unrotated at stock.
    struct Cars {
        std::string name;  // prefix of the car's six keys
        Ref<GameObject> WheelFL;
        Ref<GameObject> WheelFR;
        Ref<GameObject> WheelRL;
        Ref<GameObject> WheelRR;
        Ref<GameObject> Body;
        Ref<GameObject> Tuning;  // moved together with the body
        // Stock local positions.
        glm::vec3 StockWheelFL{0.f};
        glm::vec3 StockWheelFR{0.f};
        glm::vec3 StockWheelRL{0.f};
        glm::vec3 StockWheelRR{0.f};
        glm::vec3 StockBody{0.f};
        glm::vec3 StockTuning{0.f};
    };

    std::vector<Cars> car;
    Ref<CarSelector> CarSelectorScript;  // the catalogue on this object, looked up at start
    int CarSelected = 0;
    Ref<AudioSource> AuSource;  // the source on this object, looked up at start
    std::shared_ptr<AudioClip> ButtonSound;
    // The body's local "up" axis for the ride height. With several set, the last of X, Y, Z wins.
    bool UpIsX = false;
    bool UpIsY = true;
    bool UpIsZ = false;
    // Each slider is bound to its setter when the screen wakes, so a scene only assigns them.
    Ref<Slider> FrontCamberSlider;
    Ref<Slider> RearCamberSlider;
    Ref<Slider> FrontOffSetSlider;
    Ref<Slider> RearOffSetSlider;
    Ref<Slider> FrontHeighSlider;
    Ref<Slider> RearHeighSlider;
    float FrontCamber = 0.f;  // degrees
    float BackCamber = 0.f;
    float FrontOffset = 0.f;  // scene units along the car's local X
    float BackOffset = 0.f;
    float FrontHeight = 0.f;  // scene units along the up axis
    // Stored and shown, but nothing on the model follows it.
    float BackHeight = 0.f;

    void Awake() override;
    void Start() override;

    // Shows and applies the saved details of `car`: the catalogue's three steps in one call.
    void SetCarSelected(int car);
    void SetEditedCar(int car) override { CarSelected = car; }
    // Reads the six saved values of the shown car and applies them to its model.
    void Load() override;
    void SetUIelementsValues() override;

    // Slider handlers: set one value and apply it at once, storing nothing. A value that is not a
    // finite number is refused with a log line and changes nothing.
    void SetFrontCamber(float value);
    void SetBackCamber(float value);
    void SetFrontOffSet(float value);
    void SetBackOffSet(float value);
    void SetFrontHeight(float value);
    void SetBackHeight(float value);

    // The details screen's back button: click sound, then the six values are stored.
    void Back();

  private:
    // Null while CarSelected lies outside `car`.
    Cars* ShownRow();
    void BindSliders();
    bool Accept(float value, const char* what) const;
    void ApplyFrontCamber(Cars& row);
    void ApplyBackCamber(Cars& row);
    void ApplyFrontOffset(Cars& row);
    void ApplyBackOffset(Cars& row);
    void ApplyHeight(Cars& row);
};

}  // namespace ts
