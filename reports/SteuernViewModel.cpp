/*
 * Builds the two tax workbooks of one year from a list of duties. Auswerten resets the report,
 * names the files after the year and loads the duties from 1 January up to the next 1 January.
 * Berechne then fills the tables in m_report: CalcFahrten fills the trip table, and CalcPauschale
 * fills the duty and per-day tables, calling CalcTage once for each duty. SchreibeFahrten and
 * SchreibePauschale each write one workbook through TMappe, and the closing message says where the
 * files went, which could not be written and which duties were left out. A duty that throws is
 * recorded in m_report.Fehler and skipped, and the run goes on.
 */
#include "reports/SteuernViewModel.h"

#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/BaseSchicht.h"
#include "model/BaseUmlObj.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "model/Spesensatz.h"
#include "model/UmlaufList.h"
#include "reports/XlsxMappe.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace {

// The label a skipped duty gets in the closing message: its local start date, a space and the long
// text of its type.
QString Beschreibung(const TBaseUmlObj& u)
{
    return DateToStr(u.Datum()->LTStartdatum()) + QLatin1Char(' ') + TEinsatzTyp::LongText(u.Typ);
}

// The duties that count for the flat rate; the travels count standby days too.
bool InPauschale(int typ)
{
    // Standby (etReserve) is the one type that counts for trips but not for the allowance; every
    // type that counts for the allowance also counts for trips.
    return typ == etEinsatz || typ == etSimulator || typ == etEmergency || typ == etDienstlich || typ == etMedical
           || typ == etAusbildung;
}
bool InFahrten(int typ) { return InPauschale(typ) || typ == etReserve; }

// A serial date of the workbook: days since 30.12.1899, as TDateTime counts.
double Serial(TDateTime d) { return d; }

// A number kept in single precision as the decimal it stands for: 12.3f is
// 12.300000190734863 as a double, and a cell is to show and sum the 12.3 typed in.
double Dezimal(float v)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return QByteArray(text, r.ptr - text).toDouble();
}

// Owns one workbook with one sheet and three formats (date, time, bold); the helpers take
// zero-based row and column, and every write goes to m_ws, so callers check Offen first.
class TMappe {
public:
    // The sheet is named after what it holds ("Fahrten 2020"), not "Sheet1";
    // an older file of the name goes first.
    TMappe(const QString& datei, const QString& blatt) : m_mappe((QFile::remove(datei), datei))
    {
        // The comma in the initialiser deletes an older file of the name before the workbook is
        // started. When the library could not start it, m_ws stays null and Offen reports false.
        if (m_mappe.Offen()) {
            m_ws = m_mappe.NeuesBlatt(blatt);
            m_datum = m_mappe.Format("dd.mm.yyyy", false);
            m_zeit = m_mappe.Format("hh:mm", false);
            m_fett = m_mappe.Format(nullptr, true);
        }
    }
    // A workbook not closed on purpose is written all the same.
    ~TMappe()
    {
        // The reason of a failed close has nowhere to go here and is dropped; after an explicit
        // Schliessen the workbook is no longer open, so it is never closed twice.
        QString fehler;
        if (m_mappe.Offen())
            m_mappe.Schliessen(fehler);
    }
    // Tests the sheet, not the workbook, so a workbook that started but gave no sheet also counts
    // as not open.
    bool Offen() const { return m_ws != nullptr; }
    void Text(int r, int c, const QString& t, bool fett = false)
    {
        worksheet_write_string(m_ws, r, c, t.toUtf8().constData(), fett ? m_fett : nullptr);
    }
    void Zahl(int r, int c, double v) { worksheet_write_number(m_ws, r, c, v, nullptr); }
    // An amount of money to the cent, half up as the program rounds amounts.
    void Betrag(int r, int c, double v) { worksheet_write_number(m_ws, r, c, RoundKaufm(v), nullptr); }
    // TDateTime already counts days as the workbook does, so the value goes in unchanged and only
    // the format makes it a date.
    void Datum(int r, int c, TDateTime d) { worksheet_write_number(m_ws, r, c, Serial(d), m_datum); }
    // The whole TDateTime goes in and the hh:mm format shows only its time of day; for example,
    // 0.1875 shows as 04:30.
    void Zeit(int r, int c, TDateTime d) { worksheet_write_number(m_ws, r, c, d, m_zeit); }
    // False with the library's reason when the file could not be written.
    bool Schliessen(QString& aFehler) { return m_mappe.Schliessen(aFehler); }

private:
    TXlsxMappe m_mappe;
    lxw_worksheet* m_ws = nullptr;
    lxw_format* m_datum = nullptr;
    lxw_format* m_zeit = nullptr;
    lxw_format* m_fett = nullptr;
};

}   // namespace

