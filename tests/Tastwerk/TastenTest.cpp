/*
 * Checks what single keys do to a typing run: which character lands in the input field, where the
 * caret goes, which sound plays and what counts as typed. A test sets options in E, starts a run
 * over a short lesson and feeds it keys, through Tippe or straight into MemosKeyPress and
 * Memo2KeyDown. Those two take the key by reference and hand back null or 0 when the field must
 * not handle it itself. The outcome is read from the fake fields, the sound list and the run.
 */
#include "LaufFixture.h"

namespace {

class Tasten : public LaufFixture
{
protected:
    // The mode has to be in E before Starten. Sounds made by the start are dropped afterwards, so
    // tests hear only their own keys.
    void Zeile(TModus modus, const QString &b = QStringLiteral("Der Hund bellt"))
    {
        E.Modus = modus;
        EineDatei({b, QStringLiteral("zweite Zeile")});
        Starten();
        Ausgabe.Ereignisse.clear();
    }
};

TEST_F(Tasten, OverwritingReplacesTemplateCharactersOneByOne)
{
    // Three keys replace three of the 14 template characters, leaving 3 plain and 11 underlined.
    // The wrong x is accepted with the same typing sound as a right key.
    Zeile(mUeberschreiben);
    const int ganz = Memo2.SetTextCount;
    Tippe(QStringLiteral("Dex"));
    EXPECT_EQ(Memo2.Text(), QStringLiteral("Dex Hund bellt"));
    EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral("   ___________"));
    EXPECT_EQ(Memo2.SelStart(), 3);
    EXPECT_EQ(Lauf->GeschriebenText(), QStringLiteral("Dex"));
    EXPECT_EQ(Ausgabe.Toene(), QStringList(3, QStringLiteral("sTyping")));

    Tippe(QStringLiteral("\b"));
    EXPECT_EQ(Memo2.Text(), QStringLiteral("Der Hund bellt"));
    EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral("  ____________")); // the «r» is back, underlined
    EXPECT_EQ(Memo2.SelStart(), 2);
    EXPECT_EQ(Lauf->GeschriebenText(), QStringLiteral("De"));
    EXPECT_EQ(Ausgabe.Toene().size(), 4);
    // keys are small edits, never a whole new text, and every bracket is closed
    EXPECT_EQ(Memo2.SetTextCount, ganz);
    EXPECT_EQ(Memo2.UpdateDepth, 0);
    EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("Der Hund bellt"));
}

TEST_F(Tasten, OverwritingBeyondTheEndAppends)
{
    Zeile(mUeberschreiben, QStringLiteral("ab"));
    Tippe(QStringLiteral("abc"));
    EXPECT_EQ(Memo2.Text(), QStringLiteral("abc"));
    EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral("   "));
    Tippe(QStringLiteral("\b")); // no template character to put back
    EXPECT_EQ(Memo2.Text(), QStringLiteral("ab"));
    Tippe(QStringLiteral("c\r"));
    EXPECT_EQ(Lauf->Fehler(), 1);
    EXPECT_EQ(Lauf->AktivNr(), 0);
}

TEST_F(Tasten, TypingBelowTheTemplateMovesFromTheTemplateField)
{
    Zeile(mNachtippen);
    EXPECT_EQ(Fokus, &Memo1);
    // The key arrives with the template's tag, moves the focus to Memo2 and still counts, so
    // starting in the template field loses no character.
    Tippe(QStringLiteral("D"), TagVorlage);
    EXPECT_EQ(Fokus, &Memo2);
    EXPECT_EQ(Memo2.Text(), QStringLiteral("D"));
    EXPECT_EQ(Memo1.Text(), QStringLiteral("Der Hund bellt")); // the template field is not typed into
    Tippe(QStringLiteral("er"));
    EXPECT_EQ(Memo2.Text(), QStringLiteral("Der"));
    EXPECT_EQ(Lauf->GeschriebenText(), QStringLiteral("Der"));
    // Three letters and one Backspace make 3 + 2 = 5 sounds here; when overwriting, the same
    // Backspace makes one.
    Tippe(QStringLiteral("\b"));
    EXPECT_EQ(Memo2.Text(), QStringLiteral("De"));
    EXPECT_EQ(Lauf->GeschriebenText(), QStringLiteral("De"));
    // Backspace sounds twice below the template
    EXPECT_EQ(Ausgabe.Toene(), QStringList(5, QStringLiteral("sTyping")));
}

