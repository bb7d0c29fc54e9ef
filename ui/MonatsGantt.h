#pragma once
// The month chart of the total-statistics window (page "Einsätze"): one row
// per month of the range, named by the German month abbreviation and the
// two-digit year, with the rotations of that month on the roster chart's
// Gantt grid. The 31 columns are the days of January 2000 standing for the
// day numbers, so every month fits one row; days a month does not have (29
// to 31 of February 2025) are hatched.
//
//   rotation 4711 from 30.03.2025 to 02.04.2025
//     row "Mrz25": days 30 and 31, number 4711
//     row "Apr25": days 1 and 2, number 4711B (its continuation)
//
// Under each month's name: the credits of its rotations (the continued
// part counting its UmlBZW2) and days off entitlement / days left over,
// for example "10/+3" or "10/-2".
//
// A right click on a bar and "Detailansicht" show the rotation on the
// detail page. Registered with the statistics window when linked.

#include "core/DateTime.h"
#include "reports/Fenster/MonatsChartSeite.h"

#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class TBelegt;
class TDetailframe;
class TDrawUml;
class TGantt;
struct TRect;
class TUmlObj;
class TdmPlanen;

class TMonatsGantt : public TMonatsChartSeite {
    Q_OBJECT
public:
    explicit TMonatsGantt(QWidget* parent = nullptr);
    ~TMonatsGantt() override;

    void Zeige(TGesamtStatistikViewModel& aViewModel) override;
    QWidget* Detailseite() override;

    TGantt* EGantt() const { return FGantt; }
    TDetailframe* Detailframe() const { return FDetail; }
    QMenu* Menue() const { return FMenu; }
    // The bar last right-clicked; nullptr for none.
    TBelegt* GlobalBel = nullptr;

    // Per row "Mrz25: 30-31 4711, ..." (day span in the row, rotation number).
    QStringList Belegung() const;
    // The text under a month's name: credits (when any) and "E/+D".
    QStringList Summe(int aRow) const;
    void Detailansicht1Click();

    // "Mrz25" or "Mar25" -> 01.03.2025; "DEZ99" -> 01.12.1999; 0 when no month name.
    static TDateTime ParseMonthName(const QString& aText);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct TPlatz {
        int Tag = 0;     // day of its displayed start
        int Tage = 0;    // duty days in the month
        TUmlObj* Uml = nullptr;
        bool Fortsetzung = false;
        int Bis = 0;     // last day shown
    };
    struct TZeile {
        TDateTime Monat = 0;
        QString Name;   // the row's and its work place's name (TFlugGesamtForm::MonatsName)
        std::vector<TPlatz> Plaetze;
        int Anspruch = 0;
    };

    void InitMonatsGantt(TDateTime aVon, int aAnzahl);
    void LoadUmlaeufe(TGesamtStatistikViewModel& aViewModel);
    void AddUmlauf(TUmlObj* aUml, TDateTime aStart);
    // The row of the month whose first day is aMonat; nullptr when the
    // chart shows no such month.
    TZeile* ZeileDesMonats(TDateTime aMonat);
    void Leeren();
    void PasseSpaltenAn();
    void DrawCell(int ACol, int ARow, const TRect& Rect, int State);
    void DrawCellBack(int ACol, int ARow, const TRect& Rect);
    void DrawMonatSumme(int ARow, const TRect& Rect);
    TZeile* Zeile(int aRow);
    const TZeile* Zeile(int aRow) const;

    TGantt* FGantt = nullptr;
    TDetailframe* FDetail = nullptr;
    QMenu* FMenu = nullptr;
    std::unique_ptr<TdmPlanen> FPlanen;
    std::vector<TZeile> FZeilen;
};
