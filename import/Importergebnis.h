#pragma once
// What a reader hands back instead of showing it: the items it stored, the
// protocol text it wrote beside the file and the messages the user should
// read, in the order they arose. The caller shows them (ZeigeMeldungen), so
// that a reader runs the same under a window, a job or a test.
//
//   TImportErgebnis e = LiesBLZ68PDF("BLZ68.pdf");
//   e.Texte()     {"3 Zeilen aus BLZ68.pdf waren nicht lesbar ..."}
//   e.Titel       "BLZ68 einlesen"
//
// A message keeps the caption it was given: a roster's reader says its own
// trouble under its caption, the roster's save under "Import".

#include <QList>
#include <QString>
#include <QStringList>

struct TImportMeldung {
    QString Text;
    QString Titel;
};

struct TImportErgebnis {
    QString Titel;                  // caption of the reader's messages
    int Uebernommen = 0;            // items stored
    QString Protokoll;              // the protocol text, empty when the reader writes none
    QList<TImportMeldung> Meldungen;   // one message box each, in this order

    void Melde(const QString& aText) { Meldungen.push_back({aText, Titel}); }
    void Melde(const QString& aText, const QString& aTitel) { Meldungen.push_back({aText, aTitel}); }
    QStringList Texte() const;
};

// Shows every message of the result through the dialog service, one box
// each, in order, each with its caption.
void ZeigeMeldungen(const TImportErgebnis& aErgebnis);
