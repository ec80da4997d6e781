/*
 * Passes contacts by the tagged bus to DrivingTest::Fail, which ignores repeats.
 */
#include "activities/course_cone.h"

#include "activities/collider_tags.h"

namespace ts {

void CourseCone::OnTriggerEnter(Collider& other) {
    if (test && ColliderHasTag(other, "Bus")) test->Fail(DrivingTest::kHitCone);
}

}  // namespace ts
