// The training window, offscreen, typed into with real key events; questions and lists scripted.
#include "../speech/LiveSupport.h"
#include "AudioMixer.h"
#include "FakeClock.h"
#include "FakeRegistry.h"
#include "FakeScreenReaders.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeVoices.h"
#include "FakeWindowSystem.h"
#include "Haupt.h"
#include "KwBackFontDlg.h"
#include "KwDeutsch.h"
#include "KwShell.h"
#include "KwSpeech.h"
#include "KwUpdaterC.h"
#include "LinuxSpeechPlatform.h"
#include "MemoFeld.h"
#include "OptionenDlgC.h"
#include "RegistryLadenSpeichern.h"
#include "SapiBase.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "TolkSRD.h"
#include "UpdateBefehle.h"
#include "fake/FakeFensterDialoge.h"
#include "fake/FakeSprachPlattform.h"
#include "fake/FakeTrainerDienste.h"
#include "fake/Form1Zugang.h"
#include <QLocalServer>
#include <QProcess>
#include <libspeechd.h>
#include <thread>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSslCertificate>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The German names of keys come from Qt's translation, as in the program.
void DeutschLaden()
{
    // The comma expression makes this a static initialiser, so the translation is installed once
    // per process, whichever test comes first.
    static const bool geladen = (QtAufDeutsch(), true);
    (void)geladen;
}

QByteArray Datei(const QString &titel, const QStringList &zeilen)
{
    // The format of a training file: the title, then each line twice. Title "Lektion 2" with the
    // line "dk" becomes "Lektion 2", "dk", "dk".
    QString text = titel + u'\n';
    for (const QString &z : zeilen)
        text += z + u'\n' + z + u'\n';
    return text.toUtf8();
}

// Builds a small program folder in a temporary directory and runs the real core and window on
// fakes for speech, sound, shell, registry and dialogs. Core and window are held by pointers, so
// that a test can end the program with Beenden and start it again on the same files and stored
// settings.
class TastwerkFenster : public ::testing::Test, protected TFakeTrainerDienste
{
protected:
    TFakeSprachPlattform Sprache;
    // These two references point into Sprache, so it has to be declared before them.
    TFakeVoiceState &Stimmen = Sprache.Stimmen;
    TSpeechPlatform &Platform = Sprache.Platform;
    TFakeFensterDialoge Dialoge;
    QString ProgrammDatei;
    // The core is built on the services and the window on the core. The declaration order matters
    // because members are destroyed in reverse.
    std::unique_ptr<TTrainerDienste> Dienste;
    std::unique_ptr<TTrainer> Trainer;
    std::unique_ptr<TForm1> Form;
    std::optional<TForm1Zugang> F; // the window's widgets, timers and menu items
    // Refused keys beep through the injected sound output.
    int Pieps() const { return int(Sound.SystemSounds.count(QStringLiteral("Beep"))); }

    void SetUp() override
    {
        DeutschLaden();
        const QString programm = Dir.filePath(QStringLiteral("prog/Tastwerk"));
        tw::test::writeFile(Dir, QStringLiteral("prog/Tastwerk"), "");
        // Area 0 is "Grundkurs" with the files "Lektion 1" (two lines) and "Lektion 2" (one line);
        // area 1 is "Leer" with an empty folder. The numbers scripted in Dialoge.Listen are
        // positions in these lists.
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/01.kat"), "0 Grundkurs\n1 Basis\n");
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                            Datei(QStringLiteral("Lektion 1"), {QStringLiteral("fjf"), QStringLiteral("äöü ß")}));
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/b.txt"),
                            Datei(QStringLiteral("Lektion 2"), {QStringLiteral("dk")}));
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/02.kat"), "0 Leer\n1 Leer\n");
        QDir(Dir.path()).mkpath(QStringLiteral("prog/Trainingstexte/Leer"));
        Shell.Folders[CSIDL_APPDATA] = Dir.filePath(QStringLiteral("appdata")) + u'/';
        Shell.Folders[CSIDL_PERSONAL] = Dir.filePath(QStringLiteral("docs")) + u'/';
        // The paths are worked out from the shell folders, so those have to be set first.
        Ordner = OrdnerBerechnen(Shell, programm);
    }

    void TearDown() override { Beenden(); }

    // The window goes first, then the core, as at the end of the program.
    void Beenden()
    {
        if (Form)
            Form->hide();
        // F gives access to the widgets of the window, so it is dropped before the window itself.
        // Dienste stays until the next Erzeugen replaces it; by then the core that used it is
        // gone.
        F.reset();
        Form.reset();
        Trainer.reset();
        Dialoge.Echt.reset();
    }

    // Creates the core and the window and loads them as the program does; nothing shown yet.
    void Erzeugen()
    {
        Dienste = DiensteMachen(Platform);
        Trainer = std::make_unique<TTrainer>(*Dienste);
        Form = std::make_unique<TForm1>(*Trainer, &Dialoge);
        F.emplace(*Form);
        // The real dialogs are kept ready behind the scripted ones. They need the finished window
        // as owner and the core's speech objects, so they are made after both.
        Dialoge.Echt = std::make_unique<TQtDialoge>(TQtDialoge::TAngaben{.Owner = Form.get(),
                                                                         .Stil = [] { return TAnzeigeStil{}; },
                                                                         .PlaySound = {},
                                                                         .Pieps = {},
                                                                         .SoundsOrdner = Trainer->SoundsOrdner(),
                                                                         .AppTolk = Trainer->AppTolk(),
                                                                         .SpeechPlatform = Platform});
        // The last argument waits for the list of areas, so loading is over when this returns and
        // the tests need not poll for it.
        TastwerkStarten(*Trainer, *Form, [this] { Trainer->WarteAufKategorien(); });
        ASSERT_FALSE(Trainer->KatLaedt());
    }

    TEinstellungen &Einst() { return Trainer->Einstellungen().Einst; }

    // Creates, loads and shows the window as the main block does; the start questions follow.
    void Starten(int fragenMs = 5000)
    {
        Erzeugen();
        Form->show();
        Form->activateWindow();
        // Key events are sent to the focus widget, which exists only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // Timer0Start asks the start questions.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !F->Timer0Start->isActive() && !Dialoge.Fragen.isEmpty(); }, fragenMs));
    }

    // Started on the first file's first line, speaking by itself with the given voice.
    void MitStimmeStarten(const QString &stimme)
    {
        // Answers Yes to the start question, then picks area 0 and file 0.
        Dialoge.Antworten = {mrYes};
        Dialoge.Listen = {0, 0};
        Starten();
        // The voice is set after the start, so the program starts with its stored or default
        // speech settings first. SetStimme makes the speech side take up the changed settings.
        Einst().Stimme = stimme;
        Einst().Sapi = sapiEin;
        Trainer->SetStimme();
    }

    bool WarteAufZeile(int nr)
    {
        // Lines count from 0. Being the current line is not enough: the input field stays
        // read-only while a line is being entered, and keys sent in that time would be refused.
        return QTest::qWaitFor([&] { return Trainer->Lauf().AktivNr() == nr && !F->Memo2->isReadOnly(); }, 3000);
    }

    void Modus(TModus m)
    {
        Trainer->SetModus(m);
        // Entering the current line again fills the fields for the new mode. The line is locked
        // for a moment by this, so callers use WarteAufZeile once more before typing.
        Trainer->Lauf().SetAktivNr(Trainer->Lauf().AktivNr());
    }

    // Keys go where the focus is, as the learner's keyboard does; each carries its text.
    void Tippe(const QString &text)
    {
        for (QChar c : text) {
            // Looked up anew for each character, because typing can move the focus: in mNachtippen
            // the first key goes to the template field and the following ones to the input field.
            QWidget *ziel = QApplication::focusWidget();
            ASSERT_NE(ziel, nullptr);
            if (c == u'\r') {
                QTest::keyClick(ziel, Qt::Key_Return);
                continue;
            }
            // Plain Latin letters and the space get their real key code. Other characters, such as
            // ä or ß, are sent with an unknown key, so the program has to go by the text of the
            // event.
            const Qt::Key key = c.isLetter() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                : c == u' '                       ? Qt::Key_Space
                                                                  : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, ziel, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, ziel, key, QString(c), Qt::NoModifier);
        }
    }

    void Strg(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); }

    // Field 0 shows the line, 1 the errors, 2 the mode and 3 a hint on the keys or a message.
    QString Status(int i) const { return F->StatusFeld[i]->text(); }
};

TEST_F(TastwerkFenster, ErsterStartOhneBereichWaehltBereichUndDatei)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    EXPECT_EQ(Dialoge.Fragen.first(), QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"));
    EXPECT_EQ(Dialoge.Listentitel,
              QStringList({QStringLiteral("Trainingsbereich wählen"), QStringLiteral("Trainingsdatei wählen")}));
    ASSERT_TRUE(WarteAufZeile(0));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Grundkurs - Tastwerk V1.31"));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("Lektion 1"));
    EXPECT_EQ(F->Lbl1Datentitel->accessibleName(), QStringLiteral("Lektion 1"));
    EXPECT_EQ(Status(0), QStringLiteral("Zeile: 1/2"));
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 0"));
    EXPECT_EQ(F->Memo1->accessibleName(), QStringLiteral("Vorlage"));
    EXPECT_EQ(F->Memo2->accessibleName(), QStringLiteral("Eingabe"));
    for (QLabel *l : F->StatusFeld)
        EXPECT_FALSE(l->accessibleName().isEmpty());
}

