// What the training window says and when, and the key hints of the status line.
#include "Haupt.h"

#include "BuchstabierenC.h"
#include "FehlerBeschreibungC.h"
#include "KwSound.h"
#include "KwSpeech.h"
#include "MemoFeld.h"
#include "TolkSRD.h"
#include "TonAusgabe.h"
#include "VorlageC.h"

#include <QApplication>
#include <QFileInfo>

void TForm1::SpeakText(const QString &AText, bool MerkenS)
{
    Q_UNUSED(MerkenS);
    if (FSpeech->TokenNrIndex().Nr < 0 || Einst.Stimme.isEmpty() || AText.isEmpty())
        return;
    FAppTolk->Stop();
    FSpeech->Speak(AText, true);
}

void TForm1::SetStimme()
{
    if (Einst.Stimme.isEmpty()) {
        FSpeech->SetTokenNrIndex({-1, -1});
        return;
    }
    FSpeech->SetTokenNrIndex(FSpeech->FindDescriptionInTokensNrIndex(Einst.Stimme));
    FSpeech->SetRate(Einst.VoiceRate);
    FSpeech->SetVolume(Einst.VoiceVolume);
    const TNrIndex gewaehlt = FSpeech->TokenNrIndex();
    if (gewaehlt.Nr == 0 && !SameTextIgnoringCase(Einst.Stimme, ScreenReaderToken) && !FSpeech->VoicesListed()) {
        // The voice may be in a list still being read: choose it once the list is there.
        FSpeech->AwaitVoices([this] { SetStimme(); });
        return;
    }
    // A voice found by the description an earlier version stored is kept under its own.
    if (gewaehlt.Nr > 0) {
        const QString beschreibung = FSpeech->TokenDescription();
        if (!beschreibung.isEmpty() && !SameTextIgnoringCase(beschreibung, Einst.Stimme))
            Einst.Stimme = beschreibung;
    }
}

void TForm1::Timer1SprechenTextTimer()
{
    Timer1SprechenTextT->stop();
    if (FLauf->ProgrammEndeS() || FLauf->CloseS())
        return;
    const QString satz = FehlerErklaeren();
    if (Einst.Sapi != sapiEin)
        return;
    FVorlage->Split(FLauf->SprechenText());
    const QString zeile = FVorlage->GetSprichSlStr();
    if (satz.isEmpty()) {
        SpeakText(zeile, false);
        return;
    }
    // The sentence first, then the line as always, queued behind it.
    SpeakText(satz, false);
    if (FSpeech->TokenNrIndex().Nr >= 0 && !Einst.Stimme.isEmpty() && !zeile.isEmpty())
        FSpeech->Speak(zeile, false);
}

QString TForm1::FehlerErklaeren()
{
    const TTrainingslauf::TFalscheEingabe falsch = FLauf->FalscheEingabeNehmen();
    if (!Einst.FehlerErklaerenS || falsch.Getippt.isEmpty())
        return {};
    FFehlerSatz = FehlerBeschreiben(falsch.Getippt, falsch.Soll, Einst.GrossKleinS, FVorlage->SpracheCharText());
    FFehlerZeile = FLauf->AktivNr();
    FFehlerGeschrieben = FLauf->GeschriebenText();
    StatusFeldZeigen(3);
    return FFehlerSatz;
}

void TForm1::MenuSpracheFunktionenClick(int Tag)
{
    if (Tag == 1 && FSound->Player().IsPlaying())
        FTon->PlayerStop();
    if (FSpeech->TokenNrIndex().Nr == -1)
        return;
    switch (Tag) {
    case 1:
        FSpeech->Stop();
        break;
    case 2:
        FVorlage->Split(FLauf->SprechenText());
        SpeakText(FVorlage->GetSprichSlStr(), false);
        break;
    case 3:
        SpeakText(GetBuchstabierenText(FLauf->SprechenText()), false);
        break;
    case 4:
        FVorlage->Split(FLauf->GeschriebenText());
        SpeakText(FVorlage->GetSprichSlStr(), false);
        break;
    default:
        SpeakText(GetBuchstabierenText(FLauf->GeschriebenText()), false);
        break;
    }
}

void TForm1::MenuSpracheAudioWiederholenClick()
{
    if (FLauf->AktivNr() < 0)
        return;
    const TDatenRec datei = Daten.Get(Daten.AktivNr());
    if (FLauf->AktivNr() < int(datei.Daten.size()))
        FTon->PlayMp3(datei.Daten.at(FLauf->AktivNr()).Mp3Filename, false);
}

void TForm1::MenuSpracheClick()
{
    const bool sprechbar = FSpeech->TokenNrIndex().Nr >= 0 && Einst.Sapi != sapiAus && !Einst.Stimme.isEmpty() &&
                           !Memo2->isReadOnly();
    MenuSpracheStoppen->setEnabled(sprechbar);
    MenuSpracheTextSprechen->setEnabled(sprechbar && !FLauf->SprechenText().isEmpty());
    MenuSpracheTextBuchstabieren->setEnabled(sprechbar && !FLauf->SprechenText().isEmpty());
    MenuSpracheGeschriebenesSprechen->setEnabled(sprechbar && !FLauf->GeschriebenText().isEmpty());
    MenuSpracheGeschriebenesBuchstabieren->setEnabled(sprechbar && !FLauf->GeschriebenText().isEmpty());
    bool audio = false;
    if (Einst.Mp3TextS && FLauf->AktivNr() >= 0) {
        const TDatenRec datei = Daten.Get(Daten.AktivNr());
        if (FLauf->AktivNr() < int(datei.Daten.size())) {
            const QString mp3 = datei.Daten.at(FLauf->AktivNr()).Mp3Filename;
            audio = !mp3.isEmpty() && QFileInfo::exists(mp3);
        }
    }
    MenuSpracheAudioWiederholen->setEnabled(audio);
    if (!MenuSpracheStoppen->isEnabled())
        MenuSpracheStoppen->setEnabled(FSound->Player().IsPlaying());
}

void TForm1::Timer1StatusTimer()
{
    Timer1Status->stop();
    Timer1Status->setInterval(250);
    if (FLauf->ProgrammEndeS() || FGeschlossenS)
        return;
    if (QApplication::cursorFlashTime() != 1000)
        FLauf->NewCaret();
    if (!FFehlerSatz.isEmpty()
        && (FLauf->AktivNr() != FFehlerZeile || FLauf->GeschriebenText() != FFehlerGeschrieben))
        FFehlerSatz.clear();
    const auto taste = [](QAction *a) { return a->shortcut().toString(QKeySequence::NativeText); };
    const bool bereich = FLauf->BereichAktiv(), datei = FLauf->DateiAktiv();
    const int nr = FLauf->AktivNr();
    QString s;
    if (!bereich || !datei)
        s += taste(MenuAktBereich) + QStringLiteral("=Bereich wählen; ");
    if (bereich && (!datei || nr < 0))
        s += taste(MenuAktDatei) + QStringLiteral("=Datei wählen; ");
    if (bereich && datei && nr < 0)
        s += taste(MenuAktNeu) + QStringLiteral("=Nochmals starten; ");
    if (bereich && datei && nr >= 0)
        s += taste(MenuAktWeiter) + QStringLiteral("=Überspringen; ");
    if (bereich && datei && nr > 0)
        s += taste(MenuAktZurueck) + QStringLiteral("=Vorhergehende; ");
    s = s.trimmed();
    s.chop(1);
    SetStatusFeld(3, s);
    Timer1Status->start();
}