// Empties the tables and the error list; the file names stay until SetFilenames sets new ones.
void TSteuerReport::Reset()
{
    Fahrten.clear();
    Einsatz.clear();
    Detail.clear();
    Fehler.clear();
}

void TSteuerReport::SetFilenames(int aJahr)
{
    // For 2020 these are "fahrten2020.xlsx" and "pauschale2020.xlsx", appended to the program
    // folder path as it stands.
    FahrtenFile = Pfade().Programm + QStringLiteral("fahrten%1.xlsx").arg(aJahr);
    PauschaleFile = Pfade().Programm + QStringLiteral("pauschale%1.xlsx").arg(aJahr);
}

TSteuernViewModel::TSteuernViewModel(QObject* parent) : TViewModelBase(parent)
{
    Reset();
}

void TSteuernViewModel::Reset()
{
    // The year defaults to the current one by the program's clock. Every other setting goes back
    // to empty, zero or off, except DienstInPauschale, which goes back to on.
    m_jahr = YearOf(Clock::Date());
    Ort.clear();
    KMHome = KMOrt = 0;
    TimeHomeHin = TimeHomeBack = TimeOrtHin = TimeOrtBack = 0;
    SimIsWeiterbildung = EMIsWeiterbildung = false;
    WBSymbols.clear();
    DienstInPauschale = true;
}

QString TSteuernViewModel::TypText(int aTyp)
{
    switch (aTyp) {
    case etEinsatz: return QStringLiteral("Einsatz");
    case etSimulator: return QStringLiteral("Sim");
    case etEmergency: return QStringLiteral("Emergency");
    case etMedical: return QStringLiteral("Medical");
    case etReserve: return QStringLiteral("Stby/Res");
    default: return QStringLiteral("???");
    }
}

bool TSteuernViewModel::IsWeiterbildung(const TBaseUmlObj& u) const
{
    // Each rule applies to its own duty type only; a duty of any other type is never further
    // training.
    if (SimIsWeiterbildung && u.Typ == etSimulator)
        return true;
    if (EMIsWeiterbildung && u.Typ == etEmergency)
        return true;
    // A ground duty counts when its first flight number appears anywhere in the WBSymbols text.
    // The isEmpty test is needed because an empty number would be found in any text.
    if (!WBSymbols.isEmpty() && u.Typ == etDienstlich) {
        const TBaseSchicht* s = u.FirstSchicht();
        const TFlugbuchitem* f = s ? s->FirstFlug() : nullptr;
        return f && !f->FlugNr().isEmpty() && WBSymbols.contains(f->FlugNr());
    }
    return false;
}

void TSteuernViewModel::CalcFahrten(const TUmlaufList& aEinsaetze)
{
    m_report.Fahrten.clear();
    for (int i = 0; i < aEinsaetze.Count(); ++i) {
        const TUmlObj* u = aEinsaetze.GetUml(i);
        // Null entries and types outside InFahrten are skipped without a message.
        if (!u || !InFahrten(u->Typ))
            continue;
        try {
            TSteuerFahrt z;
            z.Von = u->Datum()->LTStartdatum();
            z.Bis = u->Datum()->LTEnddatum();
            z.Typ = TypText(u->Typ);
            z.Tage = u->Einsatztage();
            // A duty counts either towards Ziel1 or towards Bildung, with 1, never both.
            const bool wb = IsWeiterbildung(*u);
            z.Ziel1 = wb ? 0 : 1;
            z.Bildung = wb ? 1 : 0;
            // Counts the duty's shifts whose night stop equals Ort exactly (Berechne trimmed it).
            // With Ort empty, Ziel2 stays 0, so shifts without a night stop are not counted.
            if (!Ort.isEmpty()) {
                const TSchichtList* schichten = u->SchichtList();
                for (int k = 0; schichten && k < schichten->Count(); ++k) {
                    if ((*schichten->Items())[k]->Nightstop() == Ort)
                        ++z.Ziel2;
                }
            }
            // Pushed only when every step above went through, so a failed duty leaves no half row.
            m_report.Fahrten.push_back(z);
        } catch (const std::exception& e) {
            m_report.Fehler << Beschreibung(*u) + QStringLiteral(" (Fahrten): ") + QString::fromLocal8Bit(e.what());
        }
    }
    // Stable, so duties with the same local start date keep the order of the list.
    std::stable_sort(m_report.Fahrten.begin(), m_report.Fahrten.end(),
                     [](const TSteuerFahrt& a, const TSteuerFahrt& b) { return a.Von < b.Von; });
}