// An update server offering 1.32.0.0, trusted through the test authority.
class TastwerkUpdate : public TastwerkFenster
{
protected:
    // Being a member of the fixture, the server is up before the window is created and remains up
    // until after TearDown has taken the window down.
    tw::test::TestHttpsServer Server{"server.pem", "server.key", tw::test::TestHttpsServer::Answer, 200,
                                     "[Tastwerk]\r\nVersion=1.32.0.0\r\n"};

    void StartenMitUpdate()
    {
        // The address, the authority and the temporary folder are in place before the program
        // starts, since the update check belongs to the start.
        UpdateBasisUrl = Server.BaseUrl();
        UpdateCaZertifikate = QSslCertificate::fromPath(tw::test::TlsFile("ca.pem"));
        Shell.Temp = Dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(Shell.Temp);
        // Starten is not used here: it waits until the start timer has stopped, whereas the first
        // question in this case is about the update.
        Erzeugen();
        Form->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialoge.Fragen.isEmpty(); }, 10000));
    }
};

TEST_F(TastwerkUpdate, JaStartetDenNachladerMitSeinerDatei)
{
    // The updater only has to exist in the program folder. The fake shell notes the call in Runs
    // and starts nothing.
    tw::test::writeFile(Dir, QStringLiteral("prog/Nachlader"), "#!/bin/sh\n");
    Dialoge.Antworten = {mrYes};
    StartenMitUpdate();
    EXPECT_EQ(Dialoge.Fragen.first(), UpdateFrageText(TVersion(1, 31, 0, 0), TVersion(1, 32, 0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->isVisible(); }));
    EXPECT_EQ(Dialoge.Fragen.size(), 1); // the trainer closes instead of asking the start questions
    // The updater gets the name of the file written for it, in the temporary folder.
    const QStringList cfg = QDir(Shell.Temp).entryList({QStringLiteral("Tastwerk-*.cfg")}, QDir::Files);
    ASSERT_EQ(cfg.size(), 1);
    EXPECT_EQ(Shell.Runs, QStringList{Dir.filePath(QStringLiteral("prog/Nachlader")) + u'|' + cfg[0]});
    // The updater reads this file, so its form is checked to the byte: program title, window
    // title, program path, program name and font, with each line ended by CR LF.
    EXPECT_EQ(tw::test::readFile(QDir(Shell.Temp).filePath(cfg[0])),
              "Tastwerk V1.31\r\n(KeinBereich) - Tastwerk V1.31\r\n" +
                  Dir.filePath(QStringLiteral("prog/Tastwerk")).toUtf8() + "\r\nTastwerk\r\n12 Arial\r\n");
}

TEST_F(TastwerkUpdate, OhneNachladerMeldetSichDerTrainerUndFaehrtFort)
{
    // Yes to the update, No to the start question that follows once the updater turns out to be
    // missing.
    Dialoge.Antworten = {mrYes, mrNo};
    StartenMitUpdate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Dialoge.Fragen.size() == 2; }));
    EXPECT_EQ(Dialoge.Infos, QStringList{QStringLiteral(
                                 "Das Update wurde erkannt, aber Nachlader wurde im Programmordner nicht gefunden.")});
    EXPECT_EQ(Dialoge.Fragen.last(), QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"));
    // The missing updater is found out before anything is launched, and the window stays open for
    // training.
    EXPECT_TRUE(Shell.Runs.isEmpty());
    EXPECT_TRUE(Form->isVisible());
}

// A server that drips its answer, one byte every 200 ms: the start questions come after
// the short wait all the same, and closing the window does not wait for the check.
class TastwerkLangsamesUpdate : public TastwerkFenster
{
protected:
    // The two lines of the answer take 30 bytes and the padding 1000, so at one byte per 200 ms
    // the body needs about 206 seconds.
    tw::test::TestHttpsServer Server{"server.pem", "server.key", tw::test::TestHttpsServer::Drip, 200,
                                     "[Tastwerk]\r\nVersion=1.32.0.0\r\n" + QByteArray(1000, ';')};
};

TEST_F(TastwerkLangsamesUpdate, DieErsteFrageWartetNichtAufDiePruefung)
{
    UpdateBasisUrl = Server.BaseUrl();
    UpdateCaZertifikate = QSslCertificate::fromPath(tw::test::TlsFile("ca.pem"));
    Starten(60000); // the check would take 200 s
    EXPECT_EQ(Dialoge.Fragen.first(), QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"));
    // The server was asked, so the question did not come early merely because the check had been
    // left out.
    EXPECT_EQ(Server.Requests(), 1);
}

TEST_F(TastwerkFenster, UpdatepruefungMerktSichDieWahl)
{
    Starten();
    emit F->MenuDatei->aboutToShow(); // the marks follow the mode when the menu opens
    EXPECT_TRUE(F->MenuDateiUpdateCheckModus[ucmEveryStart]->isChecked());
    EXPECT_EQ(F->MenuDateiUpdateCheckModus[ucmWeekly]->text(), QStringLiteral("Einmal &wöchentlich"));
    F->MenuDateiUpdateCheckModus[ucmWeekly]->trigger();
    EXPECT_EQ(Trainer->Updater().CheckMode(), ucmWeekly);
    EXPECT_TRUE(F->MenuDateiUpdateCheckModus[ucmWeekly]->isChecked());
    EXPECT_FALSE(F->MenuDateiUpdateCheckModus[ucmEveryStart]->isChecked());
    // Read from the registry while the program still runs: the choice is stored at once, not when
    // the window closes.
    const auto key = Registry.OpenKey(RegistrySettingsKey, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("UpdaterCheckMode")), std::optional<quint32>(ucmWeekly));
}

TEST_F(TastwerkFenster, OhneBereichZeigenTitelUndHinweiseDenLeerstand)
{
    Starten(); // the question is answered with No
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("(KeinBereich) - Tastwerk V1.31"));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("(KeinTitel)"));
    // The timer's handler is called directly, so the test need not wait for its next tick. The
    // menu handlers below are called the same way, as if the menus were being opened.
    F->Timer1StatusTimer();
    EXPECT_EQ(Status(3), QStringLiteral("Strg+B=Bereich wählen"));
    F->MenuAktClick();
    EXPECT_TRUE(F->MenuAktBereich->isEnabled());
    for (QAction *a : {F->MenuAktDatei, F->MenuAktNeu, F->MenuAktWeiter, F->MenuAktZurueck, F->MenuAktProtokollLesen})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    F->MenuDateiClick();
    EXPECT_FALSE(F->MenuDateiClose->isEnabled());
    // A click on the title opens the area list.
    QTest::mouseClick(F->Lbl1Datentitel, Qt::LeftButton);
    // With no area chosen, the title leads to the list of areas. Once an area is current, the same
    // click opens the list of files.
    EXPECT_EQ(Dialoge.Listentitel, QStringList(QStringLiteral("Trainingsbereich wählen")));
}

// Runs its tests once for each training mode, with GetParam naming the mode.
class TastwerkModus : public TastwerkFenster, public ::testing::WithParamInterface<TModus>
{};

TEST_P(TastwerkModus, TippenFalschUndRichtigBisZumEnde)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Modus(GetParam());
    ASSERT_TRUE(WarteAufZeile(0));
    // The template has a field of its own in mNachtippen. In mUeberschreiben it is hidden, and the
    // text to type stands in the input field.
    EXPECT_EQ(F->Memo1->isVisible(), GetParam() == mNachtippen);
    EXPECT_EQ(Status(2),
              GetParam() == mNachtippen ? QStringLiteral("Modus: Nachtippen") : QStringLiteral("Modus: Überschreiben"));
    // Starting the program may already have played sounds, so the later check compares with this
    // count instead of zero.
    const int toene = int(Sound.Played.size());
    Tippe(QStringLiteral("fjj"));
    // The wrong third character is accepted while typing; the line is judged when Return is
    // pressed.
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("fjj"));
    EXPECT_EQ(F->Memo2->toPlainText(), QStringLiteral("fjj"));
    Tippe(QStringLiteral("\r"));
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 1"));
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 0);
    // "fjj" is a single word and it is wrong, so no correct word is left to keep and the text
    // becomes empty.
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("")) << "cut back to the last correct word";
    // The wrong line is spoken again after 400 ms.
    EXPECT_TRUE(F->Timer1SprechenTextT->isActive());

    Tippe(QStringLiteral("fjf\r"));
    ASSERT_TRUE(WarteAufZeile(1));
    EXPECT_EQ(Status(0), QStringLiteral("Zeile: 2/2"));
    F->MenuAktClick();
    EXPECT_TRUE(F->MenuAktZurueck->isEnabled());
    F->Timer1StatusTimer();
    EXPECT_EQ(Status(3), QStringLiteral("Strg+Rechts=Überspringen; Strg+Links=Vorhergehende"));

    // Umlauts and ß arrive as key events carrying their text.
    Tippe(QStringLiteral("äöü ß"));
    // The line holds ä, ö, ü and ß, which Tippe sends with an unknown key code. They arrive
    // complete because the text of the event is used.
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("äöü ß"));
    EXPECT_TRUE(F->Memo2->toPlainText().startsWith(QStringLiteral("äöü ß")));
    EXPECT_GT(int(Sound.Played.size()), toene);
    Tippe(QStringLiteral("\r"));
    // Return on the last line ends the file, which brings up the closing dialog instead of another
    // line.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialoge.Fertig.isEmpty(); }, 3000));
    EXPECT_TRUE(Dialoge.Fertig.first().FertigS);
    // Still the one error from the first line; the correct lines added none.
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 1"));
}

