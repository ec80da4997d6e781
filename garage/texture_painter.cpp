/*
 * Turns taps and button presses into decal stamps laid over a car's livery, and bakes the stamps
 * into a saved texture. A tap is ray cast onto the car's paint, the hit's UV becomes a place under
 * brushContainer, and Present composes the background livery and the stamps into canvasTexture,
 * which the car's material shows. UpdateMaterials moves the car's own livery into baseMaterial
 * first, so the canvas has something to paint over. A save runs as a chain of sequences:
 * SaveTexture bakes, SaveTextureToFile writes the file, FinishSave settles the result and
 * LoadLivery reads the file back. brushCounter is shared by stamping, undo and saving, and is both
 * the number of live stamps and the next free index in DecalsList.
 */
#include "garage/texture_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_templates.h"
#include "platform/engine/scene.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_raycast.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_codec.h"
#include "platform/store/data_dir.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_system.h"
#include "garage/paint_helpers.h"
#include "garage/rotation_snap.h"

namespace ts {

namespace {

glm::quat AboutViewAxis(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f));
}

// The angle a local rotation turns the x axis by, in the canvas plane.
float TurnOf(const glm::quat& q) {
    // Turning the unit x axis and measuring it gives an angle from -180 to 180, so a brush at 270
    // degrees reads back as -90, which is the same turn.
    const glm::vec3 x = q * glm::vec3(1.f, 0.f, 0.f);
    return glm::degrees(std::atan2(x.y, x.x));
}

// Painted liveries live in slots 0 to kPaintedLiverySlots - 1. The -1 that AutomaticSaveSlot
// returns when nothing is free fails this check, which is how SaveTexture recognises it.
bool ValidSlot(int slot) {
    return slot >= 0 && slot < keys::kPaintedLiverySlots;
}

// The canvas's picture of a sprite object under the canvas rig (which is never scaled).
CanvasSprite SpriteOf(const GameObject& object, const SpriteRenderer& sprite) {
    // The scale is read locally while the position is the object's place in the scene. The two fit
    // together only because the rig above the object is unscaled.
    CanvasSprite out;
    out.texture = sprite.texture;
    const Transform& t = object.transform();
    const glm::vec3 p = t.position();
    out.position = {p.x, p.y};
    out.size = sprite.size;
    out.scale = {t.localScale().x, t.localScale().y};
    out.rotation = TurnOf(t.rotation());
    out.pivot = sprite.pivot;
    out.flipX = sprite.flipX;
    out.flipY = sprite.flipY;
    out.tint = sprite.color;
    out.sortingOrder = sprite.sortingOrder;
    return out;
}

}  // namespace

// CreateStamp instantiates stamps by this name, so the template has to be registered before the
// first stamp. A repeated call changes nothing. The sprite added here is what CreateStamp looks
// for; the texture, tint and turn are set there.
void RegisterDecalEntityTemplate(ObjectTemplates& templates) {
    if (templates.Has("DecalEntity")) return;
    templates.Register("DecalEntity", [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& stamp = scene.CreateObject("DecalEntity", parent);
        stamp.layer = kLiveryCanvasLayer;
        SpriteRenderer& sprite = stamp.AddComponent<SpriteRenderer>();
        sprite.size = {kDecalWorldSize, kDecalWorldSize};
        return stamp;
    });
}

// --- Start, frame -------------------------------------------------------------------------------

void TexturePainter::Start() {
    mobile = true;
    // With a capacity below 1 the stamp count would already be at its limit, so a tap could only
    // start a save and never place a stamp.
    if (MAX_BRUSH_COUNT < 1) {
        Log::Warn(Str("livery painter: a stamp capacity of ", MAX_BRUSH_COUNT, " cannot paint; using 1"));
        MAX_BRUSH_COUNT = 1;
    }
    // The list gets its full length here and is then written by index, never grown. Each write is
    // preceded by a check of brushCounter against MAX_BRUSH_COUNT, so the capacity must not be
    // raised after this point.
    DecalsList.assign(static_cast<size_t>(MAX_BRUSH_COUNT), Ref<GameObject>{});
    mode = Painter_BrushMode::DECAL;
    // A slider that is present overrides the field's value, so the brush starts out matching what
    // the panel shows.
    SetBrushSize(sizeSlider ? sizeSlider->value() : brushSize);
    SetBrushRotation(rotationSlider ? rotationSlider->value() : rotation);
    SetBrushMode(Painter_BrushMode::DECAL);
    if (baseMaterial) baseMaterial->SetColor(props::kColor, colors::kWhite);
    canvas_.SetTarget(canvasTexture);
    SetCarSelected(carManager ? carManager->CarSelected : CarIndex);
    if (brushCursor) brushCursor->transform().SetLocalPosition({0.71f, -5.14f, 0.f});
    if (MessageText) {
        MessageText->text.clear();
        MessageText->gameObject().SetActive(false);
    }
}

