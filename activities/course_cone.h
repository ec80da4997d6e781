#pragma once
// A cone of the driving test: the bus touching its trigger fails the test. Other vehicles, and a
// test already failed or passed, change nothing.

#include "activities/driving_test.h"
#include "platform/engine/component.h"

namespace ts {

class CourseCone : public Component {
  public:
    Ref<DrivingTest> test;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
