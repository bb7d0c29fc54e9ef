// Test programs run inside an application object (offscreen), with the
// German formats fixed and no dialog backend that could block. A skin a
// test applied (a main window applies the default one) ends with the test:
// a style sheet would override the palettes later tests set.
#include "core/FormatSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class TSkinZuruecksetzen : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(QString());
    }
};

}   // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", "UTC");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QUARNLOG_HOME");
    QApplication app(argc, argv);
    InitFormatSettings();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TSkinZuruecksetzen);
    return RUN_ALL_TESTS();
}