void TexturePainter::Update() {
    // While the panel is hidden nothing can be stamped. Clearing ISenabled also covers the frame
    // in which the panel returns: a press then finds it false, because the cursor is updated only
    // after the press is checked.
    if (PaintingPanel && !PaintingPanel->activeInHierarchy()) {
        ISenabled = false;
        ShowCursorObject(false);
        return;
    }
    // The stamp check reads the cursor update of the previous frame: a tap stamps only where the
    // cursor already showed the player the stamp.
    if (engine().input().GetMouseButtonDown(0) && !moving && ISenabled) DoAction();
    UpdateBrushCursor();
}

// Composing after the frame's updates lets a stamp placed in Update reach the canvas in the same
// frame.
void TexturePainter::LateUpdate() {
    Present();
}

// Besides the frame loop, SaveTexture and the two accessors call this to bring the canvas up to
// date, so it has to give the same picture when run several times in a frame.
void TexturePainter::Present() {
    if (!canvasTexture) return;
    if (canvas_.target() != canvasTexture) canvas_.SetTarget(canvasTexture);
    if (baseMaterial) {
        std::shared_ptr<Texture> wanted = baseMaterial->mainTexture();
        // The canvas under itself would feed back forever: it keeps what it showed before.
        if (wanted != canvasTexture) background_ = std::move(wanted);
    } else {
        // Without a base material there is no livery underneath, and the stamps are drawn over an
        // empty background.
        background_.reset();
    }
    CanvasView view;
    if (brushContainer) {
        const glm::vec3 c = brushContainer->transform().position();
        view.center = {c.x, c.y};
    }
    // An orthographic size is half the visible height, so 0.5 shows one unit, from -0.5 to 0.5
    // around the container. HitTestUVPosition falls back to the same 0.5, and the two must agree
    // or stamps would land away from the tap.
    view.orthographicSize = canvasCam ? canvasCam->orthographicSize : 0.5f;

    std::vector<CanvasSprite> stamps;
    if (brushContainer)
        for (Transform* child : brushContainer->transform().children()) {
            GameObject& object = child->gameObject();
            // A stamp given to Destroy can still be a child for a while. Skipping it makes an undo
            // show at once and keeps a baked stamp from being drawn a second time over its own
            // bake.
            if (object.IsDestroying() || !object.activeInHierarchy()) continue;
            SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
            if (sprite && sprite->enabled() && sprite->texture) stamps.push_back(SpriteOf(object, *sprite));
        }
    canvas_.Present(view, background_.get(), stamps);

    // The cursor is shown over the car, never drawn into the canvas.
    std::optional<CanvasSprite> cursor;
    if (isActiveAndEnabled() && brushCursor && brushCursor->activeInHierarchy())
        if (SpriteRenderer* sprite = brushCursor->GetComponent<SpriteRenderer>(); sprite && sprite->texture)
            cursor = SpriteOf(*brushCursor, *sprite);
    const GameObject* body =
        CarIndex >= 0 && CarIndex < static_cast<int>(CarBodies.size()) ? CarBodies[CarIndex].get() : nullptr;
    // Width over height, so a 2048 by 1024 canvas gives 2. A canvas without height counts as
    // square, which avoids a division by zero.
    const float aspect = canvasTexture->height() > 0
                             ? static_cast<float>(canvasTexture->width()) / static_cast<float>(canvasTexture->height())
                             : 1.f;
    // A null cursor is passed when the component is inactive or the cursor is hidden or has no
    // texture. The call is still made, so the overlay learns that there is nothing to show.
    cursor_overlay_.Show(scene(), body, CarMat(CarIndex), cursor ? &*cursor : nullptr, view, aspect);
}

// Composes first, so a caller sees the stamps as they are now and not as of the last LateUpdate.
const LiveryCanvas& TexturePainter::canvas() {
    Present();
    return canvas_;
}

const BrushCursorOverlay& TexturePainter::cursorOverlay() {
    Present();
    return cursor_overlay_;
}

// --- Pointer ------------------------------------------------------------------------------------

