#pragma once
// Dates and clock times written the short way in tests, and a comparison of
// two times to the whole millisecond, as the program decodes a time (a
// difference in the last binary digit does not count):
//
//   EXPECT_TIME(f->Plan()->UTCStart(), D(2019, 7, 3) + T(9, 0));

#include "core/DateTime.h"

#include <QtGlobal>

inline TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}
inline TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}
inline qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}
#define EXPECT_TIME(a, b) EXPECT_EQ(Ms(a), Ms(b))
