/*
 * Renders font glyphs with FreeType and packs them into one square atlas, left to right in rows.
 * Load opens a font, resets the atlas and the pen, then fills in printable ASCII through Get;
 * later calls to Get add further characters at the same pen. Because Get can change the pixels, a
 * user of the atlas should look up its glyphs before comparing version() and uploading. Sizes and
 * advances are in pixels, converted from FreeType's 1/64 pixel units where needed.
 */
#include "platform/backend/gl/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace ts {

namespace {

FT_Library Lib(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p) {
    return static_cast<FT_Face>(p);
}

constexpr int kPadding = 2;  // keeps neighbours out of bilinear and mipmap taps

}  // namespace

std::vector<std::string> GlyphAtlas::DefaultFontPaths() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"};
}

GlyphAtlas::~GlyphAtlas() {
    Unload();
}

void GlyphAtlas::Unload() {
    // The face goes before its library: FT_Done_FreeType also destroys the faces that belong to
    // it, so the other order would use a freed face.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
    face_ = library_ = nullptr;
    glyphs_.clear();
}

// Can be called again to change font or size; the previous font and its cached glyphs are dropped
// first, even if the new load then fails.
bool GlyphAtlas::Load(const std::vector<std::string>& paths, int pixel_size, int atlas_size) {
    Unload();
    error_.clear();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "FreeType could not start";
        return false;
    }
    library_ = lib;
    std::string tried;
    for (const auto& path : paths) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
            // A font can open and still refuse the size, as a bitmap font with fixed sizes may. It
            // is then closed and the next path is tried.
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) == 0) {
                face_ = face;
                font_path_ = path;
                break;
            }
            FT_Done_Face(face);
        }
        tried += (tried.empty() ? "" : ", ") + path;
    }
    if (!face_) {
        error_ =
            "no usable font for 3D text (tried: " + (tried.empty() ? std::string("nothing") : tried) + ")";
        Unload();
        return false;
    }
    pixel_size_ = pixel_size;
    atlas_size_ = atlas_size;
    pixels_.assign(static_cast<size_t>(atlas_size) * atlas_size * 4, 0);
    // Colour is white even where alpha is 0, so filtering across a glyph's edge blends only
    // coverage and brings in no dark fringe.
    for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    pen_x_ = pen_y_ = kPadding;
    row_height_ = 0;
    full_ = false;
    FT_Face face = Face(face_);
    // FreeType gives these metrics in 1/64 pixel, so a height of 4800 means 75 pixels.
    line_height_ = static_cast<float>(face->size->metrics.height) / 64.f;
    ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.f;
    // Done before the ASCII loop because Get falls back to missing_.
    Rasterise(0, missing_);  // glyph index 0 is the font's "missing" box
    for (char32_t c = 32; c < 127; ++c) Get(c);
    // version_ is not reset by a reload, so whoever remembers an older value sees that the pixels
    // changed.
    ++version_;
    return true;
}

// Draws one glyph at the pen and moves the pen past it. On false `out` is untouched. Code 0 asks
// for glyph index 0 directly, while another character that maps to index 0 is reported as lacking,
// so the box is not drawn again for each.
bool GlyphAtlas::Rasterise(char32_t code, Glyph& out) {
    FT_Face face = Face(face_);
    const FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
    if (code != 0 && index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    // Starts a new row below the tallest glyph of this one. In a 1024 atlas, a pen at 980 and a
    // width of 50 need 1032, so the glyph moves to x = 2.
    if (pen_x_ + w + kPadding > atlas_size_) {
        pen_x_ = kPadding;
        pen_y_ += row_height_ + kPadding;
        row_height_ = 0;
    }
    if (pen_y_ + h + kPadding > atlas_size_) {
        // Stays set until the next Load, so Get stops trying new characters, even smaller ones
        // that might fit.
        full_ = true;
        return false;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
            pixels_[((static_cast<size_t>(pen_y_ + y) * atlas_size_) + pen_x_ + x) * 4 + 3] = coverage;
        }
    const float inv = 1.f / static_cast<float>(atlas_size_);
    out.size = {static_cast<float>(w), static_cast<float>(h)};
    out.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    out.advance = static_cast<float>(slot->advance.x) / 64.f;
    out.uv = {pen_x_ * inv, pen_y_ * inv, (pen_x_ + w) * inv, (pen_y_ + h) * inv};
    pen_x_ += w + kPadding;
    row_height_ = std::max(row_height_, h);
    return true;
}

// The reference stays valid while more glyphs are added, since unordered_map keeps its elements in
// place, but the next Load ends it. Missing characters are not cached and are looked up each time.
const Glyph& GlyphAtlas::Get(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    if (!face_ || full_) return missing_;
    Glyph glyph;
    if (!Rasterise(code, glyph)) return missing_;
    ++version_;
    return glyphs_.emplace(code, glyph).first->second;
}

// Gives the pixels to add to the advance between the two characters, usually negative; 0 without a
// font or a kerning table.
float GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    if (!face_ || !FT_HAS_KERNING(Face(face_))) return 0.f;
    FT_Face face = Face(face_);
    FT_Vector delta{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                   &delta);
    return static_cast<float>(delta.x) / 64.f;
}

std::u32string GlyphAtlas::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3, and adding
        // the low six bits of A9 gives 0xE9.
        char32_t code = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are as malformed as a broken byte.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character after a broken sequence survives: E2 41
            // followed by more text gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace ts
