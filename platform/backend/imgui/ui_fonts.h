#pragma once
// The interface's fonts: a sans-serif face (DejaVu Sans, else Roboto) in regular and bold, each
// baked at a few sizes, so text of any size is drawn from the nearest larger bake and stays sharp.
// ImGui's built-in font stands in when neither face can be read.

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace ts {

class UiFonts {
  public:
    // The folders searched, in order, for the faces (the first that has a readable regular face wins).
    static std::vector<std::string> DefaultSearchPaths();

    // Adds the faces to `atlas` before it is built. Never fails: at worst the built-in font is used.
    void Load(ImFontAtlas& atlas, const std::vector<std::string>& search_paths = DefaultSearchPaths());

    // The bake to draw text of `pixel_size` with (pass pixel_size to ImDrawList::AddText).
    ImFont* Pick(float pixel_size, bool bold) const;
    bool usingBuiltIn() const { return built_in_; }
    const std::string& faceName() const { return face_; }

  private:
    struct Bake {
        float size = 0.f;
        ImFont* regular = nullptr;
        ImFont* bold = nullptr;
    };
    std::vector<Bake> bakes_;
    bool built_in_ = true;
    std::string face_ = "ImGui built-in";
};

}  // namespace ts
