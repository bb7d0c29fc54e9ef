#pragma once
// The interface is German whatever the machine's locale. Qt's own widgets
// take their date forms, month and day names and decimal signs from the
// default locale, which is C or English on many machines ("1 Jan 2000",
// "1448.08"); the widgets that show such values get the program's German
// locale and date form here.
//
//   DeutschesDatumsfeld(edit)    shows 01.01.2000, its calendar "Januar 2000"
//                                with the week from "Mo" to "So", every text
//                                of it readable in the skin of the moment
//   DeutscheZahlen(tabelle)      a cell holding 1448.08 shows 1448,08

class QDateTimeEdit;
class QWidget;

// Date fields: German locale, "dd.MM.yyyy", and the drop-down calendar German
// too, and readable in the skin shown when it opens.
void DeutschesDatumsfeld(QDateTimeEdit* aFeld);
// Any widget and its children: the German locale for what Qt formats itself.
void DeutscheZahlen(QWidget* aWidget);
