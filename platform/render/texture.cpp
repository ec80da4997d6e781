/*
 * Keeps an RGBA8 picture in memory with a version number that tells others when it changed. Before
 * stored pixels are used, Realize runs a deferred maker if one is waiting; Resize, AdoptPixels and
 * DeferPixels discard it instead, because they replace the picture. A whole-picture change clears
 * the list of changed blocks, a block change adds to it, and ChangedOnlyIn answers from that list.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace ts {

uint64_t NextRenderVersion() {
    // The first value handed out is 1, so 0 stays free to mean "none", as changes_base_ uses it.
    // Relaxed ordering is enough for unique numbers, but it does not publish other memory between
    // threads.
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

Texture::Texture() : version_(NextRenderVersion()) {}

Texture::Texture(int width, int height, Color fill) : version_(NextRenderVersion()) {
    Resize(width, height, fill);
}

// Realize runs inside the first initialiser because name is the first member: the size, sampling
// state and pixels copied after it must be those of the made picture. The copy starts with its own
// version and no block history.
Texture::Texture(const Texture& other)
    : name((other.Realize(), other.name)),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      mipmaps(other.mipmaps),
      gpuOnly(other.gpuOnly),
      pixels_(other.pixels_),
      width_(other.width_),
      height_(other.height_),
      version_(NextRenderVersion()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    // Copies a finished picture rather than a maker. This texture's own waiting maker is then
    // dropped without being run.
    other.Realize();
    deferred_ = nullptr;
    name = other.name;
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    mipmaps = other.mipmaps;
    gpuOnly = other.gpuOnly;
    pixels_ = other.pixels_;
    width_ = other.width_;
    height_ = other.height_;
    MarkChanged();
    return *this;
}

// A waiting maker moves along without being run. The source is left as an empty 0 × 0 picture with
// a new version.
Texture::Texture(Texture&& other) noexcept
    : name(std::move(other.name)),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      mipmaps(other.mipmaps),
      gpuOnly(other.gpuOnly),
      pixels_(std::move(other.pixels_)),
      width_(other.width_),
      height_(other.height_),
      version_(NextRenderVersion()),
      deferred_(std::move(other.deferred_)) {
    // The standard leaves a moved-from std::function in an unspecified state, so it is cleared by
    // hand; otherwise Realize might still find something to call.
    other.deferred_ = nullptr;
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.MarkChanged();
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    name = std::move(other.name);
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    mipmaps = other.mipmaps;
    gpuOnly = other.gpuOnly;
    pixels_ = std::move(other.pixels_);
    width_ = other.width_;
    height_ = other.height_;
    deferred_ = std::move(other.deferred_);
    other.deferred_ = nullptr;
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.MarkChanged();
    // Both sides get new versions, since both pictures have changed.
    MarkChanged();
    return *this;
}

Texture::~Texture() = default;

void Texture::DeferPixels(int width, int height, std::function<Texture()> make) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.clear();
    deferred_ = std::move(make);
    MarkChanged();
}

void Texture::RealizeNow() const {
    // Taken first, so a maker that reads this texture cannot run twice.
    std::function<Texture()> make = std::move(deferred_);
    deferred_ = nullptr;
    Texture made = make();
    auto& self = const_cast<Texture&>(*this);
    self.filterMode = made.filterMode;
    self.wrapMode = made.wrapMode;
    self.mipmaps = made.mipmaps;
    self.width_ = made.width_;
    self.height_ = made.height_;
    self.pixels_ = std::move(made.pixels_);
    self.MarkChanged();
}

// Empty blocks must be left out by hand, because their corners would still count: joining (0, 0,
// 0, 0) with (5, 5, 8, 8) would otherwise stretch the result to the origin.
TexelRect TexelRect::Union(const TexelRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

// A block wholly outside collapses to the default empty one: x from 12 to 20 at width 10 becomes
// 10 to 10.
TexelRect TexelRect::Clipped(int width, int height) const {
    TexelRect r{std::clamp(x0, 0, width), std::clamp(y0, 0, height), std::clamp(x1, 0, width),
                std::clamp(y1, 0, height)};
    return r.empty() ? TexelRect{} : r;
}

// With the base at 0, ChangedOnlyIn refuses every version but the current one, which forces a full
// upload.
void Texture::MarkChanged() {
    version_ = NextRenderVersion();
    changes_.clear();
    changes_base_ = 0;
}

void Texture::MarkChanged(const TexelRect& rect) {
    // The first block after a whole-picture change records the version before it, the oldest one
    // that can still be answered for.
    if (changes_base_ == 0) changes_base_ = version_;
    if (changes_.size() == kKeptChanges) {
        // A reader already at the dropped block's version has seen that block, so this version
        // becomes the new base.
        changes_base_ = changes_.front().version;
        changes_.erase(changes_.begin());
    }
    version_ = NextRenderVersion();
    changes_.push_back({version_, rect.Clipped(width_, height_)});
}

bool Texture::ChangedOnlyIn(uint64_t since, TexelRect& rect) const {
    rect = {};
    if (since == version_) return true;
    // With base 7 and blocks at versions 8 and 10, asking since 8 gives the second block alone,
    // while since 6 is too old. A number above the current version cannot be judged either.
    if (changes_base_ == 0 || since < changes_base_ || since > version_) return false;
    for (const BlockChange& change : changes_)
        if (change.version > since) rect = rect.Union(change.rect);
    return true;
}

std::span<uint8_t> Texture::MutablePixels() {
    Realize();
    MarkChanged();
    return pixels_;
}

std::span<uint8_t> Texture::MutablePixels(const TexelRect& rect) {
    // Making deferred pixels changes all of them.
    Realize();
    // If a maker has just run, the block list is empty and this block starts a new one on top of
    // the made picture, clipped to its real size.
    MarkChanged(rect);
    return pixels_;
}

Rgba8 Texture::GetPixel32(int x, int y) const {
    if (empty()) return {};
    Realize();
    // Clamped after realising, since the made picture may have another size than announced.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // The cast makes the index size_t arithmetic, so large pictures do not overflow int. At width
    // 10, pixel (2, 1) starts at byte 48.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const {
    return ToColor(GetPixel32(x, y));
}

void Texture::SetPixel32(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realize();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    // Even one pixel counts as a whole-picture change and clears the block list, so use
    // MutablePixels with a block for larger work.
    MarkChanged();
}

void Texture::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, ToRgba8(color));
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (empty() || !std::isfinite(u) || !std::isfinite(v)) return colors::kClear;
    // Texel centres sit at half-pixel offsets; rows are stored top first while v runs up.
    float fx = u * width_ - 0.5f;
    // With 4 rows, v = 1 gives -0.5, halfway between row -1 and row 0; wrapMode then decides which
    // row -1 stands for.
    float fy = (1.f - v) * height_ - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    auto wrap = [this](int i, int n) {
        if (wrapMode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
        // The remainder keeps the sign of i: -1 with n = 4 gives -1, which is lifted to 3.
        int m = i % n;
        return m < 0 ? m + n : m;
    };
    // Clamp before converting so huge coordinates cannot overflow the integer.
    auto to_int = [](float f) { return static_cast<int>(std::clamp(f, -1e8f, 1e8f)); };
    int x0 = to_int(x0f), y0 = to_int(y0f);
    int xa = wrap(x0, width_), xb = wrap(x0 + 1, width_);
    int ya = wrap(y0, height_), yb = wrap(y0 + 1, height_);
    Color c00 = GetPixel(xa, ya), c10 = GetPixel(xb, ya), c01 = GetPixel(xa, yb), c11 = GetPixel(xb, yb);
    Color top = c00 + (c10 - c00) * tx;
    Color bottom = c01 + (c11 - c01) * tx;
    return top + (bottom - top) * ty;
}

bool Texture::AdoptPixels(int width, int height, std::vector<uint8_t>&& rgba) {
    // The signs are tested first because a negative int would turn into a huge size_t.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // A maker left waiting would overwrite the adopted pixels on the next read.
    deferred_ = nullptr;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    MarkChanged();
    return true;
}

bool Texture::SetPixels(std::span<const uint8_t> rgba) {
    // A deferred picture holds no bytes yet, so the size check below needs it made first.
    Realize();
    if (rgba.size() != pixels_.size()) return false;
    std::memcpy(pixels_.data(), rgba.data(), rgba.size());
    MarkChanged();
    return true;
}

bool Texture::SetPixels(std::span<const Color> colors) {
    Realize();
    if (colors.size() * 4 != pixels_.size()) return false;
    for (size_t i = 0; i < colors.size(); ++i) {
        Rgba8 p = ToRgba8(colors[i]);
        pixels_[i * 4 + 0] = p.r;
        pixels_[i * 4 + 1] = p.g;
        pixels_[i * 4 + 2] = p.b;
        pixels_[i * 4 + 3] = p.a;
    }
    MarkChanged();
    return true;
}

std::vector<Color> Texture::GetPixels() const {
    Realize();
    std::vector<Color> out(pixels_.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ToColor({pixels_[i * 4], pixels_[i * 4 + 1], pixels_[i * 4 + 2], pixels_[i * 4 + 3]});
    return out;
}

void Texture::Fill(const Color& color) {
    Realize();
    const Rgba8 p = ToRgba8(color);
    FillBytes(p);
    MarkChanged();
}

void Texture::FillBytes(Rgba8 p) {
    // Canvases are megabytes: one pixel written, then the filled part copied onto the rest.
    const uint8_t pixel[4] = {p.r, p.g, p.b, p.a};
    const size_t size = pixels_.size();
    if (size == 0) return;
    // Four equal channels are one repeated byte, which memset can write without a pattern.
    if (p.r == p.g && p.g == p.b && p.b == p.a) {
        std::memset(pixels_.data(), p.r, size);
        return;
    }
    size_t filled = std::min<size_t>(4, size);
    std::memcpy(pixels_.data(), pixel, filled);
    // The filled part doubles each round, 4, 8, 16 bytes and so on, and the last copy is cut to
    // what is left. Since n never exceeds filled, source and target do not overlap, as memcpy
    // requires.
    while (filled < size) {
        const size_t n = std::min(filled, size - filled);
        std::memcpy(pixels_.data() + filled, pixels_.data(), n);
        filled += n;
    }
}

void Texture::Resize(int width, int height, Color fill) {
    deferred_ = nullptr;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    const Rgba8 p = ToRgba8(fill);
    // assign has already written zeroes, so an all-zero fill needs no second pass.
    if (p.r | p.g | p.b | p.a) FillBytes(p);
    MarkChanged();
}

glm::vec2 Texture::UvToPixel(glm::vec2 uv) const {
    // In a picture 256 high, v = 0.75 lands at y = 64.
    return {uv.x * width_, (1.f - uv.y) * height_};
}

glm::vec2 Texture::PixelToUv(glm::vec2 pixel) const {
    if (empty()) return glm::vec2(0.f);
    return {pixel.x / width_, 1.f - pixel.y / height_};
}

// Comparing may run the makers of both textures. Names and sampling state do not count.
bool Texture::SamePixels(const Texture& other) const {
    Realize();
    other.Realize();
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

}  // namespace ts
