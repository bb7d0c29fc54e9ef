// The export window: the targets without a counterpart disabled, the
// options written to the settings at once, "Flug" and "Schicht" exclusive,
// and a run from the window with its result in "Information" or a message.
#include "tests/model/UmlaufFixture.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/IniFile.h"
#include "core/Pfade.h"
#include "core/ViewFactory.h"
#include "Framework/Bilder.h"
#include "reports/Fenster/ExportForm.h"
#include "reports/Fenster/SelectCalendarForm.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

class ExportFormTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Einstellungen().Export = {};
        // Target 1 is stored as the chosen target, and the current day is mid-July 2021, so the
        // window opens with July 2021 as its range.
        Einstellungen().Export.Typ = 1;
        Einstellungen().Path.ICAL = tmp.path();
        Einstellungen().Path.Text = tmp.path();
        Aktuell().SetAktDay(D(2021, 7, 15));
    }
    void TearDown() override
    {
        // The window is released and its deferred deletion processed before the settings are
        // reset, so it is gone before they change.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Einstellungen().Export = {};
        Einstellungen().Path.ICAL.clear();
        Einstellungen().Path.Text.clear();
        UmlaufTest::TearDown();
    }
    TExportForm* Oeffnen()
    {
        // CreateView returns a proxy. Its ActualView is the form, and the dynamic_cast yields null
        // if another widget was built. The form is shown so that isVisible checks mean something.
        view = CreateView<TExportViewModel>(QStringLiteral("ExportView"), nullptr, new TExportViewModel, true);
        auto* form = dynamic_cast<TExportForm*>(static_cast<TMyViewProxy<TExportViewModel>*>(view.get())->ActualView());
        if (form)
            form->show();
        return form;
    }
    QTemporaryDir tmp;
    // The fixture holds the view so the window lives until view.reset() or TearDown.
    std::shared_ptr<IMyViewOf<TExportViewModel>> view;
};

TEST_F(ExportFormTest, TargetsWithoutCounterpartAreDisabled)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export nach..."));
    // Target 0 is disabled with a Linux tooltip. Targets 4, 5 and 6 are disabled as well, while 2
    // is enabled and 1, the stored target, is checked.
    EXPECT_FALSE(form->ZielButton(0)->isEnabled());
    EXPECT_EQ(form->ZielButton(0)->toolTip(), QStringLiteral("unter Linux nicht verfügbar"));
    for (int typ : {4, 5, 6})
        EXPECT_FALSE(form->ZielButton(typ)->isEnabled()) << typ;
    EXPECT_TRUE(form->ZielButton(2)->isEnabled());
    EXPECT_TRUE(form->ZielButton(1)->isChecked());
    EXPECT_FALSE(form->Option(QStringLiteral("NurLoesch"))->isVisible());
    // Choosing a target writes it to the settings at once.
    form->ZielButton(3)->click();
    EXPECT_EQ(Einstellungen().Export.Typ, 3);
    // The window shows the current month.
    EXPECT_EQ(form->Zeitraum()->CreateFilename(), QStringLiteral("quarn-2021-07-01-2021-07-31.ics"));
    // The screenshot goes into a folder two levels above the test binary, made when missing.
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    form->grab().save(ordner + QStringLiteral("/ExportView.png"));
}

TEST_F(ExportFormTest, OptionsGoToTheSettingsAndFlugExcludesSchicht)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    // A click on UTK clears the setting, so it was on when the window opened.
    form->Option(QStringLiteral("UTK"))->click();
    EXPECT_FALSE(Einstellungen().Export.UTK);
    // Switching Schicht on switches Flug off, and switching Schicht off again turns Flug back on.
    form->Option(QStringLiteral("Schicht"))->click();
    EXPECT_TRUE(Einstellungen().Export.Schicht);
    EXPECT_FALSE(Einstellungen().Export.Flug);
    form->Option(QStringLiteral("Schicht"))->click();
    EXPECT_TRUE(Einstellungen().Export.Flug);
}

