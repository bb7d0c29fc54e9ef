#pragma once
// The width a grid cell needs to show its text whole, as the grid's own
// painter lays it out: the delegate's size for the cell (the text in the
// cell's font, the style's margins and a style sheet's padding, a check
// box) and the grid line. The style cuts a text ("D-AB…") as soon as its
// layout, of glyphs of fractional widths, is wider than the cell less the
// margins; the whole-pixel advance of the font's metrics rounds that down
// now and then ("D-ABYC" measured 44 pixels, laid out 44.5).
//
//   breite = std::max(breite, Zellbreite(grid, grid->model()->index(r, c)));

class QModelIndex;
class QTableView;

int Zellbreite(const QTableView* aGrid, const QModelIndex& aIndex);
