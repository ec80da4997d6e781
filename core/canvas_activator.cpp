/*
 * Hides one interface object and shows another, skipping whichever reference is unset.
 */
#include "core/canvas_activator.h"

namespace ts {

void CanvasActivator::CanvasActivatory() {
    if (DrivingCanvas) DrivingCanvas->SetActive(false);
    if (Charecter) Charecter->SetActive(true);
}

}  // namespace ts
