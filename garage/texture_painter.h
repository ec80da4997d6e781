#pragma once
// The garage's livery painter. The player stamps decals (tinted, sized, turned and mirrored) on the
// shown car, by tapping or clicking on the body or by picking a zone, nudging the cursor with arrow
// buttons and pressing apply, and saves the result into one of six painted livery slots.
//
// Every stamp is a sprite object under `brushContainer`, in the car's texture space; the canvas
// (background quad with the car's livery, stamps) is composed into `canvasTexture`, which the
// car's body material shows while the painter runs; the cursor is shown over the body on its own
// (BrushCursorOverlay) and never enters the canvas. A save bakes the canvas into a picture,
// writes it as Livery_<car><slot>.png and reads it back; the car's livery value becomes slot + 99.
//
// Choices kept on purpose:
//   - the cursor is never part of a baked livery, even when the pointer hovers the car meanwhile;
//   - stamps from the apply button sort above every earlier stamp, as tapped ones do;
//   - at capacity the apply button bakes and saves like a tap does instead of overflowing;
//   - a car wearing a predefined livery saves automatically into its first unused slot (none
//     free: the bake stays on the canvas and the log says so), never into a negative slot;
//   - a canvas never takes itself as its background: the previous background stays;
//   - decal, slot and car numbers outside their lists are refused with a log line;
//   - the cursor blinks in one rhythm however often painting starts.

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "garage/car_edit_listener.h"
#include "garage/car_selector.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "garage/change_color.h"
#include "garage/brush_cursor_overlay.h"
#include "garage/livery_canvas.h"

namespace ts {

class ObjectTemplates;

enum class Painter_BrushMode { PAINT = 0, DECAL = 1 };

// Stamps, the cursor and the canvas camera live on this layer, which only the canvas sees.
inline constexpr int kLiveryCanvasLayer = 31;
// World size of a decal at brush size 1: a tenth of the livery's width.
inline constexpr float kDecalWorldSize = 0.1f;

// Registers the "DecalEntity" stamp template (a sprite on the canvas layer) unless there is one.
void RegisterDecalEntityTemplate(ObjectTemplates& templates);

class TexturePainter : public Component, public CarEditListener {
  public:
    enum class ActualZone { right = 0, left = 1, top = 2, back = 3, front = 4 };

    Ref<GameObject> brushCursor;     // with a SpriteRenderer; a sibling of brushContainer
    Ref<GameObject> brushContainer;  // parent of every stamp; the centre of the canvas
    Ref<Camera> sceneCamera;
    Ref<Camera> canvasCam;  // only its orthographicSize is read; it never draws on the GPU
    std::shared_ptr<Texture> cursorPaint;
    std::shared_ptr<Texture> cursorDecal;
    std::shared_ptr<RenderTexture> canvasTexture;
    std::shared_ptr<Material> baseMaterial;  // the background quad's; may be absent
    float rotation = 0.f;                    // degrees about the view axis
    std::vector<std::shared_ptr<Texture>> decals;
    int decalsIndex = 0;
    float flippedX = 1.f;
    float flippedY = 1.f;
    Color DecalColor = colors::kWhite;
    float redDecalColor = 1.f;
    float greenDecalColor = 1.f;
    float blueDecalColor = 1.f;
    float alphaDecalColor = 1.f;
    std::vector<Ref<GameObject>> DecalsList;  // entries at or above brushCounter are stale
    bool UseBlink = true;
    bool mobile = false;
    bool moving = false;     // an arrow was pressed less than 2 seconds ago: taps do not stamp
    bool ISenabled = false;  // the pointer was over the car at the last cursor update
    Ref<Slider> sizeSlider;
    Ref<Slider> rotationSlider;
    Ref<Text> rotationText;
    Ref<Text> MessageText;  // "SAVED!", "LOADED!"; may be absent
    Ref<Toggle> SaveSlotUItoggle;
    Ref<Toggle> LoadSlotUItoggle;
    Ref<CarSelector> carManager;
    Ref<ChangeColor> carColorManager;
    int CarIndex = 0;
    std::vector<std::shared_ptr<Material>> CarMaterial;  // body paint material by car index
    glm::vec3 HoodZone{0.f};
    glm::vec3 LeftZone{0.f};
    glm::vec3 RightZone{0.f};
    glm::vec3 FrontZone{0.f};
    glm::vec3 BackZone{0.f};
    ActualZone _zone = ActualZone::left;
    int brushCounter = 0;
    int MAX_BRUSH_COUNT = 1000;
    Painter_BrushMode mode = Painter_BrushMode::DECAL;
    float brushSize = 1.f;
    float XBrushSize = 1.f;
    float YBrushSize = 1.f;
    bool saving = false;  // the automatic bake at capacity is under way
    // By car index: the car whose active meshes a tap can hit; only faces drawn with the car's
    // body material take a stamp, anything else in front (glass, tyres) blocks it.
    std::vector<Ref<GameObject>> CarBodies;
    float MaxRayDistance = 200.f;
    // Taps and the cursor act only while this is shown (absent: always); the canvas stays on the car.
    Ref<GameObject> PaintingPanel;
    // Where painted liveries live; empty: "Livery" in the working directory (as the paint screen).
    std::filesystem::path LiveryFolder;

