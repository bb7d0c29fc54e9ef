#pragma once
// The leg page beside the touch list: flight number, day, route, planned and
// actual times, block times, type, registration and delays of the leg its
// view model shows, bound one way from the view model's working copy.
//
// A click on one of the four time fields opens the time popup beside it with
// the field's hours and minutes; the popup's "Heute" sets it to the current
// time, and every change shows the chosen time "hh:mm" in the panel of the
// flight number. The page writes nothing into the leg.

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAdapterBindSource;
class TBindExpression;
class TFlugEntryViewModel;

class TFrameFlugEntry : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFlugEntry(QWidget* parent = nullptr);
    ~TFrameFlugEntry() override;

    // Made on first use with an empty leg, bound to the labels.
    TFlugEntryViewModel* ViewModel();

    QLabel* LabelFlugNr = nullptr;
    QLabel* LabelDatum = nullptr;
    QLabel* LabelVon = nullptr;
    QLabel* LabelNach = nullptr;
    QLabel* LabelPlanStart = nullptr;
    QLabel* LabelPlanEnde = nullptr;
    QLabel* LabelIstStart = nullptr;
    QLabel* LabelIstEnde = nullptr;
    QLabel* LabelFlugzeit = nullptr;
    QLabel* LabelPlanFlugzeit = nullptr;
    QLabel* LabelMuster = nullptr;
    QLabel* LabelKZ = nullptr;
    QLabel* LabelDelay = nullptr;
    QLineEdit* sEdit1 = nullptr;

    // The time popup and its spinner columns.
    QFrame* TimePopup = nullptr;
    QSpinBox* TimeStunde = nullptr;
    QSpinBox* TimeMinute = nullptr;
    QPushButton* HeuteButton = nullptr;
    // Where the flight number's panel shows the spinner's time.
    QLabel* PanelFlugNrZeit = nullptr;

    // Sets the spinner to the label's "hh:mm" and opens the popup beside it.
    void ZeigeTimePopup(QLabel* aLabel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SpinnerGeaendert();

    std::unique_ptr<TFlugEntryViewModel> fViewModel;
    TAdapterBindSource* FlugEntryAdapter = nullptr;
    TBindExpression* FFlugNrAusdruck = nullptr;   // two-way, left inactive
};
