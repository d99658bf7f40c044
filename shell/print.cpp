// File / Print: the active text pane's file to the printer, line by line,
// watching the printer's status before every line.
#include "shell/print.h"
#include "shell/error.h"
#include "shell/global.h"
#include "shell/greek.h"
#include "widgets/mouse.h"

#include "platform/cp437.h"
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

std::string file_text(const char* name)
{
    FILE* f = dos_open_regular(name);
    if (f == nullptr) return std::string();
    std::string out;
    char piece[255];
    bool ended = false;
    while (read_piece(f, ended, piece, (int)sizeof piece - 1)) out += print_text(piece);
    std::fclose(f);
    return out;
}

std::string pane_text()
{
    if (!succ_srch) return std::string();
    const char* name = activ_w == 1 ? w1_name : w2_name;
    if (!*name || (activ_w == 1 ? find_e : find_m) == 0) return std::string();
    return file_text(name);
}

void copy_pane()
{
    const std::string text = pane_text();
    if (!text.empty()) platform_clipboard(text);
}

void copy_file(const char* name)
{
    const std::string text = file_text(name);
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
