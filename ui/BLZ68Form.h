#pragma once
// The look-up of the BLZ68 credits of a route ("BLZ 68 Sommer / Winter"):
// outbound and return, in summer (2 June) and winter (2 November) of the
// current year, each as "hh:mm / BZW68".

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

class TBLZ68Form : public QDialog {
    Q_OBJECT
public:
    explicit TBLZ68Form(QWidget* parent = nullptr);

    // Type code by FZTyp: 0 "A320", 1 "B737", 2 "A300", 3 "E190".
    static QString Typcode(int aZTyp);
    // Summer outbound, summer return, winter outbound, winter return.
    static std::array<QString, 4> Suche(const QString& aVon, const QString& aNach, int aZTyp, int aJahr);

    void Suchen();
    QLabel* Ergebnis(int i) const { return FErgebnis[size_t(i)]; }
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FZTyp = 0;
    QRadioButton* FA320 = nullptr;
    QRadioButton* FB737 = nullptr;
    std::array<QLabel*, 8> FErgebnis{};   // route labels, then the four results
};
