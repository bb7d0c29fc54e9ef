#pragma once
// The flight-analysis panel: departure and destination, the UTC date,
// off-block and on-block, taxi minutes and flight level in; both airports in
// two airport panels, and on "Berechnen" distance, speed, flight time, its
// night part and the day/night pattern with its change points.
//
//   frame->SetFlug(leg);      fills the inputs from the leg and calculates
//
// Off-block 23:30 and on-block 01:10 on one date fly over midnight: 1:40,
// less the taxi minutes. The panel keeps one analysis object for its life,
// so a calculation that ends early shows the pattern of the one before.

#include <QFrame>

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class TAirportFrame;
class TFlugbuchitem;
class TFlugdaten;

class TFlugAnalFrame : public QFrame {
    Q_OBJECT
public:
    explicit TFlugAnalFrame(QWidget* parent = nullptr);
    ~TFlugAnalFrame() override;

    // Fills the inputs from the leg (its current period; today when it has
    // no date) and calculates. The taxi time and the flight level stay.
    void SetFlug(const TFlugbuchitem& aFlug);
    // "Berechnen".
    void BtnStartClick();
    void DateTimePicker1Change();

    const TFlugdaten& FlugDaten() const { return *m_flugDaten; }
    TAirportFrame* Airport1() const { return m_airport1; }
    TAirportFrame* Airport2() const { return m_airport2; }
    QLineEdit* EditDep() const { return m_dep; }
    QLineEdit* EditDest() const { return m_dest; }
    QDateEdit* DateTimePicker1() const { return m_datum; }
    QTimeEdit* DateTimePicker2() const { return m_ab; }
    QTimeEdit* DateTimePicker3() const { return m_an; }
    QSpinBox* RollzeitEdit() const { return m_rollzeit; }
    QSpinBox* EditFL() const { return m_fl; }
    QLabel* Label(const QString& name) const;
    QWidget* PanelTN() const { return m_panelTN; }
    QWidget* PanelNT() const { return m_panelNT; }

private:
    void ShowErgebnis();
    QLabel* NeuesLabel(QWidget* parent, const QString& name, const QString& text = QString());

    std::unique_ptr<TFlugdaten> m_flugDaten;
    TAirportFrame* m_airport1 = nullptr;
    TAirportFrame* m_airport2 = nullptr;
    QLineEdit* m_dep = nullptr;
    QLineEdit* m_dest = nullptr;
    QDateEdit* m_datum = nullptr;
    QTimeEdit* m_ab = nullptr;
    QTimeEdit* m_an = nullptr;
    QSpinBox* m_rollzeit = nullptr;
    QSpinBox* m_fl = nullptr;
    QPushButton* m_start = nullptr;
    QWidget* m_panelTN = nullptr;
    QWidget* m_panelNT = nullptr;
};
