#pragma once
// GLSL for the full-screen passes of the image effects (bloom, sun shafts, blur) and for copying a
// finished frame into its place.

#include "platform/backend/gl/scene_shaders.h"

namespace ts {

// Every pass draws one triangle from gl_VertexID covering the viewport; v_uv spans 0..1.
const ShaderSource& CopyShaderSource();
// Smooths stair-stepped edges after the frame (a cheap stand-in for multisampling); u_texel is one
// source pixel in uv units.
const ShaderSource& EdgeFilterShaderSource();
// Keeps what is brighter than u_threshold (soft knee), for bloom.
const ShaderSource& BrightPassShaderSource();
// Nine taps along u_direction (in uv units per tap).
const ShaderSource& BlurShaderSource();
// u_base plus u_add times u_color * u_intensity.
const ShaderSource& AddShaderSource();
// Smears bright pixels along the line towards u_center (the sun on screen).
const ShaderSource& RadialBlurShaderSource();
// Exposure, contrast around mid grey, saturation and a tint.
const ShaderSource& GradeShaderSource();

}  // namespace ts
