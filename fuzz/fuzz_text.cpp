// The text panes' reader on a working file of any bytes: load_text (openfile
// with its line cuts, carriage returns and ^Z) in the pane the first byte
// chooses, drawn with the Greek escapes, then scrolled down and up as the
// rest of the first line says ('d' and 'u'). The rest of the input is the file.
#include "shell/func.h"
#include "widgets/bevel.h"
#include "shell/global.h"
#include "shell/panes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "tests/support/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        fuzz_enter_temp_dir();
        open_headless_screen_once();
        // The panes and the strip buffer as the program's start makes them.
        panel1.init(2, 16, getmaxx() / 2 - 4, 460, 0, 0);
        panel2.init(getmaxx() / 2 + 2, 16, getmaxx() / 2 - 4, 460, 0, 0);
        ptr = static_cast<unsigned char*>(std::malloc(imagesize(8, 1, 311, 11)));
    }
    const uint8_t* nl = static_cast<const uint8_t*>(memchr(data, '\n', size));
    const size_t cn = nl ? size_t(nl - data) : 0;
    const uint8_t* body = nl ? nl + 1 : data;
    fuzz_write("cryst.out", body, size_t(data + size - body));
    activ_w = cn > 0 && (data[0] & 1) ? 2 : 1;
    load_text("cryst.out");
    const int k = activ_w == 1 ? k_e : k_m;
    if (k < 1 || k > LINE_SLOTS) __builtin_trap(); // the store holds what was read
    for (size_t i = 1; i < cn && i < 5; i++) scroll(data[i] == 'u' ? 0 : 1);
    return 0;
}
