/*
 * Checks rules of individual message classes. A progress message caps its position at the total
 * and hides when its text is empty. A hint hides unless it has both a control and text. Folder and
 * scale messages keep their own copies of what they were given, and a print request sent on the
 * bus reaches only print listeners. The first two groups are gtest tables, with each case named
 * after its name field.
 */
#include "core/DetailMessage.h"
#include "core/Messages.h"
#include "core/ScaleMessage.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

struct ProgressCase {
    const char* name;
    const char* text;
    int pos;
    int total;
    int shownPos;
    bool hide;
};
// gtest prints the case name instead of the raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressMessage : public ::testing::TestWithParam<ProgressCase> { };

TEST_P(ProgressMessage, PositionNeverBeyondTotalEmptyTextHides)
{
    const ProgressCase& c = GetParam();
    TProgressMessage m(QString::fromUtf8(c.text), c.pos, c.total);
    EXPECT_EQ(m.pos(), c.shownPos);
    EXPECT_EQ(m.total(), c.total);
    EXPECT_EQ(m.Hide(), c.hide);
}

// Position 12 with total 10 shows as 10, and an empty text hides the message whatever the
// position.
INSTANTIATE_TEST_SUITE_P(Table, ProgressMessage, ::testing::Values(
    ProgressCase{"BeyondTotal", "Layover", 12, 10, 10, false},
    ProgressCase{"AtTotal", "Layover", 10, 10, 10, false},
    ProgressCase{"Below", "Layover", 3, 10, 3, false},
    ProgressCase{"EmptyTextHides", "", 3, 10, 3, true},
    ProgressCase{"EmptyTextBeyondTotal", "", 12, 10, 10, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct HintCase {
    const char* name;
    bool withControl;
    const char* hint;
    bool hide;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class HintMessage : public ::testing::TestWithParam<HintCase> { };

TEST_P(HintMessage, HidesWithoutControlOrText)
{
    QObject control;
    const HintCase& c = GetParam();
    // When withControl is false, nullptr is passed as the control.
    THintMessage m(c.withControl ? &control : nullptr, QString::fromUtf8(c.hint));
    EXPECT_EQ(m.HideHint(), c.hide);
}

INSTANTIATE_TEST_SUITE_P(Table, HintMessage, ::testing::Values(
    HintCase{"ControlAndText", true, "<b>Geburtstag</b>", false},
    HintCase{"ControlWithoutText", true, "", true},
    HintCase{"TextWithoutControl", false, "Hinweis", true},
    HintCase{"Nothing", false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirSelectMessage, HoldsItsOwnCopyOfTheFolders)
{
    QStringList ordner{"C:/export", "D:/daten"};
    TDirSelectMessage m(ordner, "C:/export");
    // Changing the caller's list after construction must not reach the message, so the message
    // holds its own copy.
    ordner[0] = "X:/geaendert";
    EXPECT_EQ(m.Dirs(), QStringList({"C:/export", "D:/daten"}));

    QStringList neu{"E:/kalender"};
    m.SetDirs(neu);
    // SetDirs copies too: appending to the list after the call leaves the message's folders
    // unchanged.
    neu << "F:/mehr";
    EXPECT_EQ(m.Dirs(), QStringList({"E:/kalender"}));
}

TEST(DetailMessage, PrintRequestCarriesTheRotationButNeverOpensTheDetailTab)
{
    TMyMessageManager bus;
    TUmlObj* const rotation = reinterpret_cast<TUmlObj*>(0x1000);   // never dereferenced
    TUmlObj* shown = nullptr;
    TUmlObj* printed = nullptr;
    bus.SubscribeToMessage<TDetailMessage>([&](const QObject*, TDetailMessage& m) { shown = m.Zodavi(); });
    bus.SubscribeToMessage<TDruckMessage>([&](const QObject*, TDruckMessage& m) { printed = m.Zodavi(); });
    // Only a TDruckMessage is sent, so shown staying null shows that the bus does not pass it to
    // TDetailMessage listeners.
    bus.Send<TDruckMessage>(nullptr, rotation);
    EXPECT_EQ(printed, rotation);
    EXPECT_EQ(shown, nullptr);
}

TEST(ScaleMessage, CarriesACopyOfTheScaleRecord)
{
    TScaleChangeData data{1, 2, 100, 125, 96};
    TScaleMessage m(data);
    // The record is changed after the message was built, and the message still reports 125, so it
    // took a copy.
    data.NewScalePercent = 150;
    EXPECT_EQ(m.ScaleData().NewScalePercent, 125);
    EXPECT_EQ(m.ScaleData().OldPPI, 96);
    // A default-constructed record carries scale mode 0.
    EXPECT_EQ(TScaleMessage(TScaleChangeData{}).ScaleData().NewScaleMode, 0);
}

}   // namespace
