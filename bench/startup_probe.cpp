// Measures one start of a program.
//
//   startup_probe map PROGRAM    under the X server of DISPLAY: milliseconds
//                                from the fork to the first top-level window
//                                being mapped, and the resident memory one
//                                second after that
//   startup_probe pass PROGRAM   a program built with first_pass_hook.cpp:
//                                milliseconds from the fork to its first
//                                event-loop pass, its resident memory then,
//                                and the widget counts of its window then
//                                and once every page has been shown
//
// Prints one line: "<ms> <resident kB> [<widgets at first pass> <widgets in all>]". The program gets no
// arguments and the probe's own environment; its output is discarded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "resident.h"

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "startup_probe: %s\n", what);
    std::exit(1);
}

// Starts the program with its standard output on outFd (or discarded).
pid_t start(const char* program, int outFd) {
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(outFd >= 0 ? outFd : null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int measureMap(const char* program) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) fail("cannot open the X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches the root window before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const long long t0 = monotonicNs();
    const pid_t pid = start(program, -1);
    long long mapped = 0;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (mapped == 0) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                if (m->event == root && !m->override_redirect) mapped = monotonicNs();
            }
            std::free(e);
            if (mapped != 0) break;
        }
        if (mapped != 0) break;
        if (monotonicNs() - t0 > 30'000'000'000LL) {
            stop(pid);
            fail("no window was mapped within 30 s");
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) fail("the program ended before mapping a window");
        poll(&pfd, 1, 100);
    }
    xcb_disconnect(c);

    const timespec second{1, 0};
    nanosleep(&second, nullptr);
    const long kb = residentKb(("/proc/" + std::to_string(pid) + "/status").c_str());
    stop(pid);
    std::printf("%.2f %ld\n", static_cast<double>(mapped - t0) / 1e6, kb);
    return 0;
}

int measurePass(const char* program) {
    int fds[2];
    if (pipe(fds) != 0) fail("pipe failed");
    const long long t0 = monotonicNs();
    const pid_t pid = start(program, fds[1]);
    close(fds[1]);

    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    long long pass = 0;
    long kb = -1;
    long widgets = -1;
    long all = -1;
    if (std::sscanf(out.c_str(), "first-pass-ns %lld rss-kb %ld widgets %ld all-pages %ld", &pass, &kb, &widgets,
                    &all) != 4)
        fail("the program printed no first-pass report (is it built with first_pass_hook.cpp?)");
    std::printf("%.2f %ld %ld %ld\n", static_cast<double>(pass - t0) / 1e6, kb, widgets, all);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (mode == "map") return measureMap(argv[2]);
    if (mode == "pass") return measurePass(argv[2]);
    std::fputs("usage: startup_probe map|pass PROGRAM\n", stderr);
    return 2;
}
