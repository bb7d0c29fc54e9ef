#include "import/PDFImport.h"

namespace {
QString& PdfFolder()
{
    static QString folder;
    return folder;
}
}

void TPDFImport::SetPDFPath(const QString& folder)
{
    PdfFolder() = folder;
}

QString TPDFImport::PDFPath()
{
    return PdfFolder();
}
