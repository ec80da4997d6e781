#pragma once
// The performance screen: engine, turbo, brake, clutch and N2O stages for the car on the turntable.
// Fitting a stage stores it per car index (the driving scenes read it back) and recomputes one of the
// car's three figures, which goes into the catalogue row, the store (per car name) and a slider.
//
// Turbo, clutch and N2O each store the torque as stock torque plus their own bonus, under the one
// "_TurboStats" key (the last fitted wins there). The bars show the car's figures as it drives
// (`content` set: FiguresWith, where the three bonuses add up), else the catalogue row's.

#include <memory>
#include <string>
#include <vector>

#include "content/garage_content.h"
#include "core/money.h"
#include "garage/car_edit_listener.h"
#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ts {

class PerformanceTuning : public Component, public CarEditListener {
  public:
    // Stage records. Stage 0 of every list is the stock state: always owned, never priced.
    struct Engine {
        int price = 0;
        float HP = 0.f;  // added to the stock horse power
        bool Bought = false;
    };
    struct Turbo {
        int price = 0;
        float NM = 0.f;  // added to the stock torque
        bool Bought = false;
    };
    struct Brake {
        int price = 0;
        float BNM = 0.f;  // added to the stock brake torque
        bool Bought = false;
    };
    struct N2O {
        int price = 0;
        float NM = 0.f;  // added to the stock torque
        bool Bought = false;
    };
    struct Clutch {
        int price = 0;
        float NM = 0.f;  // added to the stock torque
        bool Bought = false;
    };
    // One catalogue car; row i belongs to car index i.
    struct Cars {
        std::string CarName;  // prefix of the bought-flag and statistics keys
        std::vector<Engine> CarEngine;
        std::vector<Turbo> CarTurbo;
        std::vector<Brake> CarBrake;
        std::vector<N2O> CarN2O;
        std::vector<Clutch> CarClutch;
        // Stock figures, the base every stage bonus is added to.
        float Torque = 0.f;
        float HorsePower = 0.f;
        float BrakeTorque = 0.f;
    };

    std::vector<Cars> car;
    Ref<Text> LevelText;  // "Stage 2"
    Ref<Text> PerformancePrice;
    Ref<GameObject> Buy;
    Ref<GameObject> Fit;
    Ref<GameObject> NotMoney;
    Ref<Slider> CarTorqueUI;
    Ref<Slider> CarHpUI;
    Ref<Slider> CarBrakeUI;
    int CategorySelected = 0;  // 0 engine, 1 turbo, 2 brake, 3 clutch, 4 N2O
    // One picture per category; its length is how many categories the arrows cycle through.
    std::vector<std::string> CategoryImage;
    Ref<Image> CategoryImageUI;
    Ref<Image> NextCategoryImageUI;
    Ref<Image> PreviuosCategoryImageUI;
    Ref<AudioSource> AuSource;  // the source on this object, looked up at start
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> BuySound;
    std::shared_ptr<AudioClip> NotMoneySound;
    std::vector<std::shared_ptr<AudioClip>> FitSound;  // played in turn, one per fit
    Ref<CarSelector> CarSelectorScript;                // the catalogue on this object, looked up at start
    int CarSelected = 0;
    // The stage of each category on the screen, fitted or previewed.
    int EngineLevelSelected = 0;
    int TurboLevelSelected = 0;
    int BrakeLevelSelected = 0;
    int ClutchLevelSelected = 0;
    int N2OLevelSelected = 0;
    int Money = money::kStartMoney;  // the wallet's balance as last read
    bool AutoInstallParts = true;  // fit a stage right after buying it
    // The tables the bars read the car's figures from (owned by the engine's resources); unset,
    // the bars show the catalogue row.
    const GarageContent* content = nullptr;

    void Start() override;

    // Makes `car` the car on the screen and loads its stages and figures.
    void SetCarSelected(int car) override;
    // Changes the category; a stage previewed in the category left is dropped.
    void NextCategory();
    void PreviousCategory();
    // Previews (stores nothing, changes no figure) the next or previous stage.
    void NextLevel();
    void PreviousLevel();
    void BuyPerformance();
    void FitPerformance();
    void NotMoneyBack();

    void LoadPurchasedTuning();
    void Load();
    void UpdateAllValues();
    void UpdateCarStatsSlider();

  private:
    Cars* ShownRow();
    CarSelector::Cars* CatalogueRow();
    void LoadCar();
    void StepCategory(int delta);
    void StepLevel(int delta);
    void ShowLevelText();
    void ShowCategoryImages();
    void Play(const std::shared_ptr<AudioClip>& clip);

    int FSTP = 0;  // the FitSound clip of the next fit
};

}  // namespace ts
