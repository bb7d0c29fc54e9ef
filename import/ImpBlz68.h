#pragma once
// The BLZ68 credit table as the airline publishes it in a PDF: one printed
// row per route and validity, read by the left edge of each text item.
//
//   left  <150      150-220  220-330  330-450  521-620      620-730
//         "E190"    "FRA"    "MUC"    "1:05"   "01.11.2024" "29.03.2025"
//   -> FRA MUC, group 3, 1:05, 01.11.2024 - 29.03.2025; the "till" item ends the row
//
// Group 0 ("A320" or anything else), 1 "B737", 3 "E190". Stored with the
// day type group + 1 in winter, group + 7 when the day after "from" lies in
// summer time (E190: 4 or 10). Items at top 110 and above the page's header
// line, and at top 1180 and below (the footer), are not read.
//
// The protocol (the PDF's name with ".txt", beside it) has one line per row:
//
//   "FRA MUC 3 01:05:00 01.11.2024 29.03.2025"
//
// and a row whose time or dates cannot be read is listed as not taken:
//
//   "FRA MUC 3 1;05 01.11.2024 29.03.2025 nicht übernommen: Zeit \"1;05\" unlesbar"

#include "import/Importergebnis.h"
#include "import/PDFImport.h"

#include "core/DateTime.h"

#include <QString>

#include <vector>

class TImpBlz68 {
public:
    QString von;
    QString nach;
    TDateTime from = 0;
    TDateTime till = 0;
    int Typ = 0;          // aircraft group
    TDateTime blz68 = 0;  // the credit as a time of day

    // The texts as printed, and why the row cannot be stored (empty: it can).
    QString sblz68, sfrom, still;
    QString Fehler;

    // The day type stored: group + 7 in summer, + 1 in winter.
    int Tagestyp() const;
    QString ProtokollZeile() const;
};

// The rows of a converted credit table, in page order.
std::vector<TImpBlz68> LiesBlz68(const TPdfDokument& aDoc);
// One line per row, each ending in CR LF.
QString Blz68Protokoll(const std::vector<TImpBlz68>& aZeilen);

// Converts, reads, writes the protocol and stores the rows that can be
// (SpeichereBLZ68). A file that cannot be converted or holds no table row
// changes nothing and says why (caption "BLZ68 einlesen"); the messages are
// in the result, not shown.
TImportErgebnis LiesBLZ68PDF(const QString& fileName);
// The same with its messages shown.
void ImportBLZ68PDF(const QString& fileName);
