#pragma once
// The calendar chooser ("Outlook - Kalender") of the export window, for the
// Outlook and Google calendar choices alike: lines without a tab are stores
// (top nodes), a line with a tab adds its second field as a calendar under
// the store before it; a choice is "store", a tab and "calendar", or a top
// node alone.
//
//   SetKalender({"Persönlich", "Kalender: \tDienst\tID-D", "Archiv", "Kalender: \tDienst\tID-A"})
//   SetSelected("Archiv\tDienst")   the second "Dienst" is selected
//   GetSelected()                   "Archiv\tDienst"
//
// A calendar line before any store has no place in the tree and is dropped.
//
// Three small pictures: a store, a calendar, and the picture of the chosen
// node, whichever of the two it is (the shared pictures "Ablage", "Kalender"
// and "KalenderGewaehlt"; the style's pictures where those files are missing).
// Above the tree stand the labels "Version", "Office" and "Machine" and the
// caption "Kalender". The three labels carry their names alone: on this
// platform no desktop mail program connects that could report its version,
// its office package or its machine there, and the Google calendars the
// chooser lists have none of the three.

#include <QDialog>
#include <QStringList>

class QLabel;
class QTreeWidget;

class TSelectCalendarForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectCalendarForm(QWidget* parent = nullptr);
    ~TSelectCalendarForm() override;

    void SetKalender(const QStringList& zeilen);
    void SetSelected(const QString& auswahl);
    QString GetSelected() const;

    QTreeWidget* Baum() const { return m_baum; }
    // "LabelVersion", "LabelOffice", "LabelMachine", "LabelKalender".
    QLabel* Beschriftung(const QString& aName) const;

private:
    QTreeWidget* m_baum = nullptr;
};
