#pragma once
// The PIC-time dialog of the logbook grid ("PIC-Zeit "): the span between two
// times of day, across midnight when the end lies before the start.
//
//   Von 23:30, Bis 01:10    Zeit "01:40"
//   Von 06:05, Bis 07:02    Zeit "00:57"
//
// The grid sets the pickers to the leg's actual UTC block times (the planned
// ones while no actual start is set) and, after OK, writes "Zeit" into the
// leg's PIC column. One instance per run, made on first use.

#include "core/DateTime.h"

#include <QDialog>

class QLineEdit;
class QTimeEdit;

class TPICform : public QDialog {
    Q_OBJECT
public:
    explicit TPICform(QWidget* parent = nullptr);

    // Both pickers (times of day) and "Zeit" worked out from them.
    void SetZeiten(TDateTime aVon, TDateTime aBis);
    QString Zeit() const;
    // "Zeit" from the pickers; the pickers' change handler.
    void DateTimePicker1Change();

    // end - start, plus a day when negative, as "hh:nn"; "0" when it cannot
    // be written.
    static QString PICZeit(TDateTime aVon, TDateTime aBis);

    QTimeEdit* VonEdit() const { return FVon; }
    QTimeEdit* BisEdit() const { return FBis; }
    QLineEdit* ZeitEdit() const { return FZeit; }

private:
    QTimeEdit* FVon = nullptr;
    QTimeEdit* FBis = nullptr;
    QLineEdit* FZeit = nullptr;
};
