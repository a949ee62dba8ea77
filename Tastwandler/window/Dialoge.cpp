#include "Dialoge.h"

#include <QApplication>
#include "ISoundOutput.h"
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

QStringList OeffnenFilter()
{
    return {QStringLiteral("Rich Text Format (*.RTF)"), QStringLiteral("Textdokument (*.TXT)"),
            QStringLiteral("Alle Dokumente (*.RTF *.TXT)"), QStringLiteral("Alle Dateien (*)")};
}

QStringList SpeichernFilter()
{
    return {QStringLiteral("Rich Text Format (*.RTF)"), QStringLiteral("Textdokument (*.TXT)"),
            QStringLiteral("UTF-8-Textdokument (*.TXT)"), QStringLiteral("Unicode-Textdokument (*.TXT)")};
}

int SpeichernEintrag(const QString &filter)
{
    const QStringList filter1 = SpeichernFilter();
    const qsizetype genau = filter1.indexOf(filter);
    if (genau >= 0)
        return int(genau) + 1;
    const QString name = filter.section(QStringLiteral(" ("), 0, 0).trimmed();
    for (qsizetype i = 0; i < filter1.size(); ++i)
        if (!name.isEmpty() && filter1.at(i).section(QStringLiteral(" ("), 0, 0) == name)
            return int(i) + 1;
    return 0;
}

TFileTextType SpeichernTyp(int eintrag)
{
    return eintrag == 1 ? fttRtf : eintrag == 2 ? fttAnsi : eintrag == 3 ? fttUtf8 : fttUnicode;
}

QString SpeichernEndung(int eintrag)
{
    return eintrag == 1 ? QStringLiteral("rtf") : QStringLiteral("txt");
}

QString TQtDialoge::Oeffnen(QWidget *owner)
{
    QFileDialog d(owner, QStringLiteral("Originaltext öffnen"));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters(OeffnenFilter());
    d.selectNameFilter(OeffnenFilter().at(2));
    d.setDefaultSuffix(QStringLiteral("RTF"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString TQtDialoge::Speichern(QWidget *owner, const QString &titel, int &eintrag)
{
    QFileDialog d(owner, titel);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters(SpeichernFilter());
    d.selectNameFilter(SpeichernFilter().at(0));
    // A name typed without suffix gets the one of the chosen type; a typed suffix stays.
    d.setDefaultSuffix(SpeichernEndung(1));
    QObject::connect(&d, &QFileDialog::filterSelected, &d,
                     [&d](const QString &filter) { d.setDefaultSuffix(SpeichernEndung(SpeichernEintrag(filter))); });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    eintrag = SpeichernEintrag(d.selectedNameFilter());
    return d.selectedFiles().first();
}

QString TQtDialoge::Eingabe(QWidget *owner, const QString &titel, const QString &prompt)
{
    bool okS = false;
    const QString text = QInputDialog::getText(owner, titel, prompt, QLineEdit::Normal, QString(), &okS);
    return okS ? text : QString();
}

bool TQtDialoge::Frage(QWidget *owner, const QString &text)
{
    return QMessageBox::question(owner, owner ? owner->windowTitle() : QString(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TQtDialoge::Schrift(QWidget *owner, QFont &font)
{
    bool okS = false;
    const QFont neu = QFontDialog::getFont(&okS, font, owner);
    if (okS)
        font = neu;
    return okS;
}

void TQtDialoge::Info(QWidget *owner, const QString &titel, const QString &text)
{
    QMessageBox::information(owner, titel, text);
}

void TQtDialoge::Fehler(QWidget *owner, const QString &text)
{
    QMessageBox::critical(owner, owner ? owner->windowTitle() : QString(), text);
}

void TQtDialoge::Piep()
{
    if (FTon)
        FTon->Beep();
    else
        QApplication::beep();
}

void TQtDialoge::Hinweisklang()
{
    if (FTon)
        FTon->SystemSound(QStringLiteral("SystemAsterisk"));
}
