#pragma once
// A 2D picture with its pixels on the CPU (RGBA8, straight alpha).
//
// Rows are stored top row first, as PNG files and screenshots hold them: pixel (0, 0) is the top
// left. Texture coordinates follow the GPU habit instead: u runs right, v runs up from the bottom
// row (v = 0) to the top row (v = 1). A GPU upload that puts the first stored row at t = 0 must
// therefore flip the rows (or the backend flips v) so that meshes and sprites see the same picture.
//
// Every change bumps version(); the GPU side compares it with what it uploaded. Versions come
// from one process-wide counter, so two different textures never share a version.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/color.h"

namespace ts {

// A block of pixels: x right, y down from the top left, x1 and y1 exclusive.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    // The smallest block holding both (an empty one adds nothing).
    TexelRect Union(const TexelRect& other) const;
    TexelRect Clipped(int width, int height) const;
    bool operator==(const TexelRect&) const = default;
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
  public:
    std::string name;
    // Sampling state: read by the GPU side on each use, no re-upload needed.
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    bool mipmaps = true;
    // The GPU writes this texture; its CPU pixels are not uploaded (they may be empty).
    bool gpuOnly = false;

    Texture();
    // A width × height picture filled with `fill`. Sizes below zero count as zero.
    Texture(int width, int height, Color fill = colors::kClear);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // width × height × 4 bytes, rows top first.
    std::span<const uint8_t> pixels() const {
        Realize();
        return pixels_;
    }
    // A picture made when first used (generated pictures drawn when first shown): its size is
    // known now, and `make` runs the first time anything reads or writes the pixels, on that
    // thread, which gives it its pixels and sampling state (its name stays). A made picture of
    // another size keeps the size it was made at. Reads of one texture stay on one thread.
    void DeferPixels(int width, int height, std::function<Texture()> make);
    bool pixelsDeferred() const { return static_cast<bool>(deferred_); }
    // Write access for bulk work (the compositor, generators). Bumps the version now, so write
    // the pixels before the next frame is drawn.
    std::span<uint8_t> MutablePixels();
    // The same for work that changes only the pixels inside `rect`: the GPU side may then upload
    // just that block (see ChangedOnlyIn). Writing outside it leaves the GPU copy stale there.
    std::span<uint8_t> MutablePixels(const TexelRect& rect);

    // Coordinates outside the picture read the nearest edge pixel (a 0 × 0 texture reads clear).
    Color GetPixel(int x, int y) const;
    Rgba8 GetPixel32(int x, int y) const;
    // Writes outside the picture are ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Rgba8 color);
    // Bilinear sample at texture coordinates (v up), honouring wrapMode.
    Color GetPixelBilinear(float u, float v) const;
    // Takes `rgba` (width × height × 4 bytes, rows top first) as the picture, without a copy; false
    // (nothing changed) when the size does not match.
    bool AdoptPixels(int width, int height, std::vector<uint8_t>&& rgba);
    // Replaces every pixel from RGBA8 bytes; false (nothing changed) when the size is not
    // width × height × 4.
    bool SetPixels(std::span<const uint8_t> rgba);
    // Replaces every pixel; false (nothing changed) when the count is not width × height.
    bool SetPixels(std::span<const Color> colors);
    std::vector<Color> GetPixels() const;
    void Fill(const Color& color);
    // New size; the old pixels are dropped and the picture is filled with `fill`.
    void Resize(int width, int height, Color fill = colors::kClear);

    // Pixel position (x right, y down, in pixels) of a texture coordinate.
    glm::vec2 UvToPixel(glm::vec2 uv) const;
    glm::vec2 PixelToUv(glm::vec2 pixel) const;

    uint64_t version() const { return version_; }
    // Bumps the version after changes made through MutablePixels kept for later, or to force a
    // re-upload.
    void MarkChanged();
    // Bumps the version for changes made only inside `rect`.
    void MarkChanged(const TexelRect& rect);
    // True when every change since version `since` lies inside the returned `rect` (empty when
    // nothing changed); false when some change since then was not limited to a block, or is too
    // old to be remembered, and the whole picture must be taken again.
    bool ChangedOnlyIn(uint64_t since, TexelRect& rect) const;

    // Same size and same pixel bytes.
    bool SamePixels(const Texture& other) const;

  protected:
    void Realize() const {
        if (deferred_) RealizeNow();
    }

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    uint64_t version_ = 0;

  private:
    void FillBytes(Rgba8 pixel);
    void RealizeNow() const;
    mutable std::function<Texture()> deferred_;
    // The last few block changes: the version each made and its block. `changes_base_` is the
    // version before the oldest kept; 0 when the last change was a whole-picture one.
    static constexpr size_t kKeptChanges = 16;
    struct BlockChange {
        uint64_t version;
        TexelRect rect;
    };
    std::vector<BlockChange> changes_;
    uint64_t changes_base_ = 0;
};

// A fresh value of the process-wide version counter (textures, meshes, materials).
uint64_t NextRenderVersion();

}  // namespace ts
