#pragma once
// The body-kit screen: front and rear bumpers, side skirts, hood, roof, spoiler and wheels. Every
// car carries all its alternative parts as hidden objects; the screen shows one entry of each
// category, previews entries, buys them with the garage money and fits them.
//
// Saved: per car name and entry a bought flag (Coupe_Hood_2 = 1), per car index and category the
// fitted entry (3HoodSelected = 2), which is all the driving scenes need to rebuild the kit.

#include <memory>
#include <string>
#include <vector>

#include "core/money.h"
#include "garage/car_edit_listener.h"
#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ts {

// Entry 0 of every list is the car's stock part: always owned, never priced.
struct FrontBumperParts {
    Ref<GameObject> FrontBumper;
    int Price = 0;
    bool unlocked = false;  // rebuilt from the store
};
struct RearBumperParts {
    Ref<GameObject> RearBumper;
    int Price = 0;
    bool unlocked = false;
};
struct SideSkirtParts {
    Ref<GameObject> SideSkirt;
    int Price = 0;
    bool unlocked = false;
};
struct HoodsParts {
    Ref<GameObject> Hood;
    int Price = 0;
    bool unlocked = false;
};
struct RoofsParts {
    Ref<GameObject> Roof;
    int Price = 0;
    bool unlocked = false;
};
struct SpoilersParts {
    Ref<GameObject> Spoiler;
    int Price = 0;
    bool unlocked = false;
};
struct WheelsParts {
    Ref<GameObject> WheelFR;
    Ref<GameObject> WheelRR;
    Ref<GameObject> WheelFL;
    Ref<GameObject> WheelRL;
    int Price = 0;
    bool unlocked = false;
};

// One catalogue car's parts; row i belongs to car index i.
struct TuningCars {
    std::string CarName;  // prefix of the bought-flag keys
    std::vector<FrontBumperParts> FrontBumpers;
    std::vector<RearBumperParts> RearBumpers;
    std::vector<SideSkirtParts> SideSkirts;
    std::vector<HoodsParts> Hoods;
    std::vector<RoofsParts> Roofs;
    std::vector<SpoilersParts> spoilers;
    std::vector<WheelsParts> Wheels;
};

class TuningController : public Component, public CarEditListener {
  public:
    std::vector<TuningCars> TuningCar;
    Ref<CarSelector> CarSelectorScript;  // the catalogue on this object, looked up at start
    int TuningCarSelected = 0;
    int CategorySelected = 0;  // 0 front bumper .. 6 wheels
    // One picture per category; its length is how many categories the arrows cycle through.
    std::vector<std::string> CategoryImage;
    Ref<Image> CategoryImageUI;
    // The entry of each category shown on the car, fitted or previewed.
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;
    int Money = money::kStartMoney;  // the wallet's balance as last read
    Ref<Text> Locked;
    Ref<Text> PartPrice;
    Ref<GameObject> Buy;
    Ref<GameObject> Fit;
    Ref<GameObject> NotMoney;
    Ref<AudioSource> AuSource;  // the source on this object, looked up at start
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> BuySound;
    std::shared_ptr<AudioClip> NotMoneySound;
    std::vector<std::shared_ptr<AudioClip>> FitSound;  // played in turn, one per fit
    bool AutoInstallParts = true;                      // fit an entry right after buying it

    void Start() override;

    // Makes `car` the tuned car and shows its saved kit; the current category stays.
    void SetCarSelected(int car) override;
    void NextTuningCategory();
    void PreviousTuningCategory();
    // Previews (shows, stores nothing) the next or previous entry of the current category.
    void NextTuningPart();
    void PreviousTuningPart();
    void BuyPart();
    // Stores the current category's shown entry as fitted; other categories' previews are not.
    void SelectTuningPart();
    // Drops every preview and shows the saved kit again.
    void Back();
    void NotMoneyBack();

    // Re-reads the tuned car's bought flags and fitted entries, then shows them.
    void Load();
    void ShowParts();
    void UpdateAllValues();

  private:
    TuningCars* TunedRow();
    void StepCategory(int delta);
    void StepPart(int delta);
    void Play(const std::shared_ptr<AudioClip>& clip);

    int FSTP = 0;  // the FitSound clip of the next fit
};

}  // namespace ts
