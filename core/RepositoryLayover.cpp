/*
 * Keeps layover texts and file registrations in the tables layinfo and layover, running every
 * statement on one QSqlQuery. Each operation gets that query through Qry(), which reconnects when
 * needed and finishes the previous result, so a dataset handed out by one call ends with the next
 * call. Writers first look a row up, then update or insert on the same query; readers announce the
 * station first and then select. Stored section text is decoded, split into lines and turned into
 * paragraphs by the static helpers before it is shown.
 */
#include "core/RepositoryLayover.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "core/TextCodec.h"

#include <QSqlDriver>
#include <QSqlError>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Lines as the layover texts break them: CR LF, a lone CR or a lone LF; a
// break at the very end opens no further line.
QStringList SplitLines(const QString& text)
{
    // Example: "A\r\nB\rC\n" gives A, B, C, and "A\n\nB" gives A, an empty line, B, because every
    // break closes the line collected so far, even an empty one.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            // A CR directly followed by an LF is one break: the LF is skipped here, so it does not
            // close an extra empty line.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += ch;
        }
    }
    // Text after the last break, or text without any break, still becomes the final line.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

bool HasNonAscii(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() >= 0x80)
            return true;
    return false;
}

}   // namespace

TRepositoryLayover::TRepositoryLayover(QSqlQuery aQry, TVerbindung aVerbindung)
    : fQry(std::move(aQry)), fVerbindung(std::move(aVerbindung))
{
}

// When the callback is empty or yields no database, the closed query is kept and returned as it
// is. finish() releases the result of the previous operation, which also ends any dataset a caller
// still holds.
QSqlQuery& TRepositoryLayover::Qry()
{
    // A module that could not connect at its start connects on first use.
    if (!fQry.driver() || !fQry.driver()->isOpen()) {
        if (const std::optional<QSqlDatabase> db = fVerbindung ? fVerbindung() : std::nullopt)
            fQry = QSqlQuery(*db);
    }
    fQry.finish();
    return fQry;
}

void TRepositoryLayover::AddLaySection(const QString& aIATA, const QString& aSection, const QString& aSubsection,
                                       const QString& aInfo, int apos)
{
    // Both replacements are made on a copy before storing, the same as in ErsetzeLaySections.
    QString info = aInfo;
    info.replace(QStringLiteral("261\r]"), QStringLiteral("Tel."));
    info.replace(QStringLiteral(") +"), QStringLiteral("Tel. +"));

    // The lookup and the write are separate statements, with no transaction around them.
    QSqlQuery& q = Qry();
    // IS rather than =: a section without a subsection (NULL) is found as well,
    // instead of being added once more with every write.
    q.prepare(QStringLiteral("select * from layinfo\n"
                             "where( (IATA IS :pIATA) and (Section IS :pSection) and (SubSection IS :pSubSection))"));
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    q.bindValue(QStringLiteral(":pSection"), aSection);
    q.bindValue(QStringLiteral(":pSubSection"), aSubsection);
    if (!q.exec())
        return;
    // Only whether a row exists matters; the select is finished before the same query is prepared
    // for the write.
    const bool vorhanden = q.next();
    q.finish();
    if (vorhanden) {
        q.prepare(QStringLiteral("update layinfo set pos = :ppos, info = :pinfo\n"
                                 "where (IATA IS :pIATA) and (Section IS :pSection) and (SubSection IS :pSubSection)"));
    } else {
        q.prepare(QStringLiteral("insert into layinfo (IATA, Section, SubSection, pos, info)\n"
                                 "values (:pIATA, :pSection, :pSubSection, :ppos, :pinfo)"));
    }
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    q.bindValue(QStringLiteral(":pSection"), aSection);
    q.bindValue(QStringLiteral(":pSubSection"), aSubsection);
    q.bindValue(QStringLiteral(":ppos"), apos);
    q.bindValue(QStringLiteral(":pinfo"), info);
    q.exec();   // a failed write is dropped: the row keeps what it had
    q.finish();
}

