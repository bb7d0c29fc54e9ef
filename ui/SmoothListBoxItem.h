#pragma once
// One row of the touch list (TSmoothListBox) as plain data, so that a view
// model can fill and read rows without any widget:
//
//   Caption     "LH400"           large text at the left
//   Notes       "<B>FRA</B><IND x=\"50\">08:00..."   mini-HTML beside it, from Indent on
//   Info        "F 8/8 C 40/52"   small text at the right
//   CategoryID  14                the section (day of the month) the row belongs to
//   Height      40                pixels; a filler row of height 1 only marks its day
//
// The markup of Notes is that of ui/MiniHTML.h with the list's own <FONT
// size bgcolor color> mark (see TSmoothListBox::NachQtHtml).

#include <QString>

struct TSmoothListBoxItem {
    QString Caption;
    QString Notes;
    QString Info;
    int Indent = 0;
    int Height = 25;
    int CategoryID = 0;
};
