#pragma once
// Pages of positioned text for the PDF readers' tests, written two ways: as
// the converter's XML (the readers' input) and as a real PDF that the
// converter reads back at the same positions.
//
// The PDF is drawn at 108 dots per inch, the converter's scale (1.5 times
// the page's points), with small text: an item drawn at (left, top)
// comes back with exactly that left and top. The converter joins items of
// one line that lie close together; neighbouring columns of the tests'
// tables therefore alternate between two tops 2 points apart, which the
// readers count as one row.

#include <QByteArray>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <vector>

// Small text, as on a real roster: the columns lie close together.
inline constexpr int PdfSchriftPixel = 5;
// The height the converter gives such an item.
inline constexpr int PdfSchriftHoehe = 6;

struct PdfPosten {
    int left = 0;
    int top = 0;
    QString text;
    bool fett = false;
};

using PdfSeite = std::vector<PdfPosten>;
using PdfSeitenListe = std::vector<PdfSeite>;

inline QByteArray ConverterXml(const PdfSeitenListe& seiten)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE pdf2xml SYSTEM \"pdf2xml.dtd\">\n\n"
                     "<pdf2xml producer=\"poppler\" version=\"22.12.0\">\n";
    int nummer = 0;
    for (const PdfSeite& seite : seiten) {
        xml += QStringLiteral("<page number=\"%1\" position=\"absolute\" top=\"0\" left=\"0\" height=\"1263\" "
                              "width=\"892\">\n").arg(++nummer).toUtf8();
        xml += "\t<fontspec id=\"0\" size=\"5\" family=\"DejaVuSans\" color=\"#000000\"/>\n";
        xml += "\t<fontspec id=\"1\" size=\"5\" family=\"DejaVuSans\" color=\"#000000\"/>\n";
        for (const PdfPosten& p : seite) {
            QString text = p.text.toHtmlEscaped();
            if (p.fett)
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            xml += QStringLiteral("<text top=\"%1\" left=\"%2\" width=\"%3\" height=\"%4\" font=\"%5\">%6</text>\n")
                       .arg(p.top)
                       .arg(p.left)
                       .arg(p.text.size() * 3)
                       .arg(PdfSchriftHoehe)
                       .arg(p.fett ? 1 : 0)
                       .arg(text)
                       .toUtf8();
        }
        xml += "</page>\n";
    }
    xml += "</pdf2xml>\n";
    return xml;
}

inline bool SchreibePdf(const QString& datei, const PdfSeitenListe& seiten)
{
    QPdfWriter w(datei);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(108);
    QPainter p;
    if (!p.begin(&w))
        return false;
    bool erste = true;
    for (const PdfSeite& seite : seiten) {
        if (!erste)
            w.newPage();
        erste = false;
        for (const PdfPosten& posten : seite) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(PdfSchriftPixel);
            f.setBold(posten.fett);
            p.setFont(f);
            p.drawText(QRect(posten.left, posten.top, 800, 40), Qt::AlignLeft | Qt::AlignTop, posten.text);
        }
    }
    return p.end();
}
