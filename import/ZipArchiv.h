#pragma once
// Reads members of a zip archive (an .xlsx workbook) with zlib alone: the
// spreadsheet writer brings its own zip functions, and a second zip library
// in the same program would take their place.
//
//   TZipArchiv zip;
//   zip.Oeffne("mappe.xlsx");               false: no zip archive
//   zip.Lies("xl/workbook.xml", daten)      false: no such member or damaged
//
// Every offset and length read from the file is checked before use; a member
// larger than kMaxGroesse is refused.
#include <QByteArray>
#include <QString>

class TZipArchiv {
public:
    static constexpr qint64 kMaxGroesse = 256LL * 1024 * 1024;

    bool Oeffne(const QString& fileName);
    // The member's content; names compare without regard to case.
    bool Lies(const QString& name, QByteArray& daten) const;

private:
    QByteArray m_z;
    qsizetype m_verzeichnis = 0;
    int m_anzahl = 0;
};
