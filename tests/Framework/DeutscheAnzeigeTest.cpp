// Date fields and tables show German forms on a machine whose locale is C.
#include "Framework/DeutscheAnzeige.h"

#include "Framework/SkinManager.h"

#include "tests/support/CLocale.h"
#include "tests/support/KalenderLesbar.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest/QTest>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// What a delegate of the table shows for a value.
QString Anzeige(const QTableWidget& t, const QVariant& wert)
{
    QStyledItemDelegate d;
    return d.displayText(wert, t.locale());
}

TEST(DeutscheAnzeige, DateFieldsAndTablesAreGermanUnderTheCLocale)
{
    TCLocale c;
    QDateEdit feld(QDate(2000, 1, 1));
    feld.setCalendarPopup(true);
    EXPECT_EQ(feld.text(), QStringLiteral("1 Jan 2000"));   // what Qt makes of it alone
    DeutschesDatumsfeld(&feld);
    EXPECT_EQ(feld.text(), QStringLiteral("01.01.2000"));
    ASSERT_NE(feld.calendarWidget(), nullptr);
    EXPECT_EQ(feld.calendarWidget()->locale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(feld.calendarWidget()->firstDayOfWeek(), Qt::Monday);

    QTableWidget t;
    EXPECT_EQ(Anzeige(t, 1448.08), QStringLiteral("1448.08"));
    DeutscheZahlen(&t);
    EXPECT_EQ(Anzeige(t, 1448.08), QStringLiteral("1.448,08"));
}

// The drop-down calendar of a date field reads in every shipped skin, also
// in a skin chosen after the field was made (the profile page, the expense
// tab and the event entry keep their fields for the program's life).
TEST(DeutscheAnzeige, TheCalendarOfADateFieldReadsInEverySkinChosenAfterIt)
{
    TTempProgramFolder folder;
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    for (const QFileInfo& f : QDir(QStringLiteral(QUARN_SKINS_DIR)).entryInfoList({QStringLiteral("*.qss")}))
        ASSERT_TRUE(QFile::copy(f.filePath(), folder.File(QStringLiteral("skins/") + f.fileName())));
    // Large, so that the thin strokes of a digit ("3", "8") give pixels of
    // the text's own colour and not only its blend with the ground.
    const QFont schrift = QApplication::font();
    QFont gross = schrift;
    gross.setPointSize(24);
    QApplication::setFont(gross);
    QDateEdit feld(QDate(2021, 7, 1));
    feld.setCalendarPopup(true);
    DeutschesDatumsfeld(&feld);
    feld.resize(feld.sizeHint());
    feld.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&feld));
    const QStringList skins = TSkinManager::Namen();
    ASSERT_TRUE(skins.contains(QStringLiteral("Graphit")));
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        // A click on the field's arrow opens the calendar, as a person opens it.
        QStyleOptionComboBox opt;
        opt.initFrom(&feld);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        const QRect pfeil = feld.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &feld);
        QTest::mouseMove(&feld, pfeil.center());
        QTest::mouseClick(&feld, Qt::LeftButton, {}, pfeil.center());
        QCalendarWidget* kalender = feld.calendarWidget();
        ASSERT_TRUE(kalender->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(kalender->window()));
        const TKalenderTexte t = KalenderTexteLesbar(kalender);
        kalender->window()->close();
        EXPECT_EQ(t.Kopf, 7) << "the weekdays";
        EXPECT_EQ(t.Wochen, 6) << "the week numbers";
    }
    QApplication::setFont(schrift);
    qApp->setStyleSheet(QString());
}

}   // namespace
