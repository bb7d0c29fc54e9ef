#pragma once
// The frame with which export, logbook printing and statistics choose a
// date range: a from-date and a to-date, or a whole month, quarter or year
// from a menu of years and months. At most one of "Monat", "Quartal",
// "Jahr" is down; everything is derived from the to-date's year and month:
//
//   Quartal down, Bisdate 15.08.2021  ->  01.07.2021 - 30.09.2021, "quarn-2021-Q3.ics"
//   Jahr down, Bisdate in 2021        ->  01.01.2021 - 31.12.2021, "quarn-2021.ics"
//   Monat down, July 2021             ->  "quarn-2021-07.ics"
//   none, 01.07.2021 - 31.07.2021     ->  "quarn-2021-07-01-2021-07-31.ics"
//
// The menu of a calendar button (a range button down) built in 2021 holds
// the decades 1967..1976 to 2007..2016, the years 2017 to 2026 directly, and
// the decades 2027..2036 to 2057..2066; each year holds its months unless
// "Jahr" is down. The current year (and month) carry a check mark.

#include "core/DateTime.h"

#include <QFrame>

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;

class TZeitraumframe : public QFrame {
    Q_OBJECT
    Q_PROPERTY(double Vondate READ Vondate WRITE SetVondate NOTIFY VondateChanged)
    Q_PROPERTY(double Bisdate READ Bisdate WRITE SetBisdate NOTIFY BisdateChanged)
public:
    explicit TZeitraumframe(QWidget* parent = nullptr);
    // A frame filling the parent, its "Start" button hidden.
    static TZeitraumframe* CreateZeitraumframe(QWidget* parent);

    TDateTime Vondate() const { return m_vondate; }
    void SetVondate(TDateTime value);
    TDateTime Bisdate() const { return m_bisdate; }
    void SetBisdate(TDateTime value);
    // Both dates, the from-date first; given backwards, the to-date wins.
    void SetZeitraum(TDateTime aVon, TDateTime aBis);

    void DateChange();
    // The proposed file name of the range, ending in ext (".ics", ".xlsx").
    QString CreateFilename(const QString& ext = QStringLiteral(".ics")) const;

    void hideDateSelection();
    void ShowDateselection();

    QString Format() const { return m_format; }
    QDateEdit* Vdate() const { return m_vdate; }
    QDateEdit* bdate() const { return m_bdate; }
    QToolButton* Monatbutton() const { return m_monat; }
    QToolButton* QuartalButton() const { return m_quartal; }
    QToolButton* Jahrbutton() const { return m_jahr; }
    // The calendar buttons at the right of the from-date and the to-date.
    QToolButton* VKalender() const { return m_vcal; }
    QToolButton* BKalender() const { return m_bcal; }
    QPushButton* Startbutton() const { return m_start; }
    QPushButton* SchliessButton() const { return m_schliess; }

    // Builds the menu of years (and months) anew for the from-date (vonAktiv)
    // or the to-date; the year of Clock's today is the middle.
    QMenu* BuildPopCalMenu(bool vonAktiv);
    QMenu* popCalMenu() const { return m_menu; }
    // What choosing an item of the menu does.
    void MenuItemGewaehlt(QAction* action);

Q_SIGNALS:
    void VondateChanged();
    void BisdateChanged();
    void StartClicked();
    void SchliessenClicked();

private:
    void RangeButton(QToolButton* button, bool down);
    void CalendarButton(bool von);
    void Anzeigen();

    TDateTime m_vondate = 0;
    TDateTime m_bisdate = 0;
    QString m_format;
    bool vdateaktiv = false;
    QDateEdit* m_vdate = nullptr;
    QDateEdit* m_bdate = nullptr;
    QToolButton* m_monat = nullptr;
    QToolButton* m_quartal = nullptr;
    QToolButton* m_jahr = nullptr;
    QToolButton* m_vcal = nullptr;
    QToolButton* m_bcal = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_schliess = nullptr;
    QMenu* m_menu = nullptr;
};
