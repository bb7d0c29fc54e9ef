// The windows of the settings, the event entry, the expense account and the
// profile, offscreen: what they show on opening, what OK, Cancel and Reset
// leave behind. Each saves a screenshot into the build folder
// (build/screenshots/) to look at.

#include "ui/EinstellView.h"
#include "ui/EventEintragView.h"
#include "ui/Profilframe.h"
#include "ui/Spesenframe.h"

#include "bench/support/PersDbGenerator.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/Profil.h"
#include "model/KontoList.h"

#include "tests/model/UmlaufFixture.h"

#include <QCoreApplication>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QHeaderView>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

// Saves a picture of the widget as name.png in a screenshots folder two levels above the program's
// folder, creating the folder when needed. Nothing is checked against it.
void Bild(QWidget& w, const QString& name)
{
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

class FensterTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Starts from default settings, so colours and dates set by one test do not carry into the
        // next. TearDown resets them again afterwards.
        Einstellungen() = TEinstellungen{};
        // The fixed today of 10.06.2024 is what the windows take as their current date.
        Clock::SetFixed(DT(2024, 6, 10, 9, 0));
    }
    void TearDown() override
    {
        Clock::Reset();
        Einstellungen() = TEinstellungen{};
        UmlaufTest::TearDown();
    }
};

TEST_F(FensterTest, TheSettingsOpenOnTheirPageAndResetThenCancelStoresNothing)
{
    // The three pages are opened in turn; only the third is also drawn and reset.
    for (int seite : {0, 1, 2}) {
        auto* vm = new TEinstellViewModel;
        // SetaTab chooses the page the window opens on.
        vm->SetaTab(seite);
        TEinstellView view;
        view.InitView(vm, true);
        EXPECT_EQ(view.Seiten()->currentIndex(), seite);
        if (seite == 2) {
            EXPECT_EQ(view.Seiten()->tabText(2), "Farben/Layout");
            view.show();
            Bild(view, QStringLiteral("Einstellungen"));
            // ResetLayout changes only the colours shown in the window: colour 3 reads 0 before
            // anything is stored.
            view.ResetLayout();
            EXPECT_EQ(view.Farbe(3), 0);
            view.reject();
            EXPECT_EQ(Einstellungen().Farben.SB, 39423) << "Cancel keeps the stored colours";
        }
    }
    auto* vm = new TEinstellViewModel;
    TEinstellView view;
    view.InitView(vm, true);
    // Reset followed by OK writes the reset colours into the settings, so the stored value becomes
    // 0.
    view.ResetLayout();
    view.BtnOkClick();
    EXPECT_EQ(Einstellungen().Farben.SB, 0);
}

TEST_F(FensterTest, TheEventWindowListsTheEntriesOfTheChosenType)
{
    auto* vm = new TEventEintragViewModel;
    // Leave is read first, so the window opens on that type's list.
    vm->EinlesenTyp(etUrlaub);
    TEventEintragView view;
    view.InitView(vm, true);
    // Only the last day is set. The first day comes from the fixed clock, 10.06.2024, as the text
    // of the new entry shows.
    vm->Event()->SetBisDate(D(2024, 6, 12));
    view.ButtonEinfuegenClick();
    ASSERT_EQ(view.Liste()->count(), 1);
    EXPECT_EQ(view.Liste()->item(0)->text(), "**neu** 10.06.2024 - 12.06.2024");
    view.show();
    Bild(view, QStringLiteral("FlugbuchEintrag"));
    view.WaehleTyp(etUnbenannt);   // saves the leave first
    // The three days from 10. to 12.06. give three rows of type 2.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat where Typ = 2")), QStringList{"3"});
    // After the switch the list holds the entries of the new type, and there are none here.
    EXPECT_EQ(view.Liste()->count(), 0);
}

