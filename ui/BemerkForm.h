#pragma once
// The remark dialog of the logbook grid ("Bemerkung"): everything a leg keeps
// in its remarks text, as fields. SetData fills it from a leg; after OK the
// grid takes GetData as the leg's whole new remarks text.
//
//   remarks "Umleitung" chr(6) "HAM" + delays "93/20" chr(6) "41/5"
//     memo        "Umleitung\r\nHAM"      (a stored chr(6) is a line break)
//     delay 1     93 / 20   "Late crew"   (the code's text from the common database)
//     delay 2     41 / 5
//   GetData of the same fields gives the same segments back; a delay line
//   with minutes but no code is dropped, one with a code but no minutes is
//   kept as "93/"; empty booking fields are 0 seats.
//
// One instance per run, made on first use with the main window as owner.

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TBuchung;
class TFlugbuchitem;

class TBemerkForm : public QDialog {
    Q_OBJECT
public:
    explicit TBemerkForm(QWidget* parent = nullptr);

    void SetData(const TFlugbuchitem& aFlug);
    // The remarks text of the fields (free remark and every segment).
    QString GetData();
    // aFlug's remarks text with what was changed in the fields since
    // SetData: a field left as it was shown keeps the stored text as it is
    // (its separators, the order of its segments, the seats of the booking,
    // the crew link, which has no field). Unchanged fields give aFlug's
    // remark back unchanged.
    QString GetData(const TFlugbuchitem& aFlug);

    // The delay text of the three lines: "code/minutes" joined by chr(6).
    QString ReadDelay() const;

    // The fields, for the frame's tests.
    QLineEdit* Klasse(int i) const { return FKlassen.at(static_cast<size_t>(i)); }   // F, C, E, M
    QLineEdit* DelayCode(int i) const { return FCodes.at(static_cast<size_t>(i)); }
    QLineEdit* DelayMin(int i) const { return FMinuten.at(static_cast<size_t>(i)); }
    QLabel* DelayText(int i) const { return FTexte.at(static_cast<size_t>(i)); }
    QLineEdit* CheckInEdit() const { return FCheckIn; }
    QLineEdit* CheckOutEdit() const { return FCheckOut; }
    QLineEdit* HotelEdit() const { return FHotel; }
    QPlainTextEdit* Memo() const { return FMemo; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowDelay(QString aDelay);
    void ShowBuchung(const TFlugbuchitem& aFlug);
    // The booked figures of the four classes, as typed, into aBuchung.
    void GebuchtAusFeldern(TBuchung& aBuchung) const;

    // What SetData put into the fields.
    struct TGezeigt {
        QString Memo;
        QString Hotel;
        QString CheckIn;
        QString CheckOut;
        QString Delay;
        std::array<QString, 4> Klassen;
    };
    TGezeigt Felder() const;

    TGezeigt FGezeigt;
    std::array<QLineEdit*, 4> FKlassen{};
    std::array<QLineEdit*, 3> FCodes{};
    std::array<QLineEdit*, 3> FMinuten{};
    std::array<QLabel*, 3> FTexte{};
    QLineEdit* FCheckIn = nullptr;
    QLineEdit* FCheckOut = nullptr;
    QLineEdit* FHotel = nullptr;
    QPlainTextEdit* FMemo = nullptr;
};
