/*
 * Lets a test play the desktop that screen reader drivers talk to: windows, COM objects, loadable
 * libraries, a probe, speech and braille. The fakes answer from public fields that the test sets,
 * and most count or log the calls they get. Objects handed out by the COM and library fakes keep a
 * reference to their maker and record there, so the log outlasts them, but the maker must outlive
 * them.
 */
#pragma once
// Scripted screen reader services that record what they were asked.
#include "IComObjects.h"
#include "ILibraryLoader.h"
#include "ILinuxScreenReader.h"
#include "IWindowSearch.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <memory>

class TFakeWindowSearch : public IWindowSearch
{
public:
    QList<QPair<QString, QString>> Windows; // (class, title)
    bool TopLevelWindowExists(const QString &className, const std::optional<QString> &title) const override
    {
        for (const auto &w : Windows)
            if (w.first == className && (!title || w.second == *title))
                return true;
        return false;
    }
};

// Log entries: "say <text> <flush>", "stop", "run <call text>".
class TFakeComObjects : public IComObjects
{
public:
    long InitResult = S_Ok;
    bool JawsInstalled = true;
    long CallResult = S_Ok;
    bool ResultFlag = true;
    // Live rises and falls with the objects handed out, so a value of zero at the end shows that
    // all were released. Created only grows.
    int Inits = 0, Uninits = 0, Created = 0, Live = 0;
    QStringList Log;

    long Initialize(bool) override
    {
        // Failed attempts are counted too, so Inits can be compared with Uninits when InitResult
        // is an error.
        ++Inits;
        return InitResult;
    }
    void Uninitialize() override { ++Uninits; }
    std::unique_ptr<IJawsApi> CreateJawsApi() override
    {
        if (!JawsInstalled)
            return nullptr;
        ++Created;
        return std::make_unique<TJaws>(*this);
    }

private:
    struct TJaws : IJawsApi
    {
        TFakeComObjects &F;
        explicit TJaws(TFakeComObjects &f) : F(f) { ++F.Live; }
        ~TJaws() override { --F.Live; }
        long SayString(const QString &text, bool flush, bool &result) override
        {
            // The flag is logged as a digit: the text Hallo with flush set gives "say Hallo 1".
            F.Log << QStringLiteral("say %1 %2").arg(text).arg(flush);
            // The flag and the returned status are set separately, so a test can have a call that
            // succeeds while the function behind it reports false.
            result = F.ResultFlag;
            return F.CallResult;
        }
        long StopSpeech() override
        {
            F.Log << QStringLiteral("stop");
            return F.CallResult;
        }
        long RunFunction(const QString &callText, bool &result) override
        {
            F.Log << QStringLiteral("run ") + callText;
            result = F.ResultFlag;
            return F.CallResult;
        }
    };
};

// A library with scripted exports; Results maps an export's name to its status.
class TFakeLibraryLoader : public ILibraryLoader
{
public:
    QStringList Available;      // names of loadable libraries
    QMap<QString, int> Results; // export name -> returned status; absent = not exported
    QStringList Log;            // "<export> <text>"
    QStringList Loaded;

    std::unique_ptr<ILoadedLibrary> Load(const QString &name) override
    {
        // The name is noted before the check, so Loaded also shows the attempts that failed and
        // their order.
        Loaded << name;
        if (!Available.contains(name))
            return nullptr;
        // The library object does not know its name; all loaded libraries share the same Results
        // and Log.
        return std::make_unique<TLib>(*this);
    }

private:
    struct TLib : ILoadedLibrary
    {
        TFakeLibraryLoader &F;
        explicit TLib(TFakeLibraryLoader &f) : F(f) {}
        std::function<int(const char16_t *)> TextEntry(const char *name) override
        {
            const QString n = QString::fromLatin1(name);
            // An export without an entry gives an empty function, which the caller must test for
            // before calling it.
            if (!F.Results.contains(n))
                return {};
            // The function holds a pointer to this library object and must not be called once the
            // library is gone. The status is looked up at each call, so a test can change it
            // between calls.
            return [this, n](const char16_t *text) {
                F.Log << n + u' ' + QString::fromUtf16(text);
                return F.Results.value(n);
            };
        }
        std::function<int()> VoidEntry(const char *name) override
        {
            const QString n = QString::fromLatin1(name);
            if (!F.Results.contains(n))
                return {};
            return [this, n] {
                F.Log << n;
                return F.Results.value(n);
            };
        }
    };
};

class TFakeScreenReaderProbe : public IScreenReaderProbe
{
public:
    bool Running = false;
    bool Reads = false; // follows the focus by itself, as Orca does
    mutable int Questions = 0;
    bool ScreenReaderRunning() const override
    {
        // Counted so that a test can see how often the probe was asked; ReadsFocus does not add to
        // it.
        ++Questions;
        return Running;
    }
    // Reads alone is not enough: a screen reader that is not running follows nothing.
    bool ReadsFocus() const override { return Running && Reads; }
};

class TFakeSpeechService : public ISpeechService
{
public:
    bool Result = true;
    QStringList Log; // "say <text> <interrupt>", "cancel"
    bool Say(const QString &text, bool interrupt) override
    {
        // Logged before the result is returned, so a call made to fail by Result still appears.
        Log << QStringLiteral("say %1 %2").arg(text).arg(interrupt);
        return Result;
    }
    bool Cancel() override
    {
        Log << QStringLiteral("cancel");
        return Result;
    }
};

class TFakeBrailleDisplay : public IBrailleDisplay
{
public:
    bool Result = true;
    QStringList Shown;
    bool Write(const QString &text) override
    {
        // Refused texts are kept as well; Shown therefore lists what was sent, whatever Result
        // says.
        Shown << text;
        return Result;
    }
};
