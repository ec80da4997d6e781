/*
 * Assembles the livery painting screen and wires its controls to one TexturePainter.
 * BuildLiveryPanel fills the painter's fields first, then builds the canvas rig and the two side
 * panels, because the brush panel makes one button per entry in painter.decals. Control flows from
 * a widget callback into a painter method, and the painter gets pointers back to the widgets it
 * works with, such as the size slider, the slot toggles and the message line. Callbacks outlive
 * the build functions, so they capture Refs by value and test them before use. Enabling the screen
 * root starts a painting session, and the Done button clears it and returns to the catalogue.
 */
#include "scenes/garage/livery_panel.h"

#include <string>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/body_atlas.h"
#include "assets/meshes/decal_textures.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// Fits the decal grid: seven 48-unit cells from x = 22 end at 354, which leaves 26 on the right.
constexpr float kBrushPanelWidth = 380.f;
// Fits five zone buttons with equal margins: 12 + 4 * 68 + 64 = 348, so 12 stays free on both
// sides.
constexpr float kPlacePanelWidth = 360.f;
constexpr float kNudge = 0.01f;  // one arrow press, in livery widths

// The canvas position of an atlas region's centre (the canvas spans -0.5..0.5 both ways).
glm::vec3 ZoneCentre(BodyRegion region) {
    // Uv runs 0..1 while the canvas is centred on its origin, hence the shift by half: uv (0.75,
    // 0.5) becomes (0.25, 0, 0).
    const glm::vec2 uv = PictureToUv(RegionRect(region).Center());
    return {uv.x - 0.5f, uv.y - 0.5f, 0.f};
}

// Creates the rig that stamps are composed on and hands its parts to the painter. The container,
// the cursor and the camera are children of the rig, so canvas coordinates are local positions
// under it and do not depend on where the rig stands in the world.
void BuildCanvasRig(GarageUi& ui, TexturePainter& painter) {
    Scene& scene = ui.scene;
    // Far below the garage floor and on a layer of its own: only the canvas sees the stamps.
    GameObject& rig = scene.CreateObject("LiveryCanvasRig");
    rig.layer = kLiveryCanvasLayer;
    rig.transform().SetPosition({0.f, -500.f, 0.f});
    GameObject& container = scene.CreateObject("BrushContainer", &rig.transform());
    container.layer = kLiveryCanvasLayer;
    GameObject& cursor = scene.CreateObject("BrushCursor", &rig.transform());
    cursor.layer = kLiveryCanvasLayer;
    cursor.AddComponent<SpriteRenderer>().size = {kDecalWorldSize, kDecalWorldSize};
    GameObject& camera_object = scene.CreateObject("CanvasCamera", &rig.transform());
    camera_object.layer = kLiveryCanvasLayer;
    // One unit back from the canvas plane at local z = 0, where the zone centres lie.
    camera_object.transform().SetLocalPosition({0.f, 0.f, -1.f});
    Camera& canvas_camera = camera_object.AddComponent<Camera>();
    canvas_camera.orthographic = true;
    // Half the view's height, so the camera spans -0.5..0.5, the same range ZoneCentre produces.
    // Changing one without the other would shift stamps off their regions.
    canvas_camera.orthographicSize = 0.5f;
    canvas_camera.cullingMask = 1u << kLiveryCanvasLayer;
    // The software compositor draws the canvas; the GPU only shows it on the car.
    canvas_camera.SetEnabled(false);
    // The reverse of the canvas camera's mask: the main camera drops this one layer and keeps its
    // other bits. A scene without a main camera is accepted.
    if (Camera* main = Camera::Main(scene)) main->cullingMask &= ~(1u << kLiveryCanvasLayer);

    painter.brushContainer = &container;
    painter.brushCursor = &cursor;
    painter.canvasCam = &canvas_camera;
    // Square, like the canvas area the camera covers, so stamps are not stretched.
    painter.canvasTexture = std::make_shared<RenderTexture>(kBodyAtlasSize, kBodyAtlasSize, false);
    painter.canvasTexture->name = "LiveryCanvas";
    painter.canvasTexture->mipmaps = false;
    painter.baseMaterial = std::make_shared<Material>(shaders::kUnlit, "LiveryCanvasBackground");
}

Button& SmallButton(GarageUi& ui, GameObject& parent, std::string name, std::string label, glm::vec2 at,
                    glm::vec2 size, std::function<void()> on_click) {
    return MakeButton(ui.scene, parent, std::move(name), std::move(label), {0.f, 1.f}, at, size,
                      std::move(on_click));
}

