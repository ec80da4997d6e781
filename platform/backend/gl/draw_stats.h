#pragma once
// What the passes of one frame cost, summed into RenderSystem's FrameStats at the end.

namespace ts {

struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowCasters = 0;

    void Count(int triangle_count) {
        ++drawCalls;
        triangles += triangle_count;
    }
};

}  // namespace ts