TEST_F(ExportFormTest, StartWritesTheFileOrShowsWhyNot)
{
    // TDialogScript answers the window's dialogs and records them. With no answer pushed, the save
    // dialog takes the proposed path.
    TDialogScript script;
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    form->StartButton()->click();
    // The save dialog proposed the range's name in the folder of the calendar files; OK took it.
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls().at(0).kind, TDialogScript::Kind::SaveDialog);
    // Titel records the starting folder and the proposed name, joined by '|'.
    EXPECT_EQ(script.Calls().at(0).Titel, tmp.path() + QStringLiteral("|quarn-2021-07-01-2021-07-31.ics"));
    const QString datei = QDir(tmp.path()).filePath(QStringLiteral("quarn-2021-07-01-2021-07-31.ics"));
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(form->Information()->text(), QStringLiteral("Datei erzeugt: ") + datei);
    EXPECT_TRUE(form->StartButton()->isEnabled());

    // A file where the folder should be: a message, the button back.
    QFile sperre(tmp.filePath(QStringLiteral("sperre")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    Einstellungen().Path.ICAL = sperre.fileName();
    // The answer lies inside a file, so its folder cannot be made.
    script.PushSaveDialog(QDir(sperre.fileName()).filePath(QStringLiteral("quarn.ics")));
    form->StartButton()->click();
    // Three calls are expected: the first save dialog, the second one, and the message for the
    // failure.
    ASSERT_EQ(script.Calls().size(), 3);
    EXPECT_TRUE(script.Calls().at(2).Text.startsWith(QStringLiteral("Der Ordner"))) << qPrintable(script.Calls().at(2).Text);
    // After a failure the Start button is enabled again for the next try.
    EXPECT_TRUE(form->StartButton()->isEnabled());
}

}   // namespace

namespace {

// The file targets ask for file and folder, propose a name with the years and
// without blanks, add the extension a typed name lacks and remember the
// folder for the next run; a cancelled dialog writes nothing.
TEST_F(ExportFormTest, TheFileIsChosenInTheSaveDialogAndItsFolderRemembered)
{
    TDialogScript script;
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QTemporaryDir anderer;
    const struct {
        int ziel;
        const char* vorschlag;
        const char* filter;
        const char* getippt;
        const char* datei;
        QString* ordner;
    } faelle[] = {
        {1, "quarn-2021-07-01-2021-07-31.ics", "*.ics", "Mein Kalender", "Mein Kalender.ics", &Einstellungen().Path.ICAL},
        {3, "quarn-2021-07-01-2021-07-31.xlsx", "*.xlsx", "buch.xlsx", "buch.xlsx", &Einstellungen().Path.Text},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        form->ZielButton(f.ziel)->click();
        script.PushSaveDialog(anderer.filePath(QString::fromUtf8(f.getippt)));
        form->StartButton()->click();
        ASSERT_FALSE(script.Calls().isEmpty());
        const TDialogScript::Call frage = script.Calls().last();
        EXPECT_EQ(frage.kind, TDialogScript::Kind::SaveDialog);
        EXPECT_EQ(frage.Titel, tmp.path() + QLatin1Char('|') + QString::fromUtf8(f.vorschlag));
        EXPECT_TRUE(frage.Text.contains(QString::fromUtf8(f.filter))) << qPrintable(frage.Text);
        EXPECT_TRUE(QFile::exists(anderer.filePath(QString::fromUtf8(f.datei))));
        // The folder of the chosen file becomes the remembered folder of that target.
        EXPECT_EQ(QDir(*f.ordner), QDir(anderer.path()));

        // The next run starts in that folder; cancelling writes nothing and says nothing.
        const int vorher = static_cast<int>(QDir(anderer.path()).entryList(QDir::Files).size());
        // An empty answer is a cancelled dialog.
        script.PushSaveDialog(QString());
        form->StartButton()->click();
        EXPECT_EQ(script.Calls().last().kind, TDialogScript::Kind::SaveDialog);
        // The next dialog opens in the folder just used, with the same proposed name.
        EXPECT_EQ(script.Calls().last().Titel, anderer.path() + QLatin1Char('|') + QString::fromUtf8(f.vorschlag));
        EXPECT_EQ(QDir(anderer.path()).entryList(QDir::Files).size(), vorher);
        EXPECT_TRUE(form->StartButton()->isEnabled());
    }
    // Neither a run nor a cancel may raise a message.
    EXPECT_TRUE(script.Meldungen().isEmpty()) << qPrintable(script.Meldungen().join('\n'));
}

TEST_F(ExportFormTest, AllesAndMarkierungSwitchTheirGroups)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    // The settings panel opens collapsed.
    EXPECT_FALSE(form->EinstellungenPanel()->isVisible());
    form->EinstellungenButton()->click();
    EXPECT_TRUE(form->EinstellungenPanel()->isVisible());