bool TexturePainter::HitTestUVPosition(glm::vec3& out) {
    // `out` is written only when the result is true; callers must not read it after a miss.
    if (!sceneCamera) return false;
    // A press on a panel button is for the button, not for the car behind it.
    if (UiSystem* ui = engine().FindSystem<UiSystem>(); ui && ui->PointerOverUi()) return false;
    if (CarIndex < 0 || CarIndex >= static_cast<int>(CarBodies.size()) || !CarBodies[CarIndex]) return false;
    Material* paint = CarMat(CarIndex);
    if (!paint) return false;
    const Ray ray = sceneCamera->ScreenPointToRay(engine().input().mousePosition());
    std::optional<MeshHit> nearest;
    bool on_paint = false;
    // Every mesh of the body is tested and the nearest hit decides, painted or not. A part in
    // front of the paint therefore blocks the tap instead of letting it through to the panel
    // behind.
    for (MeshFilter* filter : CarBodies[CarIndex]->GetComponentsInChildren<MeshFilter>()) {
        if (!filter->mesh) continue;
        std::optional<MeshHit> hit = RaycastMesh(*filter, ray, MaxRayDistance);
        // At equal distance the mesh found first keeps the hit.
        if (!hit || (nearest && hit->distance >= nearest->distance)) continue;
        nearest = hit;
        const MeshRenderer* renderer = filter->gameObject().GetComponent<MeshRenderer>();
        // The submesh index is brought into the range of the renderer's materials: a negative one
        // counts as 0, and one past the end uses the last material. With two materials, submesh 3
        // is checked against material 1.
        const auto sub = static_cast<size_t>(std::max(hit->subMeshIndex, 0));
        // Paint is recognised by being the very same Material object as the car's entry, so a part
        // with a separate but identical material does not count. The flag is reassigned with each
        // nearer hit and so belongs to the final one.
        on_paint = renderer && !renderer->materials.empty() &&
                   renderer->materials[std::min(sub, renderer->materials.size() - 1)].get() == paint;
    }
    if (!nearest || !on_paint) return false;
    const float s = canvasCam ? canvasCam->orthographicSize : 0.5f;
    // Shifts UV so that the canvas centre is the origin. With s at 0.5, UV (0.9, 0.2) becomes
    // (0.4, -0.3), a position local to brushContainer.
    out = {nearest->uv.x - s, nearest->uv.y - s, 0.f};
    return true;
}

void TexturePainter::UpdateBrushCursor() {
    glm::vec3 hit;
    // A miss or a running save blocks tapping but leaves the cursor where it stands. That lets the
    // arrow buttons move it and ApplyDecals stamp there while the pointer is over the panel.
    if (saving || !HitTestUVPosition(hit)) {
        ISenabled = false;
        return;
    }
    ShowCursorObject(true);
    if (brushCursor && brushContainer)
        brushCursor->transform().SetPosition(hit + brushContainer->transform().position());
    ISenabled = true;
}

// Shared by both ways of stamping. It sets the turn, texture and tint; the caller must still set
// the sorting order, position and scale, store the stamp in DecalsList and raise brushCounter. On
// null the caller changes none of these, so the count stays equal to the stamps made.
GameObject* TexturePainter::CreateStamp() {
    if (!brushContainer) return nullptr;
    const std::shared_ptr<Texture> decal = paint::SharedAt(decals, decalsIndex);
    if (!decal) {
        Log::Warn(
            Str("livery painter: no decal ", decalsIndex, " among ", decals.size(), "; nothing stamped"));
        return nullptr;
    }
    GameObject* stamp = engine().Instantiate("DecalEntity", &brushContainer->transform());
    if (!stamp) return nullptr;
    SpriteRenderer* sprite = stamp->GetComponent<SpriteRenderer>();
    if (!sprite) {
        Log::Error("livery painter: the DecalEntity template has no sprite; nothing stamped");
        // The object already hangs under the container, so it has to be removed here or it would
        // stay there uncounted.
        scene().Destroy(*stamp);
        return nullptr;
    }
    stamp->transform().SetLocalRotation(AboutViewAxis(rotation));
    sprite->texture = decal;
    sprite->color = DecalColor;
    return stamp;
}

void TexturePainter::DoAction() {
    if (saving) return;
    glm::vec3 hit;
    // The capacity is checked before the ray cast, and it is also what keeps the DecalsList index
    // below in range.
    if (brushCounter < MAX_BRUSH_COUNT && HitTestUVPosition(hit))
        if (GameObject* stamp = CreateStamp()) {
            // The count serves as the drawing order, so later stamps cover earlier ones, and the
            // cursor is kept one above the newest.
            stamp->GetComponent<SpriteRenderer>()->sortingOrder = brushCounter;
            if (brushCursor)
                if (auto* cursor = brushCursor->GetComponent<SpriteRenderer>())
                    cursor->sortingOrder = brushCounter + 1;
            DecalsList[static_cast<size_t>(brushCounter)] = stamp;
            stamp->transform().SetLocalPosition(hit);
            stamp->transform().SetLocalScale(BrushScale());
            ++brushCounter;
        }
    // The tap that fills the list starts the bake itself. With a capacity of 3, the third stamp
    // raises the count to 3 and the save begins without waiting for a fourth tap.
    if (brushCounter >= MAX_BRUSH_COUNT) StartAutomaticSave();
}