TEST_F(Tasten, TypingInTheTemplateFieldWhileOverwriting)
{
    Zeile(mUeberschreiben);
    Tippe(QStringLiteral("D"), TagVorlage);
    EXPECT_EQ(Memo2.Text(), QStringLiteral("Der Hund bellt"));
    EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral(" _____________"));
    EXPECT_EQ(Memo2.SelStart(), 1);
    EXPECT_EQ(Lauf->GeschriebenText(), QStringLiteral("D"));
}

struct TEnterFall
{
    const char16_t *Getippt;
    bool GrossKleinS;
    const char16_t *Nachtippen;     // input field afterwards
    const char16_t *Ueberschreiben; // input field afterwards
};

// GoogleTest finds this overload through the argument's type, so it must stay in the namespace of
// TEnterFall.
void PrintTo(const TEnterFall &f, std::ostream *os)
{
    *os << '"' << QString::fromUtf16(f.Getippt).toStdString() << (f.GrossKleinS ? "\" case" : "\" any case");
}

class EnterFalsch : public Tasten, public ::testing::WithParamInterface<std::tuple<TEnterFall, TModus>>
{};

// The cut goes back to the end of the last word that is completely right: «Der Hunt bellt» keeps
// «Der», and «Der Hund bel» keeps «Der Hund». A trailing space spoils the last word, so «Der Hund
// bellt » keeps only «Der Hund». With case ignored, «DER Hunt» keeps «der», in lower case and not
// as typed.
TEST_P(EnterFalsch, CutsBackToTheLastCorrectWord)
{
    const auto &[f, modus] = GetParam();
    E.GrossKleinS = f.GrossKleinS;
    E.ProtokollS = true;
    Zeile(modus);
    // Stopped here, so that an active timer further down is the work of the wrong Enter.
    Timer1SprechenText.Stop();
    const QString getippt = QString::fromUtf16(f.Getippt);
    Tippe(getippt + u'\r');

    const QString feld = QString::fromUtf16(modus == mNachtippen ? f.Nachtippen : f.Ueberschreiben);
    EXPECT_EQ(Memo2.Text(), feld);
    EXPECT_EQ(Memo2.Unterstrichen().trimmed(), QString()); // plain text
    EXPECT_EQ(Memo2.SelStart(), Lauf->GeschriebenText().size());
    EXPECT_TRUE(feld.startsWith(Lauf->GeschriebenText()));
    EXPECT_EQ(Fokus, &Memo2);
    EXPECT_EQ(Lauf->Fehler(), 1);
    EXPECT_EQ(Anzeige.Status[1], QStringLiteral("Fehler: 1"));
    EXPECT_EQ(Lauf->AktivNr(), 0);
    EXPECT_TRUE(Timer1SprechenText.IsActive());
    // When overwriting, speech keeps the lesson's capitals even where the field shows «der hund
    // bellt».
    EXPECT_EQ(Lauf->SprechenText(), modus == mNachtippen ? Memo1.Text() : QStringLiteral("Der Hund bellt"));
    EXPECT_EQ(Ausgabe.Toene().last(), QStringLiteral("sFalsch!"));
    // The log holds the line as typed, before the cut, down to the trailing space of the fourth
    // row.
    EXPECT_TRUE(Lauf->Protokoll().Text().endsWith(
        QStringLiteral("Zeile: 1/2 (Falsch)\rText: Der Hund bellt\r\nGetippt: ") + getippt));
}

