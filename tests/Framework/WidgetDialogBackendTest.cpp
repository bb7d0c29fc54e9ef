/*
 * Drives the widget dialog backend through its real modal windows. Each test first sets up a
 * ModalDriver whose timer finds the active modal widget and answers it by clicking a button,
 * typing a name, or accepting or rejecting. The test then makes the blocking call and checks both
 * what the dialog showed and what the call returned. Some tests install the backend into
 * TDialogService, go through its static functions and reset it to null at the end; others call the
 * backend directly. The filter string translation and the window screenshot are checked without a
 * dialog.
 */
#include "Framework/WidgetDialogBackend.h"

#include "Framework/Sicherform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the modal window that a call opens: `act` runs on every tick while
// one is open (an answer given before the dialog's own loop started would be
// lost), until the driver goes out of scope after the call returned.
class ModalDriver {
public:
    // The lambda keeps its own copy of act. The timer is a member, so it stops when the driver is
    // destroyed; each driver therefore sits in a scope that ends right after the call it answers.
    explicit ModalDriver(std::function<void(QWidget*)> act)
    {
        // Polls every 30 ms. Until the dialog is shown, no visible modal widget exists and the
        // ticks do nothing.
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [act] {
            // act may run on several ticks if the window stays open. A handler that must act only
            // once needs its own guard, as the folder dialog test does with runde.
            if (QWidget* w = QApplication::activeModalWidget())
                if (w->isVisible())
                    act(w);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

TEST(WidgetDialogBackend, JaNeinShowsCaptionLineBreakAndText)
{
    // Translations are loaded before the box opens, so the No button is expected to read "Nein".
    TWidgetDialogBackend::LadeUebersetzungen(*QCoreApplication::instance());
    TWidgetDialogBackend backend;
    TDialogService::SetBackend(&backend);
    QString shown;
    QString title;
    QString neinText;
    {
        ModalDriver driver([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            title = box->windowTitle();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            QAbstractButton* nein = box->button(QMessageBox::No);
            ASSERT_NE(nein, nullptr);
            neinText = nein->text();
            nein->click();
        });
        // JaNein takes the text first and the caption second. The box shows the caption, a line
        // break and then the text (checked below), and clicking No makes the call return false.
        EXPECT_FALSE(TDialogService::JaNein(QStringLiteral("Soll das Flugbuch gesichert werden ?"), QStringLiteral("Flugbuch sichern")));
    }
    EXPECT_EQ(shown, QStringLiteral("Flugbuch sichern\nSoll das Flugbuch gesichert werden ?"));
    // The accelerator ampersand is stripped before comparing, since a button text may carry one.
    EXPECT_EQ(neinText.remove(QLatin1Char('&')), QStringLiteral("Nein"));

    {
        ModalDriver ja([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
        // Clicking Yes makes the same call return true.
        EXPECT_TRUE(TDialogService::JaNein(QStringLiteral("Weiter?"), QStringLiteral("Frage")));
    }
    TDialogService::SetBackend(nullptr);
}

TEST(WidgetDialogBackend, MeldungShowsTextAndCaption)
{
    TWidgetDialogBackend backend;
    QString text, title;
    ModalDriver driver([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->button(QMessageBox::Ok)->click();
    });
    // Called on the backend directly, without going through TDialogService.
    backend.Meldung(QStringLiteral("Import beendet"), QStringLiteral("Import"));
    EXPECT_EQ(text, QStringLiteral("Import beendet"));
    EXPECT_EQ(title, QStringLiteral("Import"));
}

TEST(WidgetDialogBackend, AMessageIsWideEnoughForItsWholeCaption)
{
    TWidgetDialogBackend backend;
    for (const char* titel : {"ICAL Import", "Import Netline/Crewlink Dienstplan"}) {
        SCOPED_TRACE(titel);
        int breite = 0;
        int noetig = 0;
        {
            ModalDriver driver([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                // The caption in a bold title font beside the window's icon and its three buttons.
                QFont fett = QApplication::font();
                fett.setBold(true);
                // The width needed is the bold caption width plus four title-bar heights, which
                // leave room for the icon and three buttons. With a title bar 30 pixels high, for
                // example, that is the text width plus 120.
                noetig = QFontMetrics(fett).horizontalAdvance(box->windowTitle())
                    + 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
                breite = box->width();
                box->button(QMessageBox::Ok)->click();
            });
            backend.Meldung(QStringLiteral("Fertig"), QString::fromLatin1(titel));
        }
        // A positive value also proves that the driver ran and measured the box.
        EXPECT_GT(noetig, 0);
        EXPECT_GE(breite, noetig);
    }
}

TEST(WidgetDialogBackend, FilterTranslation)
{
    // Each "label|patterns" pair becomes "label (patterns)". The patterns are split at ';' and
    // every letter becomes a [lowerUpper] class so that either case matches, giving "*.ics" →
    // "*.[iI][cC][sS]", while "*.*" stays as it is.
    EXPECT_EQ(TWidgetDialogBackend::NameFilters(QStringLiteral("iCal-Dateien|*.ics;*.ical|Alle Dateien|*.*")),
              (QStringList{QStringLiteral("iCal-Dateien (*.[iI][cC][sS] *.[iI][cC][aA][lL])"),
                           QStringLiteral("Alle Dateien (*.*)")}));
    // Empty input gives no filters at all.
    EXPECT_TRUE(TWidgetDialogBackend::NameFilters(QString()).isEmpty());
}

TEST(WidgetDialogBackend, OpenDialogChoosesOrCancels)
{
    TWidgetDialogBackend backend;
    QTemporaryDir dir;
    // The file is named in upper case, so it matches the "*.ics" filter only through the case-free
    // patterns.
    QFile f(dir.filePath(QStringLiteral("PLAN.ICS")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QStringList chosen;
    {
        ModalDriver driver([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // The dialog must open in the folder that was passed in.
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
            // type the name, as a user would
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Only Qt's own widget-based file dialog has this child, so the test relies on the
            // backend not opening a native one.
            ASSERT_NE(edit, nullptr);
            edit->setText(dir.filePath(QStringLiteral("PLAN.ICS")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        chosen = backend.OpenDialog(dir.path(), QStringLiteral("iCal|*.ics"));
    }
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(QFileInfo(chosen.first()).fileName(), QStringLiteral("PLAN.ICS"));

    // This driver lives until the end of the test. Rejecting a dialog that starts in a folder that
    // does not exist must give an empty list.
    ModalDriver cancel([](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
    EXPECT_TRUE(backend.OpenDialog(QStringLiteral("/gibt/es/nicht"), QStringLiteral("iCal|*.ics")).isEmpty());
}

TEST(WidgetDialogBackend, ScreenShotIsABitmapOfTheWindow)
{
    TWidgetDialogBackend backend;
    QWidget window;
    window.resize(200, 120);
    window.setStyleSheet(QStringLiteral("background: rgb(10, 200, 30);"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("start.bmp"));
    // The window is identified by its winId and written as a BMP. The image must match the 200×120
    // window and carry the style sheet's colour at its centre.
    ASSERT_TRUE(backend.FormularSaveScreenShot(file, window.winId()));
    QImage image(file, "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 120));
    EXPECT_EQ(QColor(image.pixel(100, 60)), QColor(10, 200, 30));
    // Writing into a subfolder that does not exist fails and returns false.
    EXPECT_FALSE(backend.FormularSaveScreenShot(dir.filePath(QStringLiteral("x/y.bmp")), window.winId()));
}

}   // namespace

namespace {

// The folder dialog of the backup: caption, label, the folder it starts
// with; a name that stands for a file is refused on OK and the dialog stays;
// Abbrechen gives nothing.
TEST(WidgetDialogBackend, TheFolderDialogShowsItsFolderAndRefusesAFile)
{
    QTemporaryDir dir;
    // datei is an existing plain file; neu lies two levels down and does not exist yet.
    const QString datei = dir.filePath(QStringLiteral("keinordner.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString neu = dir.filePath(QStringLiteral("Sicherung/neu"));

    TWidgetDialogBackend backend;
    TDialogService::SetBackend(&backend);
    QString titel, label, start, hinweis;
    int runde = 0;
    QString ergebnis;
    {
        ModalDriver driver([&](QWidget* w) {
            auto* form = qobject_cast<TSicherform*>(w);
            ASSERT_NE(form, nullptr);
            // The first OK is refused and the form stays open, so the timer would call again.
            // runde keeps the checks and clicks to the first tick.
            if (runde == 0) {
                titel = form->windowTitle();
                label = form->findChild<QLabel*>()->text();
                start = form->DirEdit()->text();
                EXPECT_EQ(form->DirEdit()->maxLength(), 255);
                EXPECT_EQ(form->DirEdit()->objectName(), "diredit");
                // The name is typed with native separators, as a user would type it.
                form->DirEdit()->setText(QDir::toNativeSeparators(datei));
                form->OkButton()->click();
                EXPECT_TRUE(form->isVisible()) << "a file is no folder";
                // The hint shown after the refused OK must name the file that was typed.
                hinweis = form->Hinweis()->text();
                form->DirEdit()->setText(neu);
                ++runde;
                form->OkButton()->click();
            }
        });
        // The arguments are the caption, the label text and the start folder.
        ergebnis = TDialogService::OrdnerDialog(QStringLiteral("Flugbuch sichern"),
                                                QStringLiteral("Verzeichnis für die Sicherungdatei"), dir.path());
    }
    EXPECT_EQ(titel, "Flugbuch sichern");
    EXPECT_EQ(label, "Verzeichnis für die Sicherungdatei");
    // The start folder is shown with native separators.
    EXPECT_EQ(start, QDir::toNativeSeparators(dir.path()));
    EXPECT_TRUE(hinweis.contains("keinordner.txt")) << qPrintable(hinweis);
    EXPECT_EQ(ergebnis, neu) << "a folder that does not exist yet is fine: the backup creates it";

    {
        // Other modal widgets are ignored; only the folder form is cancelled.
        ModalDriver driver([](QWidget* w) {
            if (auto* form = qobject_cast<TSicherform*>(w))
                form->AbbrechenButton()->click();
        });
        EXPECT_TRUE(TDialogService::OrdnerDialog(QStringLiteral("Flugbuch sichern"), QStringLiteral("x"), dir.path()).isEmpty());
    }
    TDialogService::SetBackend(nullptr);
}

// The save-as dialog proposes its name in its folder and gives the full name.
TEST(WidgetDialogBackend, TheSaveDialogProposesItsNameInItsFolder)
{
    QTemporaryDir dir;
    TWidgetDialogBackend backend;
    TDialogService::SetBackend(&backend);
    QString vorgeschlagen;
    QStringList filter;
    QString ergebnis;
    {
        ModalDriver driver([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            filter = d->nameFilters();
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            vorgeschlagen = name->text();
            // The name is typed without an extension. The check below compares only the prefix, so
            // an extension added from the filter still passes.
            name->setText(QStringLiteral("meinflug"));
            QMetaObject::invokeMethod(d, "accept");
        });
        ergebnis = TDialogService::SaveDialog(dir.path(), QStringLiteral("Flugbuch|flug*.txt|Text-Datei|*.txt"),
                                              QStringLiteral("Flugbuch.txt"));
    }
    EXPECT_EQ(vorgeschlagen, "Flugbuch.txt");
    // Two "label|pattern" pairs give two name filters.
    EXPECT_EQ(filter.size(), 2);
    // The returned name must lie in the folder that was passed in.
    EXPECT_EQ(QFileInfo(ergebnis).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(ergebnis.startsWith(QDir(dir.path()).filePath(QStringLiteral("meinflug")))) << qPrintable(ergebnis);
    TDialogService::SetBackend(nullptr);
}

}   // namespace