bool TRepositoryLayover::ErsetzeLaySections(const QString& aIATA, const QList<TLaySection>& aSections)
{
    QSqlQuery& q = Qry();
    if (!q.driver() || !q.driver()->isOpen())
        return false;
    // The delete and the inserts run in one transaction; every early return skips Commit, and
    // leaving the block without it is what keeps the old rows.
    try {
        const std::optional<QSqlDatabase> db = fVerbindung ? fVerbindung() : std::nullopt;
        TSqlTransaction ta(db ? *db : QSqlDatabase());
        q.prepare(QStringLiteral("delete from layinfo where IATA = :pIATA"));
        q.bindValue(QStringLiteral(":pIATA"), aIATA);
        if (!q.exec())
            return false;
        q.finish();
        q.prepare(QStringLiteral("insert or replace into layinfo (IATA, Section, SubSection, pos, info)\n"
                                 "values (:pIATA, :pSection, :pSubSection, :ppos, :pinfo)"));
        for (const TLaySection& sec : aSections) {
            QString info = sec.Info;
            info.replace(QStringLiteral("261\r]"), QStringLiteral("Tel."));
            info.replace(QStringLiteral(") +"), QStringLiteral("Tel. +"));
            q.bindValue(QStringLiteral(":pIATA"), aIATA);
            q.bindValue(QStringLiteral(":pSection"), sec.Section);
            // NULL would make every row a key of its own.
            q.bindValue(QStringLiteral(":pSubSection"), sec.SubSection.isNull() ? QStringLiteral("") : sec.SubSection);
            q.bindValue(QStringLiteral(":ppos"), sec.Pos);
            q.bindValue(QStringLiteral(":pinfo"), info);
            if (!q.exec())
                return false;
        }
        q.finish();
        ta.Commit();
        return true;
    } catch (const EQuarnException&) {
        return false;
    }
}

void TRepositoryLayover::ResetVorhanden()
{
    QSqlQuery& q = Qry();
    if (!q.driver() || !q.driver()->isOpen())
        return;
    // Every row is marked absent in one statement; without an open connection nothing changes.
    q.prepare(QStringLiteral("update layover set Vorhanden = :pNein"));
    q.bindValue(QStringLiteral(":pNein"), SqlStorage::Bool(false));
    q.exec();   // a failure leaves the old marks: the next scan sets them again
    q.finish();
}

bool TRepositoryLayover::RegisterFile(const QString& aFileName, const QString& aIATA, TDateTime aDatum, bool& aOutdated)
{
    QSqlQuery& q = Qry();
    if (!q.driver() || !q.driver()->isOpen())
        return false;
    // Rows are found by file name or by station, so a renamed file of a known station still finds
    // the station's row.
    q.prepare(QStringLiteral("select rowid, Datname, Datum, Pending from layover\n"
                             "where (DatName = :pName) or (IATA = :pIATA)"));
    q.bindValue(QStringLiteral(":pName"), aFileName);
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    if (!q.exec())
        return false;
    struct TZeile {
        qint64 RowId;
        QString Datname;
        TDateTime Datum;
        bool Pending;
    };
    // All rows are read before any update, because the updates run on the same query and would end
    // this result.
    QList<TZeile> zeilen;
    while (q.next())
        zeilen.append({q.value(0).toLongLong(), q.value(1).toString(), DateOf(SqlStorage::ToDateTime(q.value(2))),
                       SqlStorage::ToBool(q.value(3))});
    q.finish();
    // Only the day counts: both the file's date and the stored one are cut with DateOf before they
    // are compared.
    const TDateTime datei = DateOf(aDatum);
    if (zeilen.isEmpty()) {
        q.prepare(QStringLiteral("insert into layover (IATA, Datname, Datum, Vorhanden, Laden, Pending)\n"
                                 "values (:pIATA, :pName, :pDatum, :pJa, :pJa, :pJa)"));
        q.bindValue(QStringLiteral(":pIATA"), aIATA);
        q.bindValue(QStringLiteral(":pName"), aFileName);
        q.bindValue(QStringLiteral(":pDatum"), SqlStorage::Datum(datei));
        q.bindValue(QStringLiteral(":pJa"), SqlStorage::Bool(true));
        const bool ok = q.exec();
        q.finish();
        return ok;
    }
    bool result = false;
    for (const TZeile& z : zeilen) {
        // A row dated later than the file stays untouched; aOutdated is only ever set here, never
        // cleared, so its value on entry carries through.
        if (datei < z.Datum) {
            aOutdated = true;
            result = false;
            continue;
        }
        // Example: the row holds file F for day 100 and is not Pending. Registering F for day 100
        // only marks it present and gives false; F for day 102 rewrites the name and day, sets
        // Pending and gives true.
        const bool unveraendert = z.Datname == aFileName && datei == z.Datum && !z.Pending;
        if (unveraendert) {
            q.prepare(QStringLiteral("update layover set Vorhanden = :pJa where rowid = :pRow"));
        } else {
            q.prepare(QStringLiteral("update layover set Vorhanden = :pJa, Datname = :pName, Datum = :pDatum,\n"
                                     "Pending = :pJa where rowid = :pRow"));
            q.bindValue(QStringLiteral(":pName"), aFileName);
            q.bindValue(QStringLiteral(":pDatum"), SqlStorage::Datum(datei));
        }
        q.bindValue(QStringLiteral(":pJa"), SqlStorage::Bool(true));
        q.bindValue(QStringLiteral(":pRow"), z.RowId);
        const bool ok = q.exec();
        q.finish();
        if (!ok)
            return false;
        // Each row overwrites the result, so with two rows an unchanged second row gives false
        // even when the first one was rewritten.
        result = !unveraendert;
    }
    return result;
}

