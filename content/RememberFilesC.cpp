/*
 * Holds a list of training files with the position to continue at and mirrors it in a text file.
 * New entries come in only through Add, which Load also calls for each line it accepts, so the
 * checks there cover stored positions too. FChanged marks a difference from the file, and Save
 * writes nothing without it.
 */
#include "RememberFilesC.h"

#include "KwTextFile.h"
#include "ZeilenC.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

const TRememberFileItem *TRememberFiles::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[size_t(Index)].get();
}

TRememberFileItem *TRememberFiles::FindItem(const QString &AFilename) const
{
    const QString name = TrimText(AFilename);
    if (name.isEmpty())
        return nullptr;
    // Both sides are lowered, so paths that differ only in letter case share one entry.
    const QString lower = name.toLower();
    for (const auto &item : FItems)
        if (item->Filename.toLower() == lower)
            return item.get();
    return nullptr;
}

int TRememberFiles::Find(const QString &AFilename) const
{
    const TRememberFileItem *item = FindItem(AFilename);
    return item ? item->Line : -1;
}

void TRememberFiles::Add(const QString &AFilename, int ALine)
{
    const QString name = TrimText(AFilename);
    if (name.isEmpty())
        return;
    TRememberFileItem *item = FindItem(name);
    // During Load this drops positions whose training file is gone, and of two lines for one file
    // the later wins.
    if (ALine > 0 && QFileInfo::exists(name)) {
        if (!item) {
            auto neu = std::make_unique<TRememberFileItem>();
            neu->Filename = name;
            neu->Line = ALine;
            FItems.push_back(std::move(neu));
            FChanged = true;
        } else if (item->Line != ALine) {
            item->Line = ALine;
            FChanged = true;
        }
    } else if (item) {
        // Comparing pointers removes exactly the entry found; item dangles afterwards and must not
        // be used.
        std::erase_if(FItems, [item](const auto &p) { return p.get() == item; });
        FChanged = true;
    }
}

bool TRememberFiles::Load()
{
    FItems.clear();
    if (FFilename.isEmpty() || !QFileInfo::exists(FFilename))
        return true;
    QString text;
    try {
        TFileTextType kind;
        text = LoadTextFromFile(FFilename, kind, MaxRememberFilesBytes);
    } catch (const std::exception &) {
        return false;
    }
    for (const QString &raw : SplitTextLines(text)) {
        const QString line = TrimText(raw);
        if (!line.contains(u'|'))
            continue;
        const QStringList fields = line.split(u'|', Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        const QString nr = TrimText(fields.at(0));
        const QString name = TrimText(fields.at(1));
        bool ok = false;
        const int n = nr.toInt(&ok);
        if (!nr.isEmpty() && !name.isEmpty() && ok && n > 0)
            Add(name, n);
    }
    // Add has set the flag while filling the list. Resetting it means that entries dropped while
    // loading do not by themselves cause a rewrite.
    FChanged = false;
    return true;
}

bool TRememberFiles::Save()
{
    if (!FChanged)
        return true;
    if (FFilename.isEmpty())
        return false;
    // An empty list is stored as no file at all, which Load reads back as an empty list.
    if (FItems.empty()) {
        if (QFileInfo::exists(FFilename) && !QFile::remove(FFilename))
            return false;
        FChanged = false;
        return true;
    }
    QString text;
    for (const auto &item : FItems)
        text += QString::number(item->Line) + QLatin1String(" | ") + item->Filename + QLatin1String("\r\n");

    try {
        SaveTextToFile(FFilename, text, fttUtf8); // replaced atomically: a kill keeps the old list
    } catch (const std::exception &) {
        return false;
    }
    FChanged = false;
    return true;
}
