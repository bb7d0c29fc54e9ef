#pragma once
// What the tests of a program killed half-way share: the data folder copied
// with the databases closed and opened again from another folder, and the
// rows of flugbuch and flugdat compared without their rotation numbers.

#include "core/Pfade.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "tests/model/UmlaufFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>

class AbbruchTest : public umlauftest::UmlaufTest {
protected:
    // Rotation numbers are made from the clock and a counter of the running
    // program, so two runs name the same rotations differently: the third
    // column (UmlNr in both tables) is left out.
    static QStringList OhneUmlNr(QStringList rows)
    {
        for (QString& r : rows) {
            QStringList f = r.split(QLatin1Char('|'));
            f.removeAt(2);
            r = f.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList Flugbuch()
    {
        return OhneUmlNr(Rows(QStringLiteral("select * from flugbuch order by Startdatum, Startzeit, UmlNr")));
    }
    QStringList Flugdat() { return OhneUmlNr(Rows(QStringLiteral("select * from flugdat order by Tag, Leg"))); }

    // Closes the databases, copies the data folder, and opens it again.
    QString KopiereDaten(const QString& name)
    {
        crew.reset();
        priv.reset();
        const QString ziel = folder.Path() + name + QLatin1Char('/');
        QDir().mkpath(ziel);
        for (const QString& f : QDir(Pfade().Data).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(Pfade().Data + f, ziel + f)) << qPrintable(f);
        Oeffne(Pfade().Data);
        return ziel;
    }
    void Oeffne(const QString& data)
    {
        crew.reset();
        priv.reset();
        Pfade().Data = data;
        priv = std::make_unique<TDataPriv>();
        crew = std::make_unique<TDataCrew>(priv.get());
    }
};
