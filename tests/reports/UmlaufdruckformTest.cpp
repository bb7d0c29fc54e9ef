// The window "Zodavi drucken" as the program opens it, by the view name
// "UmlaufDruck": the recent rotations in its combo box, sizes and margins in
// centimetres kept in the settings, the crew-list mode, and a rotation sheet
// previewed and printed into a PDF file that is read back.
#include "DruckTestHilfen.h"
#include "UmlaufDruckFixture.h"

#include "Framework/RadioGroup.h"
#include "core/ViewFactory.h"
#include "reports/DruckUmlaufModel.h"
#include "reports/Fenster/PrintPreview.h"
#include "reports/Fenster/Umlaufdruckform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <tuple>

using namespace druckumlauftest;

namespace {

class Umlaufdruckform : public UmlaufDruckTest {
protected:
    void SetUp() override
    {
        UmlaufDruckTest::SetUp();
        pdf = folder.File(QStringLiteral("umlauf.pdf"));
        drucker = PdfDrucker(pdf);
    }
    void TearDown() override
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UmlaufDruckTest::TearDown();
    }

    // The window as the main view model opens it, shown but not modal, so
    // that the test can drive it; printing goes into the PDF file.
    TUmlaufdruckform* Oeffnen(const TUmlObj* umlauf = nullptr)
    {
        auto* vm = new TDruckUmlaufViewModel;
        viewModel = vm;
        if (umlauf)
            vm->UmlaufWaehlen(*umlauf);
        view = CreateView<TDruckUmlaufViewModel>(QStringLiteral("UmlaufDruck"), nullptr, vm, true);
        auto* form = dynamic_cast<TUmlaufdruckform*>(
            static_cast<TMyViewProxy<TDruckUmlaufViewModel>*>(view.get())->ActualView());
        if (!form)
            return nullptr;
        form->MyPreview()->SetPrinter(drucker.get());
        form->show();
        return form;
    }

    // Presses "Drucken"; the preview window, when it comes, is looked at by
    // pruefen and closed with "&Schliessen". Gives whether it came.
    bool Drucken(TUmlaufdruckform& form, const std::function<void(TPrintPreview&)>& pruefen = {})
    {
        bool gesehen = false;
        // Without a preview the timer must not outlive this call.
        QObject kontext;
        QTimer::singleShot(0, &kontext, [&] {
            auto* fenster = qobject_cast<TPrintPreview*>(QApplication::activeModalWidget());
            if (!fenster)
                return;
            gesehen = true;
            if (pruefen)
                pruefen(*fenster);
            QTest::mouseClick(fenster->bQuit(), Qt::LeftButton);
        });
        QTest::mouseClick(form.Druckbutton(), Qt::LeftButton);
        return gesehen;
    }

    static QStringList ComboTexte(const QComboBox& combo)
    {
        QStringList r;
        for (int i = 0; i < combo.count(); ++i)
            r << combo.itemText(i);
        return r;
    }

    TTestDruckFenster fenster;
    QString pdf;
    std::unique_ptr<QPrinter> drucker;
    std::shared_ptr<IMyViewOf<TDruckUmlaufViewModel>> view;
    QPointer<TDruckUmlaufViewModel> viewModel;
};

TEST_F(Umlaufdruckform, OpensByNameWithTheRecentRotationsAndGoesWhenClosed)
{
    SpeichereUmlauf({NewYork::Hin, NewYork::Lay, NewYork::Rueck});
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                        "values ('2024-05-02', '07:00:00', '', '2024-05-02', '15:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                        "values ('2024-01-02', '07:00:00', '', '2024-01-02', '15:00:00', 1)"));
    Einstellungen().Druck.MitCrew = true;
    Einstellungen().Druck.CrewCompact = false;

    QPointer<TUmlaufdruckform> form = Oeffnen();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zodavi drucken"));
    EXPECT_EQ(ComboTexte(*form->UmlaufCombo()),
              (QStringList{"02.05.2024 07:00:00 -  - 02.05.2024 15:00:00", QString::fromLatin1(NewYork::Display)}));
    EXPECT_EQ(form->UmlaufCombo()->currentIndex(), 0) << "the first entry is chosen";
    EXPECT_EQ(viewModel->AktUmlauf(), viewModel->UmlaufList()->GetUml(0));
    EXPECT_EQ(form->RadioCrew()->ItemIndex(), 2) << "Crewliste Komplett";
    EXPECT_EQ(form->RadioCrew()->Button(2)->text(), QStringLiteral("Crewliste Komplett"));
    EXPECT_EQ(form->EditBreite()->text(), QStringLiteral("8,5"));
    EXPECT_EQ(form->EditHoehe()->text(), QStringLiteral("5,2"));
    EXPECT_EQ(form->EditOben()->text(), QStringLiteral("1,0"));
    EXPECT_TRUE(form->checkdetails()->isChecked());
    EXPECT_FALSE(form->Previewcheckbox()->isChecked());
    EXPECT_EQ(form->Druckbutton()->text(), QStringLiteral("Drucken"));

    // Picking the second entry makes it the rotation to print.
    form->UmlaufCombo()->setCurrentIndex(1);
    EXPECT_EQ(viewModel->AktUmlauf()->Display(), QString::fromLatin1(NewYork::Display));

    QTest::mouseClick(form->sBitBtn1(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "closing frees the window";
    EXPECT_TRUE(viewModel.isNull()) << "and the view model it owns";
}

TEST_F(Umlaufdruckform, ARotationGivenIsTheOneChosen)
{
    SpeichereUmlauf({NewYork::Hin, NewYork::Lay, NewYork::Rueck});
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                        "values ('2024-05-02', '07:00:00', '', '2024-05-02', '15:00:00', 1)"));
    const TUmlObj ny(D(2024, 6, 10), EncodeTime(10, 0, 0, 0), 2);
    TUmlaufdruckform* form = Oeffnen(&ny);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UmlaufCombo()->count(), 2);
    EXPECT_EQ(form->UmlaufCombo()->currentText(), QString::fromLatin1(NewYork::Display));
}

