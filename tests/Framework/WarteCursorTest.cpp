#include "Framework/WarteCursor.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

#include <stdexcept>

// The hourglass must go again whatever the work in between does: a window
// left with a wait cursor after a failed backup looks hung.
TEST(WarteCursorTest, ComesBackAfterAThrowAndWhenNested)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        const TWarteCursor warten;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("Sicherung fehlgeschlagen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    {
        const TWarteCursor aussen;
        {
            const TWarteCursor innen;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer guard still holds";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
