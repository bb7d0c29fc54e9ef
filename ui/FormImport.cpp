/*
 * Lets the user pick another program's Access logbook file, previews its tables and then imports
 * it. A chosen file name, or one typed once editing ends, goes through sFilenameEdit1Change. That
 * method clears the preview, detects the file's table layout and shows the matching tables; only a
 * recognised layout enables start. Button1Click imports the file named in the edit and shows the
 * messages the import collected.
 */
#include "ui/FormImport.h"

#include "ui/DateiZeile.h"
#include "core/DialogService.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormImport::TFormImport(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import externe Datenbanken"));
    setObjectName(QStringLiteral("FormImport"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1. Datei auswählen"), this));
    const TDateiZeile datei = NeueDateiZeile(this);
    sFilenameEdit1 = datei.feld;
    layout->addLayout(datei.zeile);
    m_layout = new QLabel(this);
    layout->addWidget(m_layout);
    layout->addWidget(new QLabel(QStringLiteral("Flugbuch"), this));
    m_flugbuch = new QTableWidget(this);
    layout->addWidget(m_flugbuch, 2);
    layout->addWidget(new QLabel(QStringLiteral("Crewliste"), this));
    m_crewliste = new QTableWidget(this);
    layout->addWidget(m_crewliste, 1);
    layout->addWidget(new QLabel(QStringLiteral("2. START drücken"), this));
    Button1 = new QPushButton(QStringLiteral("start"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Stays disabled until sFilenameEdit1Change recognises a layout.
    Button1->setEnabled(false);
    layout->addWidget(Button1);
    resize(800, 600);

    connect(datei.waehlen, &QPushButton::clicked, this, &TFormImport::Waehlen);
    // Leaving the edit after typing reads the typed name the same way as a chosen file.
    connect(sFilenameEdit1, &QLineEdit::editingFinished, this, [this] { sFilenameEdit1Change(sFilenameEdit1->text()); });
    connect(Button1, &QPushButton::clicked, this, &TFormImport::Button1Click);
}

void TFormImport::Waehlen()
{
    // Filter index 1 offers every file, any other value only .mdb files.
    const QString filter = m_filter == 1 ? QStringLiteral("Alle Dateien|*.*") : QStringLiteral("Access Datenbank|*.mdb");
    const QString datei = WaehleDatei(*sFilenameEdit1, filter);
    // An empty result leaves the shown file and preview as they are.
    if (!datei.isEmpty())
        sFilenameEdit1Change(datei);
}

void TFormImport::Zeige(QTableWidget* grid, const TFremdTabelle& t)
{
    grid->clear();
    grid->setColumnCount(int(t.Spalten.size()));
    grid->setHorizontalHeaderLabels(t.Spalten);
    grid->setRowCount(int(t.Zeilen.size()));
    // Only cells with both a value and a heading are filled: with 3 headings, a row of 5 values
    // shows 3 cells and a row of 2 leaves the third cell empty. An empty table clears the grid to
    // zero rows and columns.
    for (int r = 0; r < t.Zeilen.size(); ++r)
        for (int c = 0; c < t.Zeilen.at(r).size() && c < t.Spalten.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(t.Zeilen.at(r).at(c)));
}

void TFormImport::sFilenameEdit1Change(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // Preview, layout text and start are reset before anything is read, so a file that fails or is
    // turned away leaves nothing importable behind.
    Zeige(m_flugbuch, {});
    Zeige(m_crewliste, {});
    Button1->setEnabled(false);
    m_layout->clear();
    // A file with the suffix db in any letter case, e.g. LOG.DB, stops here with the preview
    // empty.
    if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("DB"))
        return;
    try {
        // The layout is decided from the file's table names: layout A has a logbook and a crew
        // table, B only LOG.
        switch (FremdLayout(MdbTabellen(fileName))) {
        case TFremdLayout::A:
            Zeige(m_flugbuch, MdbTabelle(fileName, QStringLiteral("tbl_FlugBuch")));
            Zeige(m_crewliste, MdbTabelle(fileName, QStringLiteral("tbl_CrewList")));
            m_layout->setText(QStringLiteral("Tabellen tbl_FlugBuch und tbl_CrewList"));
            Button1->setEnabled(true);
            break;
        case TFremdLayout::B:
            Zeige(m_flugbuch, MdbTabelle(fileName, QStringLiteral("LOG")));
            m_layout->setText(QStringLiteral("Tabelle LOG"));
            Button1->setEnabled(true);
            break;
        case TFremdLayout::Keines:
            m_layout->setText(QStringLiteral("Keine bekannte Flugbuch-Tabelle"));
            break;
        }
    } catch (const EQuarnException& e) {
        // Only EQuarnException is reported here. Start is enabled only after every table of a
        // layout was read, so a failing read leaves it disabled.
        TDialogService::Meldung(e.Message(), windowTitle());
    }
}

void TFormImport::Button1Click()
{
    const QString file = sFilenameEdit1->text();
    // With start disabled or no file name, nothing is imported and only the end message appears.
    if (!Button1->isEnabled() || file.isEmpty()) {
        TDialogService::Meldung(QStringLiteral("Import beendet"), QStringLiteral("Import Flugbuch"));
        return;
    }
    TImportErgebnis ergebnis;
    LiesExterneDatenbank(file, ergebnis);
    ZeigeMeldungen(ergebnis);
}
