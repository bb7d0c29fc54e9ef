#pragma once
// The tip of the day ("Tipps und Tricks"): the tips of "Tipps.qv" in the
// program folder, one shown at a time; [TipOfTheDay] NextTipp remembers which.
//
// The file: a line that is exactly "<tip>" (any letter case, no blanks
// around it) starts a tip, the following lines are joined trimmed without
// separator, "</tip>" ends it; text outside a tip is ignored.
//
// A tip shows the pictures of ui/TipBilder.h by name (<img src="umlauf.png">).
//
//   three tips, NextTipp 2:  NextTipp() shows tip 0; from 0 PriorTipp() shows tip 2

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QTextBrowser;

class TFormTipDay : public QDialog {
    Q_OBJECT
public:
    explicit TFormTipDay(QWidget* parent = nullptr);

    QStringList TipList;

    static QStringList EinlesenTipliste(const QStringList& aZeilen);
    // The tips of "Tipps.qv"; none when the file is missing.
    static QStringList EinlesenTipliste();

    void NextTipp();
    void PriorTipp();
    // The HTML of the tip shown.
    QString Angezeigt() const;
    QTextBrowser* TipText() const { return FText; }

private:
    void ZeigeTipp();

    QTextBrowser* FText = nullptr;
    QCheckBox* CheckOnStart = nullptr;
};
