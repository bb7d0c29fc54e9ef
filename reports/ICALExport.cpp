/*
 * Builds an iCalendar (version 2.0, method PUBLISH) in memory and writes it as one file. Connect
 * must run first: it creates the calendar and the storage and resets the UID counts, the error
 * text and the written flag. SaveIt adds one event per entry and ignores entries when there is no
 * calendar. Save moves the calendar into the storage and writes the file. Disconnect frees both
 * and names the file only if the write succeeded. Bodies pass through OhneFettdruck, then
 * EscapeICalText; subjects pass through EscapeICalText only.
 */
#include "reports/ICALExport.h"

#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "import/VCalEntity.h"
#include "import/VCalendar.h"
#include "import/VObjStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The .invalid top-level domain is reserved, so these UIDs cannot collide with those of a real
// host.
const QString TICALExport::UidDomain = QStringLiteral("quarnlog.invalid");
const QString TICALExport::ProdId = QStringLiteral("-//Quarnlog//Quarnlog Flugbuch//DE");

// Example: "a,b\r\nc" becomes "a\,b\nc". The CR turns into the two characters backslash and n, and
// the LF after it is dropped, so a CRLF break counts once. A lone LF vanishes without any break.
QString EscapeICalText(const QString& text)
{
    QString r;
    r.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case ',': r += QStringLiteral("\\,"); break;
        case ';': r += QStringLiteral("\\;"); break;
        case '\\': r += QStringLiteral("\\\\"); break;
        case '\r': r += QStringLiteral("\\n"); break;
        case '\n': break;
        default: r += c;
        }
    }
    return r;
}

// Only a body that starts with <b> is changed: that tag and the first </b> after it are removed,
// e.g. "<b>LH400</b>\rFRA" gives "LH400\rFRA". Without a </b> the remaining text stays as it is.
QString OhneFettdruck(const QString& body)
{
    const QString an = QStringLiteral("<b>");
    const QString aus = QStringLiteral("</b>");
    if (!body.startsWith(an))
        return body;
    QString text = body.mid(an.size());
    const qsizetype ende = text.indexOf(aus);
    if (ende >= 0)
        text.remove(ende, aus.size());
    return text;
}

TICALExport::TICALExport() = default;
TICALExport::~TICALExport() = default;

QString TICALExport::Dateiname() const
{
    // An empty FOrdner falls back to the configured path on each call, so a changed setting takes
    // effect.
    const QString ordner = FOrdner.isEmpty() ? Einstellungen().Path.ICAL : FOrdner;
    return QDir(ordner).filePath(FParam.fname);
}

bool TICALExport::Connect()
{
    // Replaces any calendar and storage of an earlier run, dropping entries not yet saved.
    FCalendar = std::make_unique<TVCalendar>();
    FCalendar->VVersion = QStringLiteral("2.0");
    FCalendar->VProdID = ProdId;
    FCalendar->VMethode = QStringLiteral("PUBLISH");
    iStorage = std::make_unique<TVObjStorage>();
    FUids.clear();
    FFehler.clear();
    FGeschrieben = false;
    Info(QStringLiteral("Verbunden"));
    return true;
}

void TICALExport::SaveIt(TExportItem& item)
{
    // Before Connect, or after Save has moved the calendar into the storage, entries are ignored.
    if (!FCalendar)
        return;
    Info(ExportKategorie(item.typ) + QLatin1Char(' ')
         + FormatDateTime(QStringLiteral("dd.mmm.yy - hh:nn"), item.UTCStart()) + QLatin1Char(' ') + item.asubject
         + QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn - dd.mmm.yy"), item.UTCEnde()));

    auto ev = std::make_unique<TVCalEntity>(TVType::tenVEvent);
    // Whole-day entries carry dates only (VALUE=DATE) with an exclusive end, the day after the
    // last; timed entries carry UTC times.
    if (item.WholeDay()) {
        ev->VDtStart.SetDateTime(item.ErsterTag());
        ev->VDtStart.SetPropertyParams({QStringLiteral("VALUE=DATE")});
        ev->VDtEnd.SetDateTime(item.TagNachLetztem());
        ev->VDtEnd.SetPropertyParams({QStringLiteral("VALUE=DATE")});
    } else {
        ev->VDtStart.SetDateTime(item.UTCStart());
        ev->VDtStart.SetIsUtc(true);
        ev->VDtEnd.SetDateTime(item.UTCEnde());
        ev->VDtEnd.SetIsUtc(true);
    }
    ev->VDTStamp.SetDateTime(Clock::Date());
    ev->VDTStamp.SetIsUtc(true);

    // Entries of one minute (two birthdays of a day) must not share a UID,
    // or a calendar keeps only the last of them.
    QString uid = FormatDateTime(QStringLiteral("yyyymmddhhnn"), item.UTCStart());
    // n is 1 for the first entry of a minute, so only later ones get a suffix.
    const int n = ++FUids[uid];
    if (n > 1)
        uid += QStringLiteral("-%1").arg(n);
    ev->VUID.SetPropertyValue(uid + QLatin1Char('@') + UidDomain);

    // The cleaned text is written back into the item, so the caller sees the escaped body
    // afterwards.
    item.aBody = EscapeICalText(OhneFettdruck(item.aBody));
    ev->VDescription.SetPropertyValue(item.aBody);
    ev->VCategories.SetPropertyValue(ExportKategorie(item.typ));
    ev->VSummary.SetPropertyValue(EscapeICalText(item.asubject));
    FCalendar->Add(std::move(ev));
    QCoreApplication::processEvents();
}

void TICALExport::Save()
{
    if (!iStorage || !FCalendar)
        return;
    const QString datei = Dateiname();
    // From here FCalendar is empty, so later SaveIt calls are ignored and a second Save returns at
    // its first check.
    iStorage->Add(std::move(FCalendar));
    if (!QDir().mkpath(QFileInfo(datei).absolutePath())) {
        FFehler = QStringLiteral("Der Ordner für die Datei \"%1\" kann nicht angelegt werden.").arg(datei);
        Info(FFehler);
        return;
    }
    // Only a write that ends without an EQuarnException sets FGeschrieben; exceptions of other
    // types are not caught here.
    try {
        iStorage->SaveToFile(datei);
        FGeschrieben = true;
    } catch (const EQuarnException&) {
        FFehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(datei);
        Info(FFehler);
    }
}

void TICALExport::Disconnect()
{
    // After Save the calendar pointer is already empty; resetting it again does nothing.
    iStorage.reset();
    FCalendar.reset();
    if (FGeschrieben)
        Info(QStringLiteral("Datei erzeugt: ") + Dateiname());
}
