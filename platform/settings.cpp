// The window's settings kept from one start to the next; see
// internal/settings.h.
#include "platform/internal/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/safe_write.h"

namespace core {

namespace {

// Backs the pointer settings_file returns, which is good only until its next call. Loading and
// saving both get the name there, and an empty name means there is no configuration directory.
std::string file_name;

bool make_dirs(const std::string& path)
{
    // The search starts past a leading slash: "/home/u/conf" makes "/home", "/home/u", then the
    // whole path once no slash is left.
    for (size_t at = 1; at != std::string::npos;) {
        at = path.find('/', at + 1);
        const std::string d = path.substr(0, at);
        if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what a plain file of that name gives, so the result is checked.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool number(const char* text, int lo, int hi, int* out)
{
    char* end = nullptr;
    // strtol reports overflow through errno, which it does not clear on success.
    errno = 0;
    long v = strtol(text, &end, 10);
    if (end == text || errno || v < lo || v > hi) return false;
    while (*end == ' ' || *end == '\t') end++;
    if (*end) return false;
    *out = (int)v;
    return true;
}

} // namespace

const char* settings_file()
{
    const std::string dir = paths_config_dir();
    file_name = dir.empty() ? dir : dir + "/window.conf";
    return file_name.c_str();
}

WindowSettings settings_load()
{
    // Whatever is missing or malformed in the file keeps its default; of repeated lines the last
    // valid one wins.
    WindowSettings s;
    const char* name = settings_file();
    FILE* f = *name ? fopen(name, "r") : nullptr;
    if (!f) return s;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        char* value = strchr(line, ' ');
        if (!value) continue;
        *value++ = 0;
        int v = 0;
        if (strcmp(line, "scale") == 0 && number(value, 1, 16, &v)) {
            s.scale = v;
        } else if (strcmp(line, "fullscreen") == 0 && number(value, 0, 1, &v)) {
            s.fullscreen = v == 1;
        } else if (strcmp(line, "position") == 0) {
            char* y = strchr(value, ' ');
            int x = 0, yv = 0;
            if (!y) continue;
            *y++ = 0;
            // Both numbers must pass before anything is stored, so "position 10 abc" changes
            // nothing.
            if (number(value, -100000, 100000, &x) && number(y, -100000, 100000, &yv)) {
                s.placed = true;
                s.x = x;
                s.y = yv;
            }
        }
    }
    fclose(f);
    return s;
}

bool settings_save(const WindowSettings& s)
{
    const std::string dir = paths_config_dir();
    // The directory must exist first, since the temporary is created in it.
    if (dir.empty() || !make_dirs(dir)) return false;
    std::string text;
    // An unset scale or position is left out, and loading then keeps the default.
    if (s.scale > 0) text += "scale " + std::to_string(s.scale) + "\n";
    if (s.placed) text += "position " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    text += std::string("fullscreen ") + (s.fullscreen ? "1" : "0") + "\n";
    return safe_write_whole(settings_file(), text.data(), text.size());
}

} // namespace core
