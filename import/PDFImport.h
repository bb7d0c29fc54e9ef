#pragma once
// Conversion of PDF files into positioned text items through the external
// PDF-to-XML converter.

#include <QString>

class TPDFImport {
public:
    // The folder that holds the converter; set once at start-up to the
    // program folder and used by every later conversion. Never fails.
    static void SetPDFPath(const QString& folder);
    static QString PDFPath();
};
