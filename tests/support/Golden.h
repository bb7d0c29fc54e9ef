#pragma once
// Golden files: a reader's or writer's whole output compared with a
// committed file below tests/, so that a missing or extra line fails.
//
//   ExpectGolden("import/golden/juli.flugdat.txt", rows.join('\n') + '\n');
//
// With QUARN_GOLDEN_SCHREIBEN=1 in the environment the file is written
// instead (to make a new one; check it by eye before committing it).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline QString GoldenPfad(const QString& relativ)
{
    return QDir(QStringLiteral(QUARN_TESTS_DIR)).filePath(relativ);
}

inline QByteArray LiesGolden(const QString& relativ)
{
    QFile f(GoldenPfad(relativ));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "golden file missing: " << qPrintable(f.fileName());
        return {};
    }
    return f.readAll();
}

inline void ExpectGolden(const QString& relativ, const QByteArray& ist)
{
    if (qEnvironmentVariableIntValue("QUARN_GOLDEN_SCHREIBEN") == 1) {
        QFile f(GoldenPfad(relativ));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(f.fileName());
        f.write(ist);
        return;
    }
    const QByteArray soll = LiesGolden(relativ);
    EXPECT_EQ(ist.toStdString(), soll.toStdString()) << "golden file " << qPrintable(relativ);
}

inline void ExpectGolden(const QString& relativ, const QString& ist)
{
    ExpectGolden(relativ, ist.toUtf8());
}
