/*
 * Answers questions about the windows of an X server over one connection, asking the server anew
 * each time and keeping no window state between calls. Connect opens the connection, finds the
 * root window of the chosen screen and looks up the atoms the other methods rely on. Titles, the
 * window list, the minimized state and the foreground window come from EWMH properties first, with
 * plain X requests as the fallback. Queries block until the server replies.
 */
#include "X11WindowSystem.h"

#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

struct TX11WindowSystem::TPrivate
{
    xcb_connection_t *Conn = nullptr;
    xcb_ewmh_connection_t Ewmh{};
    // True once the EWMH atoms are known; it does not mean that a window manager is running.
    bool EwmhS = false;
    int Screen = 0;
    xcb_window_t Root = 0;
    xcb_atom_t WmState = XCB_ATOM_NONE;

    ~TPrivate()
    {
        if (EwmhS)
            xcb_ewmh_connection_wipe(&Ewmh);
        if (Conn)
            xcb_disconnect(Conn);
    }

    bool HasWindowManager()
    {
        xcb_window_t wm = 0;
        return EwmhS &&
               xcb_ewmh_get_supporting_wm_check_reply(&Ewmh, xcb_ewmh_get_supporting_wm_check(&Ewmh, Root), &wm,
                                                      nullptr) &&
               wm != 0;
    }

    // Takes the UTF-8 _NET_WM_NAME if the window has one, even an empty one, and else WM_NAME read
    // as Latin-1. The length 1024 counts 4-byte units, so at most 4096 bytes are fetched. A window
    // that has gone gives an empty title.
    QString Title(xcb_window_t w)
    {
        if (EwmhS) {
            xcb_ewmh_get_utf8_strings_reply_t name{};
            if (xcb_ewmh_get_wm_name_reply(&Ewmh, xcb_ewmh_get_wm_name(&Ewmh, w), &name, nullptr)) {
                const QString t = QString::fromUtf8(name.strings, int(name.strings_len));
                xcb_ewmh_get_utf8_strings_reply_wipe(&name);
                return t;
            }
        }
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            Conn, xcb_get_property(Conn, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024), nullptr);
        QString t;
        if (r) {
            t = QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(r)),
                                    xcb_get_property_value_length(r));
            free(r);
        }
        return t;
    }

    // The stacking list runs from bottom to top, so prepending turns a, b, c into c, b, a. Only a
    // failed reply leads to the next source: an empty client list that did arrive is returned as
    // it is. The last resort, the root's children, is also ordered bottom to top and is not
    // filtered.
    QList<xcb_window_t> Windows()
    {
        QList<xcb_window_t> list;
        if (EwmhS) {
            xcb_ewmh_get_windows_reply_t clients{};
            if (xcb_ewmh_get_client_list_stacking_reply(&Ewmh, xcb_ewmh_get_client_list_stacking(&Ewmh, Screen),
                                                        &clients, nullptr) ||
                xcb_ewmh_get_client_list_reply(&Ewmh, xcb_ewmh_get_client_list(&Ewmh, Screen), &clients, nullptr)) {
                for (uint32_t i = 0; i < clients.windows_len; ++i)
                    list.prepend(clients.windows[i]); // topmost first
                xcb_ewmh_get_windows_reply_wipe(&clients);
                return list;
            }
        }
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(Conn, xcb_query_tree(Conn, Root), nullptr);
        if (!tree)
            return list;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            list.prepend(children[i]);
        free(tree);
        return list;
    }
};