    void Start() override;
    void Update() override;
    // A save still being written finishes first: its file and the car's choice are kept.
    void OnDisable() override;
    void OnDestroy() override;
    // Composes the canvas after everything that frame changed it.
    void LateUpdate() override;

    void SetCarSelected(int car) override;
    void StartDecal();
    void SetBrushMode(Painter_BrushMode brushMode);
    void SetBrushSize(float newBrushSize);
    void SetBrushSizeX(float newBrushSize);
    void SetBrushSizeY(float newBrushSize);
    void SetBrushRotation(float angle);
    void SetBrushDecal(int dec);
    void RedDecalMaterial(float red);
    void GreenDecalMaterial(float green);
    void BlueDecalMaterial(float blue);
    void AlphaDecalMaterial(float alpha);
    void FlipX();
    void FlipY();
    void Undo();
    void DeleteAll();
    void BrushZone(const std::string& zone);
    void MoveBrushRight(float speed);
    void MoveBrushLeft(float speed);
    void MoveBrushUp(float speed);
    void MoveBrushDown(float speed);
    void ApplyDecals();

    void SaveLivery(int slot);
    void LoadLivery(int slot);
    void back();
    void OpenSaveSlots(bool enabled);
    void OpenLoadSlots(bool enabled);
    void ShowCursor();

    Sequence UpdateMaterials();
    Sequence BlinkCursor();
    Sequence MovingBool();
    Sequence SaveTexture(int slot);
    Sequence SaveTextureToFile(std::shared_ptr<Texture> savedTexture, int _slot);
    Sequence SavedTextAnimation(std::string text, float time);

    // The brush scale that the cursor and new stamps get.
    glm::vec3 BrushScale() const;
    // The canvas as the car shows it, brought up to date now.
    const LiveryCanvas& canvas();
    // The brush cursor shown over the car, brought up to date now.
    const BrushCursorOverlay& cursorOverlay();
    // The resolved livery folder.
    std::filesystem::path Folder() const;
    std::string Describe() const override;

  private:
    // The slot a save button asked for, stored as the car's choice once its file is written.
    std::optional<int> choice_pending_;
    // A livery file being encoded and written on a worker thread.
    struct PendingSave {
        std::future<std::string> error;  // empty text: written
        std::filesystem::path file;
        int slot = 0;
        std::optional<int> choice;
    };
    std::optional<PendingSave> pending_save_;
    static constexpr int kSaveFrames = 2;  // frames the worker has before its outcome is taken
    // Takes the pending save's outcome (waiting for it if need be): logs it, tells the player of a
    // failure, stores the car's choice after a success. True when the file was written.
    bool FinishSave();
    void DoAction();
    void UpdateBrushCursor();
    bool HitTestUVPosition(glm::vec3& out);
    GameObject* CreateStamp();
    void ApplyCursorScale();
    void ApplyCursorTint(const Color& tint);
    void ApplyDecalChannels();
    void ShowCursorObject(bool shown);
    void DestroyStamps();
    void StartAutomaticSave();
    int AutomaticSaveSlot() const;
    int LiveryCar() const;  // the car whose livery value the store keeps: the paint screen's
    Material* CarMat(int car) const;
    void Present();

    LiveryCanvas canvas_;
    BrushCursorOverlay cursor_overlay_;
    std::shared_ptr<Texture> background_;  // what the canvas shows under the stamps
    uint64_t blink_ = 0;                   // the one cursor blink; a second would flicker out of step
};

}  // namespace ts
