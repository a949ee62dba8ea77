// Small programs for tests that need a second real process.
//
//   tw_test_helper write <root> <key> <prefix> <count>
//       writes <prefix><i> = dword i for i in 0..count-1 into the key, each one write.
//   tw_test_helper take <root> <key> <prefix> <count>
//       takes (reads and deletes) values named <prefix>* until count were taken,
//       printing each "name=value"; gives up after 20 s.
//   tw_test_helper save <root> <key> <values>
//       saves generation 1, 2, 3, ... of <values> values "V0".."Vn" = generation, each
//       generation as one update, printing "SAVED <generation>" after each; runs until killed.
//   tw_test_helper instance <trainer|converter> <registry root> [title]
//       starts like the program: a second start exits with 3 at once; the first prints
//       "READY", then "MSG <number>" for every program message its window receives,
//       and ends when its standard input closes. Lock files go to $XDG_RUNTIME_DIR.
#include "KwRegistry.h"
#include "LinuxRegistry.h"
#include "LinuxSingleInstance.h"
#include "LinuxWindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

class TWindow : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() != TProgramMessageEvent::EventType())
            return QObject::event(e);
        auto *m = static_cast<TProgramMessageEvent *>(e);
        std::printf("MSG %d %s\n", m->Msg, qPrintable(m->Data));
        std::fflush(stdout);
        return true;
    }
};

int Write(const QStringList &a)
{
    TLinuxRegistry reg(a[2]);
    const int count = a[5].toInt();
    for (int i = 0; i < count; ++i) {
        auto key = reg.OpenKey(a[3], true);
        if (!key || !key->WriteDWord(a[4] + QString::number(i), quint32(i)))
            return 1;
    }
    return 0;
}

int Save(const QStringList &a)
{
    TLinuxRegistry reg(a[2]);
    const int values = a[4].toInt();
    for (quint32 generation = 1;; ++generation) {
        auto key = reg.OpenKey(a[3], true);
        if (!key)
            return 1;
        TRegistryUpdate update(*key);
        for (int i = 0; i < values; ++i)
            key->WriteDWord(QStringLiteral("V%1").arg(i), generation);
        if (!update.Commit())
            return 1;
        std::printf("SAVED %u\n", generation);
        std::fflush(stdout);
    }
}

int Take(const QStringList &a)
{
    TLinuxRegistry reg(a[2]);
    const int count = a[5].toInt();
    int taken = 0;
    QElapsedTimer t;
    t.start();
    while (taken < count && t.elapsed() < 20000) {
        auto key = reg.OpenKey(a[3], false);
        QStringList names;
        if (!key || !key->ValueNames(names)) {
            QThread::msleep(1);
            continue;
        }
        for (const QString &n : names) {
            if (!n.startsWith(a[4]))
                continue;
            const std::optional<quint32> v = key->ReadDWord(n);
            if (v && key->DeleteValue(n)) {
                std::printf("%s=%u\n", qPrintable(n), *v);
                ++taken;
            }
        }
    }
    std::fflush(stdout);
    return taken == count ? 0 : 1;
}

int Instance(QCoreApplication &app, const QStringList &a)
{
    const bool trainer = a[2] == u"trainer";
    const TProgramNames &names = trainer ? TastwerkNames() : TastwandlerNames();
    TLinuxRegistry reg(a[3]);
    TLinuxSingleInstance instance;
    TLinuxWindowSystem windows(TLinuxSingleInstance::DefaultDir());
    if (!ClaimProgramInstance(instance, windows, reg, names))
        return 3;
    instance.PublishTitle(a.size() > 4 ? a[4] : names.TitleText);
    TWindow window;
    auto *watch = new TWatchRegistrySettings(reg, &window, names.AppName,
                                             trainer ? TWatchDelivery::Queued : TWatchDelivery::Direct);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });
    std::printf("READY\n");
    std::fflush(stdout);
    app.exec();
    delete watch;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 6 && a[1] == u"write")
        return Write(a);
    if (a.size() >= 5 && a[1] == u"save")
        return Save(a);
    if (a.size() >= 6 && a[1] == u"take")
        return Take(a);
    if (a.size() >= 4 && a[1] == u"instance")
        return Instance(app, a);
    return 2;
}
