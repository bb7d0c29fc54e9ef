#pragma once
// What a reader hands back instead of showing it: the items it stored, the
// protocol text it wrote beside the file and the messages the user should
// read, in the order they arose. The caller shows them (ZeigeMeldungen), so
// that a reader runs the same under a window, a job or a test.
//
//   TImportErgebnis e = LiesBLZ68PDF("BLZ68.pdf");
//   e.Meldungen   {"3 Zeilen aus BLZ68.pdf waren nicht lesbar ..."}
//   e.Titel       "BLZ68 einlesen"

#include <QString>
#include <QStringList>

struct TImportErgebnis {
    QString Titel;          // caption of the messages
    int Uebernommen = 0;    // items stored
    QString Protokoll;      // the protocol text, empty when the reader writes none
    QStringList Meldungen;  // one message box each, in this order

    void Melde(const QString& aText) { Meldungen << aText; }
};

// Shows every message of the result through the dialog service, one box
// each, in order, with the result's caption.
void ZeigeMeldungen(const TImportErgebnis& aErgebnis);