// A label shows "&" before a letter as that letter underlined only when it
// has a field to jump to; otherwise the "&" itself is shown.
QString Angezeigt(const QLabel* l)
{
    QString text = l->text();
    // Removes every "&" that is not followed by another "&": "&Ort" reads "Ort" and "A&&B" reads
    // "A&B". Without a buddy the text comes back whole.
    if (l->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

TEST_F(FensterTest, TheEventWindowsLabelsShowTheirCaptionsWithoutAmpersands)
{
    auto* vm = new TEventEintragViewModel;
    vm->EinlesenTyp(etUrlaub);
    TEventEintragView view;
    view.InitView(vm, true);
    view.show();
    struct Fall {
        int typ;
        QStringList labels;
    };
    // Each type names the labels expected to be visible, in the order findChildren returns them.
    const Fall faelle[] = {
        {etUrlaub, {"Von", "Bis"}},
        {etSimulator, {"Von", "Kürzel", "Ort"}},
        {etMedical, {"Von", "Ort"}},
        {etDienstlich, {"Von", "Kürzel", "Notiz"}},
        {etUnbenannt, {"Von", "Jahrgang", "Name"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        // WaehleTyp shows the labels and fields of the chosen type and hides the others.
        view.WaehleTyp(f.typ);
        QStringList gezeigt;
        for (QLabel* l : view.findChildren<QLabel*>()) {
            // Hidden labels that belong to other types are left out.
            if (!l->isVisible())
                continue;
            // The caption strips ampersands whether or not the label has a buddy, so the width
            // check also covers labels without one.
            const QString caption = QString(l->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
            gezeigt << Angezeigt(l);
            // As wide as its caption, not as the caption with "&".
            QLabel vergleich(caption);
            vergleich.setFont(l->font());
            EXPECT_EQ(l->sizeHint().width(), vergleich.sizeHint().width()) << qPrintable(l->text());
            // The letter after "&" takes the user to the field below it.
            if (l->text().contains(QLatin1Char('&')) && l->buddy())
                EXPECT_TRUE(l->buddy()->isVisible()) << qPrintable(l->text());
        }
        EXPECT_EQ(gezeigt.join(QLatin1Char('|')).toStdString(), f.labels.join(QLatin1Char('|')).toStdString());
    }
    // Alt and the underlined letter go to the label's field.
    view.WaehleTyp(etSimulator);
    // The window must be active before key clicks reach it.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // For the simulator type, Alt+O reaches EditName, the place field under "Ort". Alt+K reaches
    // EditJahr, the code field under "Kürzel".
    QTest::keyClick(&view, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.findChild<QLineEdit*>(QStringLiteral("EditName")));
    QTest::keyClick(&view, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.findChild<QLineEdit*>(QStringLiteral("EditJahr")));
}

TEST_F(FensterTest, TheExpenseTabShowsTheStartDateUntilTheAccountIsActive)
{
    TSpesenFrame frame;
    // With no start date set the account is inactive and its grid hidden.
    frame.CheckAktiv();
    EXPECT_TRUE(frame.KontoGrid()->isHidden());
    // A start date before the entry's day of 02.06.2024 makes the account active.
    Einstellungen().Spesen.Start = D(2024, 1, 1);
    {
        // The entry is stored through its own list in a scope of its own. The frame only sees it
        // when CheckAktiv reads the account again.
        TKontoList liste;
        TKontoItem* k = liste.AddNewKontoItem();
        k->Datum = D(2024, 6, 2);
        k->Text = QStringLiteral("Hotel");
        k->BetragEuro = -35.5;
        k->SetzeSollHaben();
        liste.SpeicherKontoItem(k);
    }
    frame.CheckAktiv();
    EXPECT_FALSE(frame.KontoGrid()->isHidden());
    // One entry gives two rows. Columns 4 and 6 of the first row both show the amount with a
    // decimal comma and the euro sign.
    ASSERT_EQ(frame.KontoGrid()->rowCount(), 2);
    EXPECT_EQ(frame.KontoGrid()->item(0, 4)->text(), "-35,50 €");
    EXPECT_EQ(frame.KontoGrid()->item(0, 6)->text(), "-35,50 €");
    frame.resize(1000, 400);
    frame.show();
    Bild(frame, QStringLiteral("Spesen"));
}

TEST_F(FensterTest, TheProfileColoursItsDates)
{
    // The medical date is the day before the fixed 10.06.2024; the LIC date lies later in the
    // year.
    Einstellungen().Termine.Medical = D(2024, 6, 9);
    Einstellungen().Termine.LIC = D(2024, 9, 1);
    Eintrag(D(2020, 1, 1), "LH");
    auto* vm = new TProfilViewModel;
    TProfilframe frame;
    frame.InitView(vm, true);
    // The colour state is read from the property TerminFarbe. Edit 3 is expected expired and edit
    // 0 normal, while edit 1 is empty and struck out.
    EXPECT_EQ(frame.TerminEdit(3)->property("TerminFarbe").toInt(), int(TTerminFarbe::Abgelaufen));
    EXPECT_EQ(frame.TerminEdit(0)->property("TerminFarbe").toInt(), int(TTerminFarbe::Normal));
    EXPECT_EQ(frame.TerminEdit(1)->property("TerminFarbe").toInt(), int(TTerminFarbe::Leer));
    EXPECT_TRUE(frame.TerminEdit(1)->font().strikeOut());
    frame.resize(1050, 558);
    frame.show();
    Bild(frame, QStringLiteral("Profil"));
}

TEST_F(FensterTest, TheProfileShowsTheTypeOfAGeneratedCareerAndTheWholeHeadersOfItsTable)
{
    // The generated career ends as captain on the B747-8, a type the page's
    // list of types does not name.
    for (const TProfil& p : PersDbKarriere(1994))
        ASSERT_NE(ProfilHistorie().Add(std::make_unique<TProfil>(p)), nullptr);
    // Each profile of the generated career goes into the history, and a null result stops the
    // test. Selecting the profile of the fixed today then makes the career's last entry, B748,
    // current.
    SetProfilDatum(Clock::Now());
    ASSERT_EQ(AktMuster(), QStringLiteral("B748"));
    auto* vm = new TProfilViewModel;
    TProfilframe frame;
    frame.InitView(vm, true);
    frame.resize(1050, 558);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Both the data and the text of the combo box carry the code itself, because the list has no
    // entry for it.
    EXPECT_EQ(frame.Muster()->currentData().toString(), QStringLiteral("B748"));
    EXPECT_EQ(frame.Muster()->currentText(), QStringLiteral("B748"));
    EXPECT_EQ(frame.Firma()->currentData().toString(), QStringLiteral("LH"));
    Bild(frame, QStringLiteral("ProfilKarriere"));
    // A type of the list is still shown by its name.
    ProfilStatus().AktMuster = QStringLiteral("A320");
    // A320 is in the list, so after the refresh the combo box shows the list's name for it.
    frame.RefreshKarriere();
    EXPECT_EQ(frame.Muster()->currentText(), QStringLiteral("A319/20/21"));

    QTableWidget* grid = frame.Karriere();
    // The career table has six rows. Each column's width must hold its header and every cell's
    // text, measured with the table's font.
    ASSERT_EQ(grid->rowCount(), 6);
    for (int c = 0; c < grid->columnCount(); ++c) {
        SCOPED_TRACE(grid->horizontalHeaderItem(c)->text().toStdString());
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(r, c)->text()));
    }
}

}   // namespace
