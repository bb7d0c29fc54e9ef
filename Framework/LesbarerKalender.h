#pragma once
// A calendar whose every text reads in the skin. Qt paints the weekday
// header and the week numbers in the fields' text colour on the palette's
// alternate ground, which a skin's style sheet leaves at Qt's light grey
// (Graphit: #f2f2f2 on #f7f7f7, 1.04 : 1); Saturdays and Sundays in pure red
// (2.6 : 1 on Graphit's fields, 4.0 : 1 on white); and the days of the
// months before and after in the disabled text colour (#bebebe on white,
// 1.9 : 1). Here they take the skin's colours, each at 4.5 : 1 at least:
//
//   weekday header, week numbers   the skin's panel colours (global, global font)
//   Saturday, Sunday               red, made lighter or darker until it reads
//                                  on the fields and on the header
//   days of the months around      halfway between the fields' text and ground,
//                                  moved until it reads
//
// The colours are those of the skin when the calendar is made; a calendar
// made anew for each showing (a pop-up) always has the current ones.

class QCalendarWidget;

void LesbarerKalender(QCalendarWidget* aKalender);
