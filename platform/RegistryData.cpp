/*
 * Turns the text of a registry export into an ordered list of values and back. Parse decodes the
 * bytes, joins continued hex lines and passes each remaining line to ParseLine, which reads the
 * name and leaves the data to ParseData; a line that either refuses is dropped. Serialize writes
 * forms that ParseData reads back, with the spelling and order of first appearance. Names are
 * matched without regard to case, both while parsing and in later lookups. The two checks at the
 * end test key paths and value names before they are used.
 */
#include "RegistryData.h"

#include <unordered_map>

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const char Header[] = "Windows Registry Editor Version 5.00";

// Reads a quoted text starting at pos (at the opening quote); on success pos is past
// the closing quote.
bool ReadQuoted(const QString &line, qsizetype &pos, QString &out)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        // A backslash may stand only before another backslash or a quote. Any other escape makes
        // the whole line invalid, so a value is dropped rather than read with guessed content.
        if (c == u'\\') {
            if (++pos >= line.size())
                return false;
            const QChar e = line[pos];
            if (e != u'\\' && e != u'"')
                return false;
            out += e;
        } else {
            out += c;
        }
    }
    return false;
}

QString Quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

// Tab, line feed, carriage return, NUL and DEL all count. A string holding one of these cannot go
// between quotes on a single line, so Serialize switches to hex for it.
bool HasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Empty data is valid and gives no bytes, but an empty part between commas is not: "41,,42" fails
// because the middle part is no number.
bool ParseHexBytes(QStringView data, QByteArray &bytes)
{
    bytes.clear();
    if (data.trimmed().isEmpty())
        return true;
    for (QStringView part : data.split(u',')) {
        part = part.trimmed();
        bool ok = false;
        const uint b = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || b > 0xFF)
            return false;
        bytes.append(char(b));
    }
    return true;
}

bool ParseData(const QString &data, TRegValue &v)
{
    // After the closing quote only blanks may follow, so "Anna" with more text behind it is
    // refused as a whole.
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        if (!ReadQuoted(data, pos, v.Text) || !data.mid(pos).trimmed().isEmpty())
            return false;
        // A string value ends at its first NUL, however it is written.
        const qsizetype nul = v.Text.indexOf(QChar(0));
        if (nul >= 0)
            v.Text.truncate(nul);
        v.Type = TRegType::String;
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView hex = QStringView(data).mid(6).trimmed();
        bool ok = false;
        const uint n = hex.toUInt(&ok, 16);
        // The sign checks are needed because toUInt accepts a leading plus. With them
        // "dword:0000001f" gives 31, while "dword:+1" is refused.
        if (!ok || hex.isEmpty() || hex.size() > 8 || hex.startsWith(u'+') || hex.startsWith(u'-'))
            return false;
        v.Type = TRegType::DWord;
        v.DWord = n;
        return true;
    }
    if (data.startsWith(QLatin1String("hex(1):"), Qt::CaseInsensitive)) {
        QByteArray bytes;
        // Two bytes make one UTF-16 unit, so an odd count cannot be a string and fails the line.
        if (!ParseHexBytes(QStringView(data).mid(7), bytes) || bytes.size() % 2 != 0)
            return false;
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        const qsizetype nul = s.indexOf(QChar(0));
        if (nul >= 0)
            s.truncate(nul);
        v.Type = TRegType::String;
        v.Text = s;
        return true;
    }
    // Other types are kept untouched so that rewriting the key does not lose them.
    static const QRegularExpression other(QStringLiteral("^(hex(\\([0-9a-fA-F]{1,8}\\))?|qword):[0-9a-fA-F, ]*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The data is checked for its characters only and then stored as it stands, prefix included,
    // because Serialize writes Text straight after the equals sign.
    if (other.match(data).hasMatch()) {
        v.Type = TRegType::Other;
        v.Text = data;
        return true;
    }
    return false;
}

bool ParseLine(const QString &line, TRegValue &v)
{
    qsizetype pos = 0;
    // The default value is written as @ and has the empty name here; Serialize turns the empty
    // name into @ again.
    if (line.startsWith(u'@')) {
        v.Name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, pos, v.Name)) {
        return false;
    }
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    return ParseData(line.mid(pos + 1).trimmed(), v);
}

