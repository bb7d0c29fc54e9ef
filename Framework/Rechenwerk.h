#pragma once
// The arithmetic of the calculator dialog: a pocket calculator that works
// each operation out as soon as the next one is pressed (no precedence),
// shows numbers with the decimal comma and keeps the last operation for
// repeated "=".
//
//   "12,5" "*" "3" "="        37,5
//   "2" "+" "3" "*" "4" "="   20        (left to right)
//   "100" "+" "10" "%" "="    110       (10 % of 100)
//   "7" "/" "0" "="           "Fehler"; Wert stays 7 until "C"
//   "5" "+" "="  "="          10, then 15
//
// Tasten takes the keys as text: digits, "," or ".", "+", "-", "*", "/",
// "=", "%", "C" (all clear), "E" (clear entry), "±", and "<" (back space).

#include <QString>

class TRechenwerk {
public:
    void Ziffer(int d);
    void Komma();
    // op is one of + - * /
    void Operator(QChar op);
    void Gleich();
    void Prozent();
    void Vorzeichen();
    void Zurueck();
    void LoescheEingabe();
    void Loeschen();
    void Tasten(const QString& folge);

    // Starts over with the value on display.
    void SetWert(double aWert);
    // The number on display (the last good one while an error is shown).
    double Wert() const;
    QString Anzeige() const;
    bool Fehler() const { return m_fehler; }

    // The value as the display writes it: up to 10 decimals, no trailing zeros.
    static QString Format(double aWert);

private:
    double Eingabe() const;
    bool Rechne(double rechts);

    QString m_eingabe = QStringLiteral("0");   // digits typed, "," as decimal mark
    double m_akku = 0;
    double m_zuletzt = 0;     // right-hand side of the last operation, for "=" again
    QChar m_op;               // pending operation; null when none
    QChar m_letzterOp;
    bool m_neu = true;        // the next digit starts a new number
    bool m_fehler = false;
};
