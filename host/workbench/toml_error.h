// host/workbench/toml_error.h — a mistake in a TOML file the workbench reads
// (a scenario, a goldens manifest), said as "file:line: reason".
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace wex {

class TomlError : public std::runtime_error {
public:
    TomlError(std::string file, int line, std::string reason)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
          file_(std::move(file)),
          line_(line),
          reason_(std::move(reason)) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }  // 0 when the reason concerns the whole file
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

}  // namespace wex
