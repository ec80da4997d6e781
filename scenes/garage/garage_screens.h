#pragma once
// Which garage screen is up: shows its panel and hides the others, shows the garage's menu bar only
// on the catalogue, glides the camera pivot to the screen's view and eases the orbit distance
// towards the view's when the screen changes. A zoom of the player's (wheel or pinch) ends that
// easing: from then on the radius is the player's until the next screen change. The
// stand turns on the catalogue; on a tuning screen it eases to the angle that faces the part being
// tuned towards the camera and holds still, so the part stays in view. The camera frames the car
// shown (or, on the close-up, its wheel) by its bounds in the room the screen's panels leave: long
// cars and narrow windows included, and on the catalogue at every angle the stand turns it to.

#include <optional>
#include <string>
#include <vector>

#include "cameras/camera_move.h"
#include "cameras/move_camera_pivot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "presentation/car_container_animation.h"
#include "scenes/garage/car_framing.h"

namespace ts {

enum class GarageScreen { Catalogue, BodyKit, Paint, Suspension, Performance, Livery };

class GarageScreens : public Component {
  public:
    struct View {
        Ref<GameObject> panel;
        std::string title;
        int pivotPreset = -1;    // -1: the pivot's starting position
        float distance = 8.f;    // orbit radius eased towards
        float standAngle = 0.f;  // degrees about the stand's vertical axis; only read when not turning
        bool standTurns = false;
        // Moves the car sideways on the screen, out from under a side panel: a share of the orbit
        // distance, positive to the right. Used when there is nothing to frame.
        float sideShift = 0.f;
        // What the camera frames; the distance and side shift above stand in when nothing is shown.
        enum class Frame { Car, Wheel } frame = Frame::Car;
    };

    std::vector<View> views;  // one per GarageScreen, in its order
    Ref<GameObject> MenuBar;
    // While this is up (the damage notice) the menu bar stays hidden.
    Ref<GameObject> MenuBlocker;
    Ref<Text> Title;
    Ref<MoveCameraPivot> Pivot;
    // The orbit camera circles this object; it follows the pivot, moved along the camera's right
    // axis by the view's side shift.
    Ref<GameObject> OrbitTarget;
    Ref<CameraMove> Orbit;
    Ref<GameObject> Stand;
    Ref<CarContainerAnimation> StandTurn;
    float TurnRate = 0.25f;  // the stand's turn on the catalogue, degrees per frame
    float Ease = 3.f;        // share of the remaining angle and distance covered per second
    // Framing: the cars on the stand (the one shown is framed), the pieces of the interface that
    // cover the 3D view (those shown at the moment count), the camera, its field of view without the
    // player's zoom, and the room kept round the car, a share of the free area on each side.
    std::vector<Ref<GameObject>> Cars;
    std::vector<Ref<GameObject>> Covers;
    Ref<Camera> ViewCamera;
    float FieldOfView = 45.f;
    float Margin = 0.05f;
    // The nearest the camera comes, in radii of the sphere round the framed box.
    float MinDistance = 1.8f;

    GarageScreen current() const { return current_; }

    void Start() override;
    void Update() override;

    void Show(GarageScreen screen);
    // Turns the view of the current screen to one part of the car (a body-kit category); the next
    // Show goes back to the screen's own view.
    void Aim(int pivot_preset, float distance, float stand_angle, float side_shift,
             View::Frame frame = View::Frame::Car);
    // Shows the menu bar again after something hid it (the damage notice closing).
    void RestoreMenuBar();
    // Where the camera would stand for the current view as the screen is now: nothing when there
    // is nothing to frame.
    std::optional<CameraFraming> Framing() const;

  private:
    void ApplyAim();

    GarageScreen current_ = GarageScreen::Catalogue;
    View aim_;
    bool easing_distance_ = false;
    float eased_distance_ = 0.f;  // the radius this component last gave the orbit
    float side_shift_ = 0.f;  // eased towards the view's
    glm::vec3 target_{0.f};   // the orbit's target, eased towards the framing's
    bool framed_ = false;     // target_ follows a framing (from the first one on)
};

}  // namespace ts
