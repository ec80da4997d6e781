#pragma once
// The garage's repair shop. It follows the catalogue's shown car; when that car's life (0 to 100,
// saved per repair car name) is below 90 it shows a damage notice with a repair price that grows with
// the damage, shows the car's damaged look and hides the garage's main menu. Paying the price sets
// the life back to 100.

#include <memory>
#include <string>
#include <vector>

#include "core/money.h"
#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class CarRepairSystem : public Component {
  public:
    // One car; row n belongs to car index n.
    struct Cars {
        std::string CarName;  // prefix of the life key
        float CarLife = 100.f;
        std::vector<int> DamagePrice;  // repair price for damage levels 0, 1, 2
        Ref<GameObject> Damage;        // the damaged look, hidden normally
    };

    std::vector<Cars> Car;
    Ref<CarSelector> CarSelectorScript;  // the catalogue on this object, taken at start
    int CarSelected = 0;
    int PreviousCarSelected = 0;
    int Money = money::kStartMoney;  // the wallet's balance as last read
    int DamageLevel = 0;          // 0 light, 1 medium, 2 heavy
    Ref<GameObject> CarDamaged;   // the notice with the repair button
    Ref<GameObject> MainMenu;
    Ref<Text> RepairPrice;
    Ref<AudioSource> AuSource;  // taken from this object at start
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> RepairSound;
    std::shared_ptr<AudioClip> NotMoneySound;

    // Below this life a car counts as damaged.
    static constexpr float kDamagedBelow = 90.f;

    void Start() override;
    void Update() override;

    // Reads the balance and the shown car's life and sets up the notice.
    void Load();
    void Repair();
    void Back();

    // 0 when 50 < life <= 90, 1 when 25 < life <= 50, 2 at 25 and below (a negative life, which only a
    // damaged save can hold, counts as the heaviest damage).
    static int DamageLevelFor(float life);

  private:
    Cars* Row(int index);
    void HideNotice();
    void Play(const std::shared_ptr<AudioClip>& clip);

    int notice_car_ = -1;  // the car whose damage the notice shows, -1 while it is closed
};

}  // namespace ts
