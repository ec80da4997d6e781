/*
 * Sets the drive kit's gear mode and control scheme for a scene and keeps the kit's tagged camera
 * out of it.
 */
#include "vehicles/drive_kit/gear_and_control.h"

#include "kits/drive/drive_camera.h"
#include "kits/drive/drive_settings.h"
#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts {

void GearAndControl::Start() {
    DriveSettings::SetGearMode(GearMode::Manual);
}

void GearAndControl::Update() {
    // Looked for on each frame because a camera may turn up after start. One tagged object is
    // handled per frame, so several take several frames to clear.
    if (GameObject* camera = scene().FindWithTag(DriveCamera::kTag)) scene().Destroy(*camera);
}

void GearAndControl::Number1() {
    DriveSettings::SetMobileControl(MobileControl::SteeringWheel);
}
void GearAndControl::Number2() {
    DriveSettings::SetMobileControl(MobileControl::SteeringWheel);
}
void GearAndControl::Number3() {
    DriveSettings::SetMobileControl(MobileControl::TouchButtons);
}

std::string GearAndControl::Describe() const {
    return Str("GearAndControl gearMode=", GearModeName(DriveSettings::gearMode()),
               " control=", MobileControlName(DriveSettings::mobileControl()));
}

}  // namespace ts
