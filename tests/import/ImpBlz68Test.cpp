// The BLZ68 credit table PDF: rows read by position, the day types of the
// seasons, the protocol, and the rows stored once however often the table
// is imported.

#include "import/ImpBlz68.h"

#include "core/Pfade.h"
#include "core/TextCodec.h"
#include "tests/import/PdfSeiten.h"
#include "tests/support/Golden.h"

#include "tests/model/UmlaufFixture.h"

#include <QDir>

using namespace umlauftest;

namespace {

// Adds one table row to a page as positioned texts, each column at a fixed left edge and all at
// the same top. An empty text adds no cell, so a row with an empty type has nothing at left 60.
// The fixed "x" at 460 is added for every row.
void Reihe(PdfSeite& s, int top, const char* typ, const char* von, const char* nach, const char* blz,
           const char* ab, const char* bis)
{
    // Left edges of the columns: type 60, from 160, to 230, credit 340, the fixed "x" 460, first
    // day 530, last day 630.
    for (const auto& [left, text] : std::initializer_list<std::pair<int, const char*>>{
             {60, typ}, {160, von}, {230, nach}, {340, blz}, {460, "x"}, {530, ab}, {630, bis}})
        if (*text)
            s.push_back({left, top, QString::fromUtf8(text)});
}

// Page 1: a header at top 110 and a footer at 1180 (neither read), rows of
// each group and season, a row with an unreadable credit, a row whose end
// lies on page 2.
PdfSeitenListe Tabelle()
{
    PdfSeite s1, s2;
    // Same row texts as the footer at 1180; both sit outside the band the reader takes rows from.
    Reihe(s1, 110, "A320", "VON", "NACH", "1:00", "01.01.2024", "02.01.2024");
    Reihe(s1, 130, "E190", "FRA", "MUC", "1:05", "01.11.2024", "29.03.2025");   // winter: 3 + 1
    Reihe(s1, 145, "E190", "FRA", "HAM", "1:10", "30.03.2025", "25.10.2025");   // summer: 3 + 7
    Reihe(s1, 160, "B737", "FRA", "BER", "0:55", "30.03.2025", "25.10.2025");   // 1 + 7
    Reihe(s1, 175, "", "FRA", "VIE", "1:25", "01.11.2024", "29.03.2025");       // group 0: 1
    Reihe(s1, 190, "A340", "FRA", "JFK", "8:10", "01.11.2024", "29.03.2025");   // another word: 0
    Reihe(s1, 205, "A320", "FRA", "LHR", "1;30", "01.11.2024", "29.03.2025");   // unreadable credit
    Reihe(s1, 220, "A320", "FRA", "CDG", "1:15", "31.11.2024", "29.03.2025");   // no such day
    // Its last day is empty here. The page-2 cell at top 130 carries only that column.
    Reihe(s1, 1165, "A320", "FRA", "DUS", "0:50", "01.11.2024", "");
    Reihe(s1, 1180, "A320", "FUSS", "ZEILE", "1:00", "01.01.2024", "02.01.2024");
    Reihe(s2, 130, "", "", "", "", "", "29.03.2025");   // the rest of the row cut by the page break
    Reihe(s2, 145, "A320", "FRA", "OSL", "2:05", "01.11.2024", "29.03.2025");
    return {s1, s2};
}

// SetUp points Pfade().Temp at a folder inside the test folder and creates it. TearDown clears the
// path before the base fixture tears down.
class ImpBlz68Test : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Pfade().Temp = folder.Path() + QStringLiteral("temp/");
        QDir().mkpath(Pfade().Temp);
    }
    void TearDown() override
    {
        Pfade().Temp.clear();
        UmlaufTest::TearDown();
    }
    // Every row of blz68 as "Von|Nach|Typ|BLZ68|Datum|DatumBis", sorted, so whole tables before
    // and after an import can be compared.
    QStringList Blz68()
    {
        QStringList rows;
        QSqlQuery q(datacom->Connection());
        q.exec(QStringLiteral("select Von, Nach, Typ, BLZ68, Datum, DatumBis from blz68 order by Von, Nach, Typ, Datum"));
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << q.value(i).toString();
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_F(ImpBlz68Test, RowsAreReadByPositionAndTheProtocolListsEveryRow)
{
    // Reads the rows from the converter XML of the two pages, without a database or a file.
    const auto zeilen = LiesBlz68(TPDFImport::LadeXml(ConverterXml(Tabelle())));
    ExpectGolden(QStringLiteral("import/golden/blz68.protokoll.txt"), Blz68Protokoll(zeilen));
    const struct {
        const char* nach;
        int tagestyp;
    } typen[] = {{"MUC", 4}, {"HAM", 10}, {"BER", 8}, {"VIE", 1}, {"JFK", 1}, {"OSL", 1}};
    for (const auto& t : typen) {
        SCOPED_TRACE(t.nach);
        const auto it = std::find_if(zeilen.begin(), zeilen.end(),
                                     [&](const TImpBlz68& z) { return z.nach == QLatin1String(t.nach); });
        // ASSERT ends the whole test if a destination was not read at all.
        ASSERT_NE(it, zeilen.end());
        EXPECT_EQ(it->Tagestyp(), t.tagestyp);
    }
}

TEST_F(ImpBlz68Test, TheImportStoresTheReadableRowsOnceAndWritesTheProtocolBesideThePdf)
{
    const QString pdf = folder.File(QStringLiteral("BLZ68 Winter.pdf"));
    ASSERT_TRUE(SchreibePdf(pdf, Tabelle()));
    const QStringList vorher = Blz68();
    ImportBLZ68PDF(pdf);
    // Nine rows lie between header and footer and six are stored, so three are reported as
    // unreadable.
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"3 Zeilen aus BLZ68 Winter.pdf waren nicht lesbar und wurden nicht übernommen; sie stehen "
                          "im Protokoll."});
    // The protocol is written as "BLZ68 Winter.txt" beside the PDF and must match the golden text
    // of the reading test.
    ExpectGolden(QStringLiteral("import/golden/blz68.protokoll.txt"),
                 TextCodec::Decode(folder.ReadFile(QStringLiteral("BLZ68 Winter.txt"))));
    const QStringList einmal = Blz68();
    ExpectGolden(QStringLiteral("import/golden/blz68.tabelle.txt"), einmal.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(einmal.size(), vorher.size() + 6);
    // A look-up sees the rows at once.
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("HAM"), 3, D(2025, 7, 1)),
                     EncodeTime(1, 10, 0, 0));

    // A second import of the same file must leave the table row for row unchanged, with no
    // duplicates.
    ImportBLZ68PDF(pdf);
    EXPECT_EQ(Blz68(), einmal);
}

TEST_F(ImpBlz68Test, FilesWithoutATableChangeNothingAndSayWhy)
{
    const QStringList vorher = Blz68();
    // Only a head at top 50 and a foot at 1200, so the page has no table row at all.
    PdfSeitenListe leer{{{60, 50, QStringLiteral("Kopf")}, {60, 1200, QStringLiteral("Fuss")}}};
    ASSERT_TRUE(SchreibePdf(folder.File(QStringLiteral("leer.pdf")), leer));
    folder.WriteFile(QStringLiteral("text.pdf"), "kein PDF");
    ImportBLZ68PDF(folder.File(QStringLiteral("leer.pdf")));
    ImportBLZ68PDF(folder.File(QStringLiteral("text.pdf")));
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              (QStringList{"Die Datei leer.pdf enthält keine Zeile einer BLZ68-Tabelle. Es wurde nichts übernommen.",
                           "Die Datei text.pdf ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort "
                           "verschlüsselt). Es wurde nichts übernommen."}));
    // The protocol of a table without rows is empty.
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("leer.txt")).isEmpty());
    // A file that is no PDF gets a message but no protocol file.
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("text.txt"))));
    EXPECT_EQ(Blz68(), vorher);
}

}   // namespace
