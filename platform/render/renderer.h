#pragma once
// Base of everything the GPU backend draws from the scene: MeshRenderer, SpriteRenderer,
// TextMesh. The scene lists them all under Tracked<Renderer>(); a renderer is drawn when it is
// enabled on an active object whose layer the camera's cullingMask includes.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace ts {

enum class RendererKind { Mesh, Sprite, Text };

class Renderer : public Component {
  public:
    using TrackAs = Renderer;

    // One per submesh; a mesh with more submeshes than materials reuses the last one.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn into the sun's shadow map only, never seen (a merged stand-in casting for many parts).
    bool shadowsOnly = false;
    // Within one render queue, higher is drawn later (on top for transparent things).
    int sortingOrder = 0;

    virtual RendererKind kind() const = 0;

    // The first material, or null.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    // Replaces the first material (adds one when there is none).
    void SetMaterial(std::shared_ptr<Material> material);
    // Makes material `index` this renderer's own copy on first call (later calls return the same
    // copy), so tinting one car does not tint every car sharing the material. Null when the
    // index has no material.
    std::shared_ptr<Material> OwnMaterial(size_t index = 0);

    // What is drawn, in the object's local space, and around it in world space.
    virtual Bounds LocalBounds() const = 0;
    Bounds WorldBounds() const;
    // Drawn at all: enabled on an active object.
    bool visible() const { return isActiveAndEnabled(); }
    // Set while a MergedParts above draws this renderer's mesh as part of its own; the backend
    // then skips it. Game code keeps using `enabled` and the materials as usual.
    const Renderer* mergedInto = nullptr;

    std::string Describe() const override;

  private:
    std::vector<std::weak_ptr<Material>> owned_;  // copies made by OwnMaterial
};

}  // namespace ts
