/*
 * Builds the caption, the small info text and the mini-HTML note of one logbook row in the touch
 * list. The factory picks a decorator by the leg's duty type. The base decorator gives the caption
 * and the shared first line. The flight decorator adds a second line: actual times on their delay
 * tint, landing mark, registration, block time, BZW68 and crew, plus the hotel on a further line.
 * Items within a line are placed by IND tags every 50 px.
 */
#include "ui/EinsatzListBoxItem.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/BasetimeObject.h"
#include "model/Flugbuchitem.h"

#include <algorithm>
#include <cmath>

namespace {

QString HhNn(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn"), t);
}

TColor WinRGB(int r, int g, int b)
{
    return QColorToWinColor(QColor(r, g, b));
}

// The list's indent tag; the text after it starts at pixel x of the row.
QString Ind(int x)
{
    return QStringLiteral("<IND x=\"%1\">").arg(x);
}

}   // namespace

TEinsatzListBoxItem::TEinsatzListBoxItem(const TFlugbuchitem& aFlug, TColor aBasicBkColor)
    : fFlug(&aFlug), fBasicBKColor(aBasicBkColor)
{
}

QString TEinsatzListBoxItem::Caption() const
{
    return fFlug->FormatCaption();
}

QString TEinsatzListBoxItem::ErsteZeile(const QString& aMuster) const
{
    return QStringLiteral("<B>") + fFlug->Von + QStringLiteral("</B>") + Ind(50) + HhNn(fFlug->Plan()->UTCStart())
        + Ind(100) + HhNn(fFlug->Plan()->UTCEnde()) + Ind(150) + QStringLiteral("<B>") + fFlug->Nach
        + QStringLiteral("</B>") + Ind(200) + aMuster + Ind(250) + HhNn(fFlug->FlugzeitPlanned());
}