    auto& e = Einstellungen().Export;
    // The settings are changed directly, and LoadOptions brings the check boxes in line with them
    // before Alles is clicked.
    e.UTK = false;
    e.Schicht = true;
    form->LoadOptions();
    // The first click of Alles sets every group except Schicht, which Flug excludes. The second
    // clears them all, Schicht included.
    form->Alles()->click();
    for (bool an : {e.Flug, e.Sim, e.SBRES, e.UTK, e.OFF, e.Geb, e.Dienst, e.Sonst})
        EXPECT_TRUE(an);
    EXPECT_FALSE(e.Schicht);
    form->Alles()->click();
    for (bool an : {e.Flug, e.Schicht, e.Sim, e.SBRES, e.UTK, e.OFF, e.Geb, e.Dienst, e.Sonst})
        EXPECT_FALSE(an);
    EXPECT_TRUE(e.Pickup);   // the extras stay

    EXPECT_TRUE(form->Markierung()->isChecked());
    EXPECT_FALSE(form->Option(QStringLiteral("DPAnw"))->isHidden());
    // The caption of a presence option is rich text, and a click on it works the box.
    QLabel* dp = nullptr;
    // The presence option's caption is a separate label, found by its text.
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Dienstlich als")))
            dp = l;
    ASSERT_NE(dp, nullptr);
    EXPECT_TRUE(dp->text().contains(QStringLiteral("<span style=\"color:#800000\">anwesend</span>")));
    EXPECT_TRUE(e.DPAnw);
    // Tab 2 of the settings panel is shown for the screenshot.
    qobject_cast<QTabWidget*>(form->EinstellungenPanel())->setCurrentIndex(2);
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    form->grab().save(ordner + QStringLiteral("/ExportViewOptionen.png"));
    // A mouse release on the caption toggles the option, here from on to off.
    QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dp, &klick);
    EXPECT_FALSE(e.DPAnw);
    // Unchecking Markierung hides both presence options and clears their settings.
    form->Markierung()->click();
    EXPECT_TRUE(form->Option(QStringLiteral("DPAnw"))->isHidden());
    EXPECT_TRUE(form->Option(QStringLiteral("OFFAnw"))->isHidden());
    EXPECT_FALSE(e.DPAnw);
    EXPECT_FALSE(e.OFFAnw);
}

TEST_F(ExportFormTest, NurLoeschenOnlyForTargetsThatDelete)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QCheckBox* nur = form->Option(QStringLiteral("NurLoesch"));
    const struct {
        int ziel;
        bool sichtbar;
    } faelle[] = {{2, true}, {1, false}, {3, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        form->ZielButton(f.ziel)->click();
        EXPECT_EQ(nur->isHidden(), !f.sichtbar);
        EXPECT_EQ(nur->isEnabled(), f.sichtbar);
        EXPECT_EQ(Einstellungen().Export.Typ, f.ziel);
    }
}

// A calendar choice of the view model is answered by the chooser of the window.
TEST_F(ExportFormTest, CalendarChoiceGoesThroughTheChooser)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    // The timer fires inside the modal loop of SelectFromList, where the chooser is the active
    // modal widget. A failed ASSERT only leaves the lambda.
    QTimer::singleShot(0, [] {
        auto* wahl = qobject_cast<TSelectCalendarForm*>(QApplication::activeModalWidget());
        ASSERT_NE(wahl, nullptr);
        EXPECT_EQ(wahl->GetSelected(), QStringLiteral("Dienst"));
        wahl->SetSelected(QStringLiteral("Privat"));
        wahl->accept();
    });
    TExportViewModel vm;
    // The view model's result is the chooser's answer, not the default passed in.
    EXPECT_EQ(vm.SelectFromList({"Dienst", "Privat"}, QStringLiteral("Dienst")), QStringLiteral("Privat"));
}

