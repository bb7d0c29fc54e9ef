/*
 * Imports a semicolon-separated logbook file chosen through the file row. Einlesen puts the
 * headings of the file's first row in Listxls, next to the fixed field list in Listeflug, so the
 * user can compare the two column orders. Start runs the import on the file named in the edit and
 * shows the messages it collected.
 */
#include "ui/FormXLSImport.h"

#include "ui/DateiZeile.h"
#include "core/DialogService.h"
#include "core/Pfade.h"
#include "import/FremdFlugbuch.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TFormXLSImport::TFormXLSImport(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Exceldatei"));
    setObjectName(QStringLiteral("FormXLSImport"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Excel-Datei"), this), 0, 0);
    const TDateiZeile datei = NeueDateiZeile(this);
    sFilenameEdit1 = datei.feld;
    layout->addLayout(datei.zeile, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Wichtig: In der 1.Zeile müssen die Spaltenüberschriften stehen!"), this),
                      1, 0, 1, 2);
    Listxls = new QListWidget(this);
    Listxls->setObjectName(QStringLiteral("Listxls"));
    Listeflug = new QListWidget(this);
    Listeflug->setObjectName(QStringLiteral("Listeflug"));
    // Eleven fixed entries, filled once here and never changed afterwards.
    Listeflug->addItems({QStringLiteral("Datum(Tag)"), QStringLiteral("Typ"), QStringLiteral("Dep (3 od 4 Lettercode)"),
                         QStringLiteral("Dest (3 od 4 Lettercode)"), QStringLiteral("Abflug geplant"),
                         QStringLiteral("Ankunft geplant"), QStringLiteral("Abflug tatsächlich"),
                         QStringLiteral("Ankunft tatsächlich"), QStringLiteral("Landung"), QStringLiteral("Crew"),
                         QStringLiteral("Bemerkung")});
    layout->addWidget(Listxls, 2, 0);
    layout->addWidget(Listeflug, 2, 1);
    sButton1 = new QPushButton(QStringLiteral("Einlesen"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton2 = new QPushButton(QStringLiteral("Start"), this);
    sButton2->setObjectName(QStringLiteral("sButton2"));
    layout->addWidget(sButton1, 3, 0);
    layout->addWidget(sButton2, 3, 1);
    resize(600, 450);

    connect(datei.waehlen, &QPushButton::clicked, this,
            [this] { WaehleDatei(*sFilenameEdit1, QStringLiteral("CSV-Datei|*.csv;*.txt")); });
    connect(sButton1, &QPushButton::clicked, this, &TFormXLSImport::sButton1Click);
    connect(sButton2, &QPushButton::clicked, this, &TFormXLSImport::sButton2Click);
}

void TFormXLSImport::sButton1Click()
{
    // Emptied first, so a missing file leaves the list blank rather than showing an earlier file's
    // headings.
    Listxls->clear();
    if (QFileInfo::exists(sFilenameEdit1->text()))
        Listxls->addItems(ExcelUeberschriften(sFilenameEdit1->text()));
}

void TFormXLSImport::sButton2Click()
{
    const QString file = sFilenameEdit1->text();
    // Only a file that exists is imported; otherwise a message asks for one.
    if (!QFileInfo::exists(file)) {
        TDialogService::Meldung(QStringLiteral("Bitte zuerst eine Datei wählen."), windowTitle());
        return;
    }
    TImportErgebnis ergebnis;
    LiesExceldatei(file, ergebnis);
    ZeigeMeldungen(ergebnis);
}
