#pragma once
// A texture a camera can draw into, or the software compositor writes.
//
// Who owns the pixels:
//   - a camera's targetTexture: the GPU renders it; its CPU pixels are a copy that is refreshed
//     only when someone asks with RequestReadback(). The backend reads the frame back, writes the
//     pixels and calls CompleteReadback(), which bumps the version; the backend keeps that version
//     as "already on the GPU" so the copy is not uploaded again.
//   - no camera draws into it (the livery canvas): the CPU pixels are the truth and are uploaded
//     when the version changes, like any Texture.

#include <cstdint>

#include "platform/render/texture.h"

namespace ts {

class RenderTexture : public Texture {
  public:
    // A depth buffer goes with the colour when the GPU renders into it.
    bool depth = true;
    // Multisampling when the GPU renders into it: 1, 2, 4 or 8.
    int antiAliasing = 1;
    // Set by RequestReadback, cleared by CompleteReadback.
    bool readbackRequested = false;

    RenderTexture();
    RenderTexture(int width, int height, bool with_depth = true);

    void RequestReadback() { readbackRequested = true; }
    // Called by the backend once the pixels hold the GPU's picture. Returns the new version.
    uint64_t CompleteReadback();
    // Bumped by every CompleteReadback: lets a waiting reader see that fresh pixels arrived.
    uint64_t readbackCount() const { return readback_count_; }

  private:
    uint64_t readback_count_ = 0;
};

}  // namespace ts
