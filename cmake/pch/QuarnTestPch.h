// The common headers of the test programs.
#pragma once

#include "QuarnWidgetsPch.h"

#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