TEST(SelectCalendarForm, StoresAreTopNodesAndChoicesNameStoreAndCalendar)
{
    TSelectCalendarForm form;
    // A plain entry starts a store, and a "Kalender: \t…\tID" entry is a calendar of the store
    // before it. The calendar before any store is dropped, which leaves two stores, "Persönlich"
    // with two calendars.
    form.SetKalender({"Kalender: \tverloren\tID-0", QStringLiteral("Persönlich"), "Kalender: \tDienst\tID-D",
                      "Kalender: \tFlüge\tID-F", "Archiv", "Kalender: \tDienst\tID-A"});
    ASSERT_EQ(form.Baum()->topLevelItemCount(), 2);
    EXPECT_EQ(form.Baum()->topLevelItem(0)->childCount(), 2);
    const struct {
        const char* wahl;
        const char* ergebnis;
    } faelle[] = {
        {"Archiv\tDienst", "Archiv\tDienst"},
        {"Persönlich\tFlüge", "Persönlich\tFlüge"},
        {"Archiv", "Archiv"},
        {"Archiv\tFehlt", "Archiv"},   // nothing found: the choice before stays
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wahl);
        form.SetSelected(QString::fromUtf8(f.wahl));
        EXPECT_EQ(form.GetSelected(), QString::fromUtf8(f.ergebnis));
    }
}

// Without the desktop mail program the chooser shows what it is given: its
// labels carry their names alone, stores and calendars their pictures, and
// the chosen node the picture of the choice.
TEST(SelectCalendarForm, LabelsAndPicturesWithoutTheMailProgram)
{
    // The icon is rendered at 16×16 in the given mode as ARGB32, so pictures can be compared pixel
    // by pixel.
    auto bild = [](const QIcon& icon, QIcon::Mode modus) {
        return icon.pixmap(QSize(16, 16), modus).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (bool mitBildern : {true, false}) {
        SCOPED_TRACE(mitBildern);
        // Each pass uses its own program folder, once with the pictures laid out and once without.
        // The icons must exist and differ by mode either way.
        TTempProgramFolder folder;
        if (mitBildern) {
            ASSERT_TRUE(folder.BilderAnlegen());
        }
        TSelectCalendarForm form;
        EXPECT_EQ(form.windowTitle(), "Outlook - Kalender");
        const struct {
            const char* name;
            const char* text;
        } labels[] = {{"LabelVersion", "Version"}, {"LabelOffice", "Office"}, {"LabelMachine", "Machine"},
                      {"LabelKalender", "Kalender"}};
        for (const auto& l : labels) {
            SCOPED_TRACE(l.name);
            QLabel* label = form.Beschriftung(QString::fromLatin1(l.name));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), l.text);
            EXPECT_TRUE(label->isVisibleTo(&form));
        }

        form.SetKalender({QStringLiteral("Persönlich"), "Kalender: \tDienst\tID-D", "Kalender: \tFlüge\tID-F"});
        QTreeWidgetItem* ablage = form.Baum()->topLevelItem(0);
        QTreeWidgetItem* dienst = ablage->child(0);
        for (QTreeWidgetItem* knoten : {ablage, dienst}) {
            SCOPED_TRACE(qPrintable(knoten->text(0)));
            EXPECT_FALSE(knoten->icon(0).isNull());
            EXPECT_NE(bild(knoten->icon(0), QIcon::Normal), bild(knoten->icon(0), QIcon::Selected));
        }
        EXPECT_NE(bild(ablage->icon(0), QIcon::Normal), bild(dienst->icon(0), QIcon::Normal));
        // Stores and calendars differ when unselected but share the picture of a chosen node.
        EXPECT_EQ(bild(ablage->icon(0), QIcon::Selected), bild(dienst->icon(0), QIcon::Selected));
        if (mitBildern) {
            EXPECT_EQ(bild(ablage->icon(0), QIcon::Normal), bild(TBilder::Bild(QStringLiteral("Ablage")), QIcon::Normal));
            EXPECT_EQ(bild(dienst->icon(0), QIcon::Normal), bild(TBilder::Bild(QStringLiteral("Kalender")), QIcon::Normal));
            EXPECT_EQ(bild(dienst->icon(0), QIcon::Selected),
                      bild(TBilder::Bild(QStringLiteral("KalenderGewaehlt")), QIcon::Normal));

            form.SetSelected(QStringLiteral("Persönlich\tDienst"));
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
            ASSERT_TRUE(QDir().mkpath(ordner));
            EXPECT_TRUE(form.grab().toImage().save(QDir(ordner).filePath(QStringLiteral("Kalenderwahl.png"))));
        }
    }
}

}   // namespace

