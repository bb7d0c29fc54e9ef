#pragma once
// The calculator ("Calculator"): a modal dialog with a display, the digit and
// operation keys (TRechenwerk does the arithmetic) and "Übernehmen" /
// "Abbrechen". It is made once by its owner and keeps its value between
// showings:
//
//   calc.Value = 12.5;
//   if (calc.Execute())          // the user typed "*3=" and "Übernehmen"
//       calc.Value;              // 37.5
//
// "Übernehmen" first completes a pending operation ("12,5 * 3" gives 37,5),
// so the value taken over is the one a final "=" would show; while the
// display shows "Fehler" there is nothing to take over. "Abbrechen" and
// Escape leave Value as it was. The keyboard works as the keys do: digits,
// "," and ".", + - * /, Enter or "=", "%", Backspace, Delete (clear entry).

#include "Framework/Rechenwerk.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCalculatorDialog(QWidget* parent = nullptr);

    double Value = 0;

    // Shows the dialog with Value on display; true when the user took the result over.
    bool Execute();
    // The key of that text ("7", "+", "=", "C" ...), for the keyboard and for tests.
    QPushButton* Taste(const QString& aText) const;
    QString Anzeige() const;
    // Takes the result over and closes; nothing while an error is shown.
    void Uebernehmen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Druecke(const QString& aTaste);
    void Zeige();

    TRechenwerk m_werk;
    QLineEdit* m_anzeige = nullptr;
    QPushButton* m_uebernehmen = nullptr;
};