TEST_F(Umlaufdruckform, SizesAndMarginsAreKeptInTheSettingsWhenAnEditIsLeft)
{
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    auto& d = Einstellungen().Druck;
    struct Fall {
        QDoubleSpinBox* feld;
        const char* eingabe;
        int* einstellung;
        int erwartet;
    } faelle[] = {
        {form->EditBreite(), "8,5", &d.Umlaufbreite, 8500},
        {form->EditBreite(), "9,3", &d.Umlaufbreite, 9300},
        {form->EditHoehe(), "4,1", &d.Umlaufhoehe, 4100},
        {form->EditOben(), "0,7", &d.RandOben, 700},
        {form->EditLinks(), "2", &d.RandLinks, 2000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        *f.einstellung = 1;
        f.feld->selectAll();
        QTest::keyClicks(f.feld, QString::fromLatin1(f.eingabe));
        EXPECT_EQ(*f.einstellung, 1) << "nothing stored while typing";
        Q_EMIT f.feld->editingFinished();   // the field is left
        EXPECT_EQ(*f.einstellung, f.erwartet);
    }
    // The next activation shows the stored values again.
    d.Umlaufbreite = 8500;
    form->EditBreite()->setValue(3);
    form->FormActivate();
    EXPECT_EQ(form->EditBreite()->text(), QStringLiteral("8,5"));

    // The crew-list mode follows the radio group: "Crewliste Komplett",
    // "Crewliste Kompakt", "ohne Crewlisten".
    struct Wahl {
        int item;
        bool mitCrew, kompakt;
    } wahlen[] = {{2, true, false}, {1, true, true}, {0, false, false}};
    for (const Wahl& w : wahlen) {
        SCOPED_TRACE(w.item);
        QTest::mouseClick(form->RadioCrew()->Button(w.item), Qt::LeftButton);
        EXPECT_EQ(d.MitCrew, w.mitCrew);
        EXPECT_EQ(d.CrewCompact, w.kompakt);
    }
}

TEST_F(Umlaufdruckform, WithoutARotationPrintingDoesNothing)
{
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UmlaufCombo()->count(), 0);
    Einstellungen().Druck.Details = true;
    form->checkdetails()->setChecked(false);
    EXPECT_FALSE(Drucken(*form)) << "no preview";
    EXPECT_FALSE(Einstellungen().Druck.Details) << "the details box is still taken over";
    EXPECT_EQ(fenster.DialogAufrufe, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The sheet of the New York rotation through preview and printer, with the
// crew of both flights.
class UmlaufblattDruck : public Umlaufdruckform {
protected:
    void SetUp() override
    {
        Umlaufdruckform::SetUp();
        SpeichereUmlauf({NewYork::Hin, NewYork::Lay, NewYork::Rueck});
        for (auto [flug, von, tag] : {std::tuple{"LH400", "FRA", D(2024, 6, 10)}, std::tuple{"LH401", "JFK", D(2024, 6, 12)}}) {
            Crew(flug, von, tag, 1, "CP", "111111", "MEIER", "HANS", D(1970, 3, 1), D(1995, 4, 1));
            Crew(flug, von, tag, 2, "FO", "222222", "BAUER", "EVA", 0, D(2015, 10, 1));
        }
    }
};

TEST_F(UmlaufblattDruck, TheSheetPrintedToPdfShowsRouteTimesAndCrew)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    Einstellungen().Druck.MitCrew = true;
    Einstellungen().Druck.CrewCompact = false;
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->UmlaufCombo()->currentText(), QString::fromLatin1(NewYork::Display));

    int vorschauSeiten = 0;
    ASSERT_TRUE(Drucken(*form, [&](TPrintPreview& w) { vorschauSeiten = w.Scroll()->maximum(); }));
    EXPECT_EQ(vorschauSeiten, 3) << "the first preview offers three pages";
    EXPECT_EQ(fenster.DialogAufrufe, 1);
    EXPECT_EQ(fenster.DialogSeitenzahl, 1) << "the print dialog offers the pages the sheet needs";
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << folder.Dialogs().Meldungen().join('\n').toStdString();
    ASSERT_EQ(PdfSeiten(pdf), 1);

    // Ligatures ("fi" in "Briefing") come back as their letters.
    const QString text = PdfText(pdf).normalized(QString::NormalizationForm_KC);
    auto zeile = [&text](const QString& muster) {
        return text.contains(QRegularExpression(muster)) ? std::string()
                                                         : QString(muster + QStringLiteral(" fehlt in:\n") + text).toStdString();
    };
    // Each leg with its planned UTC times, the layover day, the duty days' heads.
    EXPECT_EQ(zeile(QStringLiteral("LH400\\s+FRA\\s+10:00\\s+18:40\\s+JFK")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("LH401\\s+JFK\\s+20:00\\s+03:30\\s+FRA")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("Di 11.Jun\\s+Layover\\s+JFK")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("Mo 10.Jun.24")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("Briefing : 10:20 LT")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("Mi 12.Jun.24")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("Pickup :")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("FDZ: \\d\\d:\\d\\d")), std::string());
    // New York is six hours behind Frankfurt in summer.
    EXPECT_EQ(zeile(QStringLiteral("HB: -6 Std\\.")), std::string());
    // Both flights with their crew: the complete list.
    EXPECT_EQ(text.count(QStringLiteral("MEIER")), 2);
    EXPECT_EQ(zeile(QStringLiteral("CP\\s+111111\\s+MEIER\\s+HANS\\s+29/54")), std::string());
    EXPECT_EQ(zeile(QStringLiteral("FO\\s+222222\\s+BAUER\\s+EVA\\s+-/-")), std::string());

    // For a person to look at: the sheet beside the test program.
    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/Umlaufblatt");
    QFile::remove(png + QStringLiteral(".png"));
    const QImage bild = PdfBild(pdf, 100, png);
    ASSERT_FALSE(bild.isNull());
    // The first frame's left border lies 1 mm left of the text edge. The
    // stored margin of 10 mm is less than the printer's 12.7 mm, so the text
    // edge is 12.7 mm right of the printable corner, itself 12.7 mm in.
    const double mm = 100 / 25.4;
    int dunkel = 0;
    const int x = qRound((12.7 + 11.7) * mm);
    // A hairline at this resolution is a pale grey, but no white.
    for (int y = qRound(30 * mm); y < qRound(60 * mm); ++y) {
        bool tinte = false;
        for (int dx = -1; dx <= 1; ++dx)
            tinte = tinte || qGray(bild.pixel(x + dx, y)) < 240;
        dunkel += tinte;
    }
    EXPECT_GT(dunkel, qRound(29 * mm)) << "a vertical border";
    EXPECT_EQ(qGray(bild.pixel(x - 20, qRound(45 * mm))), 255) << "outside the frame";
}