namespace {

// A stored target the window cannot export to opens as the iCalendar file.
TEST_F(ExportFormTest, AStoredTargetNotAvailableOpensAsICal)
{
    // Stored targets 0, 4, 5 and 6 open as target 1 and are written back as 1. Targets 2 and 3
    // stay as they are.
    for (const auto& [gespeichert, ziel] : {std::pair{0, 1}, {4, 1}, {5, 1}, {6, 1}, {2, 2}, {3, 3}}) {
        SCOPED_TRACE(gespeichert);
        Einstellungen().Export.Typ = gespeichert;
        TExportForm* form = Oeffnen();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->ZielButton(ziel)->isChecked());
        EXPECT_EQ(Einstellungen().Export.Typ, ziel);
        // Each window is destroyed before the next case opens its own.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}   // namespace

namespace {

// Where the buttons of the window stand, relative to the window.
QList<QRect> Knopflage(TExportForm* form)
{
    QList<QRect> lage;
    // Only visible buttons count, each with its rectangle in the window's coordinates.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->isVisible())
            lage << QRect(b->mapTo(form, QPoint(0, 0)), b->size());
    return lage;
}

// The progress texts, the last one naming the file with its whole path, do
// not widen the window: its size and its buttons stay where they were, so
// that a click aimed at one still hits it.
TEST_F(ExportFormTest, AnExportLeavesTheWindowsSizeAndItsButtonsWhereTheyWere)
{
    TDialogScript script;
    // A folder name of over 100 characters makes "Datei erzeugt: …" long enough to widen a window
    // that would grow with its text.
    const QString ordner = tmp.filePath(QStringLiteral("Kalender des Jahres ") + QString(100, QLatin1Char('x')));
    ASSERT_TRUE(QDir().mkpath(ordner));
    Einstellungen().Path.ICAL = ordner;
    for (bool einstellungenOffen : {false, true}) {
        SCOPED_TRACE(einstellungenOffen);
        TExportForm* form = Oeffnen();
        ASSERT_NE(form, nullptr);
        if (einstellungenOffen)
            form->EinstellungenButton()->click();
        // Pending layout events are processed before measuring, so the sizes compared are settled
        // ones.
        QCoreApplication::processEvents();
        const QSize groesse = form->size();
        const QList<QRect> vorher = Knopflage(form);
        // At least eight visible buttons are needed for the position comparison to cover the
        // window.
        ASSERT_GE(vorher.size(), 8);
        form->StartButton()->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QFile::exists(QDir(ordner).filePath(QStringLiteral("quarn-2021-07-01-2021-07-31.ics"))));
        EXPECT_TRUE(form->Information()->text().startsWith(QStringLiteral("Datei erzeugt: ")));
        EXPECT_EQ(form->size(), groesse);
        EXPECT_EQ(Knopflage(form), vorher);
        // and a second run alike
        form->StartButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->size(), groesse);
        EXPECT_EQ(Knopflage(form), vorher);
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The folder a save dialog of a file target opens in: the one used last for
// that target; while there is none, or it has gone, the program's folder
// "export", made when missing; the program folder itself when that cannot
// be made. The "..." button of a folder starts there too.
TEST_F(ExportFormTest, TheSaveDialogStartsInAFolderThatExists)
{
    TDialogScript script;
    const QString programm = QDir(Pfade().Programm).absolutePath();
    const QString exportOrdner = QDir(programm).filePath(QStringLiteral("export"));
    QFile sperre(tmp.filePath(QStringLiteral("sperre")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    const struct {
        const char* fall;
        int ziel;
        QString gemerkt;
        bool exportGesperrt;
        QString start;
    } faelle[] = {
        {"the setting's default", 1, ExpandProgrammPfad(QStringLiteral(".\\export\\")), false, exportOrdner},
        {"nothing remembered", 3, QString(), false, exportOrdner},
        {"a folder gone", 1, tmp.filePath(QStringLiteral("weg/ordner")), false, exportOrdner},
        {"a file", 3, sperre.fileName(), false, exportOrdner},
        {"no export folder possible", 1, QString(), true, programm},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Each case starts without an "export" folder or a file of that name.
        QDir(exportOrdner).removeRecursively();
        QFile::remove(exportOrdner);
        if (f.exportGesperrt) {
            // A file named "export" keeps the folder from being made, so the dialog falls back to
            // the program folder.
            QFile datei(exportOrdner);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        }
        Einstellungen().Export.Typ = f.ziel;
        (f.ziel == 1 ? Einstellungen().Path.ICAL : Einstellungen().Path.Text) = f.gemerkt;
        TExportForm* form = Oeffnen();
        ASSERT_NE(form, nullptr);
        script.PushSaveDialog(QString());
        form->StartButton()->click();
        ASSERT_FALSE(script.Calls().isEmpty());
        EXPECT_EQ(script.Calls().last().kind, TDialogScript::Kind::SaveDialog);
        // The part of Titel before '|' is the folder the save dialog starts in.
        const QString start = script.Calls().last().Titel.section(QLatin1Char('|'), 0, 0);
        EXPECT_TRUE(QFileInfo(start).isDir()) << qPrintable(start);
        EXPECT_EQ(QDir(start), QDir(f.start)) << qPrintable(start);

        QAbstractButton* knopf = f.ziel == 1 ? form->DirIcalButton() : form->DirExcelButton();
        ASSERT_NE(knopf, nullptr);
        // The folder dialog is cancelled. Only the folder it starts in is checked.
        script.PushOrdnerDialog(QString());
        knopf->click();
        EXPECT_EQ(script.Calls().last().kind, TDialogScript::Kind::OrdnerDialog);
        EXPECT_EQ(QDir(script.Calls().last().Ordner), QDir(f.start)) << qPrintable(script.Calls().last().Ordner);
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // This removes the blocking file the last case left behind.
    QFile::remove(exportOrdner);
    EXPECT_TRUE(script.Meldungen().isEmpty()) << qPrintable(script.Meldungen().join('\n'));
}

// The folder chosen for a target is offered the next time, in the same
// window, in the next one and after the settings were written and read
// again, as at the next start of the program.
TEST_F(ExportFormTest, TheFolderChosenIsOfferedNextTimeForItsTarget)
{
    TDialogScript script;
    QTemporaryDir kalender, mappen;
    // The calendar folder starts at the setting's default and the workbook folder empty, so the
    // choices below replace both.
    Einstellungen().Path.ICAL = ExpandProgrammPfad(QStringLiteral(".\\export\\"));
    Einstellungen().Path.Text.clear();
    const struct {
        int ziel;
        QString ordner;
        const char* datei;
    } faelle[] = {{1, kalender.path(), "Dienst.ics"}, {3, mappen.path(), "Dienst.xlsx"}};
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    for (const auto& f : faelle) {
        form->ZielButton(f.ziel)->click();
        script.PushSaveDialog(QDir(f.ordner).filePath(QString::fromLatin1(f.datei)));
        form->StartButton()->click();
        ASSERT_TRUE(QFile::exists(QDir(f.ordner).filePath(QString::fromLatin1(f.datei))));
    }
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The settings are written to the INI file and read back after both folders are cleared, as at
    // a new start of the program.
    TIniFile ini(folder.File(QStringLiteral("Zodavi.ini")));
    SpeicherUebrigeEinstellungen(ini);
    Einstellungen().Path.ICAL.clear();
    Einstellungen().Path.Text.clear();
    LadeUebrigeEinstellungen(ini);

    form = Oeffnen();
    ASSERT_NE(form, nullptr);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        form->ZielButton(f.ziel)->click();
        script.PushSaveDialog(QString());
        form->StartButton()->click();
        EXPECT_EQ(script.Calls().last().kind, TDialogScript::Kind::SaveDialog);
        EXPECT_EQ(QDir(script.Calls().last().Titel.section(QLatin1Char('|'), 0, 0)), QDir(f.ordner));
    }
    // The folder fields of the new window show the remembered folders too.
    EXPECT_EQ(QDir(form->DirIcal()->text()), QDir(kalender.path()));
    EXPECT_EQ(QDir(form->DirExcel()->text()), QDir(mappen.path()));
}

}   // namespace
