// File / Print: the active text pane's file to the printer, line by line,
// watching the printer's status before every line.
#include "shell/print.h"
#include "shell/error.h"
#include "shell/global.h"
#include "shell/greek.h"
#include "widgets/mouse.h"

#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/printer.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum { READY = 0x90, FIRST_DIALOG_AFTER = 20, RETRY_CREDIT = 8 };

// Waits for the printer before a line. Returns 0 when the user aborts.
int wait_ready(int& k)
{
    while (prnstat(0) != READY) {
        if (const char* why = printer_missing()) {
            // Nowhere to print: asked at once, the cause on stderr and in
            // the title bar, where the dialog's few words have no room.
            fprintf(stderr, "korvelin: cannot print: %s\n", why);
            platform_title((std::string("cannot print: ") + why).c_str());
            if (p_error(prnstat(0)) == 0) return 0;
            continue;
        }
        k++;
        delay(1000);
        if (k > FIRST_DIALOG_AFTER) {
            int r = p_error(prnstat(0));
            if (r == 0) return 0;
            k = r == 1 ? RETRY_CREDIT : 0;
        }
    }
    return 1;
}

// One piece of a line as the old runtime's text mode reads it: carriage
// returns vanish, a ^Z ends the file; at most `max` characters, the line
// feed included when it fits. 0 when the file had nothing more.
int read_piece(FILE* f, bool& ended, char* buf, int max)
{
    int n = 0;
    while (!ended && n < max) {
        int c = std::fgetc(f);
        if (c == '\r') continue;
        if (c == EOF || c == 26) {
            ended = true;
            break;
        }
        buf[n++] = (char)c;
        if (c == '\n') break;
    }
    buf[n] = 0;
    return n > 0;
}

// Code points of the upper half of code page 437, from 0x80: the panes'
// letters beyond ASCII.
const unsigned short CP437_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void put_utf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string print_text(const char* piece)
{
    std::string out;
    for (const char* p = piece; *p; p++) {
        const unsigned char c = (unsigned char)*p;
        if (c == '\\') {
            // As the pane draws it: the letter after the backslash is a
            // Greek one (a blank when the table has none); a backslash at
            // the end ends the line.
            if (p[1] == 0 || p[1] == '\n') {
                if (p[1] == '\n') out += '\n';
                break;
            }
            const unsigned g = greek_unicode(*++p);
            put_utf8(out, g ? g : ' ');
        } else {
            put_utf8(out, c < 0x80 ? c : CP437_HIGH[c - 0x80]);
        }
    }
    return out;
}

std::string pane_text()
{
    if (!succ_srch) return std::string();
    const char* name = activ_w == 1 ? w1_name : w2_name;
    if (!*name || (activ_w == 1 ? find_e : find_m) == 0) return std::string();
    FILE* f = dos_open_regular(name);
    if (f == nullptr) return std::string();
    std::string out;
    char piece[255];
    bool ended = false;
    while (read_piece(f, ended, piece, (int)sizeof piece - 1)) out += print_text(piece);
    std::fclose(f);
    return out;
}

void copy_pane()
{
    const std::string text = pane_text();
    if (!text.empty()) platform_clipboard(text);
}

int prnstat(int lpt)
{
    return printer_status(lpt) & 0xFF;
}

int p_error(int what)
{
    if (what == READY) return -1;
    const char* message;
    switch (what) {
    case 0x00: message = "Printer is off-line"; break;
    case 0x28: message = "Out of paper"; break;
    case 0x30: message = "Printer is off"; break;
    default: message = "Unknown error"; break;
    }
    MsgDialog d("Printer Error!", 4, message, "  Retry  ", "  Abort  ");
    d.show(p_icon);
    the_mouse.arm();
    int choice = d.choose();
    d.hide();
    the_mouse.unarm();
    return choice;
}

void print()
{
    if (!succ_srch) return;
    settextjustify(0, 2);
    char p_name[15];
    if (activ_w == 1) {
        if (w1_gr == 1) return;
        std::memcpy(p_name, w1_name, sizeof p_name);
    } else {
        if (w2_gr == 1) return;
        std::memcpy(p_name, w2_name, sizeof p_name);
    }
    p_name[sizeof p_name - 1] = 0;
    if (!p_msg()) return;
    FILE* p_file = dos_open_regular(p_name);
    if (p_file == nullptr) {
        error(0, "Unable open file!");
        return;
    }
    the_mouse.unarm();
    int k = 0;
    char ps[255];
    bool delivered = true;
    bool aborted = false;
    // Pieces of at most 254 characters; a line's feed goes with its last piece.
    bool ended = false;
    // The spooler takes text to lay out (UTF-8, plain line ends); a device
    // gets the bytes a DOS printer got.
    const bool spooled = printer_spooled();
    while (read_piece(p_file, ended, ps, (int)sizeof ps - 1)) {
        if (!wait_ready(k)) {
            aborted = true;
            break;
        }
        if (spooled) {
            const std::string text = print_text(ps);
            delivered = printer_write(text.data(), text.size()) && delivered;
        } else {
            delivered = printer_write(ps, std::strlen(ps)) && delivered;
            delivered = printer_putc('\r') && delivered;
        }
        delivered = printer_flush() && delivered;
    }
    // The spooler ends the page itself.
    if (!aborted && !spooled) {
        delivered = printer_putc('\f') && delivered;
        delivered = printer_flush() && delivered;
    }
    std::fclose(p_file);
    // What was sent stays sent, also after Abort.
    delivered = printer_close() && delivered;
    the_mouse.arm();
    if (!delivered) error(0, "Printing failed!");
}
