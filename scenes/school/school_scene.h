#pragma once
// The driving school: a practice yard behind a barrier gate, the test bus waiting at it and the
// licence line at the end of the course.

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace ts {


void BuildSchoolScene(Scene& scene);
void RegisterSchoolScene(Engine& engine);

}  // namespace ts
