// The wizard "Steuerberechnung": its year list, its pages and buttons (a
// "Zurück" that does nothing also looks so, in every skin), and "Fertig"
// taking the entries into the evaluation.
#include "reports/Fenster/Steuerform.h"

#include "Framework/SkinManager.h"
#include "reports/SteuernViewModel.h"
#include "tests/reports/UmlaufDruckFixture.h"
#include "tests/support/BildFarben.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace druckumlauftest;

// Each test gets a freshly shown wizard on top of the shared rotation-sheet fixture, so the
// program folder, settings and profile date are set before the form is built.
class Steuerform : public UmlaufDruckTest {
protected:
    void SetUp() override
    {
        UmlaufDruckTest::SetUp();
        // Built only after the base SetUp, so the wizard reads the folder and profile that the
        // fixture has just prepared.
        form = std::make_unique<TSteuerform>();
        form->show();
    }
    void TearDown() override
    {
        // The skin test applies style sheets to the whole application, so the sheet is cleared
        // here before the next test builds its form.
        qApp->setStyleSheet(QString());
        form.reset();
        UmlaufDruckTest::TearDown();
    }
    std::unique_ptr<TSteuerform> form;
};

// The combo box holds six consecutive years ending in 2024, and the one before the last is
// preselected; the view model follows that choice.
TEST_F(Steuerform, OffersTheLastSixYearsWithThePreviousOneChosen)
{
    QStringList jahre;
    for (int i = 0; i < form->ComboJahr()->count(); ++i)
        jahre << form->ComboJahr()->itemText(i);
    EXPECT_EQ(jahre, (QStringList{"2019", "2020", "2021", "2022", "2023", "2024"}));
    EXPECT_EQ(form->ComboJahr()->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(form->ViewModel()->Jahr(), 2023);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Steuerberechnung"));
}

TEST_F(Steuerform, ButtonsFollowThePage)
{
    // Expected state per page: "Zurück" is enabled from page 2 on, "Weiter" is visible on pages 1
    // and 2, and "Fertig" is visible only on page 3.
    const struct { int Seite; bool Zurueck, Weiter, Fertig; } seiten[] = {
        {1, false, true, false}, {2, true, true, false}, {3, true, false, true}};
    for (const auto& s : seiten) {
        EXPECT_EQ(form->Seite(), s.Seite);
        EXPECT_EQ(form->backbtn()->isEnabled(), s.Zurueck) << s.Seite;
        EXPECT_EQ(form->Vorbtn()->isVisible(), s.Weiter) << s.Seite;
        EXPECT_EQ(form->fertigbtn()->isVisible(), s.Fertig) << s.Seite;
        // No click on page 3, because "Weiter" is hidden there and the click would not reach it.
        if (s.Seite < 3)
            QTest::mouseClick(form->Vorbtn(), Qt::LeftButton);
    }
    // From page 3 a single "Zurück" leads back to page 2.
    QTest::mouseClick(form->backbtn(), Qt::LeftButton);
    EXPECT_EQ(form->Seite(), 2);
}

// On page 1 "Zurück" is disabled and its text stands out from its face far
// less than on page 2, where it works: a person sees that it does nothing.
TEST_F(Steuerform, ZurueckLooksDisabledOnTheFirstPageInEverySkin)
{
    // Copies the two skin files into the program folder's skins directory so that the skin manager
    // lists them alongside the others.
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    for (const char* name : {"Graphit", "Sand"}) {
        const QString datei = QString::fromLatin1(name) + QStringLiteral(".qss");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SKINS_DIR "/") + datei, folder.File(QStringLiteral("skins/") + datei)));
    }
    const QStringList skins = TSkinManager::Namen();
    // The check only means something across several skins, so the test requires at least four
    // names after the copy.
    ASSERT_GE(skins.size(), 4);
    // Grabs the button as drawn, insets the rectangle by 4 px to leave out its frame, and gives
    // the contrast between the text colour and the face colour.
    auto kontrast = [this] {
        QPushButton* b = form->backbtn();
        const ::TFlaeche f = FlaechenFarben(b->grab().toImage(), b->rect().adjusted(4, 4, -4, -4));
        return Kontrastverhaeltnis(f.Schrift, f.Hintergrund);
    };
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        // Hiding and showing again, followed by processing events, makes the form repaint under
        // the skin just applied before any pixels are read.
        form->hide();
        form->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Seite(), 1);
        EXPECT_FALSE(form->backbtn()->isEnabled());
        const double aus = kontrast();
        QTest::mouseClick(form->Vorbtn(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Seite(), 2);
        EXPECT_TRUE(form->backbtn()->isEnabled());
        const double an = kontrast();
        // Page 1 must reach less than three quarters of page 2's contrast: if page 2 measures 8.0,
        // page 1 must be below 6.0.
        EXPECT_LT(aus, an * 0.75) << "page 1: " << aus << ", page 2: " << an;
        // And back on page 1 it looks as it did.
        QTest::mouseClick(form->backbtn(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Seite(), 1);
        EXPECT_FALSE(form->backbtn()->isEnabled());
        // Returning to page 1 must give the same contrast within 0.01, so the disabled look does
        // not drift after being enabled once.
        EXPECT_NEAR(kontrast(), aus, 0.01);
    }
}

TEST_F(Steuerform, FertigTakesTheEntriesAndWritesTheWorkbooks)
{
    form->ComboJahr()->setCurrentText(QStringLiteral("2022"));
    form->KM1Edit()->setValue(35);
    QTest::keyClicks(form->zOrt(), QStringLiteral("muc"));
    // The place field shows what is typed in upper case.
    EXPECT_EQ(form->zOrt()->text(), QStringLiteral("MUC"));
    // Ticking this box becomes SimIsWeiterbildung in the view model, and unticking CheckBox1 turns
    // DienstInPauschale off.
    form->CheckFahrtSim()->setChecked(true);
    form->CheckBox1()->setChecked(false);
    // Two "Weiter" clicks reach page 3, the only page on which "Fertig" is visible and can be
    // clicked.
    QTest::mouseClick(form->Vorbtn(), Qt::LeftButton);
    QTest::mouseClick(form->Vorbtn(), Qt::LeftButton);
    QTest::mouseClick(form->fertigbtn(), Qt::LeftButton);
    const TSteuernViewModel& vm = *form->ViewModel();
    EXPECT_EQ(vm.Jahr(), 2022);
    EXPECT_EQ(vm.KMHome, 35);
    EXPECT_EQ(vm.Ort, QStringLiteral("MUC"));
    EXPECT_TRUE(vm.SimIsWeiterbildung);
    EXPECT_FALSE(vm.DienstInPauschale);
    // Both workbooks are named after the chosen year and written into the program folder.
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("fahrten2022.xlsx"))));
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("pauschale2022.xlsx"))));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

} // namespace
