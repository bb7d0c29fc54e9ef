// The remark and PIC-time dialogs of the logbook grid: a leg's remarks text
// taken apart into fields and put together again, and the PIC span.
#include "ui/BemerkForm.h"
#include "ui/PICform.h"

#include "core/DateTime.h"
#include "model/Buchung.h"
#include "model/Flugbuchitem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Character code 6 separates the lines of a remark and the entries of the delay text as they are
// stored.
const QChar k6(6);

// A clock time as a fraction of a day. For example, Hm(23, 30) = 1410 / 1440 ≈ 0.979.
TDateTime Hm(int h, int m) { return (h * 60 + m) / 1440.0; }

TEST(BemerkForm, ARemarkOfTwoLinesIsStoredWithCharacterSixBetween)
{
    TFlugbuchitem f;
    // The two lines, stored with k6 between them, show in the memo with a line break between them.
    f.SetOnlyBemerkung(QStringLiteral("Umleitung") + k6 + QStringLiteral("HAM"));
    TBemerkForm form;
    form.SetData(f);
    EXPECT_EQ(form.Memo()->toPlainText(), QStringLiteral("Umleitung\nHAM"));
    form.Memo()->setPlainText(QStringLiteral("erste\nzweite"));
    TFlugbuchitem g;
    g.Bemerkung = form.GetData();
    EXPECT_EQ(g.OnlyBemerkung(), QStringLiteral("erste") + k6 + QStringLiteral("zweite"));
}

TEST(BemerkForm, DelayLinesMakeTheDelayText)
{
    struct Fall {
        const char* codes[3];
        const char* minuten[3];
        QString text;
    };
    // An entry is "code/minutes", and entries are joined by k6. A code without minutes keeps its
    // slash, while minutes without a code are dropped with their line. So minutes alone (the last
    // case) give an empty text.
    const std::vector<Fall> faelle = {
        {{"93", "41", ""}, {"20", "5", ""}, QStringLiteral("93/20") + k6 + QStringLiteral("41/5")},
        {{"93", "", ""}, {"", "", ""}, QStringLiteral("93/")},                     // a code without minutes
        {{"", "41", ""}, {"20", "5", ""}, QStringLiteral("41/5")},                 // minutes without code
        {{"", "", "11"}, {"", "", "3"}, QStringLiteral("11/3")},
        {{"", "", ""}, {"7", "", ""}, QString()},
    };
    TBemerkForm form;
    // One form serves every case, so all three lines are set each time so that no value is left
    // over from the case before.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        for (int i = 0; i < 3; ++i) {
            form.DelayCode(i)->setText(QString::fromLatin1(f.codes[i]));
            form.DelayMin(i)->setText(QString::fromLatin1(f.minuten[i]));
        }
        EXPECT_EQ(form.ReadDelay(), f.text);
        TFlugbuchitem g;
        g.Bemerkung = form.GetData();
        EXPECT_EQ(g.Delay(), f.text);
    }
}

TEST(BemerkForm, AStoredDelayTextShowsItsFirstThreeEntriesAndKeepsOnlyThose)
{
    TFlugbuchitem f;
    // The stored text has an empty entry (k6 k6), an entry "11" without minutes, and a fourth
    // entry, "81/2". The empty entry is skipped, so the fields hold 93, 41 and 11, and 81/2 is not
    // shown.
    f.SetDelay(QStringLiteral("93/20") + k6 + k6 + QStringLiteral("41/5") + k6 + QStringLiteral("11") + k6
               + QStringLiteral("81/2"));
    TBemerkForm form;
    form.SetData(f);
    EXPECT_EQ(form.DelayCode(0)->text(), QStringLiteral("93"));
    EXPECT_EQ(form.DelayMin(0)->text(), QStringLiteral("20"));
    EXPECT_EQ(form.DelayCode(1)->text(), QStringLiteral("41"));
    EXPECT_EQ(form.DelayMin(1)->text(), QStringLiteral("5"));
    EXPECT_EQ(form.DelayCode(2)->text(), QStringLiteral("11"));
    EXPECT_EQ(form.DelayMin(2)->text(), QString());
    TFlugbuchitem g;
    g.Bemerkung = form.GetData();
    // Written back, only the three shown entries remain, and "11" gains its slash.
    EXPECT_EQ(g.Delay(), QStringLiteral("93/20") + k6 + QStringLiteral("41/5") + k6 + QStringLiteral("11/"));
}