// Times are in days, so d = 1 is 24 h. Planned 23:50, actual 00:05 stored on the planned day: d =
// -0.9896, beyond half a day, so it is negated to 0.9896 and turned into 1 - 0.9896 = 0.0104,
// which is 15 minutes late. An early time stored on the next day (d = 0.9) becomes -0.9 and gets
// no tint.
QString TEinsatzListBoxItem::DelayFarbe(TDateTime aIst, TDateTime aPlan, TColor aBasicBkColor)
{
    double d = aIst - aPlan;
    // More than half a day apart: the actual time lies across midnight from the planned one.
    if (std::abs(d) > 0.5) {
        d = -d;
        if (d > 0)
            d = 1 - d;
    }
    TColor farbe = aBasicBkColor;
    if (d > 0) {
        // The tint grows linearly up to 50 minutes. At 10 minutes late, a = 0.2 and c = 51, so the
        // mixed-in colour is (255, 204, 179). From 50 minutes on, c = 255 and g is held at 25, so
        // blue is 0.
        const double a = std::min(TimeToMin(d) / 50.0, 1.0);
        const int c = static_cast<int>(std::nearbyint(a * 255));
        const int g = std::max(255 - c, 25);
        farbe = MixColors(aBasicBkColor, WinRGB(255, g, g - 25), 50);
    }
    const QColor q = WinColorToQColor(farbe);
    // Two upper-case hex digits per channel, padded with zeros, as the note's bgcolor attribute
    // needs.
    return QStringLiteral("#%1%2%3")
        .arg(q.red(), 2, 16, QLatin1Char('0'))
        .arg(q.green(), 2, 16, QLatin1Char('0'))
        .arg(q.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A deadhead leg lists captain, SF/FO and purser as they are. Otherwise empty FE and AC are
// skipped, and so is the user's own position (FO or PUR). The steps below remove the separators
// that empty names leave behind.
QString TEinsatzListBoxItem::CrewText(const TFlugbuchitem& aFlug)
{
    const TCrewList* crew = aFlug.CrewListe();
    if (!crew || crew->Count() == 0)
        return {};
    const QString trenner = QStringLiteral("; ");
    QString s;
    if (aFlug.DH) {
        s = crew->Cpt() + trenner + crew->SFOFO() + trenner + crew->Purser();
    } else {
        const QString cpt = crew->Cpt();
        s = cpt;
        if (!cpt.isEmpty())
            s += trenner;
        s += crew->SFOFO() + trenner;
        if (AktPosition() != QLatin1String("FO"))
            s += crew->FO() + trenner;
        if (const QString fe = crew->FE(); !fe.isEmpty())
            s += fe + trenner;
        if (const QString ac = crew->AC(); !ac.isEmpty())
            s += ac + trenner;
        if (AktPosition() != QLatin1String("PUR"))
            s += crew->Purser();
    }
    s = s.trimmed();
    // "Cpt; SF; " is trimmed to "Cpt; SF;" and chopped to "Cpt; SF".
    while (s.endsWith(QLatin1Char(';'))) {
        s.chop(1);
        s = s.trimmed();
    }
    // Removing the "; " of "; ;" turns "A; ; B" into "A; B", one empty name at a time.
    for (qsizetype i = s.indexOf(QLatin1String("; ;")); i >= 0; i = s.indexOf(QLatin1String("; ;")))
        s.remove(i, 2);
    if (s.startsWith(trenner))
        s.remove(0, 2);
    if (s.isEmpty())
        s = crew->All();
    return s;
}

QString TFlugListboxItem::Info() const
{
    return fFlug->FormatBuchung();
}

QString TFlugListboxItem::Note() const
{
    // Credits and crew functions depend on the profile of the leg's day; the
    // program's own profile stays as it was.
    TProfilStatusScope profil;
    SetProfilDatum(fFlug->Plan()->UTCStartdatum());

    // The aircraft type falls back to the registration field when no type is stored.
    const QString muster = fFlug->Muster.isEmpty() ? fFlug->AC : fFlug->Muster;
    QString s = ErsteZeile(muster) + QStringLiteral("<BR>");
    const TBasetimeObject* ist = fFlug->Ist();
    // The actual times appear only once an actual start time is recorded.
    if (ist->UTCStartzeit() != 0) {
        const QString font = QStringLiteral("<FONT size = \"10\" bgcolor=\"");
        s += Ind(50) + font + DelayFarbe(ist->UTCStart(), fFlug->Plan()->UTCStart(), fBasicBKColor)
            + QStringLiteral("\">") + HhNn(ist->UTCStart()) + QStringLiteral("</FONT>");
        s += Ind(100) + font + DelayFarbe(ist->UTCEnde(), fFlug->Plan()->UTCEnde(), fBasicBKColor)
            + QStringLiteral("\">") + HhNn(ist->UTCEnde()) + QStringLiteral("</FONT>");
    }
    if (fFlug->Gelandet > 0)
        s += Ind(150) + QStringLiteral("<FONT color=\"#2F913B\">LDG</FONT>");
    s += Ind(200) + fFlug->KZ;
    if (fFlug->Flugzeit() > 0)
        s += Ind(250) + HhNn(fFlug->Flugzeit());
    if (const double bzw68 = fFlug->BZW68(); bzw68 > 0)
        s += Ind(300) + QString::asprintf("%5.2f", bzw68).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    if (const QString crew = CrewText(*fFlug); !crew.isEmpty())
        s += QStringLiteral("<FONT size =\"8\">") + Ind(350) + crew + QStringLiteral("</FONT>");
    if (const QString hotel = fFlug->Hotel(); !hotel.isEmpty())
        s += QStringLiteral("<BR><FONT size = \"8\">") + hotel + QStringLiteral("</FONT>");
    return s;
}

QString TDienstListboxItem::Note() const
{
    return ErsteZeile(QString());
}

// Flights, simulator and training get the two-line note, the duties without flying get the first
// line only, and every other type shows just its caption.
std::shared_ptr<IEinsatzListBoxitem> TEinsatzListBoxItemFactory::CreateDecorator(const TFlugbuchitem& aFlug,
                                                                                 TColor aBasicBkColor)
{
    switch (aFlug.Typ) {
    case etEinsatz:
    case etSimulator:
    case etAusbildung:
        return std::make_shared<TFlugListboxItem>(aFlug, aBasicBkColor);
    case etEmergency:
    case etDienstlich:
    case etMedical:
    case etReserve:
        return std::make_shared<TDienstListboxItem>(aFlug, aBasicBkColor);
    default:
        return std::make_shared<TEinsatzListBoxItem>(aFlug, aBasicBkColor);
    }
}