void TexturePainter::ApplyDecals() {
    // Stamps at the cursor instead of under the pointer. Filling the last place here does not
    // start a save; the next call finds the list full, starts the bake and places nothing, so the
    // player has to press again.
    if (brushCounter >= MAX_BRUSH_COUNT) {
        // The list is full: fold the stamps into the livery first, as a tap at capacity does.
        Log::Info("livery painter: stamp capacity reached; baking before the next stamp");
        // The count is reset only after SaveTexture's first wait, so further presses still see a
        // full list. This check keeps them from starting more saves.
        if (!saving) StartAutomaticSave();
        return;
    }
    GameObject* stamp = CreateStamp();
    if (!stamp) return;
    stamp->GetComponent<SpriteRenderer>()->sortingOrder = brushCounter;
    DecalsList[static_cast<size_t>(brushCounter)] = stamp;
    // World position is copied because the cursor and the stamp need not share a parent.
    if (brushCursor) stamp->transform().SetPosition(brushCursor->transform().position());
    stamp->transform().SetLocalScale(BrushScale());
    ++brushCounter;
}

// --- Brush --------------------------------------------------------------------------------------

glm::vec3 TexturePainter::BrushScale() const {
    // A flip is a negative factor that mirrors the sprite. With flippedX at -1, XBrushSize at 2
    // and brushSize at 0.5, the x scale is -1. Cursor and stamps both take their scale from here,
    // which keeps the preview true to the stamp.
    return {flippedX * XBrushSize * brushSize, flippedY * YBrushSize * brushSize, brushSize};
}

void TexturePainter::ApplyCursorScale() {
    if (brushCursor) brushCursor->transform().SetLocalScale(BrushScale());
}

void TexturePainter::ApplyCursorTint(const Color& tint) {
    if (!brushCursor) return;
    if (auto* sprite = brushCursor->GetComponent<SpriteRenderer>()) sprite->color = tint;
}

void TexturePainter::ShowCursorObject(bool shown) {
    if (brushCursor && brushCursor->activeSelf() != shown) brushCursor->SetActive(shown);
}

// This puts the mode's general picture on the cursor, replacing a decal chosen earlier with
// SetBrushDecal, until a decal is chosen again.
void TexturePainter::SetBrushMode(Painter_BrushMode brushMode) {
    mode = brushMode;
    if (!brushCursor) return;
    if (auto* sprite = brushCursor->GetComponent<SpriteRenderer>())
        sprite->texture = mode == Painter_BrushMode::DECAL ? cursorDecal : cursorPaint;
}

void TexturePainter::SetBrushSize(float newBrushSize) {
    brushSize = newBrushSize;
    ApplyCursorScale();
}

void TexturePainter::SetBrushSizeX(float newBrushSize) {
    XBrushSize = newBrushSize;
    ApplyCursorScale();
}

void TexturePainter::SetBrushSizeY(float newBrushSize) {
    YBrushSize = newBrushSize;
    ApplyCursorScale();
}

void TexturePainter::SetBrushRotation(float angle) {
    // Snapping comes first so that the stored angle, the cursor and the label agree: 87 turns all
    // three to 90. The slider itself is not moved.
    angle = livery::SnapRotation(angle);
    rotation = angle;
    if (brushCursor) brushCursor->transform().SetLocalRotation(AboutViewAxis(angle));
    if (rotationText) rotationText->text = livery::RotationLabel(angle);
}

void TexturePainter::SetBrushDecal(int dec) {
    const std::shared_ptr<Texture> decal = paint::SharedAt(decals, dec);
    if (!decal) {
        Log::Warn(Str("livery painter: no decal ", dec, " among ", decals.size(), "; the brush keeps decal ",
                      decalsIndex));
        return;
    }
    // Stored only once the lookup has succeeded, so a bad index leaves both the brush and the
    // cursor on the previous decal.
    decalsIndex = dec;
    if (brushCursor)
        if (auto* sprite = brushCursor->GetComponent<SpriteRenderer>()) sprite->texture = decal;
}

// The decal colour is always the four channel sliders' values; the cursor shows it.
void TexturePainter::ApplyDecalChannels() {
    DecalColor = {redDecalColor, greenDecalColor, blueDecalColor, alphaDecalColor};
    ApplyCursorTint(DecalColor);
}