INSTANTIATE_TEST_SUITE_P(BeideModi, TastwerkModus, ::testing::Values(mNachtippen, mUeberschreiben));

TEST_F(TastwerkFenster, TastenkuerzelSpringenUndEinfuegenPiept)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    // Strg sends its key to the focus widget, so the focus is placed first.
    F->Memo2->setFocus();
    Strg(Qt::Key_Right);
    ASSERT_TRUE(WarteAufZeile(1));
    Strg(Qt::Key_Left);
    ASSERT_TRUE(WarteAufZeile(0));
    const int vorher = Pieps();
    const QString text = F->Memo2->toPlainText();
    QGuiApplication::clipboard()->setText(QStringLiteral("geschummelt"));
    Strg(Qt::Key_V);
    // One beep for one refused paste. The field and the core's record of what was typed must both
    // stay unchanged, otherwise the two would disagree about the line.
    EXPECT_EQ(Pieps(), vorher + 1);
    EXPECT_EQ(F->Memo2->toPlainText(), text);
    EXPECT_TRUE(Trainer->Lauf().GeschriebenText().isEmpty());
    // The pop-up of the fields copies skip and back from the Aktionen menu.
    F->PopupMenu1Popup();
    // The pop-up takes its wording and enabled state over from the main menu when it opens. On the
    // first line there is nothing to go back to, so that entry is disabled.
    EXPECT_EQ(F->PuWeiter->text(), QStringLiteral("Zeile &überspringen"));
    EXPECT_TRUE(F->PuWeiter->isEnabled());
    EXPECT_FALSE(F->PuZurueck->isEnabled());
    // Back on the first line: going back is refused by the enabling rule.
    Strg(Qt::Key_Left);
    // Lets queued events run first, so that a wrongly accepted jump would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 0);
}

TEST_F(TastwerkFenster, ModalerDialogHaeltStatusUndSprechenAn)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    // Entering the line again starts the delay before automatic speaking, which gives the dialog
    // something to interrupt.
    Trainer->Lauf().SetAktivNr(0); // automatic speaking pending
    ASSERT_TRUE(F->Timer1SprechenTextT->isActive());
    ASSERT_TRUE(F->Timer1Status->isActive());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Info"), QStringLiteral("Text"), QMessageBox::Ok,
                    Form.get());
    box.setWindowModality(Qt::ApplicationModal);
    // Opened with show and not exec, so the test keeps control while the modal dialog is up.
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !F->Timer1Status->isActive(); }, 1000));
    EXPECT_FALSE(F->Timer1SprechenTextT->isActive()) << "the pending speaking is dropped";
    box.close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return F->Timer1Status->isActive(); }, 1000));
    // Closing the dialog brings the status timer back but not the speaking: what was dropped is
    // not made up for later.
    EXPECT_FALSE(F->Timer1SprechenTextT->isActive());
}

TEST_F(TastwerkFenster, DieselbeDateiNochmalsWaehlenFragtNachDemFortsetzen)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    Strg(Qt::Key_Right);
    ASSERT_TRUE(WarteAufZeile(1));
    // A click on the title opens the file list while an area is current.
    Dialoge.Fragen.clear();
    // Position 0 is the file that is already open; the Yes below answers the question whether to
    // continue.
    Dialoge.Listen = {0};
    Dialoge.Antworten = {mrYes};
    QTest::mouseClick(F->Lbl1Datentitel, Qt::LeftButton);
    EXPECT_EQ(Dialoge.Listentitel.last(), QStringLiteral("Trainingsdatei wählen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialoge.Fragen.isEmpty(); }, 2000));
    EXPECT_TRUE(Dialoge.Fragen.first().startsWith(QStringLiteral("Willst du das Training fortsetzen")));
    ASSERT_TRUE(WarteAufZeile(1)) << "continued at the remembered line";
}

TEST_F(TastwerkFenster, BereichOhneDateien)
{
    Starten();
    // Position 1 is the area with the empty folder from SetUp. The area becomes current all the
    // same, while no file is opened and the input stays locked.
    Dialoge.Listen = {1};
    F->MenuAktBereich->trigger();
    EXPECT_EQ(Dialoge.Infos, QStringList(QStringLiteral("Es wurde keine Trainingsdatei gefunden!")));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Leer - Tastwerk V1.31"));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("(KeinTitel)"));
    EXPECT_TRUE(F->Memo2->isReadOnly());
    F->MenuDateiClick();
    // Closing is offered although no file is open, because an area is.
    EXPECT_TRUE(F->MenuDateiClose->isEnabled());
    F->Timer1StatusTimer();
    EXPECT_EQ(Status(3), QStringLiteral("Strg+B=Bereich wählen; Strg+D=Datei wählen"));
}

TEST_F(TastwerkFenster, DateilisteAbgebrochenLaesstKeineDatei)
{
    Starten();
    // -1 stands for cancelling: the area is chosen, the list of files is left without a choice.
    Dialoge.Listen = {0, -1};
    F->MenuAktBereich->trigger();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Grundkurs - Tastwerk V1.31"));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("(KeinTitel)"));
    EXPECT_TRUE(F->Memo2->isReadOnly());
    // Without a file nothing may be waiting to start the training.
    EXPECT_FALSE(F->Timer1LosT->isActive());
}

TEST_F(TastwerkFenster, SchliessenWaehrendDesTrainingsUndNeustartMitGespeichertemStand)
{
    Dialoge.Antworten = {mrYes};
    // Picks the second file, so that the restart below shows the stored choice and not simply the
    // first entry.
    Dialoge.Listen = {0, 1};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("Lektion 2"));
    Dialoge.Fragen.clear();
    Dialoge.Antworten = {mrNo};
    Form->close();
    // No to the question keeps the window open; the second attempt, answered with Yes, closes it.
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Dialoge.Fragen,
              QStringList(QStringLiteral("Soll das Training abgebrochen und das Programm geschlossen werden?")));
    Dialoge.Antworten = {mrYes};
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    // Closing only hides the window. Beenden also destroys it and the core, so the next Starten
    // has nothing but the stored settings and files to go by.
    Beenden();
    // Remembered folders that stayed empty are removed again.
    EXPECT_FALSE(QFileInfo::exists(Ordner.Protokoll));

    // The next start finds area and file in the settings.
    Dialoge.Fragen.clear();
    Dialoge.Antworten = {mrYes};
    Starten();
    EXPECT_EQ(Dialoge.Fragen.first(), QStringLiteral("Soll das Training sofort gestartet werden?"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Grundkurs - Tastwerk V1.31"));
    ASSERT_TRUE(WarteAufZeile(0));
    EXPECT_EQ(F->Lbl1Datentitel->text(), QStringLiteral("Lektion 2"));
}

TEST_F(TastwerkFenster, GespeicherterBereichOhneDateiFragtNachDatei)
{
    // Picks the area and cancels the list of files, which leaves an area to be stored without a
    // file.
    Dialoge.Listen = {0, -1};
    Dialoge.Antworten = {mrYes};
    Starten();
    Form->close();
    Beenden();
    Dialoge.Fragen.clear();
    Starten();
    // The start question depends on what was found: with neither area nor file it asks for both,
    // with an area alone for the file, and with both whether to start.
    EXPECT_EQ(Dialoge.Fragen.first(), QStringLiteral("Willst du jetzt eine Trainingsdatei wählen?"));
}

// With a screen reader and nothing stored about speech the lines are spoken through it from the
// start; the stored settings keep nothing of this, and a stored choice is never overridden.
TEST_F(TastwerkFenster, ErsterStartMitBildschirmleserSprichtDieZeilen)
{
    TFakeScreenReaderProbe probe;
    TFakeSpeechService leser;
    TFakeBrailleDisplay zeile;
    probe.Running = true;
    // The fakes are hooked into the platform before Starten, because the choice of the screen
    // reader is made while the program loads.
    Platform.ScreenReaderProbe = &probe;
    Platform.ScreenReaderSpeech = &leser;
    Platform.BrailleDisplay = &zeile;
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    // Nothing was stored about speech, so the running screen reader decides both settings.
    EXPECT_EQ(Einst().Sapi, sapiEin);
    EXPECT_EQ(Einst().Stimme, ScreenReaderToken);
    ASSERT_TRUE(WarteAufZeile(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return leser.Log.join(u'|').contains(QStringLiteral("fjf")); }, 3000))
        << leser.Log.join(u'|').toStdString();
    Dialoge.Antworten = {mrYes};
    Form->close();
    Beenden();
    {
        const auto key = Registry.OpenKey(RegistrySettingsKey, false);
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->ReadDWord(QStringLiteral("Modus")).has_value()) << "the other settings are stored";
        // The two speech values must be absent, not merely have their defaults: a stored value
        // would count as the learner's choice at the next start.
        EXPECT_FALSE(key->ReadDWord(QStringLiteral("Sapi")).has_value());
        EXPECT_FALSE(key->ReadString(QStringLiteral("Stimme")).has_value());
    }

    // A learner who chose "Keine" keeps it.
    Registry.OpenKey(RegistrySettingsKey, true)->WriteDWord(QStringLiteral("Sapi"), sapiAus);
    Dialoge.Antworten = {mrYes};
    Starten();
    // The screen reader is still running here, yet the stored value wins.
    EXPECT_EQ(Einst().Sapi, sapiAus);
    EXPECT_TRUE(Einst().Stimme.isEmpty());

    // Without a screen reader the defaults stay silent.
    Beenden();
    // Removes the stored choice again, so that the last case depends on the missing screen reader
    // alone.
    Registry.OpenKey(RegistrySettingsKey, true)->DeleteValue(QStringLiteral("Sapi"));
    probe.Running = false;
    Dialoge.Antworten = {mrYes};
    Starten();
    EXPECT_EQ(Einst().Sapi, sapiAus);
}