TEST_F(UmlaufblattDruck, TheCompactCrewListShowsACrewFlyingThroughoutOnce)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    Einstellungen().Druck.MitCrew = true;
    Einstellungen().Druck.CrewCompact = true;
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(Drucken(*form));
    const QString text = PdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("MEIER")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("BAUER")), 1);

    // "ohne Crewlisten": none at all.
    QFile::remove(pdf);
    QTest::mouseClick(form->RadioCrew()->Button(0), Qt::LeftButton);
    ASSERT_TRUE(Drucken(*form));
    EXPECT_FALSE(PdfText(pdf).contains(QStringLiteral("MEIER")));
}

TEST_F(UmlaufblattDruck, WithVorschauCheckedOnlyThePreviewIsShown)
{
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    form->Previewcheckbox()->setChecked(true);
    ASSERT_TRUE(Drucken(*form));
    EXPECT_EQ(fenster.DialogAufrufe, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(viewModel->NeededPages(), 1);

    // A cancelled print dialog prints nothing and the window stays.
    form->Previewcheckbox()->setChecked(false);
    fenster.Antwort = std::nullopt;
    ASSERT_TRUE(Drucken(*form));
    EXPECT_EQ(fenster.DialogAufrufe, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UmlaufblattDruck, APreviewLeavesTheStoredMarginsAsTheyWere)
{
    // The printer cannot reach the outer 19.05 mm of the sheet: more than
    // the stored 10 mm.
    drucker = PdfDrucker(pdf, 54);
    TUmlaufdruckform* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    form->Previewcheckbox()->setChecked(true);
    auto& d = Einstellungen().Druck;
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf);
        ASSERT_TRUE(Drucken(*form));
        EXPECT_EQ(d.RandLinks, 1000);
        EXPECT_EQ(d.RandOben, 1000);
        const QList<TUmlaufRahmen>& rahmen = viewModel->DruckUmlaufModel()->Rahmenliste();
        ASSERT_FALSE(rahmen.isEmpty());
        EXPECT_EQ(rahmen.first().Rahmen.Left, 1905) << "the sheet keeps clear of what the printer cannot reach";
        EXPECT_EQ(rahmen.first().Rahmen.Top, 1905);
    }
    EXPECT_EQ(form->EditLinks()->text(), QStringLiteral("1,0")) << "and the window shows the stored margin";
}

}   // namespace
