#pragma once
// Duties whose texts hold umlauts, Greek or Polish letters, commas and
// semicolons, and the subject and body every calendar target is given for
// them (lines ending CR LF, as the entries are built): the mail program's
// store and the Google calendar get these texts, the iCalendar file the same
// without the bold marks (OhneMarken).
//
//   FlugMitCrew("ΠΑΠΑΔΟΠΟΥΛΟΣ")   LH400 FRA-JFK 10.01.2021 08:05-16:40 UTC, B744,
//                                  crew CP 123456 MÜLLER Jörg, FO 654321 ΠΑΠΑΔΟΠΟΥΛΟΣ Nikolaos
//   Seminar("Schulung in Łódź")    ground duty SEM at FRA 14.01.2021 08:00-16:00 UTC

#include "tests/model/UmlaufFixture.h"

#include "model/CrewList.h"
#include "reports/ExportItem.h"

#include <memory>
#include <tuple>

namespace exporttexte {

using namespace umlauftest;

inline std::unique_ptr<TUmlObj> FlugMitCrew(const QString& foName)
{
    auto uml = std::make_unique<TUmlObj>();
    TFlugbuchitem* hin = Flight("FRA", "JFK", DT(2021, 1, 10, 8, 5), 515, "LH400");
    hin->Muster = QStringLiteral("B744");
    for (const auto& [fkt, pk, name, vorname] :
         {std::tuple{QStringLiteral("CP"), QStringLiteral("123456"), QStringLiteral("MÜLLER"), QStringLiteral("Jörg")},
          std::tuple{QStringLiteral("FO"), QStringLiteral("654321"), foName, QStringLiteral("Nikolaos")}}) {
        auto* c = new TCrew;
        c->Fkt = fkt;
        c->PkNr = pk;
        c->Name = name;
        c->Vorname = vorname;
        hin->CrewListe()->Add(c);
    }
    uml->AddFlug(hin);
    Abschliessen(*uml);
    return uml;
}

inline QString FlugBetreff()
{
    return QStringLiteral("LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)");
}

inline QString FlugText(const QString& foName)
{
    return QStringLiteral("<b>LH400 FRA 08:05 16:40 JFK UTC B744</b>\r\nCP   123456  MÜLLER Jörg\r\nFO   654321  ")
           + foName + QStringLiteral(" Nikolaos\r\n");
}

// The text as the iCalendar file writes it: without the bold marks of the
// first line.
inline QString OhneMarken(QString text)
{
    if (!text.startsWith(QStringLiteral("<b>")))
        return text;
    text.remove(0, 3);
    const qsizetype ende = text.indexOf(QStringLiteral("</b>"));
    if (ende >= 0)
        text.remove(ende, 4);
    return text;
}

inline std::unique_ptr<TUmlObj> Seminar(const QString& bemerkung)
{
    LegAngaben s;
    s.typ = etDienstlich;
    s.von = "FRA";
    s.nach = "FRA";
    s.start = DT(2021, 1, 14, 8, 0);
    s.minuten = 480;
    s.flugnr = "SEM";
    auto uml = std::make_unique<TUmlObj>();
    TFlugbuchitem* f = Leg(s);
    f->Bemerkung = bemerkung;
    uml->AddFlug(f);
    uml->Typ = etDienstlich;
    Abschliessen(*uml);
    return uml;
}

inline QString SeminarBetreff()
{
    return QStringLiteral("SEM FRA-FRA");
}

inline QString SeminarText(const QString& bemerkung)
{
    return QStringLiteral("SEM\r\n") + bemerkung;
}

// Feeds one duty to an exporter as the export run does.
inline void Exportiere(TCustomExport& exp, TBaseUmlObj& uml)
{
    TExportItem item;
    item.typ = uml.Typ;
    item.UmlObj = &uml;
    exp.ExportIt(item);
}

}   // namespace exporttexte