TEST_F(TastwerkFenster, SprechenNachDerZeileUndAufAnfrage)
{
    MitStimmeStarten(QStringLiteral("Anna"));
    ASSERT_TRUE(WarteAufZeile(0));
    // Entering the line again makes a new automatic speaking due. The log is cleared right after,
    // so what it holds next belongs to this entry.
    Trainer->Lauf().SetAktivNr(0);
    Stimmen.Log.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stimmen.Log.join(u'|').contains(QStringLiteral("speak")); }, 2000));
    EXPECT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("fjf")));

    // On request only: nothing after entering the line, but the command speaks it spelled.
    Einst().Sapi = sapiBedarf;
    Trainer->Lauf().SetAktivNr(0);
    Stimmen.Log.clear();
    // Waiting for the timer to run out makes the next check meaningful: the moment for automatic
    // speaking has passed, and nothing was said.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !F->Timer1SprechenTextT->isActive(); }, 3000));
    EXPECT_FALSE(Stimmen.Log.join(u'|').contains(QStringLiteral("speak")));
    F->MenuSpracheClick();
    EXPECT_TRUE(F->MenuSpracheTextBuchstabieren->isEnabled());
    // Nothing has been typed on this line yet, so there is nothing to read back.
    EXPECT_FALSE(F->MenuSpracheGeschriebenesSprechen->isEnabled());
    F->MenuSpracheTextBuchstabieren->trigger();
    // Spelling uses a name for each letter, so "fjf" becomes "Friedrich Jürgen Friedrich".
    EXPECT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("Friedrich Jürgen Friedrich")));

    // Without a voice every speech item is off.
    Einst().Stimme.clear();
    // An empty voice name takes effect with SetStimme; the menu handler then works out the enabled
    // states anew.
    Trainer->SetStimme();
    F->MenuSpracheClick();
    for (QAction *a : {F->MenuSpracheStoppen, F->MenuSpracheTextSprechen, F->MenuSpracheTextBuchstabieren,
                       F->MenuSpracheGeschriebenesSprechen, F->MenuSpracheGeschriebenesBuchstabieren})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(TastwerkFenster, MenuesTragenIhreBeschriftungenUndKuerzel)
{
    Starten();
    // Captions are compared with their & marks, so a moved access key is noticed as well as a
    // changed word or shortcut.
    const struct
    {
        QAction *Item;
        const char *Caption;
        QKeySequence Taste;
    } faelle[] = {
        {F->MenuDateiProtokollordner, "&Protokollordner öffnen...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {F->MenuDateiClose, "S&chließen", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {F->MenuDateiBeenden, "&Beenden", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {F->MenuAktBereich, "Trainings&bereich wählen...", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {F->MenuAktDatei, "Trainings&datei wählen...", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {F->MenuAktNeu, "Training &nochmals starten", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {F->MenuAktWeiter, "Zeile &überspringen", QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {F->MenuAktZurueck, "&Vorhergehende Zeile", QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {F->MenuAktProtokollLesen, "Protokoll &lesen...", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {F->MenuSpracheStoppen, "Wiedergabe sto&ppen", QKeySequence(Qt::Key_Escape)},
        {F->MenuSpracheTextSprechen, "Text &sprechen", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {F->MenuSpracheGeschriebenesSprechen, "&Geschriebenes sprechen", QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {F->MenuSpracheTextBuchstabieren, "Text &buchstabieren", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {F->MenuSpracheGeschriebenesBuchstabieren, "Geschriebenes buchstabi&eren", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {F->MenuSpracheAudioWiederholen, "Audiotext &wiederholen", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {F->MenuHilfeHilfe, "&Hilfe...", QKeySequence(Qt::Key_F1)},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(f.Item->text(), QString::fromUtf8(f.Caption));
        EXPECT_EQ(f.Item->shortcut(), f.Taste) << f.Caption;
    }
    // Help texts and the converter are not in this program folder.
    F->MenuHilfeClick();
    EXPECT_FALSE(F->MenuHilfeHilfe->isEnabled());
    EXPECT_FALSE(F->MenuHilfeZeilenkonverter->isVisible());
    // The help file appears while the window is already open. The entry follows because the menu
    // looks for the file each time it is opened.
    tw::test::writeFile(Dir, QStringLiteral("prog/Tastwerk-Hilfe.txt"), "Hilfe");
    F->MenuHilfeClick();
    EXPECT_TRUE(F->MenuHilfeHilfe->isEnabled());
    F->MenuHilfeHilfe->trigger();
    // The fake shell records the file it was asked to open, so no viewer is started.
    EXPECT_EQ(Shell.Documents, QStringList(Ordner.Programm + QStringLiteral("Tastwerk-Hilfe.txt")));
}

TEST_F(TastwerkFenster, StatusfelderTeilenDieBreite)
{
    Starten();
    Form->resize(1000, 700);
    // The fields are placed when the window gets its resize event.
    ASSERT_TRUE(QTest::qWaitFor([this] { return F->StatusFeld[3]->geometry().right() + 1 == 1000; }, 3000));
    ASSERT_EQ(Form->width(), 1000);
    // The first three fields keep fixed widths, 150 + 140 + 220 = 510, and the last one takes what
    // is left: 1000 - 510 = 490.
    EXPECT_EQ(F->StatusFeld[0]->width(), 150);
    EXPECT_EQ(F->StatusFeld[1]->width(), 140);
    EXPECT_EQ(F->StatusFeld[2]->width(), 220);
    EXPECT_EQ(F->StatusFeld[3]->width(), 490);
}

// A window closed minimised or maximised stores the size of its normal position (and maximised
// its state), so that the next start opens at the size the learner gave it. The window minimised
// from maximised has the screen's size meanwhile.
TEST_F(TastwerkFenster, MinimiertOderMaximiertGeschlossenBleibtDieNormaleGroesse)
{
    // The states are applied one after the other. Only the window closed while maximised stores 2;
    // one that was minimised stores 0, even if it had been maximised before.
    const struct
    {
        QList<Qt::WindowStates> Zustaende; // in turn
        quint32 GespeicherterZustand;
    } faelle[] = {{{Qt::WindowMinimized}, 0},
                  {{Qt::WindowMaximized}, 2},
                  {{Qt::WindowMaximized, Qt::WindowMaximized | Qt::WindowMinimized}, 0}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(int(f.Zustaende.last()));
        // The key does not exist yet when the first case begins, so a missing key is accepted
        // here.
        if (const auto key = Registry.OpenKey(RegistrySettingsKey, false))
            key->DeleteValue(QStringLiteral("WindowState")); // each case starts in the normal state
        Starten();
        Form->resize(1050, 750);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->size() == QSize(1050, 750); }, 3000));
        for (const Qt::WindowStates zustand : f.Zustaende) {
            Form->setWindowState(zustand);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Form->windowState() == zustand; }, 3000));
            if (zustand == Qt::WindowMaximized) {
                const QSize schirm = Form->screen()->availableGeometry().size();
                // If the screen were as large as the chosen size, storing the wrong one of the two
                // could not be noticed.
                ASSERT_NE(schirm, QSize(1050, 750));
                // The new state may be reported before the new size arrives. Closing too early
                // would not test that the maximised size is kept out of the settings.
                ASSERT_TRUE(QTest::qWaitFor([&] { return Form->size() == schirm; }, 3000));
            }
        }
        Form->close();
        ASSERT_FALSE(Form->isVisible());
        Beenden();
        const auto key = Registry.OpenKey(RegistrySettingsKey, false);
        ASSERT_TRUE(key);
        // The size given by resize is expected in each of the three cases, whatever size the
        // window had when it closed.
        EXPECT_EQ(key->ReadDWord(QStringLiteral("Width")), std::optional<quint32>(1050));
        EXPECT_EQ(key->ReadDWord(QStringLiteral("Height")), std::optional<quint32>(750));
        EXPECT_EQ(key->ReadDWord(QStringLiteral("WindowState")), std::optional<quint32>(f.GespeicherterZustand));
        // The next round's Starten waits for a question in this list, so it must begin empty.
        Dialoge.Fragen.clear();
    }
}

