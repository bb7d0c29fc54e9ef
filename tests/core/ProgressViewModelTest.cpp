// The progress view model on its own: its starting values, Reset, and the
// refresh that every setter makes.
#include "core/ProgressViewModel.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Takes what the bindings write, as the progress window would.
class TProgressProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Bar READ Bar WRITE SetBar)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    int Bar() const { return m_bar; }
    void SetBar(int v) { m_bar = v; }
    QString Text() const { return m_text; }
    void SetText(const QString& v) { m_text = v; }

private:
    // Starts at -1 rather than 0, so a binding that writes 0 still changes the value the test
    // reads back.
    int m_bar = -1;
    QString m_text;
};
}

TEST(ProgressViewModel, StartsEmptyAndResetSetsTheUsualRange)
{
    TProgressViewModel vm;
    EXPECT_EQ(vm.Max(), 0);
    EXPECT_EQ(vm.Min(), 0);
    EXPECT_EQ(vm.Pposition(), 0);
    EXPECT_EQ(vm.Style(), TProgressViewModel::StyleNormal);
    EXPECT_FALSE(vm.Visible());
    EXPECT_FALSE(vm.Wait());
    EXPECT_TRUE(vm.Titel().isEmpty());

    vm.SetVisible(true);
    vm.SetWait(true);
    vm.SetMin(5);
    vm.SetPposition(50);
    vm.SetMax(200);
    vm.SetTitel(QStringLiteral("Flugbuch"));
    vm.SetDetail(QStringLiteral("Muster prüfen"));

    // The spy is made after the setters, so it counts only Reset's signals. The six are Min,
    // Pposition, Max, Titel, Detail and Style, each emitting Changed by itself, while Visible and
    // Wait are left out of Reset.
    QSignalSpy changed(&vm, &TModelBase::Changed);
    vm.Reset();
    EXPECT_EQ(changed.count(), 6) << "each value refreshes on its own";
    EXPECT_EQ(vm.Min(), 0);
    EXPECT_EQ(vm.Pposition(), 0);
    EXPECT_EQ(vm.Max(), 100);
    EXPECT_TRUE(vm.Titel().isEmpty());
    EXPECT_TRUE(vm.Detail().isEmpty());
    EXPECT_EQ(vm.Style(), TProgressViewModel::StyleNormal);
    EXPECT_TRUE(vm.Visible()) << "Visible stays";
    EXPECT_TRUE(vm.Wait()) << "Wait stays";
}

TEST(ProgressViewModel, WaitSwitchesTheStyleAndEverySetterRefreshesTheBindings)
{
    TProgressViewModel vm;
    TProgressProbe probe;
    // Each refresh writes Style into the probe's int property Bar and Detail into Text, so the
    // probe shows what a bound window would receive after every setter.
    vm.BindProperty(QStringLiteral("Style"), &probe, QStringLiteral("Bar"));
    vm.BindProperty(QStringLiteral("Detail"), &probe, QStringLiteral("Text"));

    // Wait drives Style: true gives StyleRunning, and false goes back to StyleNormal.
    vm.SetWait(true);
    EXPECT_EQ(probe.Bar(), TProgressViewModel::StyleRunning);
    vm.SetWait(false);
    EXPECT_EQ(probe.Bar(), TProgressViewModel::StyleNormal);
    vm.SetDetail(QStringLiteral("Satz 50"));
    EXPECT_EQ(probe.Text(), QStringLiteral("Satz 50"));
}

TEST(ProgressViewModel, EveryPropertyAnnouncesItsChangeThroughChanged)
{
    const QMetaObject& mo = TProgressViewModel::staticMetaObject;
    // All eight properties must be writable and name Changed as their notify signal, which is how
    // one Changed per setter reaches every binding.
    for (const char* name : {"Max", "Wait", "Detail", "Min", "Titel", "Pposition", "Style", "Visible"}) {
        SCOPED_TRACE(name);
        const QMetaProperty p = mo.property(mo.indexOfProperty(name));
        ASSERT_TRUE(p.isValid());
        EXPECT_TRUE(p.isWritable());
        ASSERT_TRUE(p.hasNotifySignal());
        EXPECT_EQ(p.notifySignal().name(), QByteArray("Changed"));
    }
}

#include "ProgressViewModelTest.moc"
