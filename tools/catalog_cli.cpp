// The catalog program: its command line is catalog_main's.
#include "tools/catalog.h"

#include <csignal>
#include <initializer_list>

namespace {

// Ended from outside (the program's clean-up, a terminal): the member being
// written goes, and the signal ends the process as it would have.
void on_signal(int sig)
{
    catalog_remove_temporaries();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(sig, &sa, nullptr);
    return catalog_main(argc, argv);
}
