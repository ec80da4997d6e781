/*
 * Loads the menu's options from the store in Start and writes each change back as it is made. Most
 * operations follow one path: play the click, change the field, store it, then call UpdateValues.
 * That last call both shows the fields in the widgets and applies the quality level, and it also
 * reads the player's name back out of the input field and stores it.
 */
#include "settings/options.h"

#include "core/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/image_effect.h"
#include "platform/render/render_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "settings/bloom_flag.h"
#include "platform/ui/text.h"

namespace ts {

void Options::Start() {
    AuSource = gameObject().GetComponent<AudioSource>();
    Screen& screen = engine().screen();
    // The full screen at the display's own size, never a fixed 1920 x 1080 mode that a smaller
    // screen cannot show; a window mode chosen when the run started is kept.
    if (FullScreenAtStart && !engine().headless() && !screen.windowModeLocked)
        screen.SetResolution(0, 0, true);
    PersistentStore& store = engine().store();
    DPIfactor = store.ReadFloat(keys::kDpiFactor, 1.f);
    QualitySelected = store.ReadInt(keys::kQuality, 0);
    const int bloom = ReadBloomFlag(store, 0);
    // Any other stored value leaves Bloom as the component was set up.
    if (bloom == 0) Bloom = false;
    if (bloom == 1) Bloom = true;
    PlayerName = store.ReadString(keys::kPlayerName, " ");
    // The field must be filled before UpdateValues, which takes the name from it and stores it;
    // otherwise the field's old text would replace the saved name.
    if (PlayerNameInput) PlayerNameInput->SetTextWithoutNotify(PlayerName);
    UpdateValues();
}

void Options::SetDPIFactor(float factor) {
    DPIfactor = factor;
    engine().store().WriteFloat(keys::kDpiFactor, DPIfactor);
    // The slider is set without notifying, so a change that came from the slider does not call
    // back into here.
    UpdateValues();
}

void Options::NextQuality() {
    Click();
    // Wraps from 4 to 0; a stored level above the range also returns to 0.
    QualitySelected = QualitySelected >= kOptionsQualityCount - 1 ? 0 : QualitySelected + 1;
    engine().store().WriteInt(keys::kQuality, QualitySelected);
    UpdateValues();
}

void Options::PreviousQuality() {
    Click();
    QualitySelected = QualitySelected <= 0 ? kOptionsQualityCount - 1 : QualitySelected - 1;
    engine().store().WriteInt(keys::kQuality, QualitySelected);
    UpdateValues();
}

void Options::ChangeBloom() {
    Click();
    Bloom = !Bloom;
    engine().store().WriteInt(keys::kBloom, Bloom ? 1 : 0);
    UpdateValues();
}

void Options::OpenOptions() {
    Click();
    if (Blur) Blur->SetEnabled(true);
    UpdateValues();
}

void Options::BackVoid() {
    if (AuSource && Back) {
        // The click and the back sound share one source, so each use puts in its own clip before
        // playing.
        AuSource->clip = Back;
        AuSource->Play();
    }
    if (Blur) Blur->SetEnabled(false);
    UpdateValues();
}

void Options::UpdateValues() {
    if (DPIslider) DPIslider->SetValueWithoutNotify(DPIfactor);
    // The level may come straight from the store, so the check guards the name table. Outside 0 to
    // 4, neither the quality nor its label changes.
    if (QualitySelected >= 0 && QualitySelected < kOptionsQualityCount) {
        engine().System<RenderSystem>().quality().SetQualityLevel(QualitySelected);
        if (QualityOutput) QualityOutput->text = std::string(kOptionsQualityNames[QualitySelected]);
    }
    if (BloomOutput) BloomOutput->text = Bloom ? "True" : "False";
    if (PlayerNameInput) PlayerName = PlayerNameInput->text();
    engine().store().WriteString(keys::kPlayerName, PlayerName);
}

void Options::Click() {
    if (!AuSource || !ButtonSound) return;
    AuSource->clip = ButtonSound;
    AuSource->Play();
}

std::string Options::Describe() const {
    return Str("QualitySelected=", QualitySelected, " Bloom=", Bloom ? "true" : "false",
               " DPIfactor=", DPIfactor, " PlayerName=\"", PlayerName, "\"");
}

}  // namespace ts
