// The script reader (KORVELIN_SCRIPT): the parser of the command lines.
#include "platform/internal/core.h"

#include <cstdint>
#include <string>
#include <vector>

using core::Command;
using core::script_parse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> cmds;
    std::string error;
    if (script_parse(text, &cmds, &error)) {
        // Every parsed script ends with its end command.
        if (cmds.empty() || cmds.back().kind != Command::END) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