INSTANTIATE_TEST_SUITE_P(
    DerHundBellt, EnterFalsch,
    ::testing::Combine(::testing::Values(TEnterFall{u"Der Hunt bellt", true, u"Der", u"Der Hund bellt"},
                                         TEnterFall{u"Der Hund", true, u"Der Hund", u"Der Hund bellt"},
                                         TEnterFall{u"Der Hund bel", true, u"Der Hund", u"Der Hund bellt"},
                                         TEnterFall{u"Der Hund bellt ", true, u"Der Hund", u"Der Hund bellt"},
                                         TEnterFall{u"Dxr", true, u"", u"Der Hund bellt"},
                                         TEnterFall{u"der hund BELLT", true, u"", u"Der Hund bellt"},
                                         TEnterFall{u"DER Hunt", false, u"der", u"der hund bellt"}),
                       ::testing::Values(mNachtippen, mUeberschreiben)));

TEST_F(Tasten, CorrectLineEntersTheNext)
{
    E.GrossKleinS = false;
    Zeile(mNachtippen);
    Tippe(QStringLiteral("der hund BELLT\r"));
    EXPECT_EQ(Lauf->AktivNr(), 1);
    EXPECT_EQ(Lauf->Fehler(), 0);
    EXPECT_TRUE(Lauf->GeschriebenText().isEmpty());
    EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("zweite Zeile"));
    EXPECT_EQ(Memo2.Text(), QString());
    // Only the last three sounds are compared, because the 14 typed characters come before them in
    // the list.
    const QStringList toene = Ausgabe.Toene();
    EXPECT_EQ(toene.mid(toene.size() - 3),
              (QStringList{QStringLiteral("sRichtig!"), QStringLiteral("mp3:!"), QStringLiteral("sClick!")}));
}

TEST_F(Tasten, RefusedKeysBeepAndChangeNothing)
{
    struct
    {
        const char *Fall;
        std::function<void()> Vorher;
        QString Taste;
        int Tag;
    } faelle[] = {
        {"Enter with nothing typed", [] {}, QStringLiteral("\r"), TagEingabe},
        {"Backspace with nothing typed", [] {}, QStringLiteral("\b"), TagEingabe},
        {"Backspace in the template field", [this] { Tippe(QStringLiteral("D")); }, QStringLiteral("\b"), TagVorlage},
        {"Backspace without correction",
         [this] {
             // Switched off after the start, so the run has to look at the option when the key
             // comes.
             E.KorrekturS = false;
             Tippe(QStringLiteral("D"));
         },
         QStringLiteral("\b"), TagEingabe},
        {"a key while no line is current", [this] { Lauf->SetAktivNr(-1); }, QStringLiteral("x"), TagEingabe},
    };
    for (auto &f : faelle) {
        SCOPED_TRACE(f.Fall);
        E.ProtokollS = true;
        Zeile(mNachtippen);
        // The preparation runs before the snapshot and its sounds are cleared, so the checks below
        // see the refused key alone.
        f.Vorher();
        const QString text = Memo2.Text();
        const QString geschrieben = Lauf->GeschriebenText();
        const int eintraege = int(Lauf->Protokoll().Eintraege().size());
        Ausgabe.Ereignisse.clear();
        QChar c = f.Taste.at(0);
        Lauf->MemosKeyPress(f.Tag, c);
        EXPECT_TRUE(c.isNull());
        EXPECT_EQ(Ausgabe.Toene(), QStringList{QStringLiteral("beep")});
        EXPECT_EQ(Memo2.Text(), text);
        EXPECT_EQ(Lauf->GeschriebenText(), geschrieben);
        EXPECT_EQ(Lauf->Fehler(), 0);
        EXPECT_EQ(Lauf->Protokoll().Eintraege().size(), eintraege);
        // E outlives the pass, and without this the row after «Backspace without correction» would
        // run without correction too.
        E.KorrekturS = true;
    }
}

