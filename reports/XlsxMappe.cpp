/*
 * Wraps one libxlsxwriter workbook, handing out sheets and shared formats until Schliessen writes
 * the file and releases it.
 */
#include "reports/XlsxMappe.h"

#include <QFile>

#include <xlsxwriter.h>

TXlsxMappe::TXlsxMappe(const QString& datei) : FWb(workbook_new(QFile::encodeName(datei).constData())) {}

TXlsxMappe::~TXlsxMappe()
{
    if (FWb)
        lxw_workbook_free(FWb);
}

lxw_worksheet* TXlsxMappe::NeuesBlatt(const QString& name)
{
    return FWb ? workbook_add_worksheet(FWb, name.toUtf8().constData()) : nullptr;
}

lxw_format* TXlsxMappe::Format(const char* zahlFormat, bool fett)
{
    // The cache key joins number format and weight, so "dd.mm.yyyy" and "dd.mm.yyyy|fett" are two
    // entries.
    const QByteArray schluessel = QByteArray(zahlFormat ? zahlFormat : "") + (fett ? "|fett" : "");
    lxw_format*& f = FFormate[schluessel];
    if (!f) {
        f = workbook_add_format(FWb);
        if (zahlFormat)
            format_set_num_format(f, zahlFormat);
        if (fett)
            format_set_bold(f);
    }
    return f;
}

bool TXlsxMappe::Schliessen(QString& aFehler)
{
    const lxw_error e = workbook_close(FWb);
    // workbook_close also frees the workbook, so the pointer is cleared for the destructor, and
    // the cached formats go with it.
    FWb = nullptr;
    FFormate.clear();
    if (e == LXW_NO_ERROR)
        return true;
    aFehler = QString::fromUtf8(lxw_strerror(e));
    return false;
}
