/*
 * Puts the wait cursor on Qt's override stack for the guard's lifetime.
 */
#include "Framework/WarteCursor.h"

#include <QApplication>

TWarteCursor::TWarteCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWarteCursor::~TWarteCursor()
{
    QApplication::restoreOverrideCursor();
}
