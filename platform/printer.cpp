// The printer port as the program sees it: the scripted status sequence
// for tests, or the backend's device (platform/internal/backend.h).
#include "platform/printer.h"

#include "platform/bios.h"
#include "platform/internal/core.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int ST_OFF = 0x30;

// --- Scripted status ----------------------------------------------------------

struct StatusItem {
    int byte;
    enum { FOREVER, MILLIS, QUERIES } kind;
    // Milliseconds for MILLIS, a number of queries for QUERIES, unused for FOREVER.
    long amount;
};

struct StatusScript {
    bool parsed = false;
    std::vector<StatusItem> items;
    size_t cur = 0;
    bool started = false;
    int32_t start_tick = 0;   // first query of the process
    double item_start_ms = 0; // where the current item began
    long queries = 0;         // queries so far
    long item_start_query = 0;
};

StatusScript g_script;

bool parse_number(const std::string& s, long* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 takes 0x for hexadecimal and a leading 0 for octal, so "010" is 8; trailing text,
    // overflow and negative numbers are refused.
    long v = std::strtol(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < 0) return false;
    *out = v;
    return true;
}

bool parse_item(const std::string& text, StatusItem* it)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t') s += c;
    size_t star = s.find('*');
    long b;
    if (!parse_number(s.substr(0, star), &b) || b > 255) return false;
    it->byte = (int)b;
    it->kind = StatusItem::FOREVER;
    it->amount = 0;
    if (star == std::string::npos) return true;
    std::string t = s.substr(star + 1);
    long scale = 0;
    // Tested before the plain s, since "250ms" ends in s too and would leave "250m", which does
    // not parse.
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "ms") == 0) {
        scale = 1;
        t.resize(t.size() - 2);
    } else if (t.size() > 1 && t.back() == 's') {
        scale = 1000;
        t.pop_back();
    }
    long n;
    if (!parse_number(t, &n)) return false;
    if (scale) {
        it->kind = StatusItem::MILLIS;
        it->amount = n * scale;
    } else {
        it->kind = StatusItem::QUERIES;
        it->amount = n;
    }
    return true;
}

void parse_script()
{
    // Set first, so that an unset or bad variable is not read again at each query.
    g_script.parsed = true;
    const char* env = std::getenv("KORVELIN_PRINTER_STATUS");
    if (env == nullptr) return;
    std::string all(env);
    size_t pos = 0;
    // The <= lets a trailing comma yield an empty item; like any bad item, it drops the whole
    // list.
    while (pos <= all.size()) {
        size_t comma = all.find(',', pos);
        if (comma == std::string::npos) comma = all.size();
        StatusItem it;
        if (!parse_item(all.substr(pos, comma - pos), &it)) {
            g_script.items.clear();
            return;
        }
        g_script.items.push_back(it);
        pos = comma + 1;
    }
}

double elapsed_ms()
{
    const int32_t day = 1573040;
    int32_t d = bios_ticks() - g_script.start_tick;
    // Ticks restart at 0 at midnight: start 1573000 and now 10 give -1572990, and adding a day
    // gives 50 ticks, about 2746 ms. That holds for spans under one day.
    if (d < 0) d += day; // past midnight
    return d * (65536.0 * 1000.0 / 1193182.0);
}

int scripted_status()
{
    StatusScript& s = g_script;
    if (!s.started) {
        s.started = true;
        s.start_tick = bios_ticks();
    }
    double now = elapsed_ms();
    // q counts from 0, so "0x10*2,0x90" reports 0x10 for queries 0 and 1 and 0x90 at query 2.
    long q = s.queries++;
    // One query may pass several items, but never the last, which has no end.
    while (s.cur + 1 < s.items.size()) {
        const StatusItem& it = s.items[s.cur];
        if (it.kind == StatusItem::MILLIS && now - s.item_start_ms >= it.amount) {
            // Adding the amount instead of taking now keeps a late query from stretching the next
            // item: for "0x10*25s,0x90*10s,0x30", a second query at 40 s ends the first item at 25
            // s and the second at 35 s, and reports 0x30.
            s.item_start_ms += it.amount;
            s.item_start_query = q;
        } else if (it.kind == StatusItem::QUERIES && q - s.item_start_query >= it.amount) {
            s.item_start_ms = now;
            s.item_start_query = q;
        } else {
            break;
        }
        s.cur++;
    }
    return s.items[s.cur].byte;
}

} // namespace

const char* printer_missing()
{
    // Reads the script on first use; with scripted states this also counts as a query and starts
    // their clock.
    printer_status(0);
    if (!g_script.items.empty()) return nullptr; // scripted states are real ones
    return core::port_missing();
}

int printer_status(int lpt)
{
    if (!g_script.parsed) parse_script();
    if (lpt != 0) return ST_OFF;
    if (!g_script.items.empty()) return scripted_status();
    return core::port_status();
}

bool printer_spooled()
{
    return core::port_spooled();
}

int printer_write(const char* bytes, size_t n)
{
    return core::port_write(bytes, n);
}

int printer_putc(int c)
{
    char b = (char)c;
    return core::port_write(&b, 1);
}

int printer_flush()
{
    return core::port_flush();
}

int printer_close()
{
    return core::port_close();
}

void printer_test_reset()
{
    core::port_close();
    g_script = StatusScript();
    core::port_reset();
}
