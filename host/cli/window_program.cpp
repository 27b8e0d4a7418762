// host/cli/window_program.cpp — `view` handed to wexpanel-view (see the header).
#include "host/cli/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/cli/cli.h"

namespace wex::cli {

namespace fs = std::filesystem;

namespace {

// Beside the running program: found by /proc, or else by the path it was run by.
fs::path beside_this_program(const char* argv0, const char* name) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && std::strchr(argv0, '/')) self = argv0;
    return self.empty() ? fs::path(name) : self.parent_path() / name;
}

}  // namespace

int start_window_program(const char* const* argv, std::ostream& out, std::ostream& err) {
    const fs::path program = beside_this_program(argv[0], "wexpanel-view");
    out.flush();
    err.flush();

    // The stop signals are blocked over the load and handed on to be let
    // through once wexpanel-view has its handlers (WEXPANEL_UNBLOCK, as
    // wexpanel_start.c does): one sent meanwhile ends the run with 128 + its
    // number. One already blocked stays so; an ignored one stays ignored
    // across the exec.
    const int stops[] = {SIGHUP, SIGINT, SIGTERM};
    sigset_t block, before;
    sigemptyset(&block);
    for (const int sig : stops) sigaddset(&block, sig);
    ::sigprocmask(SIG_BLOCK, &block, &before);
    std::string unblock;
    for (const int sig : stops)
        if (!sigismember(&before, sig)) unblock += (unblock.empty() ? "" : ",") + std::to_string(sig);
    const char* const was = std::getenv("WEXPANEL_UNBLOCK");
    const std::string kept = was ? was : "";
    if (unblock.empty()) ::unsetenv("WEXPANEL_UNBLOCK");
    else ::setenv("WEXPANEL_UNBLOCK", unblock.c_str(), 1);

    ::execv(program.c_str(), const_cast<char* const*>(argv));
    const int e = errno;

    if (was) ::setenv("WEXPANEL_UNBLOCK", kept.c_str(), 1);
    else ::unsetenv("WEXPANEL_UNBLOCK");
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    err << "wexpanel: cannot start " << program.string() << ": " << std::strerror(e) << "\n";
    return kExitFailure;
}

}  // namespace wex::cli
