// tests/support/program.h — a test that runs `wexpanel` as a program: a
// scratch folder of its own per test, the program started there with its
// standard output and error going to files, and what it wrote read back.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testprogram {

struct Outcome {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder is temp/<prefix><pid>-<test name>, made afresh and removed after.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the program (`wexpanel` unless another is named) with these
    // arguments in the folder, to its end.
    Outcome run(const std::vector<std::string>& args, const std::string& program = WEX_WEXPANEL) {
        return wait_for(start(args, program));
    }

    pid_t start(const std::vector<std::string>& args, const std::string& program = WEX_WEXPANEL) {
        const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            if (chdir(dir.c_str()) != 0) _exit(126);
            std::vector<std::string> copy = args;
            std::string path = program;
            std::vector<char*> argv{path.data()};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }

    Outcome wait_for(pid_t pid) {
        const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
        int status = 0;
        waitpid(pid, &status, 0);
        Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return r;
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }

    std::filesystem::path dir;

private:
    std::string prefix_;
};

}  // namespace testprogram
