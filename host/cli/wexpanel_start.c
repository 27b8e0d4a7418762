/* host/cli/wexpanel_start.c — `wexpanel` as it is run: a small program of its
 * own, linked statically, that takes SIGINT, SIGTERM and SIGHUP in hand and
 * becomes the workbench (wexpanel-main, beside it).
 *
 * The workbench loads some thirty libraries (for `view` it then becomes
 * wexpanel-view, some seventy with SDL2's, holding the signals over that load
 * the same way: host/cli/window_program.cpp) before a line of its own code
 * can run; a signal in those milliseconds would end it by the signal itself.
 * Here the three signals are blocked first, which survives the exec, so one
 * sent while the libraries load waits until the workbench has its handlers (host/render/files.h, SignalCleanup) and then
 * ends the run with 128 + its number, as at any other time. Which of them this
 * blocked is handed on in WEXPANEL_UNBLOCK, for the workbench to unblock;
 * one blocked or ignored by whoever started us stays so. */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The three signals' bits in the kernel's mask (signal n is bit n - 1). */
#define STOP_BITS ((1UL << (SIGHUP - 1)) | (1UL << (SIGINT - 1)) | (1UL << (SIGTERM - 1)))

#if defined(__x86_64__)
/* The very first instructions: the mask is set before the C library starts
 * (the program's entry point is this, by the link; it goes on to _start with
 * the stack and %rdx, the exit function the start-up hands on, as they came). */
unsigned long start_block = STOP_BITS;
unsigned long start_before;
int start_blocked_early = 0;
__asm__(
    ".text\n"
    ".globl wexpanel_entry\n"
    "wexpanel_entry:\n"
    "    mov %rdx, %r9\n"
    "    mov $14, %eax\n"              /* rt_sigprocmask */
    "    xor %edi, %edi\n"             /* SIG_BLOCK */
    "    lea start_block(%rip), %rsi\n"
    "    lea start_before(%rip), %rdx\n"
    "    mov $8, %r10d\n"
    "    syscall\n"
    "    test %rax, %rax\n"
    "    jnz 1f\n"
    "    movl $1, start_blocked_early(%rip)\n"
    "1:  mov %r9, %rdx\n"
    "    jmp _start\n");
#endif

int main(int argc, char** argv) {
    (void)argc;
    const int stops[] = {SIGHUP, SIGINT, SIGTERM};
    sigset_t block, before;
    sigemptyset(&block);
    for (size_t i = 0; i < sizeof stops / sizeof stops[0]; ++i) sigaddset(&block, stops[i]);
    sigprocmask(SIG_BLOCK, &block, &before);
#if defined(__x86_64__)
    /* What the mask was before the entry point blocked them. */
    if (start_blocked_early)
        for (size_t i = 0; i < sizeof stops / sizeof stops[0]; ++i)
            if (!(start_before & (1UL << (stops[i] - 1)))) sigdelset(&before, stops[i]);
#endif

    char unblock[32] = "";
    for (size_t i = 0; i < sizeof stops / sizeof stops[0]; ++i)
        if (!sigismember(&before, stops[i])) {
            char number[8];
            snprintf(number, sizeof number, "%s%d", unblock[0] ? "," : "", stops[i]);
            strcat(unblock, number);
        }
    if (unblock[0]) setenv("WEXPANEL_UNBLOCK", unblock, 1);

    /* Beside this program: found by /proc, or else by the path it was run by. */
    static const char main_name[] = "wexpanel-main";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - sizeof main_name);
    int e = errno;
    if (n <= 0 && argv[0] && strchr(argv[0], '/') && strlen(argv[0]) < sizeof self - sizeof main_name) {
        strcpy(self, argv[0]);
        n = (ssize_t)strlen(self);
    }
    if (n > 0) {
        self[n] = '\0';
        char* slash = strrchr(self, '/');
        strcpy(slash ? slash + 1 : self, main_name);
        execv(self, argv);
        e = errno;
    } else {
        strcpy(self, main_name);
    }
    sigprocmask(SIG_SETMASK, &before, NULL);
    fprintf(stderr, "wexpanel: cannot start %s: %s\n", self, strerror(e));
    return 1;
}