double TSteuernViewModel::CalcTage(const TBaseUmlObj& u, const QString& aUmlNr)
{
    // One detail row for each day from the start date to the end date in steps of one day, both
    // included; for example, 10.05 to 12.05 gives three rows. The amounts received on those days
    // are summed into the duty's Erhalten.
    float summe = 0;
    const TDateTime erster = u.Datum()->LTStartdatum();
    const TDateTime letzter = u.Datum()->LTEnddatum();
    for (TDateTime tag = erster; tag <= letzter; tag += 1) {
        TSteuerDetail d;
        double laenge = 0;
        // SpesenUmlaufCLH returns the day's allowance and fills laenge, Land and Ort; SpesenUmlauf
        // gives the amount actually received that day.
        d.Pauschale = SpesenUmlaufCLH(u, laenge, d.Land, d.Ort, TimeHomeHin, TimeHomeBack, tag);
        d.Erhalten = SpesenUmlauf(u, false, tag);
        d.UmlNr = aUmlNr;
        // laenge is a fraction of a day. 14:00 away is 0.58333…, which times 24 can come out a
        // hair under 14, and the added 1e-9 lifts it to 14 before floor; 13:30 gives 13.5 and
        // stays 13.
        d.Datum = tag;
        // A hair below the full hour must stay in the hour before.
        d.Stunden = static_cast<int>(std::floor(laenge * 24.0 + 1e-9));
        m_report.Detail.push_back(d);
        summe += static_cast<float>(d.Erhalten);
    }
    return summe;
}

void TSteuernViewModel::CalcPauschale(const TUmlaufList& aEinsaetze)
{
    m_report.Einsatz.clear();
    m_report.Detail.clear();
    for (int i = 0; i < aEinsaetze.Count(); ++i) {
        const TUmlObj* u = aEinsaetze.GetUml(i);
        // Ground duty (etDienstlich) is left out of the allowance while DienstInPauschale is set.
        // Types outside InPauschale are always left out.
        if (!u || !InPauschale(u->Typ) || (u->Typ == etDienstlich && DienstInPauschale))
            continue;
        // Remembers how many day rows existed, so that a duty failing halfway can take back the
        // rows CalcTage already added.
        const size_t details = m_report.Detail.size();
        try {
            TSteuerEinsatz z;
            // The key that ties a duty to its day rows: the UTC start as ten digits of year,
            // month, day and hour, which sort as text in the order of time.
            z.UmlNr = FormatDateTime(QStringLiteral("yyyymmddhh"), u->Datum()->UTCStart());
            // The working day starts TimeHomeHin before the local start and ends TimeHomeBack
            // after the local end. For example, an end at 22:15 with 2:00 back gives Enddatum the
            // next day and Endzeit 00:15.
            const TDateTime a = u->Datum()->LTStart() - TimeHomeHin;
            const TDateTime e = u->Datum()->LTEnde() + TimeHomeBack;
            z.Startdatum = DateOf(a);
            z.Startzeit = TimeOf(a);
            z.Enddatum = DateOf(e);
            z.Endzeit = TimeOf(e);
            z.Art = TypText(u->Typ);
            z.Tage = u->Einsatztage();
            z.Erhalten = CalcTage(*u, z.UmlNr);
            m_report.Einsatz.push_back(z);
        } catch (const std::exception& e) {
            // Drops the day rows of this duty, since it gets no Einsatz row to stand under.
            m_report.Detail.resize(details);
            m_report.Fehler << Beschreibung(*u) + QStringLiteral(" (Pauschale): ") + QString::fromLocal8Bit(e.what());
        }
    }
    std::stable_sort(m_report.Einsatz.begin(), m_report.Einsatz.end(),
                     [](const TSteuerEinsatz& a, const TSteuerEinsatz& b) { return a.Startdatum < b.Startdatum; });
    // Stable, so within one key the days keep the date order in which CalcTage added them.
    std::stable_sort(m_report.Detail.begin(), m_report.Detail.end(),
                     [](const TSteuerDetail& a, const TSteuerDetail& b) { return a.UmlNr < b.UmlNr; });
}

