#pragma once
// Skids for one wheel. When the tyre slides past onSlip it starts a skid: the screech plays, a
// trail is made at the wheel (and a road effect when the wheel is on a surface tagged "Road"), and
// while the skid lasts they are dragged along with the wheel. At offSlip or below the skid ends:
// the sound stops and the marks stay on the road. In between nothing changes, so a slip hovering
// around one threshold does not flicker.
//
// The slip is what the tyre really slides: how far its slip angle and its rolling slip go past
// three quarters of the peaks of its curves, where it stops gripping and starts sliding, and only
// while it touches a surface tagged `surfaceTag` (a tyre in the air or on grass leaves no mark).

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

class SkidMarks : public Component {
  public:
    Ref<WheelCollider> CorrespondingCollider;
    std::string skidTemplate;  // object template of the trail, "" for none
    float onSlip = 0.07f;      // radians of sideways slip
    float offSlip = 0.01f;
    Ref<AudioSource> skidSound;
    bool debug = false;  // logs the slip every frame
    bool skiding = false;
    Ref<GameObject> skid, road;
    std::string roadFX;  // object template, optional
    std::string surfaceTag = "Road";  // empty: every surface

    // How much the wheel slides now, 0 when it grips or touches nothing.
    static float Slide(const WheelCollider& wheel, const WheelHit& hit);

    enum class Action { Nothing, Start, Follow, End };
    // What a frame with this slip does.
    static Action Decide(float slip, bool skiding, float on_slip, float off_slip);

    void Update() override;

  private:
    // Instantiates `name` at the wheel, parented to it; null when there is no such template.
    GameObject* SpawnAtWheel(const std::string& name, Transform& wheel);
};

}  // namespace ts
