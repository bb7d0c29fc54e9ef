/*
 * Fills a tree with the delay codes of the shared TDatacom instance. Each code is added under a
 * root per category, and the root's text shows the range from its first code to the last one
 * added.
 */
#include "ui/Delayframe.h"

#include "core/Datacom.h"


namespace {

QString Zwei(int code)
{
    // Pads to at least two digits: 5 gives "05", 123 stays "123".
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

}   // namespace

TDelayframe::TDelayframe(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TV"));
    setHeaderHidden(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(19);
    setFont(f);
}

void TDelayframe::EinlesenDelays()
{
    TDatacom* com = TDatacom::Instance();
    // Without a TDatacom instance the tree stays empty.
    if (!com)
        return;
    for (const TDatacom::TDelayCode& c : com->DelayCodes())
        DelayEinfuegen(c.Code, c.Bezeichnung, c.Cat);
}

void TDelayframe::DelayEinfuegen(int aCode, const QString& aText, const QString& aCategory)
{
    auto* kind = new QTreeWidgetItem(QStringList{Zwei(aCode) + QLatin1Char(' ') + aText});
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = topLevelItem(i);
        // A root matches when its text contains the category anywhere, not only as its last word.
        if (root->text(0).contains(aCategory)) {
            // Keeps the range start and sets the end to this code. For example, "01 Passenger"
            // plus code 5 gives "01-05 Passenger", then code 7 gives "01-07 Passenger".
            const QString erster = root->text(0).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('-'), 0, 0);
            root->setText(0, erster + QLatin1Char('-') + Zwei(aCode) + QLatin1Char(' ') + aCategory);
            root->addChild(kind);
            return;
        }
    }
    auto* root = new QTreeWidgetItem(QStringList{Zwei(aCode) + QLatin1Char(' ') + aCategory});
    addTopLevelItem(root);
    root->addChild(kind);
}
