#pragma once
// "Import externe Datenbanken": the logbook of another program's Access
// file. Choosing the file shows its logbook table (and for the layout with
// a crew table that one too); "start" takes every row over (FremdFlugbuch.h).

#include "import/FremdFlugbuch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormImport : public QDialog {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* parent = nullptr);

    // The file chooser's filter to start with: 0 Access files, 1 all files.
    void SetFilterIndex(int index) { m_filter = index; }
    // Opens the file: its layout and tables are shown; "start" is enabled
    // when a known layout was found. A file that cannot be read is said.
    void sFilenameEdit1Change(const QString& fileName);
    void Button1Click();

    QLineEdit* sFilenameEdit1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void Waehlen();
    static void Zeige(QTableWidget* grid, const TFremdTabelle& tabelle);

    QLabel* m_layout = nullptr;
    QTableWidget* m_flugbuch = nullptr;
    QTableWidget* m_crewliste = nullptr;
    int m_filter = 0;
};
