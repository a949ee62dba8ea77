#pragma once
// Plain text out of an RTF document in one pass over the bytes, with an explicit
// group stack: linear time, output never longer than the input.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class TRtfReader
{
public:
    explicit TRtfReader(const QByteArray &rtf);
    QString Run();

    // Groups nested deeper than this are read over without their content.
    static constexpr int MaxDepth = 1024;

private:
    enum TDest : std::uint8_t { dNormal, dSkip, dFontTable };

    struct TGroup
    {
        const char16_t *Table; // characters of the bytes 0x80..0xFF in this group's font
        int Font;              // -1: the document's default font
        int Uc;                // fallback characters after \uN
        TDest Dest;
        bool AtStart; // nothing read in this group yet (for \*)
    };

    struct TFontRec
    {
        int Charset = -1;
        int CodePage = 0;
    };

    const unsigned char *ControlWord(const unsigned char *p);
    const unsigned char *ControlSymbol(const unsigned char *p);
    void OpenGroup();
    bool CloseGroup(); // false once the document's own group is closed
    bool TakeFallback();
    void Keyword(int kind, int value, bool hasParam, std::int64_t param);
    void Put(char16_t c);
    void PutUnicode(std::int64_t n);
    void PutBreak(bool paragraph);
    const char16_t *TableForFont(int font) const;
    void SetDocCodePage(int codePage);

    TGroup &Top() { return FStack.back(); }

    const unsigned char *FBegin;
    const unsigned char *FEnd;
    std::vector<TGroup> FStack;
    int FOverflow = 0; // groups opened beyond MaxDepth and not yet closed
    int FFallback = 0; // fallback characters still to skip after \uN
    QHash<int, TFontRec> FFonts;
    int FDefFont = 0;
    const char16_t *FDocTable;
    QString FOut;
    char16_t *FOutData = nullptr;
    qsizetype FLen = 0;
    qsizetype FLastParaEnd = -1; // output length right after the last paragraph mark
    qsizetype FLastCellEnd = -1; // output length right after the last cell's tab
};
