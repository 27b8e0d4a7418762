// fuzz/cli_fuzz.cpp — the command line's own value parsers: numbers, TOKEN=VALUE
// settings (with the NAV frequency form) and X,Y points. The first byte picks
// the parser, the rest is the value as a user would type it.
#include <cstdint>
#include <sstream>
#include <string>

#include "host/cli/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto kind = static_cast<wex::OptionValue>(data[0] % 3);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::ostringstream err;
    const int rc = wex::parse_option_value(kind, text, err);
    // A refusal always says why; an accepted value says nothing.
    if ((rc == wex::kExitOk) != err.str().empty()) __builtin_trap();
    return 0;
}