void TSteuernViewModel::Berechne(const TUmlaufList& aEinsaetze)
{
    // Trimmed once here, so that CalcFahrten compares night stops with the name without spaces and
    // the workbook shows it so.
    Ort = Ort.trimmed();
    CalcFahrten(aEinsaetze);
    CalcPauschale(aEinsaetze);
}

bool TSteuernViewModel::SchreibeFahrten(QString& aFehler) const
{
    TMappe m(m_report.FahrtenFile, QStringLiteral("Fahrten %1").arg(m_jahr));
    if (!m.Offen()) {
        aFehler = QStringLiteral("Die Datei lässt sich nicht anlegen.");
        return false;
    }
    // Rows 0 to 6 are the key block: the year, the two distances, the two destinations (home base
    // and Ort) and a remark on each. Row 7 stays empty, and the table header is row 8.
    const QString hb = AktHomebase();
    m.Text(0, 0, QStringLiteral("Jahr %1").arg(m_jahr), true);
    m.Text(1, 0, QStringLiteral("KM1"));
    // Through Dezimal, so the cell holds the distance as typed.
    m.Zahl(1, 1, Dezimal(KMHome));
    m.Text(2, 0, QStringLiteral("KM2"));
    m.Zahl(2, 1, Dezimal(KMOrt));
    m.Text(3, 0, QStringLiteral("Ziel1"));
    m.Text(3, 1, hb);
    m.Text(4, 0, QStringLiteral("Ziel2"));
    m.Text(4, 1, Ort);
    m.Text(5, 0, QStringLiteral("Bem1"));
    m.Text(5, 1, hb + QStringLiteral(" = Fahrten zwischen Wohnung und Arbeitsstätte oft auch mehrtägiger Einsatz."));
    m.Text(6, 0, QStringLiteral("Bem2"));
    // Without Ort the second remark keeps its label but has no text.
    if (!Ort.isEmpty())
        m.Text(6, 1, Ort + QStringLiteral(" = Während eines mehrtägigen Einsatzes Übernachtung in Wohnnähe. "
                                          "Daraus folgt Heimfahrt und erneute Anfahrt."));
    int r = 8;
    const QStringList kopf{QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Typ"), QStringLiteral("Tage"),
                           QStringLiteral("Ziel1"), QStringLiteral("Ziel2"), QStringLiteral("Bildung")};
    for (int c = 0; c < kopf.size(); ++c)
        m.Text(r, c, kopf[c], true);
    for (const TSteuerFahrt& z : m_report.Fahrten) {
        ++r;
        m.Datum(r, 0, z.Von);
        m.Datum(r, 1, z.Bis);
        m.Text(r, 2, z.Typ);
        m.Zahl(r, 3, z.Tage);
        m.Zahl(r, 4, z.Ziel1);
        m.Zahl(r, 5, z.Ziel2);
        m.Zahl(r, 6, z.Bildung);
    }
    return m.Schliessen(aFehler);
}

