#include "cameras/drag_camera.h"

#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/scene.h"

namespace ts {

void DragCamera::Start() {
    StartSequence(FindCamera());
}

// Waits for the first frame to end so that every object of the scene, the orbit camera among them,
// has been set up and started before it is looked for.
Sequence DragCamera::FindCamera() {
    co_await EndOfFrame();
    if (!cm)
        if (GameObject* orbit = scene().Find(kOrbitCameraName)) cm = orbit->GetComponent<CameraMove>();
    if (!TS_SETUP_CHECK(cm, Str("DragCamera: no orbit camera on \"", kOrbitCameraName, "\"; dragging stays off")))
        SetEnabled(false);
}

// Interface events still reach a disabled component; without a camera they change nothing.
void DragCamera::EnableDrag(bool state) {
    if (cm) cm->canDrag = state;
}

}  // namespace ts
