#pragma once
// The mini-HTML of the notice panels laid out on a widget. Besides what Qt's
// rich text knows (<b>, <font color=...>), a text has two marks of its own:
// "<br>" ends a line and <ind x="p"> moves the rest of the line to the
// position p (pixels from the left edge of the text). Qt's rich text knows
// no tab stops at pixel positions, so each line is cut at its indent marks
// and every piece is drawn as rich text of its own at its position:
//
//   "<b>Fr<ind x="20">14.06.24</b><br>"
//     line 1:  x 0 "<b>Fr</b>",  x 20 "<b>14.06.24</b>"
//
// A tag still open where a line is cut opens again in the next piece, so
// that the date above stays bold. A piece that would begin left of the end
// of the piece before it moves right, a few pixels past that end, instead
// of overlapping it.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;

struct TMiniHTMLStueck {
    int x = 0;
    QString html;
    friend bool operator==(const TMiniHTMLStueck&, const TMiniHTMLStueck&) = default;
};

using TMiniHTMLZeile = QList<TMiniHTMLStueck>;

class TMiniHTML {
public:
    TMiniHTML() = delete;

    // The lines of the text (an empty piece after the last "<br>" is none)
    // and the pieces of each line.
    static QList<TMiniHTMLZeile> Zerlege(const QString& text);
    // Draws the text from the top-left point; each line is at least
    // zeilenhoehe high. Returns the height used.
    static int Zeichne(QPainter& painter, int left, int top, const QString& text, const QFont& font,
                       const QColor& farbe, int zeilenhoehe);
};
