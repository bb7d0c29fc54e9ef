#pragma once
// "Import Exceldatei": a ";"-separated logbook file. "Einlesen" lists the
// headings of its first row beside the fields expected in columns 1 to 11;
// "Start" takes every further row over (FremdFlugbuch.h).

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFormXLSImport : public QDialog {
    Q_OBJECT
public:
    explicit TFormXLSImport(QWidget* parent = nullptr);

    void sButton1Click();
    void sButton2Click();

    QLineEdit* sFilenameEdit1 = nullptr;
    QListWidget* Listxls = nullptr;
    QListWidget* Listeflug = nullptr;
    QPushButton* sButton1 = nullptr;
    QPushButton* sButton2 = nullptr;
};
