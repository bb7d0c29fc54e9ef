#pragma once
// Colours as the settings, the Parts' constants and the grid colours give
// them: Windows colour values $00BBGGRR in an int, red in the lowest byte.
// Every conversion between such a value and a QColor goes through here.
//
//   $000000FF      red                 QColor(255, 0, 0)
//   $00E6FFFF      pale yellow         QColor(255, 255, 230)
//   $00808000      teal                QColor(0, 128, 128)
//
// MixColors(A, B, w) is the program's colour mix: each of red, green and
// blue is (A * w + B * (255 - w)) div 256, the top byte is A's. Because of
// the division by 256 a mix never quite reaches its inputs:
//
//   MixColors($FFFFFF, $FFFFFF, 125) = $FEFEFE
//   MixColors($0000FF, $FFFFFF, 180) = $004A4AFE   (red 254, green 74, blue 74)

#include <QColor>

using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// The top byte of a Windows value is not a colour and is dropped.
QColor WinColorToQColor(TColor color);
// The alpha channel of a QColor has no place in a Windows value and is dropped.
TColor QColorToWinColor(const QColor& color);

// weight runs from 0 (all B) to 255 (all A).
TColor MixColors(TColor a, TColor b, int weight);
// The same mix on QColors; the result keeps A's alpha.
QColor MixColors(const QColor& a, const QColor& b, int weight);

// The contrast ratio of two colours as the web's accessibility rules define
// it: 1 (the same) to 21 (black on white); 4.5 reads as normal text.
//   black on white 21.0, red $000000FF on white 4.0, on #3b3f45 2.6
double Kontrastverhaeltnis(const QColor& a, const QColor& b);
// The colour itself when it reads on the background at that contrast, else
// the colour moved towards white (dark background) or black (light one)
// just far enough: red on a dark grey becomes a light red, on white a
// darker red.
QColor LesbareFarbe(const QColor& farbe, const QColor& hintergrund, double mindestens = 4.5);
