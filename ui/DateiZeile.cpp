/*
 * Builds the file row of a window and fills its field from the open dialog.
 */
#include "ui/DateiZeile.h"

#include "core/DialogService.h"
#include "core/Pfade.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// Both widgets get eltern as parent. The layout has none until the caller adds it to another
// layout.
TDateiZeile NeueDateiZeile(QWidget* eltern)
{
    TDateiZeile z;
    z.zeile = new QHBoxLayout;
    z.feld = new QLineEdit(eltern);
    z.feld->setObjectName(QStringLiteral("sFilenameEdit1"));
    z.waehlen = new QPushButton(QStringLiteral("..."), eltern);
    z.zeile->addWidget(z.feld);
    z.zeile->addWidget(z.waehlen);
    return z;
}

QString WaehleDatei(QLineEdit& feld, const QString& filter)
{
    const QStringList files = TDialogService::OpenDialog(Pfade().Programm, filter);
    if (files.isEmpty())
        return QString();
    // Only the first chosen file is used.
    feld.setText(files.first());
    return files.first();
}