void TRepositoryLayover::StoreLayover(const QString& aIATA, const QString& aFileName, TDateTime aDatum)
{
    if (aIATA.trimmed().isEmpty())
        return;
    QSqlQuery& q = Qry();
    if (!q.driver() || !q.driver()->isOpen())
        return;
    q.prepare(QStringLiteral("select rowid from layover where IATA = :pIATA"));
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    if (!q.exec())
        return;
    // Only the station picks the row; if several rows share it, the first one returned is
    // rewritten.
    const bool vorhanden = q.next();
    const qint64 rowid = vorhanden ? q.value(0).toLongLong() : 0;
    q.finish();
    // The update sets the station, name and day, marks the row present and to be loaded, and
    // clears Pending; an insert gets the same values.
    if (vorhanden) {
        q.prepare(QStringLiteral("update layover set IATA = :pIATA, Datname = :pName, Datum = :pDatum,\n"
                                 "Vorhanden = :pJa, Laden = :pJa, Pending = :pNein where rowid = :pRow"));
        q.bindValue(QStringLiteral(":pRow"), rowid);
    } else {
        q.prepare(QStringLiteral("insert into layover (IATA, Datname, Datum, Vorhanden, Laden, Pending)\n"
                                 "values (:pIATA, :pName, :pDatum, :pJa, :pJa, :pNein)"));
    }
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    q.bindValue(QStringLiteral(":pName"), aFileName);
    q.bindValue(QStringLiteral(":pDatum"), SqlStorage::Datum(DateOf(aDatum)));
    q.bindValue(QStringLiteral(":pJa"), SqlStorage::Bool(true));
    q.bindValue(QStringLiteral(":pNein"), SqlStorage::Bool(false));
    q.exec();   // a failed write keeps the old row
    q.finish();
}

void TRepositoryLayover::CheckNeedUpdatePending(const QString& aIATA)
{
    TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_update, aIATA);
}

bool TRepositoryLayover::ExistsLayover(const QString& aIATA)
{
    CheckNeedUpdatePending(aIATA);
    QSqlQuery& q = Qry();
    q.prepare(QStringLiteral("select * from layover\nwhere IATA = :pIATA"));
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    // Only the first row of the station is read; a failed select, or no row at all, gives false.
    if (!q.exec() || !q.next())
        return false;
    return SqlStorage::ToBool(q.value(QStringLiteral("Vorhanden")));
}

bool TRepositoryLayover::ExistsNewerLayover(const QString& afile, TDateTime aDatum)
{
    CheckNeedUpdatePending(afile);
    QSqlQuery& q = Qry();
    q.prepare(QStringLiteral("select * from layover\nwhere (Datname = :pName) or (IATA = :pIATA)"));
    // The same text is bound both as file name and as station, so either kind of caller finds the
    // row.
    q.bindValue(QStringLiteral(":pName"), afile);
    q.bindValue(QStringLiteral(":pIATA"), afile);
    if (!q.exec() || !q.next())
        return false;
    if (!SqlStorage::ToBool(q.value(QStringLiteral("Vorhanden"))))
        return false;
    // The first matching row decides. The comparison is in milliseconds, so the time of day in
    // aDatum takes part, and an equal value counts as newer.
    return DateTimeToMSecs(SqlStorage::ToDateTime(q.value(QStringLiteral("Datum")))) >= DateTimeToMSecs(aDatum);
}

QSqlQuery& TRepositoryLayover::OpenSections(const QString& aIATA, const QString& aSectionPattern)
{
    CheckNeedUpdatePending(aIATA);
    QSqlQuery& q = Qry();
    // The pattern goes to LIKE, where % stands for any run of characters, so "%Abflug%" finds
    // every section whose name contains that word.
    q.prepare(QStringLiteral("select * from layinfo\nwhere IATA = :pIATA and Section LIKE :pSection"));
    q.bindValue(QStringLiteral(":pIATA"), aIATA);
    q.bindValue(QStringLiteral(":pSection"), aSectionPattern);
    // The query is executed but not advanced before it goes to the caller; if exec fails, next()
    // on it gives false and the caller sees no sections.
    q.exec();
    return q;
}