void TexturePainter::RedDecalMaterial(float red) {
    redDecalColor = red;
    ApplyDecalChannels();
}

void TexturePainter::GreenDecalMaterial(float green) {
    greenDecalColor = green;
    ApplyDecalChannels();
}

void TexturePainter::BlueDecalMaterial(float blue) {
    blueDecalColor = blue;
    ApplyDecalChannels();
}

void TexturePainter::AlphaDecalMaterial(float alpha) {
    alphaDecalColor = alpha;
    ApplyDecalChannels();
}

// The cursor takes the brush scale rather than multiplying its own by the extra width again, so
// it always shows the next stamp's true size even after the width slider moved.
void TexturePainter::FlipX() {
    // Only the cursor and later stamps are mirrored; stamps already placed keep their scale.
    flippedX = -flippedX;
    ApplyCursorScale();
}

void TexturePainter::FlipY() {
    flippedY = -flippedY;
    ApplyCursorScale();
}

void TexturePainter::Undo() {
    // Only stamps not yet baked can be undone, since a bake sets the count back to 0.
    if (brushCounter <= 0) return;
    Ref<GameObject>& last = DecalsList[static_cast<size_t>(brushCounter - 1)];
    // The entry may be empty if its object is already gone; the count drops all the same. The list
    // entry is left as it is, and the next stamp overwrites it.
    if (last) scene().Destroy(*last);
    --brushCounter;
}

// Removes every child of the container, not just those in DecalsList, so nothing that should
// outlive a bake may be parented there.
void TexturePainter::DestroyStamps() {
    if (!brushContainer) return;
    for (Transform* child : brushContainer->transform().children()) scene().Destroy(child->gameObject());
}

// Drops the unbaked stamps only. The background, with whatever was baked into it, stays on the
// canvas.
void TexturePainter::DeleteAll() {
    brushCounter = 0;
    DestroyStamps();
}

// --- Zones and arrows ---------------------------------------------------------------------------

void TexturePainter::BrushZone(const std::string& zone) {
    struct Entry {
        const char* text;
        const glm::vec3* position;
        ActualZone zone;
    };
    const Entry entries[] = {{"Right", &RightZone, ActualZone::right},
                             {"Left", &LeftZone, ActualZone::left},
                             {"Hood", &HoodZone, ActualZone::top},
                             {"Front", &FrontZone, ActualZone::front},
                             {"Back", &BackZone, ActualZone::back}};
    // A name that matches no entry changes neither the cursor nor the zone. The zone chosen here
    // later decides which way the arrows move.
    for (const Entry& e : entries)
        if (zone == e.text) {
            if (brushCursor) brushCursor->transform().SetLocalPosition(*e.position);
            _zone = e.zone;
        }
}

namespace {

// How one arrow moves the cursor in each zone: the flanks and the ends are seen from outside, so
// "right" on the screen runs a different way through the livery for each.
enum class Arrow { Right, Left, Up, Down };
glm::vec2 ArrowStep(TexturePainter::ActualZone zone, Arrow arrow, float speed) {
    using Z = TexturePainter::ActualZone;
    // Right and Up count as positive, and each zone then maps that sign to a livery axis. For
    // Right at speed 0.1, the left zone gives (0.1, 0), the right zone (-0.1, 0), the back (0,
    // 0.1) and the front (0, -0.1).
    const float sign = arrow == Arrow::Right || arrow == Arrow::Up ? 1.f : -1.f;
    const bool horizontal = arrow == Arrow::Right || arrow == Arrow::Left;
    switch (zone) {
        case Z::left:
        case Z::top:
            return horizontal ? glm::vec2(sign * speed, 0.f) : glm::vec2(0.f, sign * speed);
        case Z::right:
            return horizontal ? glm::vec2(-sign * speed, 0.f) : glm::vec2(0.f, -sign * speed);
        case Z::back:
            return horizontal ? glm::vec2(0.f, sign * speed) : glm::vec2(-sign * speed, 0.f);
        case Z::front:
            return horizontal ? glm::vec2(0.f, -sign * speed) : glm::vec2(sign * speed, 0.f);
    }
    // Reached only if the zone holds a value outside the enumeration; the cursor then stays put.
    return {0.f, 0.f};
}

}  // namespace

