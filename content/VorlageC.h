#pragma once
// Analysis of a text for speech: words, their typed parts, how each part is spoken, where the
// voice pauses, and the speak chunks with the positions of what they cover.
#include "SpracheCharTextC.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

enum TVorlageWortTeileTyp : std::uint8_t {
    wtNone = 0,
    wtZeilenschaltung = 1, // a line break between two non-empty lines
    wtLeerzeile = 2,       // an empty line
    wtText = 3,            // letters, digits and other characters of a word
    wtGrenze = 4,          // quotes, apostrophes, brackets and slashes
    wtSatzzeichen = 5,     // punctuation
    wtStrich = 6,          // one or more hyphen-minus characters
};

struct TVorlageWortTeileRec
{
    QString Text;
    TVorlageWortTeileTyp Typ = wtNone;
    // Dash: 1 punctuation, 2 word part, 3 hyphen, 4 minus, 5 run; double quote: 1 opening,
    // 2 closing. Picks the alternative of the character table.
    int Zusatz = 0;
};

struct TVorlageWortRec
{
    std::vector<TVorlageWortTeileRec> Teile;
    QString Sprachtext;
    int ReSelStart = 0; // a line break counts as one character
    int ReSelLength = 0;
    bool PauseS = false;
};

enum TVorlageSprachtextTyp : std::uint8_t {
    stNone = 0,
    stTextzeichen = 1,
    stZahlen = 2,
    stSatzzeichen = 3,
    stSonder = 4,
};

struct TVorlageSprachtextRec
{
    QString Text;
    TVorlageSprachtextTyp Typ = stNone;
};

struct TSprichSlRec
{
    QString TextNormal;
    QString TextSprich;
    int ReSelStart = 0;
    int ReSelLength = 0;
};

class TVorlage
{
public:
    // Creates and loads the program's one character table from programFolder.
    explicit TVorlage(const QString &programFolder);
    // Takes over a table that is already filled (tests, tools).
    explicit TVorlage(std::unique_ptr<TSpracheCharText> table);
    ~TVorlage();
    TVorlage(const TVorlage &) = delete;
    TVorlage &operator=(const TVorlage &) = delete;

    std::vector<TVorlageWortRec> Wort;
    std::vector<TSprichSlRec> SprichSl;

    void Clear();
    void Split(const QString &S);
    int Count() const { return int(Wort.size()); }
    QString GetSprichSlStr() const;

    TSpracheCharText &SpracheCharText() { return *FSpracheCharText; }
    const TSpracheCharText &SpracheCharText() const { return *FSpracheCharText; }
    // The segments of the last text part that was spoken.
    const std::vector<TVorlageSprachtextRec> &Sprachtexte() const { return FSprachtext; }

    // Pieces of the speech text; public so that each rule can be checked on its own.
    void SplitText(QStringView text);
    QString GetTextSprachtext(bool nachDoppelpunktS) const;
    QString SpeakLetters(QStringView w, bool nachDoppelpunktS) const;
    QString DescribeChar(QChar c) const;
    static bool CollectAccents(QStringView w, QString &akzente);
    static QString SpaceLeadingZeros(const QString &zahl);
    // An integer as the conversion routine reads it: decimal with optional sign, or
    // hexadecimal with $ or 0x, within 32 bits.
    static bool TryStrToInt(QStringView s, std::int32_t &value);

private:
    void SplitZeile(QStringView zeile, int offset);
    void SplitWort(QStringView wort, int reSelStart);
    static bool DecidePause(const TVorlageWortRec &wort);
    void AddWort(TVorlageWortRec &&wort);
    void MakeSprachtexte();
    void AddSprachtext(TVorlageSprachtextRec &&rec);
    void MakeSprichSl();
    void AddSprichSl(TSprichSlRec &&rec);

    std::unique_ptr<TSpracheCharText> FSpracheCharText;
    std::vector<TVorlageSprachtextRec> FSprachtext;
};