std::unique_ptr<TX11WindowSystem> TX11WindowSystem::Connect(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return nullptr;
    auto d = std::make_unique<TPrivate>();
    d->Conn = xcb_connect(name.constData(), &d->Screen);
    // xcb_connect returns an object even when it fails, hence the error check. Each early return
    // here releases the connection through TPrivate's destructor.
    if (!d->Conn || xcb_connection_has_error(d->Conn))
        return nullptr;
    const xcb_setup_t *setup = xcb_get_setup(d->Conn);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // The iterator starts at screen 0, so display ":0.1" takes one step. No screens remaining
    // means the number is out of range.
    for (int i = 0; i < d->Screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return nullptr;
    d->Root = it.data->root;
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(d->Conn, &d->Ewmh);
    d->EwmhS = cookies && xcb_ewmh_init_atoms_replies(&d->Ewmh, cookies, nullptr);
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(d->Conn, xcb_intern_atom(d->Conn, 0, 8, "WM_STATE"), nullptr);
    if (a) {
        d->WmState = a->atom;
        free(a);
    }
    return std::unique_ptr<TX11WindowSystem>(new TX11WindowSystem(std::move(d)));
}

TX11WindowSystem::TX11WindowSystem(std::unique_ptr<TPrivate> p) : d(std::move(p)) {}

TX11WindowSystem::~TX11WindowSystem() = default;

QList<TWindowInfo> TX11WindowSystem::TopLevelWindows()
{
    QList<TWindowInfo> list;
    // A window closed since the list was read stays in the result with an empty title.
    for (xcb_window_t w : d->Windows())
        list << TWindowInfo{w, d->Title(w)};
    return list;
}

bool TX11WindowSystem::IsWindow(TWindowHandle h)
{
    // X window ids have 32 bits; without this check the cast below would turn 0x100000005 into
    // window 5.
    if (h == 0 || h > 0xFFFFFFFFu)
        return false;
    xcb_get_window_attributes_reply_t *r =
        xcb_get_window_attributes_reply(d->Conn, xcb_get_window_attributes(d->Conn, xcb_window_t(h)), nullptr);
    free(r);
    return r != nullptr;
}

bool TX11WindowSystem::IsMinimized(TWindowHandle h)
{
    const auto w = xcb_window_t(h);
    // Finding the hidden state settles the matter; its absence does not, so WM_STATE is asked as
    // well.
    if (d->EwmhS) {
        xcb_ewmh_get_atoms_reply_t states{};
        if (xcb_ewmh_get_wm_state_reply(&d->Ewmh, xcb_ewmh_get_wm_state(&d->Ewmh, w), &states, nullptr)) {
            bool hidden = false;
            for (uint32_t i = 0; i < states.atoms_len; ++i)
                hidden = hidden || states.atoms[i] == d->Ewmh._NET_WM_STATE_HIDDEN;
            xcb_ewmh_get_atoms_reply_wipe(&states);
            if (hidden)
                return true;
        }
    }
    // ICCCM WM_STATE: 3 = IconicState.
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(d->Conn, xcb_get_property(d->Conn, 0, w, d->WmState, d->WmState, 0, 2), nullptr);
    bool iconic = false;
    if (r) {
        // The length is in bytes and is 0 when the property is missing, so the first 32-bit value
        // is read only if it is there. A normal window holds 1 and gives false.
        iconic =
            xcb_get_property_value_length(r) >= 4 && *static_cast<const uint32_t *>(xcb_get_property_value(r)) == 3;
        free(r);
    }
    return iconic;
}

void TX11WindowSystem::Restore(TWindowHandle h)
{
    // Mapping an iconic window asks the window manager to show it normally again.
    xcb_map_window(d->Conn, xcb_window_t(h));
    xcb_flush(d->Conn);
}

TWindowHandle TX11WindowSystem::ForegroundWindow()
{
    // The window manager maintains the active window property. Its answer is final even when it is
    // 0, meaning that no window is active.
    if (d->HasWindowManager()) {
        xcb_window_t active = 0;
        if (xcb_ewmh_get_active_window_reply(&d->Ewmh, xcb_ewmh_get_active_window(&d->Ewmh, d->Screen), &active,
                                             nullptr))
            return active;
    }
    xcb_get_input_focus_reply_t *f = xcb_get_input_focus_reply(d->Conn, xcb_get_input_focus(d->Conn), nullptr);
    TWindowHandle h = 0;
    if (f) {
        // Focus values 0 (none) and 1 (pointer root) are not windows, so both become 0.
        h = f->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? f->focus : 0;
        free(f);
    }
    return h;
}

// Waits at most 20 times 5 ms, about 100 ms plus the queries, and returns without saying whether
// the window came forward; callers that need to know must ask ForegroundWindow.
void TX11WindowSystem::RaiseAndActivate(TWindowHandle h)
{
    const auto w = xcb_window_t(h);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(d->Conn, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    if (d->HasWindowManager()) {
        // Source "pager": window managers grant it even against focus-stealing prevention.
        xcb_ewmh_request_change_active_window(&d->Ewmh, d->Screen, w, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                              XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    } else {
        xcb_set_input_focus(d->Conn, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    }
    xcb_flush(d->Conn);
    // The window manager answers asynchronously: give it a moment.
    for (int i = 0; i < 20 && ForegroundWindow() != h; ++i)
        QThread::msleep(5);
}
