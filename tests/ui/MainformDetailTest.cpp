// The detail tab follows its rotation through the rosters imported and the
// logbook saved after it was shown: its first flight cancelled, a flight
// added before it, whatever numbers the rotations get anew; it empties only
// when no rotation holds its days or legs any more.

#include "ui/Mainform.h"

#include "core/Pfade.h"
#include "model/UmlaufList.h"
#include "ui/DetailGridModel.h"
#include "ui/Detailframe.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/Flugbuchframe.h"
#include "ui/FrameEinsatzplan.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>

#include <functional>
#include <string>

using namespace umlauftest;

namespace {

class MainformDetailTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Aktuell().SetAktDay(D(2024, 7, 2));
        Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
        QDir().mkpath(Pfade().Bdfl);
    }

    // An hour later, "Flugbuch" -> "Import" -> iCal with a roster of 30.06.
    // to 05.07.2024: a day off at each end (so that the import replaces every
    // day between) and the flights given as "LH400 FRA-MUC 02 06:00Z 60"
    // (number, route, day of July, UTC departure, minutes).
    void ImportiereDienstplan(TMainform& form, const QStringList& fluege)
    {
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        for (const char* tag : {"20240630", "20240705"})
            ics += QByteArray("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:") + tag + "\r\nSUMMARY:OFF\r\nEND:VEVENT\r\n";
        for (const QString& flug : fluege) {
            const QStringList f = flug.split(QLatin1Char(' '));
            const QDateTime ab(QDate(2024, 7, f.at(2).left(2).toInt()), QTime::fromString(f.at(3), QStringLiteral("hh:mm'Z'")),
                               Qt::UTC);
            const QDateTime an = ab.addSecs(f.at(4).toInt() * 60);
            const QString format = QStringLiteral("yyyyMMdd'T'hhmmss'Z'");
            ics += "BEGIN:VEVENT\r\nDTSTART:" + ab.toString(format).toLatin1() + "\r\nDTEND:" + an.toString(format).toLatin1()
                   + "\r\nSUMMARY:" + f.at(0).toLatin1() + ": " + f.at(1).toLatin1() + "\r\nCATEGORIES:DP-FLT\r\nEND:VEVENT\r\n";
        }
        ics += "END:VCALENDAR\r\n";
        const QString name = QStringLiteral("bdfl/plan%1.ics").arg(++m_plaene);
        // A roster comes some time after the one before; the rebuild numbers
        // the rotations from the moment it runs.
        Clock::SetFixed(Clock::Now() + 1.0 / 24);
        folder.WriteFile(name, ics);
        folder.Dialogs().Clear();
        folder.Dialogs().PushOpenDialog({folder.File(name)});
        form.findChild<QAction*>(QStringLiteral("EinlesenICAL"))->trigger();
        EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
    }

    // "Detail" on the rotation of the roster chart that starts on aTag.
    static TDetailframe* ZeigeImDetail(TMainform& form, TDateTime aTag)
    {
        TEinsatzPlanViewModel* plan = form.Einsatzplan()->ViewModel();
        TUmlaufList* liste = plan->UmlaufList();
        for (int i = 0; i < liste->Count(); ++i)
            if (liste->GetUml(i)->Typ == etEinsatz && DateOf(liste->GetUml(i)->Datum()->UTCStart()) == aTag)
                plan->SetCurrent(liste->GetUml(i));
        if (!plan->Current())
            return nullptr;
        plan->ShowDetail();
        return form.Detail();
    }

    // The flight numbers of the tab's leg rows, its head and whether its
    // number label is empty ("---").
    static std::string Gezeigt(const TDetailframe& detail)
    {
        QStringList nr;
        for (int r = 0; r < detail.Model()->RowCount(); ++r)
            if (!detail.Model()->IstTagZeile(r))
                nr << detail.Model()->Text(TDetailGridModel::cFlugNr, r);
        const QString leer = detail.UmlNrLabel()->text() == QLatin1String("---") ? QStringLiteral("|---") : QString();
        return QString(nr.join(QLatin1Char(' ')) + QLatin1Char('|') + detail.Kopflabel()->text() + leer).toStdString();
    }

private:
    int m_plaene = 0;
};

// Shown: FRA-MUC-SVO on 02.07., back on 03.07.; then rosters and a save that
// move its start later and earlier, each rebuild numbering the rotations
// anew, and a roster that renumbers its flights.
TEST_F(MainformDetailTest, TheDetailTabShowsItsRotationAsStoredNowAfterEveryImportAndSave)
{
    TMainform form;
    ImportiereDienstplan(form, {"LH400 FRA-MUC 02 06:00Z 60", "LH401 MUC-SVO 02 09:00Z 180", "LH402 SVO-FRA 03 10:00Z 180"});
    TDetailframe* detail = ZeigeImDetail(form, D(2024, 7, 2));
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(Gezeigt(*detail), "LH400 LH401 LH402|02.Jul.24 - 06:00\n03.Jul.24 - 13:00");

    const struct {
        const char* fall;
        std::function<void()> aenderung;
        std::string gezeigt;
    } schritte[] = {
        {"its first flight cancelled: the same day, later",
         [&] { ImportiereDienstplan(form, {"LH401 MUC-SVO 02 09:00Z 180", "LH402 SVO-FRA 03 10:00Z 180"}); },
         "LH401 LH402|02.Jul.24 - 09:00\n03.Jul.24 - 13:00"},
        {"a flight added before it: a day earlier",
         [&] {
             ImportiereDienstplan(form, {"LH398 FRA-MUC 01 18:00Z 60", "LH401 MUC-SVO 02 09:00Z 180",
                                         "LH402 SVO-FRA 03 10:00Z 180"});
         },
         "LH398 LH401 LH402|01.Jul.24 - 18:00\n03.Jul.24 - 13:00"},
        {"its first two days cancelled: two days later",
         [&] { ImportiereDienstplan(form, {"LH402 SVO-FRA 03 10:00Z 180"}); }, "LH402|03.Jul.24 - 10:00\n03.Jul.24 - 13:00"},
        {"a flight typed in before it in the logbook and saved: a day earlier",
         [&] {
             TFlugbuchViewModel* vm = form.Flugbuch()->ViewModel();
             vm->FlugList()->Add(Flight("FRA", "SVO", DT(2024, 7, 2, 20, 0), 180, "LH405", -1));
             vm->SetModified(true);
             ASSERT_TRUE(vm->Save());
         },
         "LH405 LH402|02.Jul.24 - 20:00\n03.Jul.24 - 13:00"},
        {"both its flights renumbered: still the rotation of its first day",
         [&] { ImportiereDienstplan(form, {"LH415 FRA-SVO 02 20:00Z 180", "LH412 SVO-FRA 03 10:00Z 180"}); },
         "LH415 LH412|02.Jul.24 - 20:00\n03.Jul.24 - 13:00"},
        {"every flight of it cancelled", [&] { ImportiereDienstplan(form, {}); }, "|---|---"},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.fall);
        s.aenderung();
        ASSERT_EQ(form.Detail(), detail);
        EXPECT_EQ(Gezeigt(*detail), s.gezeigt);
    }
}

}   // namespace
