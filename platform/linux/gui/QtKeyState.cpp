/*
 * Tracks whether Escape is held, from key events passing through the application and, where
 * possible, from the X server's own key map. Only a key press event sets the remembered flag;
 * EscapeDown then confirms or clears it, by asking the server or, without one, by the age of the
 * press. Events are watched, not consumed.
 */
#include "QtKeyState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {
constexpr xcb_keysym_t EscapeKeysym = 0xff1b;
}

struct TQtKeyState::TXServer
{
    xcb_connection_t *Conn = nullptr;
    xcb_keycode_t Escape = 0;

    explicit TXServer(const QByteArray &display)
    {
        Conn = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
        if (xcb_connection_has_error(Conn)) {
            xcb_disconnect(Conn);
            Conn = nullptr;
            return;
        }
        const xcb_setup_t *setup = xcb_get_setup(Conn);
        const xcb_keycode_t first = setup->min_keycode;
        // Both ends count: keycodes 8 to 255 make 248.
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t *map =
            xcb_get_keyboard_mapping_reply(Conn, xcb_get_keyboard_mapping(Conn, first, uint8_t(count)), nullptr);
        if (!map)
            return;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        const int perCode = map->keysyms_per_keycode;
        // Each keycode owns a row of perCode symbols. With 7 per code and first = 8, keycode 9 (k
        // = 1) starts at index 7. Escape stays 0 if no row matches, which Usable reports as
        // unusable.
        for (int k = 0; k < count && !Escape; ++k)
            for (int s = 0; s < perCode; ++s)
                if (syms[k * perCode + s] == EscapeKeysym) {
                    Escape = xcb_keycode_t(first + k);
                    break;
                }
        free(map);
    }
    ~TXServer()
    {
        if (Conn)
            xcb_disconnect(Conn);
    }
    bool Usable() const { return Conn && Escape && !xcb_connection_has_error(Conn); }

    bool EscapeDown() const
    {
        xcb_query_keymap_reply_t *r = xcb_query_keymap_reply(Conn, xcb_query_keymap(Conn), nullptr);
        if (!r)
            return false;
        // One bit per keycode: keycode 9 is bit 1 of byte 1.
        const bool down = r->keys[Escape / 8] & (1 << (Escape % 8));
        free(r);
        return down;
    }
};

TQtKeyState::TQtKeyState(QObject *parent, const QByteArray &xDisplay) : QObject(parent)
{
    // The first call starts the timer and returns about 0; copies of the function share that
    // start.
    Now = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed();
    };
    if (!xDisplay.isNull() && (!xDisplay.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY"))) {
        FX = std::make_unique<TXServer>(xDisplay);
        if (!FX->Usable())
            FX.reset();
    }
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TQtKeyState::~TQtKeyState() = default;

bool TQtKeyState::EscapeDown() const
{
    if (!FEscapeDownS)
        return false;
    // Usable is checked again because the connection can break later; the time limit then takes
    // over. A press at 5000 still counts at 6000 but not at 6001.
    if (FX && FX->Usable())
        FEscapeDownS = FX->EscapeDown();
    else if (Now() - FPressedAt > RememberMs)
        FEscapeDownS = false;
    return FEscapeDownS;
}

bool TQtKeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape)
            break;
        if (event->type() == QEvent::KeyPress) {
            FEscapeDownS = true;
            FPressedAt = Now(); // key repeat renews it
        } else if (!key->isAutoRepeat()) {
            // Key repeat can send releases while the key is still held; only a real one clears the
            // flag.
            FEscapeDownS = false;
        }
        break;
    }
    case QEvent::ApplicationDeactivate: // the release goes to another program
    case QEvent::FocusIn:               // a dialog closed or opened: its release may never come
        FEscapeDownS = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
