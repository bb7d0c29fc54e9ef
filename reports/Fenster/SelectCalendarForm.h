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

private:
    QTreeWidget* m_baum = nullptr;
};
