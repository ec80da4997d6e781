/*
 * Creates the GL renderer, attaches it to the engine's RenderSystem and hands its ownership to the
 * caller, or returns an empty result when built without one.
 */
#include "app/renderer_setup.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"

#if defined(TS_HAVE_GL_RENDERER)
#include "platform/backend/gl/gl_renderer.h"
#endif

namespace ts {

InstalledRenderer InstallRenderer(Engine& engine) {
    InstalledRenderer installed;
#if defined(TS_HAVE_GL_RENDERER)
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->ok()) Log::Error(Str("renderer: ", renderer->error(), " (the rest still draws)"));
    renderer->Attach(engine.System<RenderSystem>());
    GlRenderer* gl = renderer.get();
    // Holds a plain pointer, which stays valid when the unique_ptr is moved but not once the
    // backend is destroyed.
    installed.textureId = [gl](const Texture& t) { return gl->TextureId(t); };
    installed.backend = std::move(renderer);
#else
    Log::Info("this build has no 3D renderer: scenes show their interface over a plain background");
#endif
    return installed;
}

}  // namespace ts