// Lays the panel out from the top down. The painter's decals must already be loaded, since the
// picture buttons are made from that list here and not refreshed later.
void BuildBrushPanel(GarageUi& ui, GameObject& root, TexturePainter& painter) {
    GameObject& panel = SidePanel(ui, root, "LiveryBrushPanel", true, kBrushPanelWidth, false);
    Ref<TexturePainter> p = &painter;
    RowLabel(ui, panel, "LiveryBrushTitle", "BRUSH", 24.f, 10.f, kBrushPanelWidth).bold = true;

    // Every decal as a picture button, seven to a row (positions are top-left corners).
    constexpr int kColumns = 7;
    // Cell pitch; the button itself is 4 smaller, which makes the gap. Decal 9 falls in column 2
    // of row 1, at x = 22 + 96 = 118 and y = -50 - 48 = -98.
    constexpr float kCell = 48.f;
    for (int i = 0; i < static_cast<int>(painter.decals.size()); ++i) {
        const float x = 22.f + (i % kColumns) * kCell;
        const float y = -50.f - (i / kColumns) * kCell;
        MakeIconButton(ui.scene, panel, "LiveryDecal" + std::to_string(i),
                       std::string("Decal/") + DecalName(i), "", {0.f, 1.f}, {x, y},
                       {kCell - 4.f, kCell - 4.f}, [p, i] {
                           if (p) p->SetBrushDecal(i);
                       });
    }

    // Starts the sliders at 216, below three reserved rows of decals. That is room for 21
    // pictures; a longer list needs a larger offset here.
    float top = 50.f + 3 * kCell + 22.f;
    // Adds a slider at the running offset and moves the offset down 48 for the next one. The
    // setters are member function pointers, which std::function calls with the painter as first
    // argument. The slider callback copies p and set because it runs long after this function has
    // returned.
    auto row = [&](const char* name, const char* caption, float lo, float hi, float value,
                   std::function<void(TexturePainter&, float)> set) -> Slider& {
        Slider& slider = SliderRow(ui, panel, name, caption, top, lo, hi, [p, set](float v) {
            if (p) set(*p, v);
        });
        // Sets the starting position without calling the painter, so building the panel does not
        // change the brush.
        slider.SetValueWithoutNotify(value);
        top += 48.f;
        return slider;
    };
    // The painter keeps this slider and the rotation slider; the width and height rows work in one
    // direction, from slider to painter.
    painter.sizeSlider = &row("LiverySizeSlider", "Size", 0.3f, 4.f, 1.f, &TexturePainter::SetBrushSize);
    row("LiveryWidthSlider", "Width", 0.3f, 3.f, 1.f, &TexturePainter::SetBrushSizeX);
    row("LiveryHeightSlider", "Height", 0.3f, 3.f, 1.f, &TexturePainter::SetBrushSizeY);
    painter.rotationSlider =
        &row("LiveryRotationSlider", "Turn", 0.f, 360.f, 0.f, &TexturePainter::SetBrushRotation);
    // The caption keeps the row's upper half, the angle the lower one.
    if (Transform* caption = panel.transform().Find("LiveryRotationSliderCaption"))
        Place(caption->gameObject(), {0.f, 1.f}, {0.f, 1.f}, {20.f, -(top - 48.f)}, {120.f, 22.f});
    // The row call has already advanced top, so offsets count back from it. With top at 408 the
    // row began at 360: the caption takes 360 to 382 and the angle 382 to 404.
    Text& angle = MakeLabel(ui.scene, panel, "LiveryRotationText", "0\u00b0", 17.f, {0.f, 1.f},
                            {20.f, -(top - 26.f)}, {120.f, 22.f}, TextAlignment::MiddleLeft);
    angle.color = kMutedTextColor;
    painter.rotationText = &angle;
    top += 8.f;
    // The fill colour is set on the slider that row returns, so the bar shows which channel it
    // drives.
    row("LiveryRedSlider", "Red", 0.f, 1.f, 1.f, &TexturePainter::RedDecalMaterial).fillColor = {0.92f, 0.22f,
                                                                                                 0.2f, 1.f};
    row("LiveryGreenSlider", "Green", 0.f, 1.f, 1.f, &TexturePainter::GreenDecalMaterial).fillColor = {
        0.25f, 0.8f, 0.3f, 1.f};
    row("LiveryBlueSlider", "Blue", 0.f, 1.f, 1.f, &TexturePainter::BlueDecalMaterial).fillColor = {
        0.25f, 0.5f, 0.95f, 1.f};
    // The range stops at 0.05, so this slider cannot make the brush completely invisible.
    row("LiveryAlphaSlider", "Opacity", 0.05f, 1.f, 1.f, &TexturePainter::AlphaDecalMaterial);
}

