/*
 * Shows the tips read from Tipps.qv one at a time, in a text browser that takes pictures from
 * TTipBilder before the program folder. EinlesenTipliste groups the file's lines into tips. The
 * position of the tip shown lives in the settings' TipOfTheDay.NextTipp: NextTipp and PriorTipp
 * step and wrap it, and Angezeigt reads it, so each opening of the dialog continues after the tip
 * last shown.
 */
#include "ui/FormTipDay.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/TextCodec.h"
#include "ui/TipBilder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The tip text's pictures come from the program's own drawings first.
class TTipText : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Only image requests look for a drawn picture, by the URL's file name. A null picture, or
        // any other resource, falls back to the browser's own loading, which uses the search paths
        // set in the constructor.
        if (type == QTextDocument::ImageResource) {
            const QImage bild = TTipBilder::Bild(name.fileName());
            if (!bild.isNull())
                return bild;
        }
        return QTextBrowser::loadResource(type, name);
    }
};

}   // namespace

QStringList TFormTipDay::EinlesenTipliste(const QStringList& aZeilen)
{
    QStringList tipps;
    QString tipp;
    bool drin = false;
    // Example: the lines <tip>, " Hallo ", "Welt", </tip> give the single tip "HalloWelt". A
    // second <tip> before </tip> drops the text gathered so far, a </tip> without a start is
    // ignored, and a tip still open at the end is not kept.
    for (const QString& zeile : aZeilen) {
        if (zeile.compare(QStringLiteral("<tip>"), Qt::CaseInsensitive) == 0) {
            drin = true;
            tipp.clear();
        } else if (zeile.compare(QStringLiteral("</tip>"), Qt::CaseInsensitive) == 0) {
            if (drin)
                tipps << tipp;
            drin = false;
        } else if (drin) {
            tipp += zeile.trimmed();
        }
    }
    return tipps;
}

QStringList TFormTipDay::EinlesenTipliste()
{
    QFile f(QDir(Pfade().Programm).filePath(QStringLiteral("Tipps.qv")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = TextCodec::Decode(f.readAll());
    // Carriage returns are removed so that lines ending in CRLF compare equal to the markers.
    text.remove(QLatin1Char('\r'));
    return EinlesenTipliste(text.split(QLatin1Char('\n')));
}

TFormTipDay::TFormTipDay(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tipps und Tricks"));
    resize(903, 567);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGroupBox(QStringLiteral("Wussten Sie schon..."), this);
    panel->setObjectName(QStringLiteral("HintPanel"));
    auto* pl = new QVBoxLayout(panel);
    FText = new TTipText(panel);
    FText->setObjectName(QStringLiteral("TipText"));
    // Pictures the program does not draw itself lie in the program folder.
    FText->setSearchPaths({Pfade().Programm});
    pl->addWidget(FText);
    layout->addWidget(panel, 1);
    auto* unten = new QHBoxLayout;
    CheckOnStart = new QCheckBox(QStringLiteral("Tipps nicht mehr zeigen"), this);
    CheckOnStart->setObjectName(QStringLiteral("CheckOnStart"));
    // The box is the inverse of TipOfTheDay.OnStart and writes it back on every toggle.
    CheckOnStart->setChecked(!Einstellungen().TipOfTheDay.OnStart);
    connect(CheckOnStart, &QCheckBox::toggled, this, [](bool an) { Einstellungen().TipOfTheDay.OnStart = !an; });
    unten->addWidget(CheckOnStart);
    unten->addStretch();
    auto* vorher = new QPushButton(QStringLiteral("Vorheriger Tipp"), this);
    auto* naechster = new QPushButton(QStringLiteral("Nächster Tipp"), this);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    for (QPushButton* b : {vorher, naechster, schliessen})
        unten->addWidget(b);
    layout->addLayout(unten);
    connect(vorher, &QPushButton::clicked, this, &TFormTipDay::PriorTipp);
    connect(naechster, &QPushButton::clicked, this, &TFormTipDay::NextTipp);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    TipList = EinlesenTipliste();
    // Steps once on opening, so the dialog shows the tip after the stored one.
    NextTipp();
}

void TFormTipDay::NextTipp()
{
    if (TipList.isEmpty())
        return;
    // A reference into the settings, so the step is remembered there. With 3 tips, 2 becomes 3 and
    // wraps to 0.
    int& n = Einstellungen().TipOfTheDay.NextTipp;
    ++n;
    if (n >= TipList.size())
        n = 0;
    ZeigeTipp();
}

void TFormTipDay::PriorTipp()
{
    if (TipList.isEmpty())
        return;
    int& n = Einstellungen().TipOfTheDay.NextTipp;
    --n;
    // A stored value beyond the list, e.g. 5 with 3 tips, becomes 4 and then 0. Stepping back from
    // 0 gives -1, which wraps to the last tip, 2.
    if (n >= TipList.size())
        n = 0;
    if (n < 0)
        n = int(TipList.size()) - 1;
    ZeigeTipp();
}

void TFormTipDay::ZeigeTipp()
{
    FText->setHtml(Angezeigt());
}

QString TFormTipDay::Angezeigt() const
{
    const int n = Einstellungen().TipOfTheDay.NextTipp;
    // Empty text when the stored position lies outside the list, as with no tips at all.
    return n >= 0 && n < TipList.size() ? TipList.at(n) : QString();
}