// The stored voice sits in a list the speech service is still reading: the first spoken line
// waits for it instead of going to the screen reader entry, and a description stored by an
// earlier version is kept under the voice's own.
TEST_F(TastwerkFenster, GespeicherteStimmeAusSpaeterListeSprichtSchonDieErsteZeile)
{
    // The voice carries its present description and, last, an older one. MitStimmeStarten below
    // uses the older one, as settings written earlier would.
    Stimmen.Voices = {{"v-anna", "Anna (de, Dienst)", "de", "Anna (de)"}};
    // Keeps the list incomplete until FinishListing is called, as with a speech service that is
    // slow to answer.
    Stimmen.Listed = false;
    MitStimmeStarten(QStringLiteral("Anna (de)"));
    ASSERT_TRUE(WarteAufZeile(0));
    Trainer->Lauf().SetAktivNr(0);
    // The delay has run out, so the line has been handed over for speaking, but nothing may reach
    // a voice yet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !F->Timer1SprechenTextT->isActive(); }, 3000));
    EXPECT_FALSE(Stimmen.Log.join(u'|').contains(QStringLiteral("speak"))) << "held until the list is there";
    EXPECT_TRUE(F->MenuSpracheTextSprechen->isEnabled());

    // Completing the list releases the line that was held; no further key or timer is involved in
    // the test.
    Stimmen.FinishListing();
    const QString log = Stimmen.Log.join(u'|');
    EXPECT_TRUE(log.contains(QStringLiteral("voice v-anna"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("fjf"))) << log.toStdString();
    // The voice has to be selected before the text is sent, or the first line would be read by
    // another one.
    EXPECT_LT(log.indexOf(QStringLiteral("voice v-anna")), log.indexOf(QStringLiteral("fjf")));
    // The setting now holds the present description, so the next start finds the voice without the
    // older name.
    EXPECT_EQ(Einst().Stimme, QStringLiteral("Anna (de, Dienst)"));
    EXPECT_EQ(Trainer->Speech().TokenNrIndex(), (TNrIndex{1, 0}));
}

// Ctrl+W with the real audio-text player: "Wiedergabe stoppen" first, so the voice still reading
// the line falls silent before the audio text starts.
TEST_F(TastwerkFenster, AudiotextWiederholenStopptZuerstDieSprache)
{
    tw::test::TSinkLock sink;
    // Replaces the file from SetUp before the program starts. The name in double braces attaches
    // the sound to the first line and is not part of the text to type.
    tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                        QStringLiteral("Lektion 1\nfjf {{kurz.mp3}}\nfjf\ndk\ndk\n").toUtf8());
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("prog/Mp3Texte")));
    ASSERT_TRUE(QFile::copy(tw::test::sourceDir() + QStringLiteral("/data/Mp3Texte/grundreihe-01.mp3"),
                            Dir.filePath(QStringLiteral("prog/Mp3Texte/kurz.mp3"))));
    IMediaPlayer *spieler = nullptr;
    // Replaces the factory for media players, so the test can watch the player the window creates.
    // The pointer is only borrowed; the returned object belongs to whoever asked for it.
    NeuerPlayer = [&spieler] {
        auto p = NewLinuxMediaPlayer();
        if (!spieler)
            spieler = p.get(); // the window's own player is made first
        return p;
    };
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_NE(spieler, nullptr);
    Einst().Stimme = QStringLiteral("Anna");
    // Speaking on request only, so that nothing but the Ctrl+Up below starts the voice and the log
    // holds no automatic reading.
    Einst().Sapi = sapiBedarf;
    Einst().Mp3TextS = true;
    Trainer->SetStimme();
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    Strg(Qt::Key_Up);
    ASSERT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("fjf"))) << "the line is being read";
    Stimmen.Log.clear();
    Strg(Qt::Key_W);
    // The first entry after Ctrl+W is a speak call with empty text: the command that silences the
    // voice comes before anything else.
    EXPECT_EQ(Stimmen.Log.value(0), QStringLiteral("speak  2")) << Stimmen.Log.join(u'|').toStdString();
    // Whether the sound really plays is checked only with a sound server to connect to. Without
    // one the test still covers the order of stopping and starting.
    const bool klang =
        !qEnvironmentVariableIsEmpty("PULSE_SERVER") && kwaudio::TAudioMixer::Instance().WaitConnected(3000);
    if (klang) {
        EXPECT_TRUE(spieler->IsPlaying()) << "the audio text plays";
    }
    spieler->Stop();
}

} // namespace

// The window with the real speech services, each case in a child process of this program: the
// speech service's voice list is read once per process, and a hung service must not hang the
// test program.
namespace {

int KindStarten(const QString &fall, const QString &sprachdienst)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child recognises its case by this variable; in an ordinary run, where it is not set,
    // these tests skip themselves.
    env.insert(QStringLiteral("TW_FENSTER_KIND"), fall);
    // libspeechd takes the address of its service from this variable. Left alone, the child uses
    // the one it inherits.
    if (!sprachdienst.isEmpty())
        env.insert(QStringLiteral("SPEECHD_ADDRESS"), sprachdienst);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The name in fall selects the test here and is compared again inside it by Fall. The two must
    // agree, since a skipped test also ends the child with exit code 0.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TastwerkDienstKind.") + fall});
    // The hung service below answers nobody; our event loop keeps accepting its connections.
    tw::test::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 240000);
    // A child that is still running after 240 seconds is killed and reported as -1.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    // 0 means that the child's run passed, a positive code that a test in it failed, and -2 that
    // it crashed.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

class TastwerkDienstKind : public TastwerkFenster
{
protected:
    void SetUp() override
    {
        TastwerkFenster::SetUp();
        // Platform is a reference into Sprache, so this assignment replaces the fake services
        // behind it. It has to come after the base SetUp and before Erzeugen, which hands the
        // platform to the core.
        Platform = LinuxSpeechPlatform(); // starts reading the voice list
    }
    bool Fall(const char *name) const { return qEnvironmentVariable("TW_FENSTER_KIND") == QLatin1String(name); }

    // The learner works on: a right line, a skipped line, a spoken request.
    void Weiterarbeiten()
    {
        ASSERT_TRUE(WarteAufZeile(0));
        F->Memo2->setFocus();
        Tippe(QStringLiteral("fjf\r"));
        ASSERT_TRUE(WarteAufZeile(1)) << "the right line was answered";
        Strg(Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Trainer->Lauf().AktivNr() != 1; }, 10000)) << "skip answered";
        // Asks for the line to be spoken, the step that would be the first to wait on a silent
        // service.
        Strg(Qt::Key_Up);
    }
};

TEST(TastwerkDienste, HaengenderSprachdienstHaeltDasFensterNichtAuf)
{
    QTemporaryDir dir;
    QLocalServer haengt; // accepts connections and never says a word
    // The socket lives in this process and the child connects to it, so the parent has to keep its
    // event loop running; KindStarten does that while it waits.
    ASSERT_TRUE(haengt.listen(dir.filePath(QStringLiteral("speechd.sock"))));
    EXPECT_EQ(
        KindStarten(QStringLiteral("HaengenderSprachdienst"), QStringLiteral("unix_socket:") + haengt.fullServerName()),
        0);
}

TEST_F(TastwerkDienstKind, HaengenderSprachdienst)
{
    if (!Fall("HaengenderSprachdienst"))
        GTEST_SKIP() << "runs as a child of TastwerkDienste";
    MitStimmeStarten(QStringLiteral("German (de, speech-dispatcher)"));
    // Confirms the situation under test: the list of voices is still missing, and Weiterarbeiten
    // must succeed all the same.
    EXPECT_FALSE(Trainer->Speech().VoicesListed());
    Weiterarbeiten();
}

TEST(TastwerkDienste, GespeicherteSprachdienstStimmeSprichtDieErsteZeile)
{
    const QString log = qEnvironmentVariable("TW_SPEECH_LOG");
    TW_REQUIRE_SERVICE(!log.isEmpty() && !qEnvironmentVariableIsEmpty("PULSE_SERVER"), "speech-dispatcher");
    tw::test::TSinkLock sink;
    // The empty address leaves the child with the speech service of the surrounding environment.
    EXPECT_EQ(KindStarten(QStringLiteral("Echt"), QString()), 0);
}

// What speech-dispatcher handed to its synthesiser since the log had `from` bytes, with the
// voice set for it: "voice|text" per line.
QStringList Gesprochen(const QString &logDatei, qint64 from)
{
    // Starts reading at from, so earlier runs that wrote to the same log are left out. A file that
    // cannot be read gives an empty list, and the caller simply asks again.
    QFile f(logDatei);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return out;
    QString stimme;
    const QString setzt = QStringLiteral("synthesis_voice="),
                  sagt = QStringLiteral("Command sent to output module: |<speak>");
    // The voice is announced on a line of its own and holds for the texts after it.
    // "synthesis_voice=German" followed by a line with "<speak>fjf</speak>" gives "German|fjf".
    for (const QString &zeile : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (zeile.startsWith(setzt))
            stimme = zeile.mid(setzt.size()).trimmed();
        else if (const int i = zeile.indexOf(sagt); i >= 0)
            out << stimme + u'|' + zeile.mid(i + sagt.size()).section(QStringLiteral("</speak>"), 0, 0);
    }
    return out;
}

// The real service, kept busy listing by another client: the window starts and answers keys
// while our own listing still runs; the first line is then spoken by the stored voice.
TEST_F(TastwerkDienstKind, Echt)
{
    if (!Fall("Echt"))
        GTEST_SKIP() << "runs as a child of TastwerkDienste";
    const QString log = qEnvironmentVariable("TW_SPEECH_LOG");
    // The size before the start marks where this test's part of the log begins.
    const qint64 anfang = QFileInfo(log).size();
    std::atomic<bool> fertig{false};
    // A second client asks the service for its voices up to two times, which delays the program's
    // own listing long enough for a key to be typed meanwhile.
    std::thread andererClient([&fertig] {
        char *error = nullptr;
        SPDConnectionAddress *address = spd_get_default_address(&error);
        free(error);
        for (int i = 0; i < 2 && !fertig; ++i) {
            // Reset for each round, because the message is freed at the end of the round and must
            // not be freed a second time.
            error = nullptr;
            if (SPDConnection *c = spd_open2("Test", "busy", nullptr, SPD_MODE_SINGLE, address, 0, &error)) {
                if (SPDVoice **v = spd_list_synthesis_voices(c))
                    free_spd_voices(v);
                spd_close(c);
            }
            free(error);
        }
        SPDConnectionAddress__free(address);
    });
    MitStimmeStarten(QStringLiteral("German (de, speech-dispatcher)"));
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    Tippe(QStringLiteral("f"));
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("f"));
    // If the list were already complete at this point, the answered key would say nothing about
    // working during the listing.
    EXPECT_FALSE(Trainer->Speech().VoicesListed()) << "a key answered while the voices are still being listed";

    // Reads the log anew at each call and takes the first text with "fjf", or an empty string as
    // long as there is none, which is what the wait below looks for.
    const auto gesprochen = [&] { return Gesprochen(log, anfang).filter(QStringLiteral("fjf")).value(0); };
    EXPECT_TRUE(tw::test::waitUntil([&] { return !gesprochen().isEmpty(); }, 120000))
        << "the first line was not spoken";
    // The part before the bar is the voice the service used, so a line spoken by a fallback voice
    // would fail here.
    EXPECT_EQ(gesprochen().section(u'|', 0, 0), QStringLiteral("German")) << gesprochen().toStdString();
    EXPECT_EQ(Trainer->Speech().TokenDescription(), QStringLiteral("German (de, speech-dispatcher)"))
        << Trainer->Speech().Sapi5_1().Tokens().size() << " voices listed";
    // Tells the other client not to begin another round, so that the test need not wait for a
    // further listing.
    fertig = true;
    andererClient.join();
}

} // namespace

