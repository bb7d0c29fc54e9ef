#pragma once
// The colours of the active skin as the windows and grids ask for them.
// A skin is a style sheet from the "skins" folder; Qt folds the sheet's
// colours into the palette of every widget it styles, so the palette of a
// widget is where its skin colours are read. The highlight colours are
// always those of an active window (the skin's focused variant), so a grid
// in a window that has lost the focus keeps its look.
//
//   skin colour           palette role (active group)
//   global                Window           forms, panels, header cells
//   global font           WindowText
//   active edit           Base             editable cells and fields
//   active edit font      Text
//   highlight             Highlight        selected and focused cells
//   highlight font        HighlightedText

#include <QColor>

class QPalette;
class QWidget;

struct TSkinFarben {
    QColor Global;
    QColor GlobalFont;
    QColor Edit;
    QColor EditFont;
    QColor Highlight;
    QColor HighlightFont;

    // Global and active edit colour blended, each channel (global x 125 +
    // edit x 130) / 256: the fill of panels that stand out from the form.
    QColor Mischung() const;

    static TSkinFarben Von(const QPalette& palette);
    // The skin colours as the widget shows them; without a widget those of the application.
    static TSkinFarben Von(const QWidget* widget);
};
