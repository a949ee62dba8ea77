/*
 * Parses, compares and prints four-part versions. Text comes in through TrySetData, which
 * ProgramVersion also uses, so a malformed TW_PROGRAM_VERSION yields 0.0.0.0.
 */
#include "KwVersion.h"

#include <QStringList>
#include <array>

#include "TwBuildConfig.h"

TVersion::TVersion(int major, int minor, int patch, int build)
    : FMajor(major), FMinor(minor), FPatch(patch), FBuild(build)
{
}

TVersion TVersion::ProgramVersion()
{
    TVersion v;
    v.TrySetData(QStringLiteral(TW_PROGRAM_VERSION));
    return v;
}

void TVersion::Clear()
{
    FMajor = FMinor = FPatch = FBuild = 0;
}

bool TVersion::TrySetData(const QString &text)
{
    Clear();
    const QStringList parts = text.trimmed().split(u'.');
    // Empty parts count: "1.2.3." has four and fails below at the empty last one, "1.2.3" fails
    // here.
    if (parts.size() != 4)
        return false;
    std::array<int, 4> values{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 65535)
            return false;
        values[i] = v;
    }
    // Assigned after all four parts have passed, so a failure leaves zeros and no half-read
    // version.
    FMajor = values[0];
    FMinor = values[1];
    FPatch = values[2];
    FBuild = values[3];
    return true;
}

int TVersion::CompareTo(const TVersion *other) const
{
    if (!other)
        return 0;
    const std::array<int, 4> a{FMajor, FMinor, FPatch, FBuild};
    const std::array<int, 4> b{other->FMajor, other->FMinor, other->FPatch, other->FBuild};
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

QString TVersion::ToString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(FMajor).arg(FMinor).arg(FPatch).arg(FBuild);
}
