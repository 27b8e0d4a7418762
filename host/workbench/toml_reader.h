// host/workbench/toml_reader.h — the TOML reader, as every file that reads
// TOML here must include it, and the text it may safely be given.
//
// The reader's own checks of what it meets hold in every build: one that
// fails refuses the file (as a toml::parse_error, reported with the rest),
// where the reader would abort (assertions on) or read on assuming it held
// (off: undefined behaviour). So it is built as with assertions, with this
// check, and built the same way in every file: the reader is header-only, and
// two files building it differently would give the program two different
// copies of its functions, the linker keeping either.
#pragma once

#include <string>
#include <string_view>

#include "host/workbench/toml_error.h"

namespace wex {
[[noreturn]] void toml_check_failed(const char* check);  // host/workbench/toml_reader.cpp
}

#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::wex::toml_check_failed(#expr))
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

namespace wex {

// TOML text as the reader may safely be given it: refused with TomlError
// "file:line: reason" when it is not UTF-8, has a character outside ASCII
// outside comments and strings, or a table header that names no table; the
// characters the reader cannot take inside strings turned into '?', lines
// kept. Every TOML file the workbench reads (a scenario, a goldens folder's
// manifest) passes through it before toml::parse.
std::string toml_reader_text(std::string_view text, const std::string& file);

}  // namespace wex