bool TSteuernViewModel::SchreibePauschale(QString& aFehler) const
{
    TMappe m(m_report.PauschaleFile, QStringLiteral("Verpflegungspauschale %1").arg(m_jahr));
    if (!m.Offen()) {
        aFehler = QStringLiteral("Die Datei lässt sich nicht anlegen.");
        return false;
    }
    m.Text(0, 0, QStringLiteral("Jahr %1").arg(m_jahr), true);
    // Row 1 stays empty. The header is row 2, with duty columns 0 to 7 and day columns 8 to 13.
    int r = 2;
    const QStringList kopf{QStringLiteral("UmlNr"), QStringLiteral("Startdatum"), QStringLiteral("Startzeit"),
                           QStringLiteral("Enddatum"), QStringLiteral("Endzeit"), QStringLiteral("Art"),
                           QStringLiteral("Erhalten"), QStringLiteral("Tage")};
    const QStringList detailKopf{QStringLiteral("Datum"), QStringLiteral("Land"), QStringLiteral("Ort"),
                                 QStringLiteral("Stunden"), QStringLiteral("Pauschale"), QStringLiteral("Erhalten")};
    for (int c = 0; c < kopf.size(); ++c)
        m.Text(r, c, kopf[c], true);
    // The days stand beside their duty's columns, on lines of their own.
    const int tagSpalte = kopf.size();
    for (int c = 0; c < detailKopf.size(); ++c)
        m.Text(r, tagSpalte + c, detailKopf[c], true);
    // Every duty on its own line, its days below it.
    for (const TSteuerEinsatz& z : m_report.Einsatz) {
        ++r;
        m.Text(r, 0, z.UmlNr);
        m.Datum(r, 1, z.Startdatum);
        m.Zeit(r, 2, z.Startzeit);
        m.Datum(r, 3, z.Enddatum);
        m.Zeit(r, 4, z.Endzeit);
        m.Text(r, 5, z.Art);
        m.Betrag(r, 6, z.Erhalten);
        m.Zahl(r, 7, z.Tage);
        // Scans every day row for each duty. A day row repeats the key in column 0 and leaves
        // columns 1 to 7 empty, so a duty with three days takes four rows.
        for (const TSteuerDetail& d : m_report.Detail) {
            if (d.UmlNr != z.UmlNr)
                continue;
            ++r;
            m.Text(r, 0, d.UmlNr);
            m.Datum(r, tagSpalte, d.Datum);
            m.Text(r, tagSpalte + 1, d.Land);
            m.Text(r, tagSpalte + 2, d.Ort);
            m.Zahl(r, tagSpalte + 3, d.Stunden);
            m.Betrag(r, tagSpalte + 4, d.Pauschale);
            m.Betrag(r, tagSpalte + 5, d.Erhalten);
        }
    }
    return m.Schliessen(aFehler);
}

void TSteuernViewModel::Auswerten()
{
    // Clears the previous run's tables and errors before the load can fail, so no old rows survive
    // a failed run.
    m_report.Reset();
    m_report.SetFilenames(m_jahr);
    std::unique_ptr<TUmlaufList> einsaetze;
    try {
        // The end is exclusive: the first day of the next year keeps 31 December in.
        einsaetze = TFlugbuchService::LadeEinsaetze(EncodeDate(m_jahr, 1, 1), EncodeDate(m_jahr + 1, 1, 1));
    } catch (const std::exception& e) {
        // On a failed load neither workbook is written.
        TDialogService::Meldung(QStringLiteral("Die Einsätze des Jahres lassen sich nicht lesen: ")
                                    + QString::fromLocal8Bit(e.what()),
                                QStringLiteral("Steuerliche Auswertung"));
        return;
    }
    Berechne(*einsaetze);
    QString text;
    QString fehler;
    // Each workbook is tried on its own, so the second is written even when the first failed; \r
    // breaks the lines of the message.
    if (SchreibeFahrten(fehler))
        text += QStringLiteral("Die Fahrtenauswertung wird in der Datei \r---> ") + m_report.FahrtenFile
                + QStringLiteral(" <--- gespeichert.\r");
    else
        text += QStringLiteral("Die Datei ") + m_report.FahrtenFile
                + QStringLiteral(" lässt sich nicht schreiben (ist sie in einem anderen Programm geöffnet?): ")
                + fehler + QLatin1Char('\r');
    if (SchreibePauschale(fehler))
        text += QStringLiteral("Die Neuberechnung der Verpflegungspauschale wird in der Datei \r---> ")
                + m_report.PauschaleFile + QStringLiteral(" <--- gespeichert.");
    else
        text += QStringLiteral("Die Datei ") + m_report.PauschaleFile
                + QStringLiteral(" lässt sich nicht schreiben (ist sie in einem anderen Programm geöffnet?): ")
                + fehler;
    // Only the trip table is checked, since every type it skips is skipped for the allowance too.
    if (m_report.Fahrten.empty())
        text += QStringLiteral("\rIm Jahr %1 gibt es keine Einsätze: die Dateien enthalten nur die Kopfzeilen.")
                    .arg(m_jahr);
    // Each skipped duty goes on a line of its own, with the table it failed in.
    if (!m_report.Fehler.isEmpty())
        text += QStringLiteral("\rNicht ausgewertet:\r") + m_report.Fehler.join(QLatin1Char('\r'));
    TDialogService::Meldung(text, QStringLiteral("Steuerliche Auswertung"));
}
