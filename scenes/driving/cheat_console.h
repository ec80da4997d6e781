#pragma once
// The driving scenes' hidden cheat console.

namespace ts {

class Scene;

// The console opened with Left Ctrl + Backslash, and the menu panel it can reveal.
void BuildCheatConsole(Scene& scene);

}  // namespace ts
