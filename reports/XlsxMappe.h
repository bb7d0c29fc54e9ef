#pragma once
// A workbook being written with libxlsxwriter, for the exports and the tax
// workbooks: the sheets, the cell formats made once each, and closing with
// the library's reason when the file cannot be written. Nothing is on disk
// before Schliessen; a workbook let go without it is dropped unwritten.
//
//   TXlsxMappe m(datei);
//   lxw_worksheet* ws = m.NeuesBlatt("Fahrten 2020");
//   worksheet_write_number(ws, 0, 0, datum, m.Format("dd.mm.yyyy", false));
//   QString fehler;
//   if (!m.Schliessen(fehler)) ... tell the user the reason

#include <QByteArray>
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TXlsxMappe {
public:
    explicit TXlsxMappe(const QString& datei);
    ~TXlsxMappe();
    TXlsxMappe(const TXlsxMappe&) = delete;
    TXlsxMappe& operator=(const TXlsxMappe&) = delete;

    // False when the library could not start the workbook, or after Schliessen.
    bool Offen() const { return FWb != nullptr; }
    // A new sheet of that name; null when the workbook is not open.
    lxw_worksheet* NeuesBlatt(const QString& name);
    // The format with that number format (none: null) and bold or not, made
    // on first use and the same object after that.
    lxw_format* Format(const char* zahlFormat, bool fett);
    // Writes the file. False with the library's reason when it could not.
    bool Schliessen(QString& aFehler);

private:
    lxw_workbook* FWb = nullptr;
    QHash<QByteArray, lxw_format*> FFormate;
};