// One row of six slot buttons, shown while its toggle is on.
GameObject& SlotRow(GarageUi& ui, GameObject& parent, const std::string& name, float top,
                    std::function<void(int)> on_slot) {
    GameObject& row = ui.scene.CreateObject(name, &parent.transform());
    // The row is 336 wide, and six buttons at a pitch of 57 need 5 * 57 + 50 = 335. A seventh slot
    // or wider buttons would run over the edge.
    Place(row, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -top}, {kPlacePanelWidth - 24.f, 52.f});
    // Slots count from 0 in the callback and from 1 on the label, so the button marked 3 reports
    // slot 2.
    for (int slot = 0; slot < 6; ++slot)
        MakeButton(ui.scene, row, name + std::to_string(slot), std::to_string(slot + 1), {0.f, 0.5f},
                   {slot * 57.f, 0.f}, {50.f, 48.f}, [on_slot, slot] { on_slot(slot); });
    row.SetActive(false);
    return row;
}

// Builds the panel in fixed rows measured from its top edge, so moving or enlarging one row means
// checking the offsets of those below it.
void BuildPlacePanel(GarageUi& ui, GameObject& root, TexturePainter& painter) {
    GameObject& panel = SidePanel(ui, root, "LiveryPlacePanel", false, kPlacePanelWidth, false);
    Ref<TexturePainter> p = &painter;
    Ref<GarageScreens> screens = &ui.screens;
    RowLabel(ui, panel, "LiveryPlaceTitle", "PLACE & SAVE", 24.f, 10.f, kPlacePanelWidth).bold = true;

    // Zones, then the arrows round the apply button (positions are top-left corners).
    const char* zones[] = {"Left", "Right", "Hood", "Front", "Back"};
    // The label doubles as the key given to BrushZone, so rewording a button also changes what the
    // painter receives.
    for (int i = 0; i < 5; ++i) {
        const std::string zone = zones[i];
        SmallButton(ui, panel, "LiveryZone" + zone, zone, {12.f + i * 68.f, -52.f}, {64.f, 44.f}, [p, zone] {
            if (p) p->BrushZone(zone);
        });
    }
    // Centre of the arrow cross, 180. Left covers x 84 to 136, Stamp 142 to 218 and Right 224 to
    // 276, with gaps of 6; Up and Down keep the same gap above and below Stamp.
    const float mid = kPlacePanelWidth * 0.5f;
    const struct {
        const char* name;
        const char* label;
        glm::vec2 at, size;
        void (TexturePainter::*move)(float);
    } arrows[] = {
        {"LiveryArrowUp", "^", {mid - 26.f, -108.f}, {52.f, 52.f}, &TexturePainter::MoveBrushUp},
        {"LiveryArrowLeft", "<", {mid - 96.f, -166.f}, {52.f, 52.f}, &TexturePainter::MoveBrushLeft},
        {"LiveryArrowRight", ">", {mid + 44.f, -166.f}, {52.f, 52.f}, &TexturePainter::MoveBrushRight},
        {"LiveryArrowDown", "v", {mid - 26.f, -224.f}, {52.f, 52.f}, &TexturePainter::MoveBrushDown}};
    for (const auto& a : arrows) {
        // Copied out of the local table, which is gone by the time the button is pressed.
        auto move = a.move;
        SmallButton(ui, panel, a.name, a.label, a.at, a.size, [p, move] {
            // The step is positive for every arrow; the direction lies in the method chosen.
            if (p) ((*p).*move)(kNudge);
        });
    }
    SmallButton(ui, panel, "LiveryApplyButton", "Stamp", {mid - 38.f, -166.f}, {76.f, 52.f}, [p] {
        if (p) p->ApplyDecals();
    });

    const char* tools[] = {"Flip X", "Flip Y", "Undo", "Clear"};
    // Runs parallel to tools and names: entry i of the three arrays describes one button, so they
    // must be reordered or extended together with the loop count.
    const std::function<void(TexturePainter&)> actions[] = {
        &TexturePainter::FlipX, &TexturePainter::FlipY, &TexturePainter::Undo, &TexturePainter::DeleteAll};
    const char* names[] = {"LiveryFlipXButton", "LiveryFlipYButton", "LiveryUndoButton", "LiveryClearButton"};
    for (int i = 0; i < 4; ++i) {
        auto act = actions[i];
        SmallButton(ui, panel, names[i], tools[i], {12.f + i * 85.f, -290.f}, {80.f, 48.f}, [p, act] {
            if (p) act(*p);
        });
    }
    const char* modes[] = {"Brush", "Decal"};
    for (int i = 0; i < 2; ++i) {
        // The index becomes the enum value, so the order of modes has to follow Painter_BrushMode.
        const auto mode = static_cast<Painter_BrushMode>(i);
        SmallButton(ui, panel, std::string("LiveryMode") + modes[i], modes[i], {12.f + i * 172.f, -348.f},
                    {164.f, 44.f}, [p, mode] {
                        if (p) p->SetBrushMode(mode);
                    });
    }

    // The save and load rows share one strip, 462 to 514, between the toggles and the message line
    // at 524.
    GameObject& save_row = SlotRow(ui, panel, "LiverySaveSlot", 462.f, [p](int slot) {
        if (p) p->SaveLivery(slot);
    });
    GameObject& load_row = SlotRow(ui, panel, "LiveryLoadSlot", 462.f, [p](int slot) {
        if (p) p->LoadLivery(slot);
    });
    Ref<GameObject> save_ref = &save_row, load_ref = &load_row;
    // The toggle shows or hides its row first and then tells the painter, which also gets the
    // toggle itself below.
    Toggle& save = MakeToggle(ui.scene, panel, "LiverySaveToggle", "Save", {0.f, 1.f}, {12.f, -404.f},
                              {164.f, 48.f}, [p, save_ref](bool on) {
                                  if (save_ref) save_ref->SetActive(on);
                                  if (p) p->OpenSaveSlots(on);
                              });
    Toggle& load = MakeToggle(ui.scene, panel, "LiveryLoadToggle", "Load", {0.f, 1.f}, {184.f, -404.f},
                              {164.f, 48.f}, [p, load_ref](bool on) {
                                  if (load_ref) load_ref->SetActive(on);
                                  if (p) p->OpenLoadSlots(on);
                              });
    painter.SaveSlotUItoggle = &save;
    painter.LoadSlotUItoggle = &load;

    // Empty at first; the painter holds the pointer and can write its messages here.
    Text& message = RowLabel(ui, panel, "LiveryMessage", "", 30.f, 524.f, kPlacePanelWidth);
    message.bold = true;
    message.color = kButtonColor;
    painter.MessageText = &message;

    MakeButton(ui.scene, panel, "LiveryDoneButton", "Done", {0.5f, 0.f}, {0.f, 40.f},
               {kPlacePanelWidth - 40.f, 56.f}, [p, screens] {
                   // Leaving puts the car's saved livery back under whatever was not saved.
                   if (p) {
                       p->DeleteAll();
                       p->back();
                   }
                   // Outside the painter check, so the button still leaves the screen when the
                   // painter is gone.
                   if (screens) screens->Show(GarageScreen::Catalogue);
               });
}