// Generates the four arrow handlers, which differ only in direction. While `moving` is set, Update
// does not treat a press as a stamp, so pressing an arrow cannot also paint; MovingBool lifts that
// after its delay. The step adds to the local position, so repeated presses accumulate.
#define TS_PAINTER_ARROW(Name, Which)                                                            \
    void TexturePainter::Name(float speed) {                                                     \
        const int z = static_cast<int>(_zone);                                                   \
        if (z < 0 || z > 4) return;                                                              \
        moving = true;                                                                           \
        ShowCursorObject(true);                                                                  \
        if (brushCursor) {                                                                       \
            const glm::vec2 step = ArrowStep(_zone, Which, speed);                               \
            brushCursor->transform().SetLocalPosition(brushCursor->transform().localPosition() + \
                                                      glm::vec3(step, 0.f));                     \
        }                                                                                        \
        StartSequence(MovingBool());                                                             \
    }
TS_PAINTER_ARROW(MoveBrushRight, Arrow::Right)
TS_PAINTER_ARROW(MoveBrushLeft, Arrow::Left)
TS_PAINTER_ARROW(MoveBrushUp, Arrow::Up)
TS_PAINTER_ARROW(MoveBrushDown, Arrow::Down)
#undef TS_PAINTER_ARROW

Sequence TexturePainter::MovingBool() {
    co_await Seconds(2.0);
    moving = false;
}

// --- Car and canvas -----------------------------------------------------------------------------

Material* TexturePainter::CarMat(int car) const {
    return paint::EntryAt(CarMaterial, car);
}

void TexturePainter::SetCarSelected(int car) {
    // When there is a car manager its selection wins and the argument is ignored.
    const int next = carManager ? carManager->CarSelected : car;
    // The car left behind must not go on showing the canvas, which now paints another car.
    if (next != CarIndex)
        if (Material* old = CarMat(CarIndex); old && canvasTexture && old->mainTexture() == canvasTexture)
            old->SetMainTexture(background_);
    CarIndex = next;
    if (!CarMat(CarIndex))
        Log::Warn(Str("livery painter: car ", CarIndex, " has no body material; nothing to paint"));
    // A car without a material only causes the warning above; the switch still goes through.
    // Stamps not yet baked belonged to the previous car and are discarded below.
    StartSequence(UpdateMaterials());
    DeleteAll();
}

void TexturePainter::StartDecal() {
    DeleteAll();
    StartSequence(UpdateMaterials());
    // BlinkCursor never ends by itself, so the stored handle keeps repeated calls from starting a
    // second one.
    if (UseBlink && !blink_) blink_ = StartSequence(BlinkCursor());
}

Sequence TexturePainter::UpdateMaterials() {
    if (baseMaterial) {
        if (Material* car = CarMat(CarIndex)) {
            std::shared_ptr<Texture> livery = car->mainTexture();
            // When the car already shows the canvas, its texture is not a livery to paint over,
            // and the base material keeps the one it has.
            if (livery != canvasTexture) baseMaterial->SetMainTexture(livery);
        }
        // The pause gives Present time to take up the new background before the car is switched to
        // the canvas; otherwise the car could briefly show the previous one.
        co_await Seconds(0.1);
    }
    // The material is looked up again after the wait, because CarIndex may have changed meanwhile.
    if (Material* car = CarMat(CarIndex)) car->SetMainTexture(canvasTexture);
    co_await Seconds(0.3);
}

Sequence TexturePainter::BlinkCursor() {
    co_await Seconds(0.2);
    // Repeats every 0.7 seconds: 0.5 in the chosen colour, then 0.2 at half opacity. DecalColor is
    // read anew each time, so slider changes show up while blinking. Stamps are unaffected, as
    // they take DecalColor directly.
    for (;;) {
        ApplyCursorTint(DecalColor);
        co_await Seconds(0.5);
        ApplyCursorTint({DecalColor.r, DecalColor.g, DecalColor.b, 0.5f});
        co_await Seconds(0.2);
    }
}

// --- Saving and loading -------------------------------------------------------------------------

std::filesystem::path TexturePainter::Folder() const {
    return paint::LiveryFolder(LiveryFolder);
}

// The stored choice is keyed by this index, while livery files are named by CarIndex. The two must
// mean the same car for back() to find the file that belongs to the stored choice.
int TexturePainter::LiveryCar() const {
    return carColorManager ? carColorManager->CarSelected : CarIndex;
}

void TexturePainter::SaveLivery(int slot) {
    if (!ValidSlot(slot)) {
        Log::Warn(Str("livery painter: there is no livery slot ", slot, "; nothing saved"));
        return;
    }
    // The car's choice is stored once the file is written: a save that fails must not leave the
    // car pointing at a slot whose file is missing or holds an older painting.
    choice_pending_ = slot;
    ShowCursorObject(false);
    StartSequence(SaveTexture(slot));
}

