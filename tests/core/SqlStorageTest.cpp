#include "core/SqlStorage.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlStorage, WritesOneForm)
{
    const TDateTime t = EncodeDate(2024, 1, 1) + EncodeTime(17, 59, 59, 600);
    EXPECT_EQ(SqlStorage::Datum(t), QVariant(QStringLiteral("2024-01-01")));
    EXPECT_EQ(SqlStorage::Zeit(t), QVariant(QStringLiteral("18:00:00")));   // whole seconds, rounded
    EXPECT_EQ(SqlStorage::DatumZeit(EncodeDate(2024, 1, 1) + EncodeTime(23, 59, 59, 700)),
              QVariant(QStringLiteral("2024-01-02 00:00:00")));
    EXPECT_EQ(SqlStorage::Bool(true), QVariant(1));
    EXPECT_EQ(SqlStorage::Bool(false), QVariant(0));
}

TEST(SqlStorage, ReadsWhatFilesHold)
{
    const TDateTime tag = EncodeDate(2024, 3, 1);
    const struct {
        QVariant stored;
        TDateTime expected;
    } dates[] = {
        {QStringLiteral("2024-03-01"), tag},
        {QStringLiteral("2024-03-01 18:00:00"), tag + 0.75},
        {QStringLiteral("2024-03-01T18:00:00.500"), tag + 0.75 + 0.5 / 86400},
        {QStringLiteral("18:00"), 0.75},
        {QStringLiteral("45352"), 45352},
        {45352.75, 45352.75},
        {QDate(2024, 3, 1), tag},
        {QStringLiteral("2024-02-30"), 0},
        {QStringLiteral("kein Datum"), 0},
        {QString(), 0},
        {QVariant(), 0},
    };
    for (const auto& row : dates)
        EXPECT_EQ(DateTimeToMSecs(SqlStorage::ToDateTime(row.stored)), DateTimeToMSecs(row.expected))
            << qPrintable(row.stored.toString());

    const struct {
        QVariant stored;
        bool expected;
    } bools[] = {
        {1, true}, {0, false}, {QStringLiteral("1"), true}, {QStringLiteral("0"), false},
        {QStringLiteral("Y"), true}, {QStringLiteral("N"), false}, {QStringLiteral("True"), true},
        {QStringLiteral("false"), false}, {true, true}, {QVariant(), false}, {QString(), false},
    };
    for (const auto& row : bools)
        EXPECT_EQ(SqlStorage::ToBool(row.stored), row.expected) << qPrintable(row.stored.toString());
}

}   // namespace
