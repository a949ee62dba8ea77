#pragma once
// The line pair at which each training file left in the middle continues, kept in a small
// text file ("12 | /path/to/file.txt" per line).
#include <QString>
#include <memory>
#include <vector>

// Some ten thousand positions; a larger file is unreadable to Load (an empty list).
constexpr qint64 MaxRememberFilesBytes = 1024 * 1024;

class TRememberFileItem
{
public:
    QString Filename; // trimmed full path
    int Line = 0;     // 0-based index of the pair to continue at, always >= 1
};

class TRememberFiles
{
public:
    explicit TRememberFiles(const QString &AFilename = {}) : FFilename(AFilename) {}

    // The position file that Load reads and Save writes.
    QString Filename() const { return FFilename; }
    void SetFilename(const QString &AFilename) { FFilename = AFilename; }

    bool Changed() const { return FChanged; }
    int Count() const { return int(FItems.size()); }
    const TRememberFileItem *Items(int Index) const;

    // Stores a position; a line <= 0 or a file that does not exist forgets the file.
    void Add(const QString &AFilename, int ALine);
    void Delete(const QString &AFilename) { Add(AFilename, -1); }
    int Find(const QString &AFilename) const;
    TRememberFileItem *FindItem(const QString &AFilename) const;

    // False when the file exists but cannot be read (the list is then empty).
    bool Load();
    // Writes only when changed. The file is replaced as a whole (temporary file, then rename),
    // so a failed write leaves the old file and Changed as they were.
    bool Save();

private:
    QString FFilename;
    bool FChanged = false;
    std::vector<std::unique_ptr<TRememberFileItem>> FItems;
};