int TexturePainter::AutomaticSaveSlot() const {
    const int stored = engine().store().ReadInt(keys::Livery(LiveryCar()), 0);
    // A car already wearing a painted livery is saved back into that same slot, replacing its
    // file.
    if (std::optional<int> slot = keys::PaintedLiverySlot(stored)) return *slot;
    // A predefined livery has no slot of its own: take the first one never written, so no painted
    // livery of the player's is overwritten.
    std::error_code ec;
    const std::filesystem::path folder = Folder();
    // The lookup takes an error code so that a file system error does not throw.
    for (int slot = 0; slot < keys::kPaintedLiverySlots; ++slot)
        if (!std::filesystem::exists(paint::LiveryFile(folder, CarIndex, slot), ec)) return slot;
    return -1;
}

void TexturePainter::StartAutomaticSave() {
    ShowCursorObject(false);
    // Blocks tapping and cursor tracking until ShowCursor clears it, about 0.3 seconds later: 0.2
    // before the bake and 0.1 after it. The file may still be being written by then.
    saving = true;
    // The slot is chosen now, before the sequence's wait, from the choice stored at this moment.
    StartSequence(SaveTexture(AutomaticSaveSlot()));
}

Sequence TexturePainter::SaveTexture(int slot) {
    co_await Seconds(0.2);
    brushCounter = 0;
    // Must run before DestroyStamps, since Present skips stamps being destroyed and the bake would
    // lack them.
    Present();
    auto baked = std::make_shared<Texture>(canvas_.layer());
    baked->mipmaps = false;
    baked->name = "Livery (baked)";
    // The bake becomes the new background, which is what lets the separate stamps be removed
    // without a visible change.
    if (baseMaterial) baseMaterial->SetMainTexture(baked);
    // Set directly as well, so that a car switch before the next Present hands the old car the
    // baked livery and not the one before it.
    background_ = baked;
    DestroyStamps();
    // Without a valid slot the bake still stands and painting can go on with an empty stamp list;
    // only the file is missing.
    if (ValidSlot(slot))
        StartSequence(SaveTextureToFile(baked, slot));
    else
        Log::Warn(Str("livery painter: every livery slot of car ", CarIndex,
                      " is taken; the stamps are folded into the canvas but not saved (use a save button)"));
    Invoke([this] { ShowCursor(); }, 0.1f);
}

Sequence TexturePainter::SaveTextureToFile(std::shared_ptr<Texture> savedTexture, int _slot) {
    brushCounter = 0;
    const std::filesystem::path folder = Folder();
    // Taken out before any early return, so a save that is refused cannot leave its choice behind
    // for a later automatic save.
    const std::optional<int> choice = std::exchange(choice_pending_, std::nullopt);
    std::string folder_error;
    // An empty folder path or a read-only store means this run keeps nothing, so the player is
    // told instead of a file being written without its stored choice.
    if (folder.empty() || engine().store().ReadOnly()) {
        folder_error = "nothing is saved this run";
    } else if (!EnsureSaveSubfolder(folder, &folder_error)) {
        folder_error = "the folder " + folder_error;
    }
    if (!folder_error.empty()) {
        Log::Error(Str("livery painter: cannot save (", folder_error, "); the painting stays on the canvas, unsaved"));
        engine().Notify("Your livery could not be saved (" + folder_error +
                        "). The painting stays on the car until you leave.");
        co_return;
    }
    // One file write at a time: a second save waits for the first to be on disk and stored.
    while (pending_save_) co_await NextFrame();
    const std::filesystem::path file = paint::LiveryFile(folder, CarIndex, _slot);
    pending_save_ = PendingSave{SavePngFileAtomicAsync(file, savedTexture), file, _slot, choice};
    // The encode and the flush take about a frame's time on the worker; the outcome is taken after
    // a set number of frames whatever the machine (waiting there if the disk is slow), so a run
    // with a fixed frame time stores the choice at the same frame every time.
    for (int frame = 0; frame < kSaveFrames && pending_save_; ++frame) co_await NextFrame();
    // Disabled meanwhile: OnDisable has finished the save already.
    if (!pending_save_ || !FinishSave()) co_return;
    ShowCursorObject(true);
    co_await Seconds(0.5);
    // Loading the file just written puts the saved picture on the car and makes it the canvas
    // background. It also stores the choice, which for an automatic save happens only here.
    LoadLivery(_slot);
    if (MessageText) StartSequence(SavedTextAnimation("SAVED!", 2.f));
    co_await NextFrame();
}

