// Scripted sessions: a text of keyboard and mouse commands played on the
// virtual clock, one tick apart unless a wait says otherwise.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/internal/core.h"
#include "platform/keys.h"
#include "platform/raster.h"

namespace core {

void (*script_on_end)() = nullptr;

namespace {

struct KeyName {
    const char* name;
    int code;
};
const KeyName KEY_NAMES[] = {
    {"Enter", 13},        {"Esc", 27},           {"Tab", 9},      {"Backspace", 8}, {"Space", ' '},
    {"Up", 0x148},        {"Down", 0x150},       {"Left", 0x14B}, {"Right", 0x14D}, {"Home", 0x147},
    {"End", 0x14F},       {"PgUp", 0x149},       {"PgDn", 0x151}, {"Ins", 0x152},   {"Del", 0x153},
    {"F1", 0x13B},        {"F2", 0x13C},         {"F3", 0x13D},   {"F4", 0x13E},    {"F5", 0x13F},
    {"F6", 0x140},        {"F7", 0x141},         {"F8", 0x142},   {"F9", 0x143},    {"F10", 0x144},
    {"Ctrl+Left", 0x173}, {"Ctrl+Right", 0x174},
};

bool same_name(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// A key argument: one printable character or a key name.
bool parse_key(const std::string& arg, Command* c)
{
    c->kind = Command::KEY;
    if (arg.size() == 1 && arg[0] >= 0x20 && arg[0] < 0x7F) {
        c->code = (unsigned char)arg[0];
        return true;
    }
    for (const KeyName& k : KEY_NAMES)
        if (same_name(arg, k.name)) {
            c->code = k.code;
            return true;
        }
    if (arg.size() == 5 && strncasecmp(arg.c_str(), "Alt+", 4) == 0 &&
        isalpha((unsigned char)arg[4])) {
        c->code = 0x100 | LETTER_SCAN[toupper((unsigned char)arg[4]) - 'A'];
        c->hold_alt = true;
        return true;
    }
    return false;
}

bool parse_int(const std::string& s, long lo, long hi, int* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi || !(isdigit((unsigned char)s[0]) || s[0] == '-')) return false;
    *out = (int)v;
    return true;
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> w;
    std::istringstream in(s);
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

} // namespace

bool script_parse(const std::string& text, std::vector<Command>* out, std::string* error)
{
    std::vector<Command> cmds;
    long pending_wait = -1; // ticks asked by waits since the last command
    int lineno = 0;
    std::istringstream in(text);
    std::string line;
    auto fail_line = [&](const std::string& what) {
        *error = "script line " + std::to_string(lineno) + ": " + what;
        return false;
    };
    // Appends a command `gap` ticks after the previous one (the waits, if any,
    // decide the gap of the first command that follows them).
    auto add = [&](Command c, long default_gap) {
        c.line = lineno;
        c.gap_ticks = (uint32_t)(pending_wait >= 0 ? pending_wait : default_gap);
        pending_wait = -1;
        cmds.push_back(c);
    };
    while (std::getline(in, line)) {
        lineno++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string rest = line.substr(start);
        size_t sp = rest.find_first_of(" \t");
        std::string cmd = rest.substr(0, sp);
        std::string arg = sp == std::string::npos ? "" : rest.substr(sp + 1);
        std::vector<std::string> args = words(arg);
        long gap = cmds.empty() ? 0 : 1;
        Command c{};
        if (cmd == "key") {
            // A single blank after the command is the separator; "key  " is the space bar.
            std::string k = arg.size() == 1 ? arg : (args.size() == 1 ? args[0] : "");
            if (k.empty()) return fail_line("key needs one key (a character or a key name)");
            if (!parse_key(k, &c)) return fail_line("unknown key '" + k + "'");
            add(c, gap);
        } else if (cmd == "type") {
            if (arg.empty()) return fail_line("type needs text");
            for (char ch : arg) {
                if ((unsigned char)ch < 0x20 || (unsigned char)ch >= 0x7F)
                    return fail_line("type takes printable characters only");
                Command k{};
                k.kind = Command::KEY;
                k.code = (unsigned char)ch;
                add(k, cmds.empty() ? 0 : 1);
            }
        } else if (cmd == "alt" || cmd == "ctrl") {
            if (args.size() != 1 || (args[0] != "down" && args[0] != "up"))
                return fail_line(cmd + " needs 'down' or 'up'");
            c.kind = Command::FLAG;
            c.code = cmd == "alt" ? KBF_ALT : KBF_CTRL;
            c.on = args[0] == "down";
            add(c, gap);
        } else if (cmd == "move" || cmd == "click") {
            if (args.size() != 2 || !parse_int(args[0], 0, 639, &c.x) ||
                !parse_int(args[1], 0, 479, &c.y))
                return fail_line(cmd + " needs X (0 to 639) and Y (0 to 479)");
            c.kind = Command::MOVE;
            add(c, gap);
            if (cmd == "click") {
                Command p{};
                p.kind = Command::PRESS;
                add(p, 0);
                Command r{};
                r.kind = Command::RELEASE;
                add(r, 1);
            }
        } else if (cmd == "press" || cmd == "release") {
            if (!args.empty()) return fail_line(cmd + " takes no arguments");
            c.kind = cmd == "press" ? Command::PRESS : Command::RELEASE;
            add(c, gap);
        } else if (cmd == "wait") {
            int n = 0;
            if (args.size() != 1 || !parse_int(args[0], 0, 100000000, &n))
                return fail_line("wait needs a number of ticks (0 or more)");
            pending_wait = (pending_wait < 0 ? 0 : pending_wait) + n;
        } else if (cmd == "shot") {
            if (args.size() != 1) return fail_line("shot needs one file name");
            c.kind = Command::SHOT;
            c.file = args[0];
            // Named from where the script was started: the program may
            // change to its working directory afterwards.
            if (c.file[0] != '/') c.file = dos_current_dir() + c.file;
            add(c, gap);
        } else if (cmd == "drop") {
            if (args.empty()) return fail_line("drop needs one file name or more");
            c.kind = Command::DROP;
            for (std::string f : args) c.files.push_back(f[0] == '/' ? f : dos_current_dir() + f);
            add(c, gap);
        } else {
            return fail_line("unknown command '" + cmd + "'");
        }
    }
    Command end{};
    end.kind = Command::END;
    add(end, 0);
    *out = std::move(cmds);
    return true;
}

namespace {

// Heap-held and never freed, so that it is still there for whatever runs
// during exit.
struct Script {
    std::vector<Command> cmds;
    size_t next = 0;
    uint64_t last_effect = 0; // when the previous command took effect
    bool key_pending = false; // a scripted key not yet read
    uint64_t key_queued = 0;
    uint64_t key_mark = 0;    // keys_read when it was queued
    bool alt_for_key = false; // Alt was pressed for that key
    bool staged = false;      // Alt is down, its key comes a moment later
    int staged_code = 0;
    bool ended = false;
    uint64_t end_at = 0;
};
Script* S = nullptr;

const uint64_t SECOND_US = 1000000;
// Alt goes down this long before its letter, as under a person's fingers:
// the program sees Alt held with no key waiting first.
const uint64_t ALT_LEAD_US = 20000;

void release_key_alt()
{
    if (S->alt_for_key) kbflags &= ~KBF_ALT;
    S->alt_for_key = false;
}

// A letter typed while the script holds Alt or Ctrl arrives as the keyboard
// makes it then: the letter's scan code, or its control code.
int held_key(int code)
{
    if (code >= 0x100 || !isalpha(code)) return code;
    if (kbflags & KBF_ALT) return 0x100 | LETTER_SCAN[toupper(code) - 'A'];
    if (kbflags & KBF_CTRL) return toupper(code) - 'A' + 1;
    return code;
}

void run(const Command& c)
{
    input_came(); // a wait looks again
    switch (c.kind) {
    case Command::KEY:
        S->key_pending = true;
        S->key_mark = keys_read;
        S->key_queued = now_us();
        if (c.hold_alt) {
            if (!(kbflags & KBF_ALT)) {
                kbflags |= KBF_ALT;
                S->alt_for_key = true;
            }
            S->staged = true;
            S->staged_code = c.code;
            S->key_queued += ALT_LEAD_US;
        } else {
            key_push(held_key(c.code));
        }
        break;
    case Command::FLAG:
        if (c.on)
            kbflags |= c.code;
        else
            kbflags &= ~c.code;
        break;
    case Command::MOVE: {
        int x, y, b;
        mouse_position(&x, &y, &b);
        mouse_input(c.x, c.y, b);
        break;
    }
    case Command::PRESS:
    case Command::RELEASE: {
        int x, y, b;
        mouse_position(&x, &y, &b);
        mouse_input(x, y, c.kind == Command::PRESS ? (b | 1) : (b & ~1));
        break;
    }
    case Command::SHOT:
        if (!raster_write_png(c.file.c_str()))
            fprintf(stderr, "script line %d: could not write %s\n", c.line, c.file.c_str());
        break;
    case Command::DROP:
        drop_begin();
        for (const std::string& f : c.files) drop_file(f.c_str());
        drop_complete();
        break;
    case Command::END: S->end_at = now_us() + SECOND_US; break;
    }
}

[[noreturn]] void end_process()
{
    fflush(nullptr);
    fputs("script ended\n", stderr);
    fflush(stderr);
    guard_end(); // the temporaries of this run; the working files stay to be looked at
    _exit(2);
}

} // namespace

void script_start(std::vector<Command> commands)
{
    if (!S) S = new Script;
    *S = Script();
    S->cmds = std::move(commands);
    S->last_effect = now_us();
}

void script_stop()
{
    if (S) S->ended = true;
}

bool script_active()
{
    return S && !S->ended;
}

void script_step()
{
    if (!script_active()) return;
    uint64_t now = now_us();
    if (S->staged && now >= S->key_queued) {
        S->staged = false;
        key_push(S->staged_code);
        S->key_mark = keys_read;
    }
    if (S->key_pending && !S->staged && keys_read > S->key_mark) {
        // The next command comes a tick after the program took the key, so
        // that its own flushing of typed-ahead keys does not swallow it.
        S->key_pending = false;
        release_key_alt();
        S->last_effect = now;
    }
    while (S->next < S->cmds.size()) {
        const Command& c = S->cmds[S->next];
        uint64_t due = S->last_effect + us_of_tick(c.gap_ticks);
        if (now < due) break;
        if (c.kind == Command::KEY && S->key_pending) {
            // The program has not read the previous key: wait for it, but
            // not for longer than a second.
            if (now < S->key_queued + SECOND_US) break;
            S->key_pending = false;
            release_key_alt();
        }
        S->next++;
        S->last_effect = now;
        run(c);
    }
    if (S->next == S->cmds.size() && now >= S->end_at) {
        S->ended = true;
        if (script_on_end)
            script_on_end();
        else
            end_process();
    }
}

} // namespace core
