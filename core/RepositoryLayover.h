#pragma once
// The layover information per station in the common database: the sections
// of a station's layover document (table layinfo) and the documents known
// (table layover). One repository lives as long as the common database module
// (RepositoryLayover() in Datacom.h).
//
// Every read first announces the station on the bus (TLayoverMessage,
// ly_update): a layover file of that station that is still waiting is then
// analysed into the tables before the read goes on.
//
//   repo.AddLaySection("JFK", "Abflug", "Check-in", "\"Terminal 1\",\"newline\",\"3 h vorher\"", 1);
//   repo.GetAusreise("JFK", false)
//       -> "Check-in\r\nTerminal 1\r\n 3 h vorher\r\n\r\n"
//
// Texts are stored as they are (UTF-8 in the file) and read back as they
// are; only a text that was once stored as UTF-8 bytes taken for
// Windows-1252 characters ("Ãœbernachtung") is repaired when read.

#include "core/DateTime.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>

class TRepositoryLayover {
public:
    // The connection of the common database module as it is now; none while
    // there is no module. The module hands it in, so that the repository
    // need not know the module.
    using TVerbindung = std::function<std::optional<QSqlDatabase>()>;

    // The query is the repository's own and is reused by every operation:
    // the dataset that GetDSAusreise/GetDSEinreise give is valid until the
    // next call. A query whose connection is closed is made anew from
    // aVerbindung when it is used.
    explicit TRepositoryLayover(QSqlQuery aQry, TVerbindung aVerbindung = {});
    TRepositoryLayover(const TRepositoryLayover&) = delete;
    TRepositoryLayover& operator=(const TRepositoryLayover&) = delete;

    // One section of a layover document, as an analysis found it.
    struct TLaySection {
        QString Section;
        QString SubSection;
        QString Info;
        int Pos = 0;
    };

    // Inserts or updates the row of (station, section, subsection); a failing
    // write is dropped without a message.
    void AddLaySection(const QString& aIATA, const QString& aSection, const QString& aSubsection,
                       const QString& aInfo, int apos);

    // The station's sections become exactly these, all or none: a section the
    // document no longer has goes. Of two sections with the same section and
    // subsection the later one stays. False (the old rows kept) when the
    // database refuses.
    bool ErsetzeLaySections(const QString& aIATA, const QList<TLaySection>& aSections);

    // ---- the known layover files (table layover) ----

    // Every row counts as not present until a scan finds its file again.
    void ResetVorhanden();
    // Registers a file of the layover folder under its name and station:
    //   no row yet                          -> a new row, Pending; true
    //   a row dated after the file          -> aOutdated, row untouched; false
    //   same name and day, not Pending      -> only Vorhanden set again; false
    //   otherwise                           -> name and day taken over, Pending; true
    // Every row found by name or by station is handled; the last one decides.
    // False without a database.
    bool RegisterFile(const QString& aFileName, const QString& aIATA, TDateTime aDatum, bool& aOutdated);
    // The station's row after its file was analysed: present, not Pending. A
    // failing write keeps the old row.
    void StoreLayover(const QString& aIATA, const QString& aFileName, TDateTime aDatum);

    // Sends TLayoverMessage(ly_update, aIATA) without sender; aIATA is a
    // station code or a layover file name.
    void CheckNeedUpdatePending(const QString& aIATA);

    // Whether a present layover document of the station is known.
    bool ExistsLayover(const QString& aIATA);
    // Whether the document (by file name or station code) is present and dated aDatum or later.
    bool ExistsNewerLayover(const QString& afile, TDateTime aDatum);

    // The departure ("Abflug") or arrival ("Ankunft") sections of the station.
    QSqlQuery& GetDSAusreise(const QString& aIATA);
    QSqlQuery& GetDSEinreise(const QString& aIATA);

    // Each section as its subsection, CR LF, the formatted text and two CR LF.
    QString GetAusreise(const QString& aIATA, bool axml = false);
    QString GetEinreise(const QString& aIATA, bool axml = false);
    // The hotel ("Übernachtung") section as formatted text; empty without one
    // (with axml "<p></p>").
    QString GetHotel(const QString& aIATA, bool axml = false);

    // The paragraph conversion of a stored section text:
    //   "A","newline","B"  ->  html false: "A\r\n B"   html true: "<p> A</p><p> B</p>"
    // A line may begin with a number field ended by the character 6: a
    // non-zero number keeps a following "newline" as a word.
    static QString FormatLayInfo(const QString& text, bool html);
    // The stored text as it is meant to be read (see above).
    static QString DecodeInfo(const QString& stored);
    // Every carriage return not followed by a line feed gets one.
    static QString CRToCRLF(const QString& text);

private:
    QSqlQuery& Qry();
    QSqlQuery& OpenSections(const QString& aIATA, const QString& aSectionPattern);
    QString SectionsText(QSqlQuery& ds, bool axml);

    QSqlQuery fQry;
    TVerbindung fVerbindung;
};
