#pragma once
// A four-part program version (major.minor.patch.build, each 0..65535).
#include <QString>

class TVersion
{
public:
    TVersion() = default;
    TVersion(int major, int minor, int patch, int build);

    // The running program's own version, set by the build.
    static TVersion ProgramVersion();

    int Major() const { return FMajor; }
    int Minor() const { return FMinor; }
    int Patch() const { return FPatch; }
    int Build() const { return FBuild; }
    bool IsZero() const { return FMajor == 0 && FMinor == 0 && FPatch == 0 && FBuild == 0; }

    void Clear();
    // Exactly four parts separated by '.', each trimmed and 0..65535; on failure the version is cleared.
    bool TrySetData(const QString &text);
    void SetData(const QString &text) { TrySetData(text); }
    // -1, 0 or 1; an absent other version compares as 0.
    int CompareTo(const TVersion *other) const;
    QString ToString() const;

private:
    int FMajor = 0;
    int FMinor = 0;
    int FPatch = 0;
    int FBuild = 0;
};
