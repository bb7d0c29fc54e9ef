#pragma once
// Typing into a grid as the user does it, with real clicks and key presses:
//
//   KlickeZelle(grid, r, C::cAb);   // opens the cell's editor
//   TippeInZelle(grid, "0612");     // its text replaced, Tab steps on
//
// A cell whose editor is open is clicked into the editor, as a real click
// would be.

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

inline void KlickeZelle(QTableView* grid, int r, int c, Qt::MouseButton knopf = Qt::LeftButton)
{
    QCoreApplication::processEvents();
    const QModelIndex idx = grid->model()->index(r, c);
    grid->scrollTo(idx);
    const QPoint p = grid->visualRect(idx).center();
    QWidget* ziel = grid->viewport()->childAt(p);
    if (ziel)
        QTest::mouseClick(ziel, knopf, {}, ziel->mapFrom(grid->viewport(), p));
    else
        QTest::mouseClick(grid->viewport(), knopf, {}, p);
}

// The open cell editor, which has the focus; nullptr when none is open.
inline QLineEdit* ZellenEditor(QTableView* grid)
{
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

// Types into the open editor (its text selected first, as on entering a
// cell), then the key.
inline void TippeInZelle(QTableView* grid, const char* text, Qt::Key danach = Qt::Key_Tab)
{
    QLineEdit* e = ZellenEditor(grid);
    ASSERT_NE(e, nullptr) << "no editor at " << grid->currentIndex().row() << "/" << grid->currentIndex().column();
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(text));
    QTest::keyClick(e, danach);
    // Enter writes the cell back through the event loop.
    QCoreApplication::processEvents();
}
