// The ".btn" picture reader: a picture button made from a file of any
// bytes, drawn, pressed and hidden on the headless screen.
#include "widgets/button.h"

#include <cstdint>

#include "fuzz_common.h"
#include "tests/support/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    open_headless_screen_once();
    fuzz_write("pic.btn", data, size);
    Button b;
    b.init(300, 200, "pic", 1, 1);
    b.show();
    b.press();
    b.show();
    b.hide();
    return 0;
}
