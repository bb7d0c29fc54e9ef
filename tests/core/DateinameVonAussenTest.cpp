// The one rule for names from outside: whatever a roster, page or server
// writes, the name that is left stays in the folder it is put in.
#include "core/DateinameVonAussen.h"

#include <gtest/gtest.h>

namespace {

TEST(DateinameVonAussen, NurDerLetzteTeilBleibt)
{
    struct Fall {
        QString text, name;
        QStringList ordner;
    };
    const Fall faelle[] = {
        {"LH400", "LH400", {"LH400"}},
        {"LH4/../", "LH4", {"LH4"}},
        {"LH4\\..\\", "LH4", {"LH4"}},
        {"../x", "x", {"x"}},
        {"..\\x", "x", {"x"}},
        {"/etc/passwd", "passwd", {"etc", "passwd"}},
        {"C:\\Crew\\a.pdf", "a.pdf", {"C:", "Crew", "a.pdf"}},
        {" a / ./ b.pdf ", "b.pdf", {"a", "b.pdf"}},
        {"..", "", {}},
        {".", "", {}},
        {"//", "", {}},
        {"", "", {}},
        {QStringLiteral("LH") + QChar(0) + QStringLiteral("4\n00"), "LH400", {"LH400"}},
        {"Flughafen München.htm", "Flughafen München.htm", {"Flughafen München.htm"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(DateinameVonAussen(f.text), f.name);
        EXPECT_EQ(OrdnerVonAussen(f.text), f.ordner);
    }
}

}   // namespace
