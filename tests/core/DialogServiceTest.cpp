/*
 * Checks four helpers. A TDialogScript, while it exists, answers the static TDialogService calls
 * from queued answers and records each call; an inner script takes over from an outer one and
 * hands back when it ends. RunProgramAndWait and RunProgram pass each argument straight to the
 * program. TSingleInstance lets a second instance over the same folder signal the first. The
 * program and activation tests poll with processEvents because the effect they wait for arrives
 * asynchronously.
 */
#include "core/DialogScript.h"
#include "core/DialogService.h"
#include "core/ProgramRunner.h"
#include "core/SingleInstance.h"

#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DialogService, ScriptedAnswersAndRecord)
{
    // From construction until destruction this script receives every TDialogService call; each
    // kind of dialog takes its answers in push order.
    TDialogScript script;
    script.PushJaNein(true);
    script.PushOpenDialog({QStringLiteral("/x/plan.ics")});

    // Takes the queued true; the recorded question joins title and text with a newline, as checked
    // below.
    EXPECT_TRUE(TDialogService::JaNein(QStringLiteral("Soll das Flugbuch gesichert werden ?"), QStringLiteral("Flugbuch sichern")));
    // The JaNein queue is empty now, so the default answer comes back.
    EXPECT_FALSE(TDialogService::JaNein(QStringLiteral("Noch einmal?"), QStringLiteral("Frage")));   // default: Nein
    TDialogService::Meldung(QStringLiteral("Import beendet"), QStringLiteral("Import"));
    // Takes the only queued open-dialog answer; the next call finds none and returns an empty
    // list, read as a cancelled dialog.
    EXPECT_EQ(TDialogService::OpenDialog(QStringLiteral("/x"), QStringLiteral("iCal|*.ics")), QStringList{QStringLiteral("/x/plan.ics")});
    EXPECT_TRUE(TDialogService::OpenDialog(QStringLiteral("/x"), QStringLiteral("iCal|*.ics")).isEmpty());   // cancelled

    // Only the two JaNein calls count as questions and the Meldung lands in Meldungen, while Calls
    // keeps all five calls in order: JaNein, JaNein, Meldung, OpenDialog, OpenDialog, so index 2
    // is the Meldung.
    ASSERT_EQ(script.Fragen().size(), 2);
    EXPECT_EQ(script.Fragen().at(0), QStringLiteral("Flugbuch sichern\nSoll das Flugbuch gesichert werden ?"));
    EXPECT_EQ(script.Meldungen(), QStringList{QStringLiteral("Import beendet")});
    EXPECT_EQ(script.Calls().at(2).Titel, QStringLiteral("Import"));
}

TEST(DialogService, ScriptsNestAndRestore)
{
    TDialogScript outer;
    {
        // While the inner script lives, "innen" reaches it and not the outer one.
        TDialogScript inner;
        TDialogService::Meldung(QStringLiteral("innen"), QStringLiteral("t"));
        EXPECT_EQ(inner.Meldungen().size(), 1);
    }
    // Once the inner destructor has run, calls go back to the outer script.
    TDialogService::Meldung(QStringLiteral("aussen"), QStringLiteral("t"));
    EXPECT_EQ(outer.Meldungen(), QStringList{QStringLiteral("aussen")});
}

TEST(ProgramRunner, ExitCodesAndFailures)
{
    // The exit code is passed through; -1 stands both for a program that cannot start and for one
    // still running after the 200 ms given as third argument.
    EXPECT_EQ(RunProgramAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    EXPECT_EQ(RunProgramAndWait(QStringLiteral("/bin/true"), {}), 0);
    EXPECT_EQ(RunProgramAndWait(QStringLiteral("/nonexistent/program"), {}), -1);
    EXPECT_EQ(RunProgramAndWait(QStringLiteral("/bin/sleep"), {QStringLiteral("5")}, 200), -1);
    // RunProgram does not wait and reports only whether the start worked.
    EXPECT_FALSE(RunProgram(QStringLiteral("/nonexistent/program"), {}));
}

TEST(ProgramRunner, ArgumentsReachTheProgramUnchanged)
{
    // A file name with shell characters stays one argument and runs nothing.
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("pwned"));
    // The name holds ";" and "$(x)", which a shell would run; the sh script only copies $1 into
    // the file $2, so the file must hold the exact name and the marker must not appear.
    const QString name = QStringLiteral("plan; touch ") + marker + QStringLiteral(" $(x).pdf");
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    EXPECT_EQ(RunProgramAndWait(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""), QStringLiteral("sh"), name, out}),
              0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), name);
    EXPECT_FALSE(QFile::exists(marker));

    // RunProgram returns before the program is done, so the loop polls for the marker for up to 5
    // s, processing events meanwhile.
    EXPECT_TRUE(RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch \"$1\""), QStringLiteral("sh"), marker}));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(marker) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(SingleInstance, SecondInstanceReachesTheFirst)
{
    TTempProgramFolder folder;
    // The first instance over the folder claims it; the lambda counts its activation signals.
    TSingleInstance first(folder.Path());
    ASSERT_TRUE(first.IsFirst());
    int activations = 0;
    QObject::connect(&first, &TSingleInstance::ActivationRequested, [&activations] { ++activations; });

    TSingleInstance second(folder.Path());
    EXPECT_FALSE(second.IsFirst());
    // True means the first instance was reached, but its signal arrives later, hence the event
    // loop below for up to 5 s.
    EXPECT_TRUE(second.ActivateRunning());
    QElapsedTimer t;
    t.start();
    while (activations == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(activations, 1);

    // another program folder is another instance
    QTemporaryDir other;
    // The instance depends on the folder path, so another folder yields a first instance while the
    // other two still live.
    TSingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.IsFirst());
}

TEST(SingleInstance, NobodyListeningIsNoError)
{
    TTempProgramFolder folder;
    TSingleInstance lone(folder.Path());
    // With no first instance listening, ActivateRunning returns false after its 200 ms wait.
    EXPECT_FALSE(lone.ActivateRunning(200));
}

}   // namespace
