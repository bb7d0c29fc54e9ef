#pragma once
// The folder dialog of the dialog service: a caption, a label over the
// folder's edit "diredit" (at most 255 characters) with a button that browses
// the folders from the top of the file system, "OK" and "Abbrechen". The edit
// is checked when it is left and on OK: a name that stands for a file, or no
// name at all, is no folder; a folder that does not exist yet is fine (the
// caller creates it).
//
//   TSicherform f(nullptr, "Flugbuch sichern", "Verzeichnis für die Sicherungdatei", "/home/fo/Backup");
//   f.exec() == QDialog::Accepted  ->  f.Ordner() is the folder typed or chosen

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TSicherform : public QDialog {
    Q_OBJECT
public:
    TSicherform(QWidget* parent, const QString& titel, const QString& label, const QString& ordner);

    QString Ordner() const;
    QLineEdit* DirEdit() const { return m_dirEdit; }
    QToolButton* Durchsuchen() const { return m_durchsuchen; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* AbbrechenButton() const { return m_abbrechen; }
    QLabel* Hinweis() const { return m_hinweis; }

    // The reason a text is no folder, or an empty text when it is one.
    static QString Pruefe(const QString& ordner);

    void accept() override;

private:
    void Durchsuche();
    bool PruefeEingabe();

    QLineEdit* m_dirEdit = nullptr;
    QToolButton* m_durchsuchen = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QLabel* m_hinweis = nullptr;
};
