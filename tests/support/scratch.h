// Helpers for the workbench tests: a scratch folder, files, child processes
// with their output in files, and waiting on a condition with a deadline (no
// fixed sleeps: a loaded machine only makes the wait longer, never the test
// wrong).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace viewtest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written aside and renamed into place, as an editor saves.
inline void save(const fs::path& p, const std::string& text) {
    const fs::path part = p.string() + ".part";
    std::ofstream(part, std::ios::binary) << text;
    fs::rename(part, p);
}

class Scratch {
public:
    explicit Scratch(const std::string& name) {
        dir_ = fs::temp_directory_path() / ("wexview-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    fs::path dir_;
};

// Polls `ready` every 20 ms until it holds or `seconds` pass.
inline bool wait_for(const std::function<bool()>& ready, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A child process; stdout and stderr go to files.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
          const fs::path& out, const fs::path& err)
        : out_(out), err_(err) {
        pid_ = fork();
        if (pid_ == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            for (const auto& [k, v] : env) {
                if (v) setenv(k.c_str(), v->c_str(), 1);
                else unsetenv(k.c_str());
            }
            std::vector<std::string> copy = argv;
            std::vector<char*> args;
            for (auto& a : copy) args.push_back(a.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(err_); }
    // The exit code once it has ended (-1 for a signal), or nothing yet.
    std::optional<int> poll() {
        if (code_) return code_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }
    std::optional<int> wait(double seconds) {
        wait_for([&] { return poll().has_value(); }, seconds);
        return code_;
    }

private:
    pid_t pid_ = -1;
    fs::path out_, err_;
    std::optional<int> code_;
};

// Runs to the end (at most `seconds`); the exit code, or -2 when it had to be killed.
inline int run(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
               const fs::path& out, const fs::path& err, double seconds = 60) {
    Child c(argv, env, out, err);
    const auto code = c.wait(seconds);
    return code ? *code : -2;
}

inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace viewtest
