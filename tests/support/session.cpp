#include "tests/support/session.h"

#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

std::string make_temp_dir(const std::string& tag)
{
    std::string base = KORVELIN_TEST_TMP;
    mkdir(base.c_str(), 0755);
    std::string templ = base + "/" + tag + "-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return "";
    return buf.data();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool file_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

Session run_script(const std::string& dir, const std::string& script,
                   const std::map<std::string, std::string>& env)
{
    Session s;
    std::string script_path = dir + "/session.script";
    write_file(script_path, script);
    std::string out_path = dir + "/session.stdout", err_path = dir + "/session.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("KORVELIN_VIDEO", "headless", 1);
        setenv("KORVELIN_SCRIPT", script_path.c_str(), 1);
        for (auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        if (!freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr))
            _exit(126);
        execl(KORVELIN_BIN, KORVELIN_BIN, (char*)nullptr);
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    s.out = read_file(out_path);
    s.err = read_file(err_path);
    return s;
}

int Shot::count(int x1, int y1, int x2, int y2, int c) const
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (at(x, y) == c) n++;
    return n;
}

Shot read_shot(const std::string& path)
{
    Shot s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return Shot();
    }
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return s;
    }
    // Keep the colour numbers: unpack small bit depths to one byte a pixel.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    int w = (int)png_get_image_width(png, info), h = (int)png_get_image_height(png, info);
    png_colorp pal = nullptr;
    int npal = 0;
    png_get_PLTE(png, info, &pal, &npal);
    for (int i = 0; i < npal; i++)
        s.palette.push_back((uint32_t)pal[i].red << 16 | (uint32_t)pal[i].green << 8 | pal[i].blue);
    s.px.resize((size_t)w * h);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; y++) rows[y] = s.px.data() + (size_t)y * w;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    s.w = w;
    s.h = h;
    return s;
}
