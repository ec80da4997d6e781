/*
 * Keeps one index into a list of camera objects and makes the active flags match it. NextCamera
 * and Start both go through Activate, which checks the range, stores the index and then switches
 * the objects.
 */
#include "kits/parking/camera_switcher.h"

#include "platform/core/log.h"

namespace ts {

void CameraSwitcher::NextCamera() {
    if (!allowChange || cameras.empty()) return;
    // With three cameras, index 2 gives (2 + 1) % 3 = 0.
    Activate((current_ + 1) % static_cast<int>(cameras.size()));
}

bool CameraSwitcher::Activate(int index) {
    if (index < 0 || index >= static_cast<int>(cameras.size())) {
        Log::Warn(Str("CameraSwitcher: no camera ", index, " among ", cameras.size()));
        return false;
    }
    current_ = index;
    // Hide first, so two cameras are never active together.
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
        if (i != index && cameras[i] && cameras[i]->activeSelf()) cameras[i]->SetActive(false);
    if (cameras[index] && !cameras[index]->activeSelf()) cameras[index]->SetActive(true);
    return true;
}

void CameraSwitcher::Start() {
    // An index beyond the end of the list falls back to the first camera.
    if (!cameras.empty()) Activate(current_ < static_cast<int>(cameras.size()) ? current_ : 0);
}

std::string CameraSwitcher::Describe() const {
    return Str("current=", current_, " cameras=", cameras.size(), " allowChange=", allowChange ? 1 : 0);
}

}  // namespace ts
