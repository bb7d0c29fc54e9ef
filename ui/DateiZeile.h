#pragma once
// The file row of the import windows: the path field "sFilenameEdit1" with
// the button "..." beside it, which chooses a file in the program folder.
//
//   TDateiZeile z = NeueDateiZeile(this);
//   layout->addLayout(z.zeile);
//   connect(z.waehlen, &QPushButton::clicked, this, [=] { WaehleDatei(*z.feld, "CSV-Datei|*.csv"); });

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

struct TDateiZeile {
    QHBoxLayout* zeile = nullptr;
    QLineEdit* feld = nullptr;
    QPushButton* waehlen = nullptr;
};

TDateiZeile NeueDateiZeile(QWidget* eltern);

// Lets the user choose one file of the filter, starting in the program
// folder, and puts it into the field; empty (and the field unchanged) when
// the user cancels.
QString WaehleDatei(QLineEdit& feld, const QString& filter);