QSqlQuery& TRepositoryLayover::GetDSAusreise(const QString& aIATA)
{
    return OpenSections(aIATA, QStringLiteral("%Abflug%"));
}

QSqlQuery& TRepositoryLayover::GetDSEinreise(const QString& aIATA)
{
    return OpenSections(aIATA, QStringLiteral("%Ankunft%"));
}

QString TRepositoryLayover::SectionsText(QSqlQuery& ds, bool axml)
{
    QString result;
    // The dataset is read to its end and then finished, so the shared query is free for the next
    // operation.
    while (ds.next()) {
        result += ds.value(QStringLiteral("SubSection")).toString() + kCRLF;
        result += FormatLayInfo(DecodeInfo(ds.value(QStringLiteral("info")).toString()), axml) + kCRLF + kCRLF;
    }
    ds.finish();
    return result;
}

QString TRepositoryLayover::GetAusreise(const QString& aIATA, bool axml)
{
    return SectionsText(GetDSAusreise(aIATA), axml);
}

QString TRepositoryLayover::GetEinreise(const QString& aIATA, bool axml)
{
    return SectionsText(GetDSEinreise(aIATA), axml);
}

QString TRepositoryLayover::GetHotel(const QString& aIATA, bool axml)
{
    QSqlQuery& q = OpenSections(aIATA, QStringLiteral("%Übernachtung%"));
    QString info;
    if (q.next())
        info = DecodeInfo(q.value(QStringLiteral("info")).toString());
    q.finish();
    // Lone CRs become CR LF before formatting; with no section, the empty text still goes through
    // FormatLayInfo.
    return FormatLayInfo(CRToCRLF(info), axml);
}

QString TRepositoryLayover::FormatLayInfo(const QString& text, bool html)
{
    const QChar dq = QLatin1Char('"');
    QString s = text;
    // Example: "A","newline","B" becomes "A\rnewline\rB" with its outer quotes, then loses the
    // leading quote; the trailing quote goes below, leaving the lines A, newline and B.
    s.replace(QStringLiteral("\",\""), QStringLiteral("\r"));
    s.replace(QStringLiteral("\",newline,\""), QStringLiteral("\rnewline\r"));
    if (s.startsWith(dq))
        s.remove(0, 1);
    const qsizetype firstQuote = s.indexOf(dq);
    // The closing quote is dropped only when the first quote left is the last character; a text
    // that still holds a quote inside keeps its final one.
    if (firstQuote >= 0 && firstQuote == s.size() - 1)
        s.chop(1);

    QString result = QStringLiteral("<p>");
    const QChar feldEnde(6);
    for (QString line : SplitLines(s)) {
        const QString feld = SplitToken(line, feldEnde);
        if (line.isEmpty())
            line = feld;
        const bool zahl = StrToIntDef(feld, 0) != 0;
        // In the example, A and B are added as " A" and " B", and newline closes the paragraph:
        // "<p> A</p><p> B</p>". Without html the tags go, which gives " A\r\n B\r\n" before
        // TrimBlanks.
        if (zahl || line != QLatin1String("newline"))
            result += QLatin1Char(' ') + line;
        else
            result += QStringLiteral("</p><p>");
    }
    result += QStringLiteral("</p>");
    if (!html) {
        result.remove(QStringLiteral("<p>"));
        result.replace(QStringLiteral("</p>"), kCRLF);
    }
    return TrimBlanks(result);
}

QString TRepositoryLayover::DecodeInfo(const QString& stored)
{
    // Only a text whose Windows-1252 bytes form UTF-8 with at least one
    // multi-byte character was garbled on the way in; any other text,
    // "Übernachtung" among them, is already what it says.
    if (!HasNonAscii(stored))
        return stored;
    // A character outside Windows-1252, or bytes that are not valid UTF-8, leave the text as it
    // was stored.
    QByteArray bytes;
    if (!TextCodec::ToWindows1252(stored, bytes) || !TextCodec::IsValidUtf8(bytes))
        return stored;
    return QString::fromUtf8(bytes);
}

QString TRepositoryLayover::CRToCRLF(const QString& text)
{
    // Example: "a\rb\r\nc\r" becomes "a\r\nb\r\nc\r\n"; a CR at the very end also gets its LF.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    return out;
}
