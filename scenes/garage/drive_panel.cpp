// The garage's way out to the other driving scenes: the open city, the driving school and the
// parking levels, each loaded through the panel's loading overlay.

#include "core/loading_screen.h"
#include "core/scene_names.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/arrow_keys_hold.h"
#include "scenes/garage/garage_panels.h"
#include "platform/ui/modal_panel.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

GameObject& BuildDrivePanel(GarageUi& ui) {
    Scene& scene = ui.scene;
    GameObject& canvas = MakeCanvas(scene, "DriveCanvas", 5);
    GameObject& panel = MakePanel(scene, canvas, "DrivePanel", {0.f, 0.f, 0.f, 0.62f});
    panel.AddComponent<ModalPanel>();
    GameObject& box = scene.CreateObject("DriveBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 470.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "DriveTitle", "DRIVE", 40.f, {0.5f, 1.f}, {0.f, -40.f}, {500.f, 56.f}).bold = true;
    LoadingScreen& loading = box.AddComponent<LoadingScreen>();
    Ref<LoadingScreen> load = &loading;
    Ref<ButtonSound> clicks = &ui.clicks;
    // From here to the end of the function this local type hides the Place layout helper, so the
    // box has to be laid out above it.
    struct Place {
        const char* button;
        const char* label;
        const char* scene;
    };
    const Place places[] = {{"DriveCityButton", "City", kCityScene},
                            {"DriveSchoolButton", "Driving school", kSchoolScene},
                            {"DriveParkingButton", "Parking", kParkingScene}};
    // Rows are 72 high and 90 apart, so the three cover 110-182, 200-272 and 290-362 below the top
    // of the box. The Back button starts 384 down in the 470-high box; a fourth row at 380 would
    // run into it.
    float top = 110.f;
    for (const Place& place : places) {
        // The callback outlives this function and its places array, so it keeps its own copy of
        // the scene name.
        const std::string target = place.scene;
        RowButton(ui, box, place.button, place.label, top, {420.f, 72.f}, 0.f, [load, clicks, target] {
            if (clicks) clicks->MakeSound(0);
            if (load) load->StartSequence(load->LoadScene(target));
        });
        top += 90.f;
    }
    Ref<GameObject> panel_ref = &panel;
    MakeButton(scene, box, "DriveBackButton", "Back", {0.5f, 0.f}, {0.f, 30.f}, {220.f, kTouch}, [panel_ref, clicks] {
        if (clicks) clicks->MakeSound(0);
        if (panel_ref) panel_ref->SetActive(false);
    }).GetComponent<Image>()->color = kQuietButtonColor;
    // The overlay is given the canvas as its parent, not the panel, so it does not depend on the
    // panel staying active.
    MakeLoadingOverlay(scene, canvas, "DriveLoading", loading);
    panel.AddComponent<ArrowKeysHold>().catalogue = &ui.catalogue;
    panel.SetActive(false);
    // BuildGarageMenuBar copies this pointer when it makes the Drive button, so this builder has
    // to run before it.
    ui.drivePanel = &panel;
    return panel;
}

}  // namespace ts