// Opening the screen starts painting on the shown car's current livery.
class LiveryScreenOpener : public Component {
  public:
    Ref<TexturePainter> painter;
    void OnEnable() override {
        // An enable that comes before the painter is assigned or has started does nothing; a later
        // opening of the screen starts the session.
        if (painter && painter->started()) painter->StartDecal();
    }
};

}  // namespace

// Returns plain pointers to objects that the scene holds. Call it once the catalogue and paint
// components in ui are set up, since their material and livery folder are copied into the painter
// here.
LiveryScreen BuildLiveryPanel(GarageUi& ui, const std::vector<GameObject*>& cars) {
    Engine& engine = ui.scene.engine();
    RegisterDecalEntityTemplate(engine.templates());
    GameObject& object = ui.scene.CreateObject("LiveryPainter");
    TexturePainter& painter = object.AddComponent<TexturePainter>();
    painter.sceneCamera = Camera::Main(ui.scene);
    painter.carManager = &ui.catalogue;
    painter.carColorManager = &ui.paint;
    painter.CarMaterial = ui.paint.Mat;
    // Keeps the caller's order, so an index into CarBodies is the catalogue's car index.
    for (GameObject* car : cars) painter.CarBodies.push_back(car);
    painter.decals = DecalTextures(engine.resources());
    // The first decal is the starting brush; an empty list gives a null decal instead of reading
    // past the end.
    painter.cursorDecal = painter.decals.empty() ? nullptr : painter.decals.front();
    painter.cursorPaint = AssetTexture(engine.resources(), "Decal/Target");
    // Zone positions are in canvas coordinates, the local space of the rig built below.
    painter.HoodZone = ZoneCentre(BodyRegion::Hood);
    painter.LeftZone = ZoneCentre(BodyRegion::LeftSide);
    painter.RightZone = ZoneCentre(BodyRegion::RightSide);
    painter.FrontZone = ZoneCentre(BodyRegion::Front);
    painter.BackZone = ZoneCentre(BodyRegion::Rear);
    // Taken from the paint component so that both work with the same livery folder.
    painter.LiveryFolder = ui.paint.LiveryFolder;
    BuildCanvasRig(ui, painter);
    ui.catalogue.DecalsSystemScript = &painter;

    GameObject& root = ScreenRoot(ui, "LiveryScreen");
    painter.PaintingPanel = &root;
    root.AddComponent<LiveryScreenOpener>().painter = &painter;
    BuildBrushPanel(ui, root, painter);
    BuildPlacePanel(ui, root, painter);
    return {&root, &painter};
}

}  // namespace ts