bool TexturePainter::FinishSave() {
    // Returning early when nothing is pending lets SaveTextureToFile, OnDisable and OnDestroy all
    // call this; whichever comes first settles the save.
    if (!pending_save_) return false;
    PendingSave save = std::move(*pending_save_);
    // Cleared before the result is examined, so a failed write also makes room for a save waiting
    // its turn.
    pending_save_.reset();
    // Blocks until the worker has finished; an empty string means success.
    const std::string error = save.error.get();
    if (!error.empty()) {
        Log::Error(Str("livery painter: cannot write ", save.file.string(), " (", error,
                       "); the painting stays on the canvas, unsaved"));
        engine().Notify("Your livery could not be saved (" + error +
                        "). The painting stays on the car until you leave.");
        return false;
    }
    Log::Info(Str("<color=orange>Saved Successfully!</color>", save.file.string()));
    // An automatic save carries no choice, and an empty optional equals no slot, so nothing is
    // stored here for it.
    if (save.choice == save.slot) {
        const int value = keys::PaintedLiveryValue(save.slot);
        if (carColorManager) carColorManager->SelectedLivery = value;
        engine().store().WriteInt(keys::Livery(LiveryCar()), value);
    }
    return true;
}

void TexturePainter::OnDisable() {
    // Finishing now, waiting on the disk if need be, means a choice made with SaveLivery is stored
    // even if the player leaves the screen right after saving.
    FinishSave();
    cursor_overlay_.Hide();
}

void TexturePainter::OnDestroy() {
    // Does nothing if OnDisable has already settled the save.
    FinishSave();
}

void TexturePainter::LoadLivery(int slot) {
    if (!ValidSlot(slot)) {
        Log::Warn(Str("livery painter: there is no livery slot ", slot, "; nothing loaded"));
        return;
    }
    const paint::PaintedLivery painted = paint::LoadPaintedLivery(Folder(), CarIndex, slot);
    switch (painted.status) {
        // Having no folder is passed over silently, while a missing or unreadable file is logged.
        // In each case the car, the stored choice and the stamps stay as they were.
        case paint::LiveryLoadStatus::NoFolder:
            return;
        case paint::LiveryLoadStatus::NoFile:
        case paint::LiveryLoadStatus::Unreadable:
            Log::Warn(Str("livery painter: ", painted.error, "; the car keeps its livery"));
            return;
        case paint::LiveryLoadStatus::Loaded:
            break;
    }
    Material* car = CarMat(CarIndex);
    if (!car) {
        Log::Warn(Str("livery painter: car ", CarIndex, " has no body material; the livery is not shown"));
        return;
    }
    // Has to come before UpdateMaterials, which takes the car's current texture as the new
    // background and then puts the canvas back on the car. Stamps not yet baked are not cleared
    // and stay on top of the loaded livery.
    car->SetMainTexture(painted.texture);
    const int value = keys::PaintedLiveryValue(slot);
    if (carColorManager) carColorManager->SelectedLivery = value;
    engine().store().WriteInt(keys::Livery(LiveryCar()), value);
    StartSequence(UpdateMaterials());
    if (MessageText) StartSequence(SavedTextAnimation("LOADED!", 1.5f));
}

void TexturePainter::back() {
    const int stored = engine().store().ReadInt(keys::Livery(LiveryCar()), 0);
    // A predefined livery has no file to go back to.
    if (std::optional<int> slot = keys::PaintedLiverySlot(stored)) LoadLivery(*slot);
}

void TexturePainter::OpenSaveSlots(bool enabled) {
    // The two slot panels exclude each other. Only switching on acts, so switching the other
    // toggle off cannot bounce back and forth between the handlers.
    if (enabled && LoadSlotUItoggle) LoadSlotUItoggle->SetIsOn(false);
}

void TexturePainter::OpenLoadSlots(bool enabled) {
    if (enabled && SaveSlotUItoggle) SaveSlotUItoggle->SetIsOn(false);
}

void TexturePainter::ShowCursor() {
    // Only lifts the block on painting. The cursor object itself reappears when UpdateBrushCursor
    // next finds the pointer on the paint.
    saving = false;
}

Sequence TexturePainter::SavedTextAnimation(std::string text, float time) {
    // The text is taken by value because the sequence outlives the caller's string. MessageText is
    // checked again after the wait, as it may be gone by then.
    if (MessageText) {
        MessageText->text = text;
        MessageText->gameObject().SetActive(true);
    }
    co_await Seconds(time);
    if (MessageText) MessageText->gameObject().SetActive(false);
}

std::string TexturePainter::Describe() const {
    return Str("car=", CarIndex, " stamps=", brushCounter, " zone=", static_cast<int>(_zone),
               " rotation=", rotation, " saving=", saving ? 1 : 0);
}

}  // namespace ts
