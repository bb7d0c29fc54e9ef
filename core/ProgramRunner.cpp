/*
 * Both functions hand the program and its arguments to QProcess unchanged; an empty program name
 * is refused at once, as false from RunProgram and -1 from RunProgramAndWait.
 */
#include "core/ProgramRunner.h"

#include <QDir>
#include <QProcess>

bool RunProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

int RunProgramAndWait(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (program.isEmpty())
        return -1;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is thrown away, since only the exit code is returned.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted())
        return -1;
    if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}
