#pragma once
// The pointer pictures of a scene: a CursorScript (on an object named "PointerPictures") showing
// the generated arrow, and the interface hand while the pointer is over any button, toggle,
// slider, drop-down or input field. The widgets are bound when the scene's components start, so
// every widget the scene's set-up makes counts, wherever in the set-up it comes; widgets made at
// run time after that keep the picture as it is.

namespace ts {

class Scene;

// The generated pointer pictures, as the window backend loads them by name.
inline constexpr const char* kPointerDefault = "Cursor/Arrow";
inline constexpr const char* kPointerOver = "Cursor/Hand";
inline constexpr const char* kPointerOverUi = "Cursor/UiHand";

void AddPointerPictures(Scene& scene);

}  // namespace ts
