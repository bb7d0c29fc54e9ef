// The readers hand back what the user should read instead of showing it:
// a reader shows nothing itself, and the entry point that shows its result
// shows the same boxes, texts and captions in the same order.

#include "import/BCRLPDFEinlesen.h"
#include "import/BDFL.h"
#include "import/FremdFlugbuch.h"
#include "import/IcalImport.h"
#include "import/ImpAPIDutyplan.h"
#include "import/ImpBlz68.h"
#include "import/ImpTxt.h"
#include "import/NetLinePDF.h"

#include "tests/model/UmlaufFixture.h"

#include <functional>

using namespace umlauftest;

namespace {

// Checks, for every reader in the table, that reading alone opens no dialog and still returns at
// least one message, and that its import entry point then shows exactly those texts in the same
// order, each under the same caption. Each Leser row pairs a file name and unreadable content with
// a lambda that reads and one that imports. Mit turns readers that fill a TImportErgebnis by
// reference into ones that return it. The folder fixture writes each file and records the dialog
// calls; they are cleared before every read, so only that reader's calls count.
class ImportergebnisTest : public UmlaufTest { };

struct Leser {
    const char* name;
    const char* datei;
    QByteArray inhalt;
    // lies must return its messages without showing anything; import is the entry point that shows
    // them.
    std::function<TImportErgebnis(const QString&)> lies;
    std::function<void(const QString&)> import;
};

// The bool the reader returns is dropped; only the messages it filled are compared.
TImportErgebnis Mit(const std::function<bool(const QString&, TImportErgebnis&)>& lies, const QString& f)
{
    TImportErgebnis e;
    lies(f, e);
    return e;
}

TEST_F(ImportergebnisTest, AReaderShowsNothingAndItsEntryPointShowsWhatItHandsBack)
{
    const Leser leser[] = {
        {"BLZ68", "BLZ68.pdf", "kein PDF", LiesBLZ68PDF, ImportBLZ68PDF},
        {"BDFL", "BDFL.txt", QByteArray("\x00\x01\xff", 3), LiesBDFLFile, [](const QString& f) { ImportBDFLFile(f); }},
        {"iCal", "roster.ics", "", LiesIcalFile, [](const QString& f) { ImportIcalFile(f); }},
        {"NetLine", "plan.pdf", "kein PDF", LiesNetLinePDF, [](const QString& f) { ImportNetLinePDF(f); }},
        {"Crewliste", "crew.pdf", "kein PDF",
         [](const QString& f) { return Mit([](const QString& d, TImportErgebnis& e) { return LiesBCRLPDF(d, false, e); }, f); },
         [](const QString& f) { ImportBCRLPDF(f, false); }},
        {"Dutyplan", "dutyplan.json", "{kein json",
         [](const QString& f) { return Mit(LiesAPIDutyplanFile, f); }, [](const QString& f) { ImportAPIDutyplanFile(f); }},
        {"Text", "flug.txt", QByteArray("\x00\x01\xff", 3), [](const QString& f) { return TImpTxt::CreateIt()->Einlesen(f); },
         [](const QString& f) { TImpTxt::CreateIt()->Import(f); }},
        {"Excel", "tabelle.csv", QByteArray("\x00\x01\xff", 3), [](const QString& f) { return Mit(LiesExceldatei, f); },
         [](const QString& f) { ImportExceldatei(f); }},
        {"Access", "alt.DB", "x", [](const QString& f) { return Mit(LiesExterneDatenbank, f); },
         [](const QString& f) { ImportExterneDatenbank(f); }},
    };
    for (const Leser& l : leser) {
        SCOPED_TRACE(l.name);
        folder.WriteFile(QString::fromLatin1(l.datei), l.inhalt);
        const QString f = folder.File(QString::fromLatin1(l.datei));
        // Clearing here keeps dialogs left over from the previous row out of both checks below.
        folder.Dialogs().Clear();
        const TImportErgebnis e = l.lies(f);
        EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
        // An empty result would make the comparison below pass trivially; ASSERT ends the whole
        // test, not just this row.
        ASSERT_FALSE(e.Meldungen.isEmpty());
        l.import(f);
        // The calls are not cleared after reading, which showed nothing, so they now hold only the
        // import's dialogs and must equal the texts in count and order.
        ASSERT_EQ(folder.Dialogs().Meldungen(), e.Texte());
        // The index walk relies on the equal counts asserted above; with fewer calls than
        // messages, at(i) would go out of range.
        for (qsizetype i = 0; i < e.Meldungen.size(); ++i)
            EXPECT_EQ(folder.Dialogs().Calls().at(i).Titel, e.Meldungen.at(i).Titel);
    }
}

}   // namespace
