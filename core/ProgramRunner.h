#pragma once
// Starting external programs (the update installer, the PDF converter).
// A program and its arguments are passed apart, never as one command line
// for a shell, so that no file name can change what is run.

#include <QString>
#include <QStringList>

// Starts the program and leaves it running; true when it started.
bool RunProgram(const QString& program, const QStringList& arguments);

// Starts the program, waits for its end and gives its exit code; -1 when it
// could not start, crashed, or did not end within the time limit (it is then
// stopped). A negative limit waits as long as it takes.
int RunProgramAndWait(const QString& program, const QStringList& arguments, int timeoutMs = 10 * 60 * 1000);
