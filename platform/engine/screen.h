#pragma once
// The screen as components see it. The window backend keeps it true; headless runs keep the size
// they were given. Requests (resolution, full screen, frame rate) are applied by the backend.

#include <string>

namespace ts {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.f;
    bool fullScreen = false;
    int targetFrameRate = -1;  // -1: as fast as vsync allows
    int vSyncCount = 1;
    // Pointer image by name ("" = the system arrow); the backend shows it.
    std::string cursorImage;
    bool cursorVisible = true;
    // Set when the run's window mode was chosen when it started (a window or full screen asked for
    // on the command line, an offscreen run): game code that would switch it leaves it alone.
    bool windowModeLocked = false;

    void SetResolution(int w, int h, bool full_screen) {
        requestedWidth = w;
        requestedHeight = h;
        fullScreen = full_screen;
        resolutionRequested = true;
    }
    int requestedWidth = 0;
    int requestedHeight = 0;
    bool resolutionRequested = false;
};

}  // namespace ts
