#pragma once
// A program folder for the main window: a logbook that has been checked once
// (no check question at start) and a user with name, personnel number and
// aircraft type (the logbook tab, not the profile tab, comes first). The
// settings are put back when the test ends.

#include "core/Einstellungen.h"

#include "tests/model/UmlaufFixture.h"

namespace umlauftest {

class MainformFixture : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        m_gemerkt = Einstellungen();
        priv->SetVersion(1);
        Einstellungen().User.Name = QStringLiteral("MEIER");
        Einstellungen().User.PKNr = QStringLiteral("0815");
        ProfilStatus().AktMuster = QStringLiteral("A320");
    }
    void TearDown() override
    {
        Einstellungen() = m_gemerkt;
        UmlaufTest::TearDown();
    }

private:
    TEinstellungen m_gemerkt;
};

}   // namespace umlauftest
