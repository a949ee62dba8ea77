#pragma once
// A training window made of fakes around one run: an area with training files
// in a temporary folder, the two text fields, timers, questions and sounds.
#include "TrainingslaufC.h"

#include "FakeClock.h"
#include "FakeShell.h"
#include "TestSupport.h"
#include "fake/FakeFragen.h"
#include "fake/FakeRunAnzeige.h"
#include "fake/FakeTextFeld.h"
#include "fake/FakeTimer.h"
#include "fake/FakeTonAusgabe.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(TModus m, std::ostream *os) { *os << QString::fromUtf16(ModusNamen[m]).toStdString(); }

class LaufFixture : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    ITextFeld *Fokus = nullptr;
    TFakeTextFeld Memo1{&Fokus};
    TFakeTextFeld Memo2{&Fokus};
    TFakeRunAnzeige Anzeige;
    TFakeTimer Timer1Los;
    TFakeTimer Timer1SprechenText;
    TFakeFragen Fragen;
    TFakeTonAusgabe Ausgabe;
    TFakeClock Clock;
    TFakeShell Shell;
    TEinstellungen E;
    TKat Kategorie;
    TDaten Daten;
    TRememberFiles RememberFiles;
    std::unique_ptr<TTrainingslauf> Lauf;

    void SetUp() override
    {
        EinstellungenVorgaben(E);
        RememberFiles.SetFilename(Dir.filePath(QStringLiteral("RememberFiles.txt")));
        QDir(Dir.path()).mkpath(QStringLiteral("Protokolle"));
        Lauf = std::make_unique<TTrainingslauf>(
            TLaufUmgebung{Memo1, Memo2, Anzeige, Timer1Los, Timer1SprechenText, Fragen, Ausgabe, Clock, Shell}, E,
            Kategorie, Daten, RememberFiles, Dir.filePath(QStringLiteral("Protokolle")) + u'/');
        Timer1Los.OnTimeout = [this] { Lauf->Timer1LosTimer(); };
    }

    // A training file: title, then A and B of each line (A = B when no A is given).
    static QByteArray Datei(const QString &titel, const QStringList &zeilen, const QStringList &vorlagen = {})
    {
        QString text = titel + u'\n';
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            text += (i < vorlagen.size() ? vorlagen.at(i) : zeilen.at(i)) + u'\n' + zeilen.at(i) + u'\n';
        return text.toUtf8();
    }

    // Writes an area with the given files (name -> content), loads it and makes
    // the area and its first file current.
    void Bereich(const QList<std::pair<QString, QByteArray>> &dateien, const QString &titel = QStringLiteral("Grundkurs"))
    {
        tw::test::writeFile(Dir, QStringLiteral("Trainingstexte/bereich.kat"), ("0 " + titel + "\n1 Basis\n").toUtf8());
        for (const auto &[name, inhalt] : dateien)
            tw::test::writeFile(Dir, QStringLiteral("Trainingstexte/Basis/") + name, inhalt);
        Kategorie.Load(Dir.filePath(QStringLiteral("Trainingstexte")), QStringLiteral("*.kat"));
        Kategorie.SetAktivNr(0);
        Daten.Mp3Ordner = Dir.filePath(QStringLiteral("Mp3Texte"));
        Daten.Load(Kategorie.Get(0).Path, QStringLiteral("*.txt *.rtf"));
        Daten.SetAktivNr(0);
    }

    // One area with one file of these lines.
    void EineDatei(const QStringList &zeilen, const QString &titel = QStringLiteral("Lektion 1"))
    {
        Bereich({{QStringLiteral("lektion1.txt"), Datei(titel, zeilen)}});
    }

    // What the window does on Timer1Los: the run starts.
    void Starten()
    {
        Timer1Los.Start();
        Timer1Los.Fire();
    }

    // Keys as the window forwards them: key-down (input field only), then the
    // character; a key the run left alone is inserted by the field.
    void Tippe(const QString &text, int tag = TagEingabe)
    {
        for (QChar c : text) {
            if (tag == TagEingabe) {
                int key = c == u'\r' ? int(Qt::Key_Return) : c == u'\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
                Lauf->Memo2KeyDown(key);
            }
            Lauf->MemosKeyPress(tag, c);
            if (!c.isNull())
                (tag == TagEingabe ? Memo2 : Memo1).Einfuegen(c);
        }
    }

    QString Protokolldatei() const
    {
        return Dir.filePath(QStringLiteral("Protokolle/lena_Grundkurs_Lektion 1.pro"));
    }
    QString AktuellerDateiname() const { return Daten.Get(Daten.AktivNr()).Filename; }
};