QString Decode(const QByteArray &text)
{
    // The mark FF FE selects UTF-16 and is skipped by the offset of two. Text without it is read
    // as UTF-8.
    if (text.startsWith("\xFF\xFE")) {
        // Through UTF-8 once, so that unpaired surrogates read as they will be written.
        return QString::fromUtf8(
            QString::fromUtf16(reinterpret_cast<const char16_t *>(text.constData() + 2), (text.size() - 2) / 2)
                .toUtf8());
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(text);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

} // namespace

qsizetype TRegKeyData::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < FValues.size(); ++i)
        if (FValues[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the list itself, so it must not be used after a later Set or Remove.
const TRegValue *TRegKeyData::Find(const QString &name) const
{
    const qsizetype i = IndexOf(name);
    return i < 0 ? nullptr : &FValues[i];
}

void TRegKeyData::Set(const TRegValue &value)
{
    const qsizetype i = IndexOf(value.Name);
    if (i < 0) {
        FValues.append(value);
    } else {
        const QString name = FValues[i].Name; // the first spelling stays
        FValues[i] = value;
        FValues[i].Name = name;
    }
}

bool TRegKeyData::Remove(const QString &name)
{
    const qsizetype i = IndexOf(name);
    if (i < 0)
        return false;
    FValues.removeAt(i);
    return true;
}

QStringList TRegKeyData::Names() const
{
    QStringList names;
    for (const TRegValue &v : FValues)
        names << v.Name;
    return names;
}

TRegKeyData TRegKeyData::Parse(const QByteArray &text)
{
    TRegKeyData data;
    std::unordered_map<QString, qsizetype> index;
    const QStringList lines = Decode(text).split(u'\n');
    QString pending;
    for (const QString &raw : lines) {
        QString line = raw.trimmed();
        if (!pending.isEmpty()) {
            line = pending + line;
            pending.clear();
        }
        // Long hex data is continued on the next line after a backslash.
        if (line.endsWith(u'\\') && line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)) {
            pending = line.chopped(1);
            continue;
        }
        // Section lines are skipped without comparing their path, so values below several headings
        // end up in the same list.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        // A fresh value for each line matters: ParseLine may have filled in the name before it
        // fails, and ParseData sets only the fields its type uses.
        TRegValue v;
        if (!ParseLine(line, v))
            continue;
        // Set() searches the values one by one: with many values that grows with the square.
        const auto [it, added] = index.try_emplace(v.Name.toCaseFolded(), data.FValues.size());
        // The index holds the position of each name's first appearance. For the names A, B, a, the
        // third line finds position 0 and replaces the data there, leaving two values.
        if (added) {
            data.FValues.append(v);
        } else {
            v.Name = data.FValues[it->second].Name; // the first spelling stays
            data.FValues[it->second] = v;
        }
    }
    return data;
}

// The root key and its backslash are added here, so keyPath must come without a leading backslash.
// It is written without escaping.
QByteArray TRegKeyData::Serialize(const QString &keyPath) const
{
    QString out =
        QLatin1String(Header) + QLatin1String("\r\n\r\n[HKEY_CURRENT_USER\\") + keyPath + QLatin1String("]\r\n");
    for (const TRegValue &v : FValues) {
        out += v.Name.isEmpty() ? QStringLiteral("@") : Quote(v.Name);
        out += u'=';
        switch (v.Type) {
        case TRegType::DWord:
            out += QStringLiteral("dword:%1").arg(v.DWord, 8, 16, QChar(u'0'));
            break;
        case TRegType::String:
            if (HasControl(v.Text)) {
                QStringList bytes;
                // The closing NUL is written too, and each unit goes out low byte first. "A" plus
                // a line feed becomes 41,00,0a,00,00,00, and ParseData cuts the text at the NUL
                // when reading it back.
                for (const QChar c : v.Text + QChar(0)) {
                    bytes << QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QChar(u'0'));
                    bytes << QStringLiteral("%1").arg(c.unicode() >> 8, 2, 16, QChar(u'0'));
                }
                out += QLatin1String("hex(1):") + bytes.join(u',');
            } else {
                out += Quote(v.Text);
            }
            break;
        case TRegType::Other:
        // A value whose type was never set writes its Text, normally empty, and Parse would skip
        // such a line.
        case TRegType::None:
            out += v.Text;
            break;
        }
        out += QLatin1String("\r\n");
    }
    out += QLatin1String("\r\n");
    return out.toUtf8();
}

// One leading backslash is dropped, so "\Software\Tastwerk" gives Software and Tastwerk. A
// trailing backslash or an empty path leaves an empty part and fails. The list is filled even
// then, so the result must be checked before parts is used.
bool SplitRegistryPath(const QString &path, QStringList &parts)
{
    QString p = path;
    if (p.startsWith(u'\\'))
        p.remove(0, 1);
    parts = p.split(u'\\');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/') || HasControl(part))
            return false;
    }
    return true;
}

// The empty name passes, as it stands for the default value.
bool IsValidValueName(const QString &name)
{
    return !HasControl(name);
}
