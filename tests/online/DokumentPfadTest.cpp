// A document's place below the documents folder, whatever its folder and
// name from the server say.
#include "online/DokumentPfad.h"

#include <gtest/gtest.h>

namespace {

// Going by the cases, separators of either system and ".." parts are dropped, and only the last
// part of the name is kept. ".pdf" is appended unless the name already ends in lowercase ".pdf",
// so "Lizenz.PDF" gains a second extension. A name of ".." or an empty name gives an empty path.
TEST(DokumentPfad, BleibtImDokumentordner)
{
    struct Fall {
        const char *folder, *name, *erwartet;
    };
    for (const Fall& f : {Fall{"Crew", "Lizenz", "/p/MyDocuments/Crew/Lizenz.pdf"},
                          Fall{"Crew", "Lizenz.pdf", "/p/MyDocuments/Crew/Lizenz.pdf"},
                          Fall{"Crew", "Lizenz.PDF", "/p/MyDocuments/Crew/Lizenz.PDF.pdf"},
                          Fall{"../../etc", "..\\x.PDF", "/p/MyDocuments/etc/x.PDF.pdf"},
                          Fall{"/abs/olut", "../../passwd", "/p/MyDocuments/abs/olut/passwd.pdf"},
                          Fall{"C:\\Windows", "a/b\\c", "/p/MyDocuments/C:/Windows/c.pdf"},
                          Fall{"", "Lizenz", "/p/MyDocuments/Lizenz.pdf"},
                          Fall{"Crew", "..", ""},
                          Fall{"Crew", "", ""}}) {
        const QString p = DokumentPfad(QStringLiteral("/p/MyDocuments"), QString::fromUtf8(f.folder), QString::fromUtf8(f.name));
        EXPECT_EQ(p, QString::fromUtf8(f.erwartet)) << f.folder << " " << f.name;
        // The trailing slash makes sure each path lies inside the folder rather than beside it, as
        // "/p/MyDocumentsX" would.
        if (!p.isEmpty()) {
            EXPECT_TRUE(p.startsWith(QStringLiteral("/p/MyDocuments/")));
        }
    }
}

} // namespace
