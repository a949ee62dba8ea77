#include "KwDialogBasis.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "KwFontMetrics.h"

namespace {

void Faerben(QWidget *w, const TAnzeigeStil &stil)
{
    w->setFont(stil.Font);
    QPalette p = w->palette();
    for (auto role : {QPalette::Base, QPalette::Window})
        p.setColor(role, stil.Background);
    for (auto role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, stil.FontColor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

void StilZuweisen(QWidget *dialog, const TAnzeigeStil &stil)
{
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            QFont f = b->font();
            f.setFamily(stil.Font.family());
            f.setPointSizeF(stil.Font.pointSizeF() > 0 ? stil.Font.pointSizeF() : f.pointSizeF());
            f.setBold(stil.Font.bold());
            f.setItalic(stil.Font.italic());
            f.setUnderline(stil.Font.underline());
            f.setStrikeOut(stil.Font.strikeOut());
            b->setFont(f);
        } else if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w) ||
                   qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) ||
                   qobject_cast<QComboBox *>(w) || qobject_cast<QGroupBox *>(w) ||
                   qobject_cast<QRadioButton *>(w)) {
            Faerben(w, stil);
        }
    }
}

void SchalterGroessen(const QList<QPushButton *> &buttons)
{
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text().remove(u'&');
    for (QPushButton *b : buttons) {
        int h = GetFontHeight(b->font());
        if (h <= 0)
            h = 12;
        int w = 0;
        for (const QString &c : captions)
            w = std::max(w, GetTextWidth(b->font(), c + QStringLiteral("MM ")));
        b->setFixedSize(w, h + 12);
    }
}

void FensterEinrichten(QWidget *dialog, const QWidget *reference)
{
    if (!reference)
        return;
    const QRect r = reference->frameGeometry();
    dialog->move(r.left() + (r.width() - dialog->width()) / 2, r.top() + (r.height() - dialog->height()) / 2);
}

int Prozent(int value, int percent)
{
    return int(double(value) / 100.0 * percent);
}
