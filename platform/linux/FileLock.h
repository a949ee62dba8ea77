#pragma once
// An flock() on a file, held while the object lives. The kernel drops it when the
// process ends, however it ends.
#include <QString>

class TFileLock
{
public:
    enum TMode { Shared, Exclusive, ExclusiveNoWait };
    TFileLock(const QString &path, TMode mode);
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    bool Locked() const { return FLockedS; }
    int Handle() const { return FFd; }

private:
    int FFd = -1;
    bool FLockedS = false;
};
