// Starts a program and reports how long it takes until its first normal top-level window is
// mapped, then its peak resident memory. Listens for MapNotify on the root window, subscribed
// before the program starts, so no mapping is missed and nothing is polled.
//   map_wait [--settle-ms N] [--timeout-ms N] -- PROGRAM [ARGS...]
// Prints "mapped_ms=<float> vmhwm_kib=<int>" and exits 0, or exits 1 on a timeout.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes back
// only when there is no reply. Each call waits for a round trip.
xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Reads at most 64 values of 32 bits. A missing property, another type or format, or a window that
// is already gone all give an empty vector.
std::vector<uint32_t> Property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
{
    std::vector<uint32_t> v;
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 64), nullptr);
    if (r && r->format == 32) {
        const auto *d = static_cast<const uint32_t *>(xcb_get_property_value(r));
        // The length is in bytes, so 8 bytes are two values.
        v.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return v;
}

// Peak resident memory from /proc, or -1 if the file cannot be opened or has no such line. The
// process must still be running, because the entry loses its memory figures once it ends.
long VmHwmKib(pid_t pid)
{
    FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

// Asks the program to end and gives it 100 waits of 20 ms, about two seconds, before killing it.
// The waitpid calls also collect the child, so no zombie is left.
void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    int settleMs = 1000, timeoutMs = 30000, i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--settle-ms") && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout-ms") && i + 1 < argc)
            timeoutMs = std::atoi(argv[++i]);
    }
    // Covers both a missing "--", where i has reached argc, and a "--" with no program after it.
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: map_wait [--settle-ms N] [--timeout-ms N] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_wait: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selects events about direct children of the root only. The Atom calls below wait for
    // replies, and the server handles requests in order, so the selection is in force before the
    // fork.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID"), typeAtom = Atom(c, "_NET_WM_WINDOW_TYPE"),
                     normalAtom = Atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_flush(c);

    // Taken before the fork, so process creation and exec count towards the result.
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output is discarded, so stdout carries only the result line.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[i + 1], argv + i + 1);
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }

    // A splash screen or an override-redirect pop-up is not the main window.
    auto isMain = [&](xcb_window_t w) {
        const auto owner = Property(c, w, pidAtom, XCB_ATOM_CARDINAL);
        if (!owner.empty() && pid_t(owner[0]) != pid)
            return false;
        const auto types = Property(c, w, typeAtom, XCB_ATOM_ATOM);
        // Missing properties do not rule a window out: without a process id or a type it still
        // counts as the main one.
        if (types.empty())
            return true;
        for (uint32_t t : types)
            if (t == normalAtom)
                return true;
        return false;
    };

    double mappedMs = -1;
    int width = 0, height = 0;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    while (mappedMs < 0) {
        const auto left = std::chrono::milliseconds(timeoutMs) - (Clock::now() - start);
        if (left.count() <= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        // Events already queued are taken first; poll is entered only when there are none, and for
        // no longer than the time left.
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            poll(&p, 1, int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
            continue;
        }
        // The top bit marks events sent by another client, so it is masked off before comparing.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            // Taken before isMain, whose round trips to the server would otherwise be added to the
            // time.
            const auto at = Clock::now();
            if (!m->override_redirect && isMain(m->window)) {
                mappedMs = std::chrono::duration<double, std::milli>(at - start).count();
                // The window's size says how much backing store its peak memory holds.
                if (auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, m->window), nullptr)) {
                    width = g->width;
                    height = g->height;
                    std::free(g);
                }
            }
        }
        std::free(e);
    }
    xcb_disconnect(c);
    if (mappedMs < 0) {
        std::fprintf(stderr, "map_wait: no main window from %s\n", argv[i + 1]);
        Stop(pid);
        return 1;
    }
    // Lets the program finish its start-up work, so the peak includes what it allocates after the
    // window appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    // Must come before Stop, which ends the process.
    const long hwm = VmHwmKib(pid);
    Stop(pid);
    std::printf("mapped_ms=%.1f vmhwm_kib=%ld window=%dx%d\n", mappedMs, hwm, width, height);
    return 0;
}
