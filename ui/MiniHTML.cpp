/*
 * Splits mini-HTML into lines at each "<br>" and each line into pieces at its <ind> marks, then
 * draws every piece as a separate QTextDocument. Zerlege carries one list of still-open tags
 * across all pieces and lines, and prefixes each new piece with their opening tags so the
 * formatting survives the cuts. Zeichne places the pieces left to right and stacks the lines, each
 * as tall as its tallest piece.
 */
#include "ui/MiniHTML.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

const QRegularExpression& IndMarke()
{
    // Matches marks such as <ind x=20> or <ind X = "20">, in any case; group 1 holds the pixel
    // position.
    static const QRegularExpression re(QStringLiteral("<ind\\s+x\\s*=\\s*\"?(\\d+)\"?\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Follows the opening and closing tags of a piece (not <br>), so that the
// tags still open can be opened again in the next piece.
void FolgeTags(const QString& html, QList<QPair<QString, QString>>& offen)
{
    // Group 1 is the slash of a closing tag; group 0, the whole opening tag with its attributes,
    // is what gets replayed.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z]+)[^>]*>"));
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("br"))
            continue;
        if (m.captured(1).isEmpty()) {
            offen.append({name, m.captured(0)});
        } else {
            // A closing tag removes the latest open tag of its name; one with no open match
            // changes nothing.
            for (int i = int(offen.size()) - 1; i >= 0; --i) {
                if (offen.at(i).first == name) {
                    offen.removeAt(i);
                    break;
                }
            }
        }
    }
}

}   // namespace

QList<TMiniHTMLZeile> TMiniHTML::Zerlege(const QString& text)
{
    QList<TMiniHTMLZeile> result;
    // "a<br>b<br>" gives "a", "b", ""; the trailing empty part is dropped next.
    QStringList zeilen = text.split(QStringLiteral("<br>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    QList<QPair<QString, QString>> offen;
    for (const QString& zeile : zeilen) {
        TMiniHTMLZeile z;
        int x = 0;
        qsizetype pos = 0;
        auto stueck = [&](const QString& html) {
            QString vorne;
            // The prefix is taken before FolgeTags sees this piece, so the piece's own tags are
            // not doubled.
            for (const auto& t : offen)
                vorne += t.second;
            FolgeTags(html, offen);
            // An empty piece is kept only as the first of a line, so an empty line still takes its
            // height.
            if (!html.isEmpty() || z.isEmpty())
                z.append({x, vorne + html});
        };
        auto it = IndMarke().globalMatch(zeile);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString davor = zeile.mid(pos, m.capturedStart() - pos);
            if (!davor.isEmpty())
                stueck(davor);
            x = m.captured(1).toInt();
            pos = m.capturedEnd();
        }
        stueck(zeile.mid(pos));
        // An empty leading piece says only that the line exists.
        if (z.size() > 1 && z.first().html.isEmpty())
            z.removeFirst();
        result.append(z);
    }
    return result;
}

int TMiniHTML::Zeichne(QPainter& painter, int left, int top, const QString& text, const QFont& font,
                       const QColor& farbe, int zeilenhoehe)
{
    int y = top;
    for (const TMiniHTMLZeile& zeile : Zerlege(text)) {
        int hoehe = zeilenhoehe;
        int ende = 0;
        for (const TMiniHTMLStueck& s : zeile) {
            QTextDocument doc;
            doc.setDocumentMargin(0);
            doc.setDefaultFont(font);
            doc.setHtml(s.html);
            // A gap where a piece pushes the next one aside, so that the two do not run together.
            const int x = s.x >= ende ? s.x : ende + 4;
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette.setColor(QPalette::Text, farbe);
            painter.save();
            painter.translate(left + x, y);
            doc.documentLayout()->draw(&painter, ctx);
            painter.restore();
            ende = x + int(std::ceil(doc.idealWidth()));
            hoehe = std::max(hoehe, int(std::ceil(doc.size().height())));
        }
        y += hoehe;
    }
    return y - top;
}