namespace {

// Runs what the learner does once the options dialog is open and has the focus; a dialog that
// never gets there is cancelled, so the test fails instead of waiting for ever.
void ImOptionenDlg(std::function<void(TOptionenDlg *)> schritte)
{
    // The options dialog runs its own event loop, and the key press that opens it returns only
    // after it has closed. The steps are therefore put on a timer before the key is sent. The
    // timer has no parent and deletes itself.
    auto *t = new QTimer;
    auto versuche = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, versuche, schritte] {
        auto *dlg = qobject_cast<TOptionenDlg *>(QApplication::activeModalWidget());
        // The steps send keys to the focus widget, so an open dialog is not enough: it must be the
        // active window and some widget must have the focus.
        if (dlg && QApplication::activeWindow() == dlg && QApplication::focusWidget()) {
            t->deleteLater();
            // Stopped before the steps run. They may process events themselves, and another tick
            // would then run them a second time.
            t->stop();
            schritte(dlg);
            return;
        }
        // At 20 ms per tick, more than 100 attempts take about two seconds.
        if (++*versuche > 100) {
            t->deleteLater();
            t->stop();
            ADD_FAILURE() << "options dialog did not open with the focus";
            // Closing the dialog lets the blocked key press in the test return, so the failure is
            // reported and the test program goes on.
            if (dlg)
                dlg->reject();
        } else if (dlg) {
            dlg->activateWindow();
        }
    });
    t->start(20);
}

} // namespace

TEST_F(TastwerkFenster, OptionenMitStrgOUebernehmenStimmeUndModus)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Einst().Sapi = sapiAus;
    Einst().Stimme.clear();
    Einst().ProtokollS = false;
    Trainer->SetModus(mNachtippen);
    F->Memo2->setFocus();
    // A copy, not a reference: Einst returns the live settings, and comparing those with
    // themselves would prove nothing.
    const TEinstellungen vorher = Einst();

    // Cancel, after a reset, leaves everything as it was.
    ImOptionenDlg([](TOptionenDlg *dlg) {
        dlg->Btn1ResetClick();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Returns once the dialog has been closed by the prepared steps, so the settings can be
    // compared right away.
    QTest::keyClick(F->Memo2, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Einst(), vorher);

    QStringList namen;
    ImOptionenDlg([&namen](TOptionenDlg *dlg) {
        // Gathers the accessible names of the widgets that Tab can reach. An empty name among them
        // would leave a screen reader with nothing to say there.
        for (QWidget *w : dlg->findChildren<QWidget *>())
            if (w->focusPolicy() & Qt::TabFocus)
                namen << w->accessibleName();
        dlg->Cb1ModusUeberschreiben->click();
        dlg->Cb5Protokoll->click();
        dlg->Rg1SapiGruppe->button(0)->click();
        // The last row is the voice "Anna", as the check of the stored voice further down shows.
        dlg->Lv2Stimmen->setCurrentRow(dlg->Lv2Stimmen->count() - 1);
        dlg->Btn2OK->click();
    });
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(F->Memo2, Qt::Key_O, Qt::ControlModifier);
    EXPECT_GE(namen.size(), 18);
    EXPECT_FALSE(namen.contains(QString())) << namen.join(u'|').toStdString();
    EXPECT_EQ(Einst().Modus, mUeberschreiben);
    EXPECT_EQ(Status(2), QStringLiteral("Modus: Überschreiben"));
    EXPECT_EQ(Einst().Sapi, sapiEin);
    EXPECT_EQ(Einst().Stimme, QStringLiteral("Anna"));
    EXPECT_TRUE(Einst().ProtokollS);
    EXPECT_EQ(Trainer->Speech().TokenDescription(), QStringLiteral("Anna"));
    // Accepting the options leaves the learner on the same line, even though the mode has changed.
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 0);
    EXPECT_FALSE(Trainer->Lauf().Protokoll().IsEmpty()) << "a newly switched-on log starts with its header";
    // Cleared so that what follows can only come from the line being read with the new settings.
    Stimmen.Log.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Stimmen.Log.join(u'|').contains(QStringLiteral("speak")); }, 2000));
    EXPECT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("fjf"))) << "the trainer now speaks with Anna";
}

TEST_F(TastwerkFenster, GrosserCursorFolgtDerEinstellungSofort)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    Tippe(QStringLiteral("f"));
    ASSERT_TRUE(Einst().BigCursorS);
    // A width above 1 is the big caret, exactly 1 the thin one.
    EXPECT_GT(F->Memo2->cursorWidth(), 1);

    // Opens the options, clicks the caret box once and accepts, so each call turns the setting
    // over. An ASSERT inside the lambda leaves the lambda only.
    const auto schalten = [this] {
        ImOptionenDlg([](TOptionenDlg *dlg) {
            dlg->Cb4Cursor->click();
            dlg->Btn2OK->click();
        });
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QTest::keyClick(F->Memo2, Qt::Key_O, Qt::ControlModifier);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // The dialog had the focus, and the typing that follows must reach the input field again.
        F->Memo2->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return F->Memo2->hasFocus(); }));
    };
    schalten();
    EXPECT_FALSE(Einst().BigCursorS);
    EXPECT_EQ(F->Memo1->cursorWidth(), 1);
    EXPECT_EQ(F->Memo2->cursorWidth(), 1);
    Tippe(QStringLiteral("j"));
    EXPECT_EQ(F->Memo2->cursorWidth(), 1) << "typing on keeps the thin caret";

    schalten();
    EXPECT_TRUE(Einst().BigCursorS);
    // Typed after the second switch, so the wide caret is checked on a field in use and not only
    // right after the dialog.
    Tippe(QStringLiteral("f"));
    EXPECT_GT(F->Memo2->cursorWidth(), 1);
}