TEST_F(Tasten, ControlCharactersAreSwallowedSilently)
{
    Zeile(mNachtippen);
    Tippe(QStringLiteral("D"));
    // These are the characters of Esc, Ctrl+A and Ctrl+V. They are nulled like refused keys but
    // without a beep, so the one sound left is that of the D.
    for (QChar c : {QChar(27), QChar(1), QChar(22)}) {
        Lauf->MemosKeyPress(TagEingabe, c);
        EXPECT_TRUE(c.isNull());
    }
    EXPECT_EQ(Ausgabe.Toene(), QStringList{QStringLiteral("sTyping")});
    EXPECT_EQ(Memo2.Text(), QStringLiteral("D"));
}

TEST_F(Tasten, ClipboardShortcutsBeep)
{
    Lauf->PuBlockierenClick();
    EXPECT_EQ(Ausgabe.Beeps, 1);
}

TEST_F(Tasten, KeyDownBlocksCaretMovingKeys)
{
    Zeile(mUeberschreiben);
    // Backspace and Enter are blocked here although they do have an effect: it comes through
    // MemosKeyPress, as «\b» and «\r». A field that also handled the key itself would change its
    // text a second time.
    for (int key : {Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter}) {
        int k = key;
        Lauf->Memo2KeyDown(k);
        EXPECT_EQ(k, 0) << key;
    }
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_A, Qt::Key_Space}) {
        int k = key;
        Lauf->Memo2KeyDown(k);
        EXPECT_EQ(k, key);
    }
}

TEST_F(Tasten, CaretIsMeasuredOnTheCharacterAfterIt)
{
    Zeile(mUeberschreiben, QStringLiteral("Wo"));
    Lauf->NewCaret();
    EXPECT_EQ(Memo2.Caret, QChar(u'W'));
    Tippe(QStringLiteral("W"));
    Lauf->NewCaret();
    EXPECT_EQ(Memo2.Caret, QChar(u'o'));
    Tippe(QStringLiteral("o"));
    Lauf->NewCaret();
    EXPECT_EQ(Memo2.Caret, QChar(u' ')); // at the end
    // Cleared by hand, so a null afterwards shows that NewCaret set nothing, first with the big
    // cursor off, then with no field focused.
    Memo2.Caret = QChar();
    E.BigCursorS = false;
    Lauf->NewCaret();
    EXPECT_TRUE(Memo2.Caret.isNull());
    E.BigCursorS = true;
    Fokus = nullptr; // nothing focused
    Lauf->NewCaret();
    EXPECT_TRUE(Memo2.Caret.isNull());
}

TEST_F(Tasten, TemplateDisappearsWhileTypingBelowIt)
{
    // Once the template has vanished, Memo1 can no longer supply the text to speak, so it has to
    // come from the lesson line.
    E.TextVerschwindenS = true;
    Zeile(mNachtippen);
    EXPECT_FALSE(Memo1.Text().isEmpty());
    Tippe(QStringLiteral("Dxr"));
    EXPECT_TRUE(Memo1.Text().isEmpty());
    Tippe(QStringLiteral("\r"));
    EXPECT_TRUE(Memo1.Text().isEmpty());                               // not refilled after a wrong line
    EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("Der Hund bellt")); // still spoken from the line

    Zeile(mUeberschreiben);
    Tippe(QStringLiteral("D"));
    EXPECT_EQ(Memo1.Text(), QStringLiteral("Der Hund bellt"));
}

TEST_F(Tasten, KeysDuringTheEntryOfALineAreRefused)
{
    // The line carries a sound, which plays while Starten is still running, and the hook presses a
    // key at that moment. It is the right character and is refused all the same; the «a» in Memo2
    // is the template's, since nothing counts as typed.
    Bereich({{QStringLiteral("l.txt"),
              Datei(QStringLiteral("Lektion 1"), {QStringLiteral("a")}, {QStringLiteral("a {{a.mp3}}")})}});
    QChar c = u'a';
    Ausgabe.WaehrendMp3 = [&] { Lauf->MemosKeyPress(TagEingabe, c); };
    Starten();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(Ausgabe.Beeps, 1);
    EXPECT_TRUE(Lauf->GeschriebenText().isEmpty());
    EXPECT_EQ(Memo2.Text(), QStringLiteral("a"));
}

} // namespace
