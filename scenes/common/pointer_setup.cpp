/*
 * Registers the generated cursor textures, then sets up one object with a CursorScript and a
 * binding component. When that component starts, it hooks the enter and exit events of the scene's
 * selectable widgets to the CursorScript.
 */
#include "scenes/common/pointer_setup.h"

#include <memory>
#include <string>

#include "assets/meshes/cursor_textures.h"
#include "platform/core/ref.h"
#include "platform/engine/engine.h"
#include "platform/ui/widget.h"
#include "settings/cursor_script.h"

namespace ts {
namespace {

// Binds the scene's selectable widgets to the CursorScript beside it once every Awake has run.
class PointerPictureBinding : public Component {
  public:
    Ref<CursorScript> cursor;

    void Start() override {
        if (!cursor) return;
        // The listeners capture this local Ref, not the component, so they don't depend on the
        // binding staying alive; each tests it before calling.
        Ref<CursorScript> target = cursor;
        for (Widget* w : scene().Tracked<Widget>()) {
            if (w->IsDestroying() || !w->selectable()) continue;
            w->onPointerEnter.AddListener([target] {
                if (target) target->OnUIEnter();
            });
            w->onPointerExit.AddListener([target] {
                if (target) target->OnUIExit();
            });
            ++bound_;
        }
    }
    std::string Describe() const override { return "widgets=" + std::to_string(bound_); }

  private:
    int bound_ = 0;
};

}  // namespace

void AddPointerPictures(Scene& scene) {
    Resources& resources = scene.engine().resources();
    for (int i = 0; i < kCursorCount; ++i) {
        // These names must equal the kPointer constants given to the CursorScript below, or it
        // would ask for a picture that isn't registered here.
        const std::string name = std::string("Cursor/") + CursorName(i);
        resources.GetOrAdd<Texture>(name, [i] { return std::make_shared<Texture>(MakeCursor(i)); });
    }
    GameObject& host = scene.CreateObject("PointerPictures");
    CursorScript& cursor = host.AddComponent<CursorScript>();
    cursor.Default = kPointerDefault;
    cursor.Over = kPointerOver;
    cursor.OverUI = kPointerOverUi;
    host.AddComponent<PointerPictureBinding>().cursor = &cursor;
}

}  // namespace ts