TEST_F(TastwerkFenster, SchrifteinstellungenUebernehmenFettFarbenUndHintergrund)
{
    Starten();
    EXPECT_TRUE(F->MenuAnsSchriftart->isEnabled());
    EXPECT_TRUE(F->MenuAnsSchriftart->statusTip().isEmpty());
    TTrainingFont alt = Trainer->Einstellungen().Font;
    alt.Name = QStringLiteral("DejaVu Sans");
    alt.Size = 14;
    // Italic, underline and strike-out are set although the scripted dialog result will not hold
    // them, so a loss of these styles can be noticed below.
    alt.Italic = alt.Underline = alt.StrikeOut = true;
    alt.Bold = false;
    Trainer->Einstellungen().Font = alt;
    Form->Einrichten();
    F->Memo2->setFocus();
    // Opened once and asked again after each step, so the reads further down see what the program
    // has written meanwhile.
    const auto key = Registry.OpenKey(RegistrySettingsKey, false);
    ASSERT_TRUE(key);

    // Cancel changes nothing and saves nothing.
    F->MenuAnsSchriftart->trigger();
    ASSERT_EQ(Dialoge.SchriftAufrufe.size(), 1);
    EXPECT_TRUE(Dialoge.SchriftTolkS);
    EXPECT_EQ(Dialoge.SchriftAufrufe.first().Font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Dialoge.SchriftAufrufe.first().Background, QColor(255, 255, 255));
    EXPECT_EQ(Trainer->Einstellungen().HintergrundNr, 1);
    // Cancelling must leave the styles as well as the background untouched, and the missing
    // HintColor value shows that nothing was saved.
    EXPECT_EQ(Trainer->Einstellungen().Font.StyleBits(), alt.StyleBits());
    EXPECT_FALSE(key->ReadDWord(QStringLiteral("HintColor")));
    // After the dialog the focus returns to the input field, so the learner can type on without
    // reaching for Tab.
    EXPECT_EQ(QApplication::focusWidget(), F->Memo2);

    const struct
    {
        QColor Hintergrund;
        int Nr;
    } cases[] = {{QColor(192, 192, 192), 13}, {QColor(128, 0, 128), 15}};
    for (const auto &c : cases) {
        Dialoge.SchriftOkS = true;
        QFont neu(QStringLiteral("DejaVu Serif"));
        neu.setPointSize(20);
        neu.setBold(true);
        Dialoge.SchriftNeu = {neu, QColor(255, 255, 0), c.Hintergrund};
        F->MenuAnsSchriftart->trigger();
        EXPECT_EQ(Trainer->Einstellungen().HintergrundNr, c.Nr);
        const TTrainingFont f = Trainer->Einstellungen().Font;
        EXPECT_EQ(f.Name, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(f.Size, 20);
        // The dialog's font was made bold and nothing else. The other three styles are still set,
        // so they are carried over from the font that was in use.
        EXPECT_TRUE(f.Bold && f.Italic && f.Underline && f.StrikeOut);
        EXPECT_EQ(f.Color, TTrainingFont::RgbColor(255, 255, 0));
        EXPECT_EQ(F->Memo2->palette().color(QPalette::Base), c.Hintergrund);
        EXPECT_EQ(F->Memo2->palette().color(QPalette::Text), QColor(255, 255, 0));
        EXPECT_EQ(F->Memo2->font().pointSize(), 20);
        EXPECT_EQ(key->ReadDWord(QStringLiteral("HintColor")), std::optional<quint32>(c.Nr));
        EXPECT_EQ(key->ReadString(QStringLiteral("FontName")), std::optional<QString>(QStringLiteral("DejaVu Serif")));
        // With all four styles on, the four style bits add up to 1 + 2 + 4 + 8 = 15.
        EXPECT_EQ(key->ReadDWord(QStringLiteral("FontStyle")), std::optional<quint32>(15));
        EXPECT_EQ(QApplication::focusWidget(), F->Memo2);
        // The status display was halted while the dialog was open and has to run again afterwards.
        EXPECT_TRUE(F->Timer1Status->isActive());
    }
}

TEST(TastwerkDialoge, SchrifteinstellungenGebenDieWahlDesDialogsZurueck)
{
    // Uses a plain window as owner and the real dialog class, without the fixture and its scripted
    // answers.
    QMainWindow owner;
    owner.setGeometry(50, 50, 1000, 800);
    owner.show();
    TSpeechPlatform platform;
    TTolkSRD tolk(platform);
    int pieps = 0;
    TQtDialoge dialoge({.Owner = &owner,
                        .Stil = [] { return TAnzeigeStil{}; },
                        .PlaySound = [](const QString &) {},
                        .Pieps = [&pieps] { ++pieps; },
                        .SoundsOrdner = QString(),
                        .AppTolk = tolk,
                        .SpeechPlatform = platform});
    // Takes a family that is installed on the machine, so the dialog need not replace the starting
    // font by another.
    QFont start(QFontDatabase::families().value(0));
    start.setPointSize(12);
    // The call to the dialog blocks, so the clicks come from this timer. At 20 ms per tick it
    // gives up after about four seconds without an open dialog.
    auto *t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, versuche = 0]() mutable {
        auto *dlg = qobject_cast<TBackFontDlg *>(QApplication::activeModalWidget());
        if (!dlg) {
            if (++versuche > 200) {
                t->stop();
                t->deleteLater();
                ADD_FAILURE() << "the font dialog never opened";
            }
            return;
        }
        t->stop();
        t->deleteLater();
        dlg->CoBoColors->setCurrentIndex(3);     // Blau
        dlg->CoBoBackColors->setCurrentIndex(2); // Gelb
        dlg->CbBold->click();
        dlg->PuEinfuegen->trigger(); // a refused paste beeps through the program's sound
        dlg->Btn1OK->click();
    });
    t->start(20);
    TAnzeigeStil neu;
    // Returns when the timer has pressed OK; true means that the choice was accepted and neu has
    // been filled.
    ASSERT_TRUE(dialoge.Schrifteinstellungen({start, Qt::black, Qt::white}, nullptr, neu));
    EXPECT_EQ(neu.FontColor, QColor(0, 0, 255));
    EXPECT_EQ(neu.Background, QColor(255, 255, 0));
    EXPECT_TRUE(neu.Font.bold());
    // The size was not touched in the dialog and has to come back as it was given.
    EXPECT_EQ(neu.Font.pointSize(), 12);
    EXPECT_EQ(pieps, 1);
}

// Dead keys, compose sequences and input methods: characters that arrive as committed text.
class TastwerkKomponiert : public TastwerkModus
{
protected:
    // The line to type: what dead keys and a two-character commit give.
    const QString Zeile = QStringLiteral("é à ^ ` ´ xy @");

    void SetUp() override
    {
        // The base SetUp writes its own a.txt, so the line for these tests has to replace it
        // afterwards, and before Starten reads the file.
        TastwerkModus::SetUp();
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                            Datei(QStringLiteral("Lektion 1"), {Zeile, QStringLiteral("fjf")}));
    }

    // Committed text with an optional pre-edit, sent where the focus is.
    void Komponiert(const QString &commit, const QString &vorschau = {})
    {
        QWidget *ziel = QApplication::focusWidget();
        ASSERT_NE(ziel, nullptr);
        // The constructor takes the pre-edit, the text still being composed; the finished
        // characters are set separately. One event can carry both.
        QInputMethodEvent e(vorschau, {});
        e.setCommitString(commit);
        QApplication::sendEvent(ziel, &e);
    }

    // What the input field must show for a typed text in the current mode.
    QString Feld(const QString &getippt) const
    {
        // In mUeberschreiben the untyped rest of the line stays visible behind the typed part.
        // After "é à ^ ` ´ xz", 12 characters, the field ends with " @" taken from the template.
        return GetParam() == mNachtippen ? getippt : getippt + Zeile.mid(getippt.size());
    }
};

TEST_P(TastwerkKomponiert, ZeichenAusTotenTastenGehenDurchDiePruefung)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Modus(GetParam());
    ASSERT_TRUE(WarteAufZeile(0));
    // In mNachtippen the first character comes to the template field and moves on to the input.
    EXPECT_EQ(QApplication::focusWidget(),
              GetParam() == mNachtippen ? static_cast<QWidget *>(F->Memo1) : static_cast<QWidget *>(F->Memo2));

    // A pre-edit shows nothing and counts for nothing.
    Komponiert({}, QStringLiteral("´"));
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QString());
    EXPECT_EQ(F->Memo2->toPlainText(), Feld({}));

    // The commits build on one another, so their order matters. Some hold two or three characters
    // at once, and the core must receive them one by one in the right order.
    struct
    {
        QString Commit, Getippt;
    } const schritte[] = {
        {QStringLiteral("é"), QStringLiteral("é")},
        {QStringLiteral(" "), QStringLiteral("é ")},
        {QStringLiteral("à "), QStringLiteral("é à ")},
        {QStringLiteral("^"), QStringLiteral("é à ^")},
        {QStringLiteral(" `"), QStringLiteral("é à ^ `")},
        {QStringLiteral(" ´ "), QStringLiteral("é à ^ ` ´ ")},
        {QStringLiteral("xz"), QStringLiteral("é à ^ ` ´ xz")},
    };
    for (const auto &s : schritte) {
        Komponiert(s.Commit);
        EXPECT_EQ(Trainer->Lauf().GeschriebenText(), s.Getippt) << s.Commit.toStdString();
        EXPECT_EQ(F->Memo2->toPlainText(), Feld(s.Getippt)) << s.Commit.toStdString();
        // The caret stands right behind the typed part. In mUeberschreiben that is in the middle
        // of the text, where the next character has to replace the template's.
        EXPECT_EQ(F->Memo2->textCursor().position(), s.Getippt.size()) << s.Commit.toStdString();
    }
    // Whatever the mode, the focus has moved to the input field by now.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(F->Memo2));

    // The last word is wrong: cut back to the correct words, one error.
    Tippe(QStringLiteral("\r"));
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 1"));
    // "xz" should have been "xy". The five correct words stay, but the space behind them goes too,
    // which is why the learner types it again below.
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("é à ^ ` ´"));
    EXPECT_EQ(F->Memo2->toPlainText(), Feld(QStringLiteral("é à ^ ` ´")));

    Tippe(QStringLiteral(" "));
    // The event commits "xy" and opens a new pre-edit "z" at the same time; only the committed
    // part may count.
    Komponiert(QStringLiteral("xy"), QStringLiteral("z"));
    EXPECT_EQ(F->Memo2->toPlainText(), Feld(QStringLiteral("é à ^ ` ´ xy")));
    Tippe(QStringLiteral(" "));
    // AltGr as Windows reports it (Ctrl+Alt with the character) is a character, too.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), Zeile);
    EXPECT_EQ(F->Memo2->toPlainText(), Zeile);
    Tippe(QStringLiteral("\r"));
    ASSERT_TRUE(WarteAufZeile(1));
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 1"));
}

TEST_P(TastwerkKomponiert, GesperrtesEingabefeldNimmtKeinenKomponiertenText)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Modus(GetParam());
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->SetReadOnly(true); // as while a line is being entered
    F->Memo2->setFocus();
    const QString vorher = F->Memo2->toPlainText();
    const int pieps = Pieps();
    Komponiert(QStringLiteral("éa"));
    // The commit holds two characters and each is refused on its own, hence two beeps.
    EXPECT_EQ(Pieps(), pieps + 2);
    EXPECT_EQ(F->Memo2->toPlainText(), vorher);
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QString());
}

INSTANTIATE_TEST_SUITE_P(BeideModi, TastwerkKomponiert, ::testing::Values(mNachtippen, mUeberschreiben));

