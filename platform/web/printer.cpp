// The printer in the page: there is no spooler, so a job is gathered in
// memory and, when it ends, offered to the person as a text download
// (korvelin-print.txt). The port is always ready.
#include <emscripten.h>

#include <string>

#include "platform/printer.h"

// clang-format off
EM_JS(void, web_offer, (const char* name, const char* bytes, int n), {
    if (Module.korvelinOffer)
        Module.korvelinOffer(UTF8ToString(name), HEAPU8.slice(bytes, bytes + n));
});
// clang-format on

namespace {
std::string job;
bool job_open = false;
} // namespace

int printer_status(int lpt)
{
    return lpt == 0 ? 0x90 : 0x30;
}

// The page always has somewhere to print: the download.
const char* printer_missing()
{
    return nullptr;
}

int printer_write(const char* bytes, size_t n)
{
    job_open = true;
    job.append(bytes, n);
    return 1;
}

int printer_putc(int c)
{
    char b = (char)c;
    return printer_write(&b, 1);
}

int printer_flush()
{
    return 1;
}

int printer_close()
{
    if (!job_open) return 1;
    web_offer("korvelin-print.txt", job.data(), (int)job.size());
    job.clear();
    job_open = false;
    return 1;
}

void printer_test_reset()
{
    job.clear();
    job_open = false;
}
