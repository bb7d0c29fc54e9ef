// The seniority window in its cabin mode: caption, labels and columns of the
// mode, a filter chosen in a combo, the same sort chosen again, the search.
#include "ui/SenListeform.h"

#include "Framework/RadioGroup.h"
#include "core/SqlQuery.h"
#include "model/DataPriv.h"
#include "tests/support/TempProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The list gets four crew rows but the cabin mode must show three. With Fkt CPT and a positive
// SenRang, C1 differs from the three others.
TEST(SenListeform, TheCabinModeNamesItsColumnsAndFiltersByTheChosenFunction)
{
    TTempProgramFolder folder;
    TDataPriv priv;
    SqlExec(priv.Connection(),
            QStringLiteral("insert into crew (PkNr, Name, Vorname, Fkt, Flotte, Firma, SenRang) values "
                           "('K1', 'ZANDER', 'UTE', 'PU', 'A340', 'FRA', -2), ('K2', 'KLEIN', 'ANNA', 'FB', 'A320', 'MUC', -1), "
                           "('K3', 'LANG', 'OLE', 'PUR', 'A340', 'FRA', -3), ('C1', 'MEIER', 'HANS', 'CPT', 'A320', 'DLH', 1)"));
    TSenListeForm form;
    // The mode is set before Aktivieren, so activation already builds the cabin caption, labels
    // and columns.
    form.SetModus(1);
    form.Aktivieren();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Senioritätsliste Kabine"));
    EXPECT_EQ(form.FirmaLabel()->text(), QStringLiteral("Area"));
    EXPECT_EQ(form.FlotteLabel()->text(), QStringLiteral("Muster"));
    ASSERT_EQ(form.GridModell()->rowCount(), 3);
    EXPECT_EQ(form.GridModell()->item(0, 2)->text(), QStringLiteral("K2"));
    // Column positions are looked up by name in Liste().Spalten, so these checks hold whatever the
    // column order.
    const QStringList spalten = form.Liste().Spalten;
    EXPECT_TRUE(form.Grid()->isColumnHidden(int(spalten.indexOf(QStringLiteral("SenDatum2")))));
    EXPECT_EQ(form.GridModell()->horizontalHeaderItem(int(spalten.indexOf(QStringLiteral("Flotte"))))->text(), QStringLiteral("Muster"));
    EXPECT_EQ(form.GridModell()->horizontalHeaderItem(int(spalten.indexOf(QStringLiteral("Firma"))))->text(), QStringLiteral("Area"));

    // Abfragen_Anzahl counts the queries run. Clicking the sort already chosen must leave it
    // unchanged, and another sort must raise it by exactly one.
    const int abfragen = form.Abfragen_Anzahl();
    QTest::mouseClick(form.SortRadio()->Button(0), Qt::LeftButton);
    EXPECT_EQ(form.Abfragen_Anzahl(), abfragen);   // the same sort again asks nothing
    QTest::mouseClick(form.SortRadio()->Button(1), Qt::LeftButton);
    EXPECT_EQ(form.Abfragen_Anzahl(), abfragen + 1);
    EXPECT_EQ(form.GridModell()->item(0, 2)->text(), QStringLiteral("K2"));   // KLEIN, LANG, ZANDER

    // Setting the combo index alone runs the filter, with no further call. Two rows remain, K3
    // first.
    form.FktCombo()->setCurrentIndex(form.FktCombo()->findText(QStringLiteral("PUR")));
    ASSERT_EQ(form.GridModell()->rowCount(), 2);
    EXPECT_EQ(form.GridModell()->item(0, 2)->text(), QStringLiteral("K3"));

    // The keys are typed in lower case, and the edit holds them in upper case. Suchen then puts
    // the current row on 1, inside the two filtered rows.
    QTest::keyClicks(form.SuchEdit(), QStringLiteral("zan"));
    EXPECT_EQ(form.SuchEdit()->text(), QStringLiteral("ZAN"));
    form.Suchen();
    EXPECT_EQ(form.AktuelleZeile(), 1);
}

}   // namespace
