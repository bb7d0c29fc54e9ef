// The views the program opens by name are registered once it starts,
// although no code of the program names their classes: the linker must not
// leave the units of the window libraries behind.
#include "core/ViewFactory.h"

#include <gtest/gtest.h>

TEST(ViewRegistrierung, TheWindowsOfTheProgramAreRegisteredAtStart)
{
    struct Fall {
        const char* name;
        const char* klasse;
    } faelle[] = {
        {"ProgressView", "TProgressView"},
        {"UmlaufDruck", "TUmlaufdruckform"},
        {"FlugSuch", "TFlugsuchform"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TViewClass* cls = FindViewClass(QString::fromLatin1(f.name));
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->ClassName, QString::fromLatin1(f.klasse));
        EXPECT_TRUE(cls->IsView);
    }
}

TEST(ViewRegistrierung, TheRosterTabIsRegisteredAsAFrame)
{
    // The main window asks for it as "EinsatzPlanFrame".
    const TViewClass* cls = FindViewClass(QStringLiteral("EinsatzPlanFrame"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName, QStringLiteral("TFrameEinsatzplan"));
    EXPECT_TRUE(cls->IsFrameView);
    EXPECT_TRUE(RegisteredViewNames().contains(QStringLiteral("EinsatzplanFrame")));
}
