#pragma once
// Holds TFrameFlugbuch, the logbook month for touch use (the grid tab of the
// main window is TFlugbuchframe in ui/Flugbuchframe.h).
//
// The logbook month for touch use: a list of large rows grouped by day (one
// section per day of the month, "01.03.24 Fr"), each leg or duty a row drawn
// by its decorator (ui/EinsatzListBoxItem.h), and beside it a page slider
// whose first page shows the leg chosen in the list (TFrameFlugEntry).
//
// It shows the month of its logbook view model (TFlugbuchViewModel, made on
// first use and owned), which follows the program's current day: a day of the
// same month scrolls to that day's section, a day of another month fills the
// list anew, and so does every reload message (a rotation rebuild).
//
// A host adds it like any other page; it fills itself when first shown:
//
//   tabs->addTab(new TFrameFlugbuch(tabs), QStringLiteral("Flugbuch (Touch)"));
//
// Rows of days without legs: a day without legs has only its section; days
// before a leg get a filler row of height 1 each, so that every day up to the
// last leg holds a row.

#include "core/DateTime.h"
#include "core/Farben.h"

#include <QWidget>

#include <memory>

class QStackedWidget;
class TFlugbuchViewModel;
class TFrameFlugEntry;
class TSmoothListBox;

class TFrameFlugbuch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double AktDay READ AktDay WRITE SetAktDay)
public:
    explicit TFrameFlugbuch(QWidget* parent = nullptr);
    ~TFrameFlugbuch() override;

    // Made on first use: bound to the frame's AktDay, with the entry page's
    // view model as its FEViewModel.
    TFlugbuchViewModel* ViewModel();

    // Colours, rows, then the view model's day.
    void Reset();

    TDateTime AktDay() const { return m_aktday; }
    // A day of the month shown scrolls to its section; another month fills the list anew.
    void SetAktDay(TDateTime D);
    // The section of the day at the top.
    void FocusDate(TDateTime D);

    TSmoothListBox* FlugbuchList() const { return m_list; }
    QStackedWidget* PageSlider() const { return AdvSmoothPageSlider1; }
    TFrameFlugEntry* FE() const { return m_fe; }

    // Gradient colours of the list (Windows colour values).
    TColor gStartColor = clWhite;
    TColor GEndColor = clWhite;

    static const QString Kopfzeile;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Farben();
    void FuelleListe();
    void ZeileGewaehlt(int aIndex);

    std::unique_ptr<TFlugbuchViewModel> fViewModel;
    TDateTime m_aktday = 0;
    TFrameFlugEntry* m_fe = nullptr;
    TSmoothListBox* m_list = nullptr;
    QStackedWidget* AdvSmoothPageSlider1 = nullptr;
    bool m_gefuellt = false;
};
