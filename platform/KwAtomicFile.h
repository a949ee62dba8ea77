#pragma once
// Replacing a file as a whole: the new content goes into a fresh file beside the target
// (same folder, so the rename stays on one file system), is flushed and synced, and is
// renamed over the target at the end. A kill, a crash or a full disk therefore leaves
// either the old file or the new one, never a torn or empty one.
//
// A target that is a symbolic link is replaced by a regular file; the link's target is
// never written through. The new file keeps the permissions of the file it replaces
// (made writable for its owner); a new name gets newMode (0666 unless given) less the umask.
// Every file the programs save goes through here, the registry files included.
#include <QByteArrayView>
#include <QString>

class TAtomicFile
{
public:
    explicit TAtomicFile(const QString &fileName, unsigned newMode = 0666);
    ~TAtomicFile(); // a file not committed is removed
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    // Creates the temporary file. Each step answers false at the first failure (and from
    // then on); Fehler() then says why, in German.
    bool Open();
    bool Write(QByteArrayView bytes);
    // Flushes, syncs and renames the temporary file over the target.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    QString FileName() const { return FFileName; }
    QString TempFileName() const { return FTempName; }
    const QString &Fehler() const { return FFehler; }
    int Fehlercode() const { return FErrno; }

private:
    bool Fail(int errnum);

    QString FFileName;
    QString FTempName;
    unsigned FNewMode;
    int FFd = -1;
    int FErrno = 0;
    QString FFehler;
};

// The whole file in one call; on failure fehler (when given) gets the German reason.
bool WriteFileAtomic(const QString &fileName, QByteArrayView bytes, QString *fehler = nullptr);

// German text for a system error number: what went wrong with a file, never the system's
// English message.
QString SystemFehlerText(int errnum);
