#pragma once
// Glyphs of one TrueType font rasterised by FreeType into a single RGBA atlas (white, coverage in
// alpha), for 3D text such as number plates. Printable ASCII is rasterised up front; other
// characters are added the first time they are asked for, while there is room.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ts {

struct Glyph {
    glm::vec2 size{0.f};     // pixels
    glm::vec2 bearing{0.f};  // pixels from the pen to the bitmap's left edge and top edge (up)
    float advance = 0.f;     // pixels
    glm::vec4 uv{0.f};       // u0, v0 (top), u1, v1 (bottom) in the atlas, v from the top row
};

class GlyphAtlas {
  public:
    // The bundled fonts tried in order when no path is given.
    static std::vector<std::string> DefaultFontPaths();

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Loads the first font of `paths` that FreeType can open. False with error() naming every path
    // tried when none can be.
    bool Load(const std::vector<std::string>& paths, int pixel_size = 64, int atlas_size = 1024);
    bool loaded() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& fontPath() const { return font_path_; }

    // The glyph of a code point; characters the font lacks (or that no longer fit) give the
    // font's "missing" glyph.
    const Glyph& Get(char32_t code);
    float Kerning(char32_t left, char32_t right) const;
    float lineHeight() const { return line_height_; }
    float ascender() const { return ascender_; }
    int pixelSize() const { return pixel_size_; }

    int width() const { return atlas_size_; }
    int height() const { return atlas_size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever new glyphs land in the pixels.
    uint64_t version() const { return version_; }

    // Decodes UTF-8; malformed bytes come out as U+FFFD instead of stopping the text.
    static std::u32string DecodeUtf8(std::string_view text);

  private:
    bool Rasterise(char32_t code, Glyph& out);
    void Unload();

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::string font_path_;
    std::string error_;
    int pixel_size_ = 0;
    int atlas_size_ = 0;
    float line_height_ = 0.f;
    float ascender_ = 0.f;
    std::vector<uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    int pen_x_ = 1, pen_y_ = 1, row_height_ = 0;
    bool full_ = false;
    uint64_t version_ = 0;
};

}  // namespace ts
