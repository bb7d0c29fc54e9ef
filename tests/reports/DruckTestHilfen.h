#pragma once
// What the print tests share: a PDF printer with a known sheet, the real
// windows with a scripted print dialog, and poppler's tools for reading back
// what was printed.

#include "reports/Fenster/WidgetDruckFenster.h"
#include "reports/MyPreview.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A4 (595 by 842 points) at 1200 dpi into a PDF file, with margins of
// margePunkte all round; the default half inch is 600 printer pixels, 12.7 mm.
inline std::unique_ptr<QPrinter> PdfDrucker(const QString& datei, double margePunkte = 36)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(datei);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(QPageLayout::Portrait);
    p->setPageMargins(QMarginsF(margePunkte, margePunkte, margePunkte, margePunkte), QPageLayout::Point);
    return p;
}

// The program's windows, but the print dialog answers from the script:
// nothing (cancelled), all pages, or a range.
class TTestDruckFenster : public TWidgetDruckFenster {
public:
    TTestDruckFenster() { TMyPreview::SetFenster(this); }
    ~TTestDruckFenster() override { TMyPreview::SetFenster(nullptr); }

    std::optional<TSeitenwahl> Antwort = TSeitenwahl{};
    int DialogAufrufe = 0;
    int DialogSeitenzahl = 0;

    std::optional<TSeitenwahl> PrintDialog(QPrinter&, int pageCount) override
    {
        ++DialogAufrufe;
        DialogSeitenzahl = pageCount;
        return Antwort;
    }
};

// The output of a poppler tool, or nothing when it is not installed or failed.
inline std::optional<QByteArray> Werkzeug(const QString& programm, const QStringList& argumente)
{
    if (QStandardPaths::findExecutable(programm).isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

inline int PdfSeiten(const QString& datei)
{
    const auto info = Werkzeug(QStringLiteral("pdfinfo"), {datei});
    if (!info)
        return -1;
    for (const QByteArray& zeile : info->split('\n')) {
        if (zeile.startsWith("Pages:"))
            return zeile.mid(6).trimmed().toInt();
    }
    return -1;
}

// The text of the PDF (one page, or all for 0) as pdftotext lays it out.
inline QString PdfText(const QString& datei, int seite = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (seite > 0)
        args << QStringLiteral("-f") << QString::number(seite) << QStringLiteral("-l") << QString::number(seite);
    args << datei << QStringLiteral("-");
    const auto text = Werkzeug(QStringLiteral("pdftotext"), args);
    return text ? QString::fromUtf8(*text) : QString();
}

// One word of a PDF page as pdftotext -bbox finds it, in points from the top left.
struct TPdfWort {
    QString Text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct TPdfSeite {
    double Breite = 0;
    double Hoehe = 0;
    std::vector<TPdfWort> Woerter;
};

// The words of page seite (from 1) with their boxes; an empty page when
// pdftotext is missing or failed.
inline TPdfSeite PdfWoerter(const QString& datei, int seite = 1)
{
    TPdfSeite r;
    const auto html = Werkzeug(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(seite),
                                QStringLiteral("-l"), QString::number(seite), datei, QStringLiteral("-")});
    if (!html)
        return r;
    const QString text = QString::fromUtf8(*html);
    static const QRegularExpression blatt(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    if (const auto m = blatt.match(text); m.hasMatch()) {
        r.Breite = m.captured(1).toDouble();
        r.Hoehe = m.captured(2).toDouble();
    }
    static const QRegularExpression wort(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = wort.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        t.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        r.Woerter.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                             m.captured(4).toDouble()});
    }
    return r;
}

// Page one of the PDF as a grey image at dpi dots per inch.
inline QImage PdfBild(const QString& datei, int dpi, const QString& ziel)
{
    const auto ok = Werkzeug(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1"), datei, ziel});
    return ok ? QImage(ziel + QStringLiteral(".png")) : QImage();
}

// pdftotext, pdftoppm and pdfinfo are installed.
inline bool PopplerDa()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}
