// The printer in the page: there is no spooler, so a job is gathered in
// memory and, when it ends, offered to the person as a text download
// (korvelin-print.txt). The port is always ready.
#include <emscripten.h>

#include <string>

#include "platform/internal/core.h"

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

namespace core {

int port_status()
{
    return 0x90;
}

// The page always has somewhere to print: the download.
const char* port_missing()
{
    return nullptr;
}

// The download keeps the bytes a device would get.
bool port_spooled()
{
    return false;
}

int port_write(const char* bytes, size_t n)
{
    job_open = true;
    job.append(bytes, n);
    return 1;
}

int port_flush()
{
    return 1;
}

int port_close()
{
    if (!job_open) return 1;
    web_offer("korvelin-print.txt", job.data(), (int)job.size());
    job.clear();
    job_open = false;
    return 1;
}

void port_reset()
{
    job.clear();
    job_open = false;
}

} // namespace core
