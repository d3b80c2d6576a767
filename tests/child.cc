/*
 * Runs a program under fork and execv with temporary files as its standard streams, so that
 * neither side can block on a full pipe. The parent fills the input before the fork, polls until
 * the child ends or its time is up, and only then reads back what was written. Setup that fails in
 * the child shows as exit status 120 to 122.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The child's writes moved the offset it shares with this file, hence the rewind. Closes f.
std::string contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

void limit(int resource, rlim_t bytes) {
    if (bytes == 0)
        return;
    // The hard limit is set too, so an unprivileged program cannot raise it again.
    struct rlimit r{bytes, bytes};
    if (setrlimit(resource, &r) != 0)
        _exit(122);
}

}  // namespace

Ended runChild(const Child& c, const std::string& folder) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fputs(c.input.c_str(), in);
    // Unflushed text would be missing from the descriptor the child inherits.
    std::fflush(in);
    std::rewind(in);
    int pipeEnds[2];
    // With the read end closed before the fork, no process holds it and the child's first write
    // fails.
    if (c.output == READER_GONE && pipe(pipeEnds) == 0)
        close(pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(c.program)};
    for (const std::string& a : c.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        dup2(fileno(in), 0);
        if (c.inputClosed)
            close(0);
        if (c.output == CAPTURED)
            dup2(fileno(out), 1);
        else if (c.output == DEV_FULL)
            dup2(open("/dev/full", O_WRONLY), 1);
        else if (c.output == CLOSED)
            close(1);
        else
            dup2(pipeEnds[1], 1);
        dup2(fileno(err), 2);
        if (c.failAt != nullptr)
            setenv("FAIL_AT_ALLOCATION", c.failAt, 1);
        // Limits come last, since they bind the child's own setup as well; they carry over execv.
        limit(RLIMIT_AS, c.addressSpace);
        limit(RLIMIT_STACK, c.stack);
        execv(c.program, argv.data());
        _exit(121);
    }
    if (c.output == READER_GONE)
        close(pipeEnds[1]);
    std::fclose(in);
    Ended r{-1, "", ""};
    int status = 0;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(c.seconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, so that no zombie stays behind.
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A child ended by signal 11 gives 139.
    if (status != -1)
        r.status = WIFEXITED(status) ? WEXITSTATUS(status)
                                     : 128 + WTERMSIG(status);
    r.out = contents(out);
    r.err = contents(err);
    return r;
}