// Nothing reaches the input field past the checking, and nothing leaves it that way.
TEST_P(TastwerkModus, EinfuegenZiehenUndRueckgaengigAendernNichts)
{
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Modus(GetParam());
    ASSERT_TRUE(WarteAufZeile(0));
    Tippe(QStringLiteral("fjx"));
    F->Memo2->setFocus();
    QTest::keyClick(F->Memo2, Qt::Key_Backspace);
    // Backspace takes away the wrong x through the program's own handling, so there is a change
    // that an undo in the field could try to bring back.
    ASSERT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("fj"));
    const QString text = F->Memo2->toPlainText();
    // In mUeberschreiben the removed character is replaced by the one from the template, so the
    // field shows the whole line "fjf" with two characters typed.
    ASSERT_EQ(text, GetParam() == mNachtippen ? QStringLiteral("fj") : QStringLiteral("fjf"));

    // Undo, redo and the field's own deleting keys.
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_U}) {
        F->Memo2->setFocus();
        Strg(key);
        EXPECT_EQ(F->Memo2->toPlainText(), text) << QKeySequence(key).toString().toStdString();
    }
    QTest::keyClick(F->Memo2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(F->Memo2->toPlainText(), text);

    // Paste from any side (a menu, the selection under the middle button): a beep.
    QGuiApplication::clipboard()->setText(QStringLiteral("geschummelt"));
    int pieps = Pieps();
    // Calls the field's paste directly, past the shortcut, since a context menu or the middle
    // button would not send a key either.
    F->Memo2->paste();
    EXPECT_EQ(Pieps(), pieps + 1);
    EXPECT_EQ(F->Memo2->toPlainText(), text);

    // A drop: refused with a beep, and the source keeps its text (no move).
    QMimeData mime;
    mime.setText(QStringLiteral("geschummelt"));
    // A text edit receives drag and drop on its viewport, so the hand-made events go there. Enter
    // and move come first, as in a real drag.
    QWidget *vp = F->Memo2->viewport();
    const QPoint p = vp->rect().center();
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Counted again just before the drop, so a beep during the drag could not be mistaken for the
    // one expected here.
    pieps = Pieps();
    QApplication::sendEvent(vp, &drop);
    // An event left unaccepted tells the source that nothing was taken, so it does not delete its
    // text.
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(Pieps(), pieps + 1);
    EXPECT_EQ(F->Memo2->toPlainText(), text);
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("fj"));

    // The checking still works: the line is finished by typing.
    Tippe(QStringLiteral("f\r"));
    EXPECT_TRUE(WarteAufZeile(1));
}

// In mNachtippen the learner reads the template with a keyboard caret; it stays read-only.
TEST_F(TastwerkFenster, VorlageMitTastaturCursorLesen)
{
    // "Der Hund bellt" has 14 characters, which is the end position used in the steps below. The
    // file is replaced before the program reads it.
    tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                        Datei(QStringLiteral("Lektion 1"), {QStringLiteral("Der Hund bellt"), QStringLiteral("fjf")}));
    Dialoge.Antworten = {mrYes};
    Dialoge.Listen = {0, 0};
    Starten();
    ASSERT_TRUE(WarteAufZeile(0));
    Modus(mNachtippen);
    ASSERT_TRUE(WarteAufZeile(0));
    TMemoFeld *vorlage = F->Memo1;
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(vorlage));
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(vorlage);
    ASSERT_NE(a11y, nullptr);
    ASSERT_NE(a11y->textInterface(), nullptr);
    // Checked through the accessibility interface, as a screen reader sees it: the field is
    // announced as read-only but still offers its text and caret.
    EXPECT_TRUE(a11y->state().readOnly);
    EXPECT_EQ(a11y->textInterface()->text(0, a11y->textInterface()->characterCount()),
              QStringLiteral("Der Hund bellt"));

    const int pieps = Pieps();
    // The steps build on each other, each starting where the last one left the caret. Shift+Right
    // selects one character from position 0, and Shift+End then extends the same selection to all
    // 14.
    struct
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Caret, Auswahl;
    } const schritte[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 0},     {Qt::Key_Right, Qt::NoModifier, 2, 0},
        {Qt::Key_Right, Qt::NoModifier, 3, 0},     {Qt::Key_End, Qt::NoModifier, 14, 0},
        {Qt::Key_Left, Qt::NoModifier, 13, 0},     {Qt::Key_Home, Qt::NoModifier, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, 14, 0}, {Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 1, 1},  {Qt::Key_End, Qt::ShiftModifier, 14, 14},
    };
    for (const auto &s : schritte) {
        QTest::keyClick(vorlage, s.Key, s.Mods);
        const std::string was = QKeySequence(s.Key | s.Mods).toString().toStdString();
        EXPECT_EQ(vorlage->textCursor().position(), s.Caret) << was;
        // The caret reported to a screen reader must agree with the field's own, or the wrong
        // character would be read aloud.
        EXPECT_EQ(a11y->textInterface()->cursorPosition(), s.Caret) << was;
        EXPECT_EQ(vorlage->textCursor().selectedText().size(), s.Auswahl) << was;
    }
    EXPECT_EQ(vorlage->toPlainText(), QStringLiteral("Der Hund bellt"));
    EXPECT_EQ(F->Memo2->toPlainText(), QString());
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QString());
    // Moving and selecting are allowed in the template, so none of the steps may have beeped.
    EXPECT_EQ(Pieps(), pieps);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(vorlage));

    // Copying is still answered with a beep, and typing still goes to the input field.
    Strg(Qt::Key_C);
    EXPECT_EQ(Pieps(), pieps + 1);
    // The whole template is still selected at this point. The typed character must go to the input
    // field and not replace the selection.
    Tippe(QStringLiteral("D"));
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("D"));
    EXPECT_EQ(F->Memo2->toPlainText(), QStringLiteral("D"));
    EXPECT_EQ(vorlage->toPlainText(), QStringLiteral("Der Hund bellt"));
}

TEST_F(TastwerkFenster, FalscheZeileWirdInEinemSatzErklaert)
{
    MitStimmeStarten(QStringLiteral("Anna"));
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    Tippe(QStringLiteral("fjj"));
    // Cleared before Return, so the log holds only what the wrong line sets off.
    Stimmen.Log.clear();
    Tippe(QStringLiteral("\r"));
    const QString satz = QStringLiteral("Statt f hast du j getippt.");
    // The line is spoken after the explanation, so once it appears the log is complete enough to
    // compare the order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stimmen.Log.join(u'|').contains(QStringLiteral("fjf")); }, 3000));
    const QString log = Stimmen.Log.join(u'|');
    ASSERT_TRUE(log.contains(satz)) << log.toStdString();
    EXPECT_LT(log.indexOf(satz), log.indexOf(QStringLiteral("fjf"))) << "the sentence comes before the line";
    // The sentence also stands in the status field, for those who read it there or work without a
    // voice.
    EXPECT_EQ(Status(3), satz);
    // Typing on brings the key hints back.
    Tippe(QStringLiteral("f"));
    F->Timer1StatusTimer();
    EXPECT_EQ(Status(3), QStringLiteral("Strg+Rechts=Überspringen"));

    // Switched off in the options: the line alone, as before.
    Einst().FehlerErklaerenS = false;
    // "f" is already typed, so this makes "fj", a line that is too short and therefore wrong
    // again.
    Tippe(QStringLiteral("j"));
    Stimmen.Log.clear();
    Tippe(QStringLiteral("\r"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stimmen.Log.join(u'|').contains(QStringLiteral("fjf")); }, 3000));
    EXPECT_FALSE(Stimmen.Log.join(u'|').contains(QStringLiteral("getippt"))) << Stimmen.Log.join(u'|').toStdString();
}

TEST_F(TastwerkFenster, TastaturErkundenSagtJedeTasteUndPrueftNichts)
{
    QFile tabelle(QStringLiteral(TW_SOURCE_DIR "/data/Config/Tastatur-de.txt"));
    ASSERT_TRUE(tabelle.open(QIODevice::ReadOnly));
    // The shipped keyboard table goes into the program folder before the start, because the spoken
    // descriptions checked below are taken from it.
    tw::test::writeFile(Dir, QStringLiteral("prog/Config/Tastatur-de.txt"), tabelle.readAll());
    MitStimmeStarten(QStringLiteral("Anna"));
    ASSERT_TRUE(WarteAufZeile(0));
    F->Memo2->setFocus();
    // Kept to check at the end that leaving the mode restores the window title.
    const QString titel = Form->windowTitle();

    Strg(Qt::Key_T);
    ASSERT_TRUE(Trainer->ErkundenAktiv());
    EXPECT_TRUE(Form->windowTitle().startsWith(QStringLiteral("Tastatur erkunden - ")));
    EXPECT_EQ(Status(2), QStringLiteral("Modus: Tastatur erkunden"));
    Stimmen.Log.clear();
    Tippe(QStringLiteral("f"));
    EXPECT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("f: linker Zeigefinger, Grundreihe, mit Tastmarke")))
        << Stimmen.Log.join(u'|').toStdString();
    Strg(Qt::Key_Right); // named, not skipped
    EXPECT_TRUE(Stimmen.Log.join(u'|').contains(QStringLiteral("Steuerung plus Pfeil rechts")));
    // Ctrl+Right would normally skip the line. While exploring it is only named, and the current
    // line stays the same.
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 0);
    Tippe(QStringLiteral("\r"));
    EXPECT_TRUE(Trainer->Lauf().GeschriebenText().isEmpty()) << "nothing is checked";
    // Return on an untyped line would count as an error in training; here it must not be checked.
    EXPECT_EQ(Status(1), QStringLiteral("Fehler: 0"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Trainer->ErkundenAktiv()) << "one Escape is named";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Two Escapes in a row leave the mode, so that a single one can be explored like the other
    // keys.
    EXPECT_FALSE(Trainer->ErkundenAktiv());
    EXPECT_EQ(Form->windowTitle(), titel);
    // The training mode from before is shown again; exploring did not replace the setting.
    EXPECT_EQ(Status(2), QStringLiteral("Modus: Überschreiben"));
    Tippe(QStringLiteral("f"));
    EXPECT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("f")) << "typing is checked again";
}
