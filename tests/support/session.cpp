#include "tests/support/session.h"

#include <dirent.h>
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

void copy_sample_database(const std::string& dir)
{
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
}

std::string sample_dir(const std::string& tag)
{
    std::string dir = make_temp_dir(tag);
    copy_sample_database(dir);
    return dir;
}

WorkDir::WorkDir(const std::string& tag) : path(make_temp_dir(tag))
{
    char here[4096];
    if (path.empty() || !getcwd(here, sizeof here)) return;
    old_ = here;
    entered = chdir(path.c_str()) == 0;
}

WorkDir::~WorkDir()
{
    if (entered && chdir(old_.c_str()) != 0) perror(old_.c_str());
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

std::set<std::string> names_in(const std::string& dir)
{
    std::set<std::string> s;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            if (n == "." || n == ".." || n.rfind("session.", 0) == 0) continue;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) continue;
            s.insert(n);
        }
        closedir(d);
    }
    return s;
}

bool file_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

namespace {

// Runs `path` with `args` in `dir`, standard output and error into the
// files `out` and `err`; `env` is set in the child only.
RunResult run_program(const std::string& path, const std::vector<std::string>& args,
                      const std::string& dir, const std::string& out, const std::string& err,
                      const std::map<std::string, std::string>& env)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        // A preloaded fault shim comes ahead of a sanitizer build's runtime,
        // which would otherwise refuse to start.
        if (getenv("LD_PRELOAD")) {
            std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS",
                   (asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
        }
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    RunResult r;
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid) return r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

} // namespace

RunResult run_script(const std::string& dir, const std::string& script,
                     const std::map<std::string, std::string>& env)
{
    // As on DOS: the session's directory holds the database and takes the
    // working files, whatever is installed or beside the program.
    std::map<std::string, std::string> all = {{"KORVELIN_DB", dir}};
    for (auto& kv : env) all[kv.first] = kv.second;
    return run_korvelin(dir, script, all, {"--dir", dir});
}

RunResult run_korvelin(const std::string& dir, const std::string& script,
                       const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& args, const std::string& program)
{
    std::string script_path = dir + "/session.script";
    std::map<std::string, std::string> all = {{"KORVELIN_VIDEO", "headless"}};
    if (!script.empty()) {
        write_file(script_path, script);
        all["KORVELIN_SCRIPT"] = script_path;
    }
    for (auto& kv : env) all[kv.first] = kv.second;
    return run_program(program.empty() ? std::string(KORVELIN_BIN) : program, args, dir,
                       dir + "/session.stdout", dir + "/session.stderr", all);
}

RunResult run_tool(const std::string& tool, const std::string& dir,
                   const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env)
{
    // Outputs go to a directory of their own: tests run in parallel.
    std::string io = make_temp_dir(tool);
    return run_program(std::string(KORVELIN_BIN_DIR) + "/" + tool, args, dir, io + "/out",
                       io + "/err", env);
}

int Shot::count(int x1, int y1, int x2, int y2, int c) const
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (at(x, y) == c) n++;
    return n;
}

bool Shot::same(const Shot& other, int x1, int y1, int x2, int y2) const
{
    if (!ok() || !other.ok()) return false;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (at(x, y) != other.at(x, y)) return false;
    return true;
}

namespace {

// libpng reads the picture from memory: no stream stays open across its
// error jump.
struct PngBytes {
    const std::string& data;
    size_t at = 0;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t n)
{
    PngBytes* in = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (in->data.size() - in->at < n) png_error(png, "cut short");
    memcpy(out, in->data.data() + in->at, n);
    in->at += n;
}

} // namespace

Shot read_shot(const std::string& path)
{
    if (!file_exists(path)) return Shot();
    const std::string data = read_file(path);
    PngBytes in{data};
    Shot s;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Shot();
    }
    png_set_read_fn(png, &in, read_png_bytes);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Shot();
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
    s.w = w;
    s.h = h;
    return s;
}
