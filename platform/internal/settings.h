// What the window keeps for the next start: its scale, its place and
// whether it was full screen, in $XDG_CONFIG_HOME/korvelin/window.conf
// (platform/paths.h), one "name value" a line. A backend with a window
// reads it when the window opens and writes it when the program ends.
#pragma once

namespace core {

struct WindowSettings {
    int scale = 0; // 0: none kept
    bool placed = false;
    int x = 0, y = 0;
    bool fullscreen = false;
};

// What was kept (nothing where no file or no home is; a bad line is passed
// over).
WindowSettings settings_load();
// Written whole (a temporary renamed into place); false when it could not be.
bool settings_save(const WindowSettings& s);
// The file's full name ("" without a home).
const char* settings_file();

} // namespace core