TEST(BemerkForm, HotelCheckInCheckOutAndBookingGoBackIntoTheirSegments)
{
    TFlugbuchitem f;
    f.SetHotel(QStringLiteral("Hilton"));
    f.SetCheckIn(QStringLiteral("05:10"));
    f.SetCheckOut(QStringLiteral("14:20"));
    TBuchung b;
    // Class 0 was never set and shows "0". Comfort is field 1 and economy field 3.
    b.ComfortClass()->SetBooked(20);
    b.EcoClass()->SetBooked(150);
    f.SetBuchung(b.RawData());
    f.SetOnlyBemerkung(QStringLiteral("ruhig"));
    TBemerkForm form;
    form.SetData(f);
    EXPECT_EQ(form.HotelEdit()->text(), QStringLiteral("Hilton"));
    EXPECT_EQ(form.CheckInEdit()->text(), QStringLiteral("05:10"));
    EXPECT_EQ(form.CheckOutEdit()->text(), QStringLiteral("14:20"));
    EXPECT_EQ(form.Klasse(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Klasse(1)->text(), QStringLiteral("20"));
    EXPECT_EQ(form.Klasse(3)->text(), QStringLiteral("150"));

    // Unchanged fields give the same leg back.
    TFlugbuchitem g;
    g.Bemerkung = form.GetData();
    EXPECT_EQ(g.Hotel(), f.Hotel());
    EXPECT_EQ(g.CheckIn(), f.CheckIn());
    EXPECT_EQ(g.CheckOut(), f.CheckOut());
    EXPECT_EQ(g.FormatBuchung(), f.FormatBuchung());
    EXPECT_EQ(g.OnlyBemerkung(), QStringLiteral("ruhig"));

    // Empty or unreadable booking fields are 0 seats; brackets of the hotel become square.
    form.Klasse(1)->clear();
    // Both the cleared field and "viele" read as 0 seats, so the booking text becomes empty.
    form.Klasse(3)->setText(QStringLiteral("viele"));
    form.HotelEdit()->setText(QStringLiteral("Hilton (Airport)"));
    g.Bemerkung = form.GetData();
    EXPECT_EQ(g.Buchung()->ComfortClass()->Booked(), 0);
    EXPECT_EQ(g.Buchung()->EcoClass()->Booked(), 0);
    EXPECT_EQ(g.FormatBuchung(), QString());
    EXPECT_EQ(g.Hotel(), QStringLiteral("Hilton [Airport]"));
}

TEST(PICform, TheSpanRunsAcrossMidnight)
{
    struct Fall {
        TDateTime von, bis;
        const char* zeit;
    };
    // From 23:30 to 01:10 is 100 minutes, shown as "01:40". Equal times give "00:00", not a full
    // day.
    for (const Fall& f : {Fall{Hm(23, 30), Hm(1, 10), "01:40"}, Fall{Hm(6, 5), Hm(7, 2), "00:57"},
                          Fall{Hm(8, 0), Hm(8, 0), "00:00"}, Fall{Hm(0, 0), Hm(23, 59), "23:59"}}) {
        SCOPED_TRACE(f.zeit);
        EXPECT_EQ(TPICform::PICZeit(f.von, f.bis), QString::fromLatin1(f.zeit));
    }
    TPICform form;
    EXPECT_EQ(form.VonEdit()->time(), QTime(0, 0));
    EXPECT_EQ(form.BisEdit()->time(), QTime(23, 59));
    // The grid hands over whole UTC date-times.
    form.SetZeiten(EncodeDate(2024, 3, 5) + Hm(23, 30), EncodeDate(2024, 3, 6) + Hm(1, 10));
    EXPECT_EQ(form.Zeit(), QStringLiteral("01:40"));
    // Moving the end to 02:00 gives 23:30 to 02:00, which is 150 minutes, shown as "02:30".
    form.BisEdit()->setTime(QTime(2, 0));
    EXPECT_EQ(form.Zeit(), QStringLiteral("02:30"));
}

} // namespace

namespace {

// Whether a button shows its whole text: the text and the style's margins
// on either side fit its width.
void ErwarteGanzeTexte(QWidget& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QList<QPushButton*> knoepfe = dialog.findChildren<QPushButton*>();
    ASSERT_FALSE(knoepfe.isEmpty());
    for (QPushButton* b : knoepfe) {
        SCOPED_TRACE(b->text().toStdString());
        // The style's button margin is counted once on each side of the text.
        const int rand = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 2 * rand);
        EXPECT_GE(b->width(), b->sizeHint().width());
    }
}

}   // namespace

TEST(PICform, ItsButtonsReadOkAndAbbrechenInFull)
{
    TPICform form;
    ErwarteGanzeTexte(form);
    QStringList texte;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        texte << b->text().remove(QLatin1Char('&'));
    texte.sort();
    EXPECT_EQ(texte, (QStringList{"Abbrechen", "OK"}));
}
