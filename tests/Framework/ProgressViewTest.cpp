// The progress window as the long operations use it, and closed by the user
// while such an operation still drives its view model.
#include "Framework/ProgressBar.h"
#include "Framework/ProgressView.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Searches the application's top-level widgets for the progress window, because the view comes
// back only as a view interface; returns the first TProgressView found, or null when none is open.
TProgressView* OpenProgressView()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<TProgressView*>(w))
            return v;
    }
    return nullptr;
}

// A range of 0..0 is how a running bar is recognised here; an empty bar with Max 0 must not match
// this test, as the first test requires.
bool BarRuns(const TProgressBar* bar)
{
    return bar->minimum() == 0 && bar->maximum() == 0;
}

// Each test opens a progress view on a new view model. TearDown then checks that dropping the
// test's one reference frees both the window and the view model.
class ProgressView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // vm is used to drive the model, while vmGuard turns null once the model is deleted, so a
        // freed model can be detected without touching a dangling pointer.
        vm = new TProgressViewModel;
        vmGuard = vm;
        view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
        window = OpenProgressView();
        ASSERT_FALSE(window.isNull());
    }
    void TearDown() override
    {
        view.reset();
        // Deletions posted as DeferredDelete events run only when those events are delivered, so
        // they are flushed here before the two guards are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(vmGuard.isNull());
    }

    TProgressViewModel* vm = nullptr;
    QPointer<TProgressViewModel> vmGuard;
    std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
    QPointer<TProgressView> window;
};

} // namespace

TEST(ProgressViewRegistration, IsRegisteredAsProgressView)
{
    // The class is created as "ProgressView" in SetUp but looked up here in lower case, so the
    // test expects the name match to ignore case.
    const TViewClass* cls = FindViewClass(QStringLiteral("progressview"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName, QStringLiteral("TProgressView"));
}

TEST_F(ProgressView, AFreshViewModelShowsAnEmptyBarInAHiddenToolWindow)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->size(), QSize(403, 117));
    EXPECT_TRUE(window->LabelTitel()->text().isEmpty()) << "the first Refresh replaced the design text";
    EXPECT_TRUE(window->LabelDetail()->text().isEmpty());
    EXPECT_TRUE(window->LabelTitel()->font().bold());
    const TProgressBar* bar = window->Progressbar();
    EXPECT_EQ(bar->Max(), 0);
    EXPECT_FALSE(BarRuns(bar)) << "Max 0 is an empty bar, not a running one";
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(ProgressView, FollowsTheViewModelStepByStep)
{
    vm->SetMax(200);
    vm->SetPposition(0);
    vm->SetTitel(QStringLiteral("Flugbuch"));
    vm->SetDetail(QStringLiteral("Muster prüfen"));
    vm->SetVisible(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->LabelTitel()->text(), QStringLiteral("Flugbuch"));
    EXPECT_EQ(window->LabelDetail()->text(), QStringLiteral("Muster prüfen"));

    vm->SetPposition(50);
    EXPECT_EQ(window->Progressbar()->maximum(), 200);
    EXPECT_EQ(window->Progressbar()->value(), 50);

    // Waiting switches the bar to the running 0..0 range; turning it off must bring back the range
    // of 200 and the earlier value 50.
    vm->SetWait(true);
    EXPECT_TRUE(BarRuns(window->Progressbar()));
    vm->SetWait(false);
    EXPECT_FALSE(BarRuns(window->Progressbar()));
    EXPECT_EQ(window->Progressbar()->value(), 50);

    // Reset is expected to go back to a range of 100, position 0 and an empty title.
    vm->Reset();
    EXPECT_EQ(window->Progressbar()->maximum(), 100);
    EXPECT_EQ(window->Progressbar()->value(), 0);
    EXPECT_TRUE(window->LabelTitel()->text().isEmpty());

    vm->SetVisible(false);
    EXPECT_FALSE(window->isVisible());
    // Deferred deletions are flushed right after hiding, so a window freed by hiding would show up
    // on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.isNull()) << "hidden, not freed";
    vm->SetVisible(true);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgressView, ClosedByTheUserDuringAnOperation)
{
    vm->SetMax(100);
    vm->SetTitel(QStringLiteral("Senliste einlesen"));
    vm->SetVisible(true);
    ASSERT_TRUE(window->isVisible());

    // The close box is clicked while the operation runs; its click arrives
    // when the operation lets the window repaint on its next step.
    QTimer::singleShot(0, window.data(), [w = window] { w->close(); });
    // Ten steps run from 10 to 100. After each step deferred deletions are flushed, so a close
    // that freed the view model would be caught at that very step.
    for (int i = 1; i <= 10; ++i) {
        vm->SetPposition(i * 10);
        vm->SetDetail(QStringLiteral("Zeile %1").arg(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(vmGuard.isNull()) << "the operation's view model went at step " << i;
    }
    EXPECT_TRUE(window->ClosedByUser());
    EXPECT_FALSE(window->isVisible()) << "every step writes Visible, yet a closed window stays closed";
    EXPECT_EQ(window->Progressbar()->value(), 100) << "still following, hidden";
    EXPECT_EQ(window->LabelDetail()->text(), QStringLiteral("Zeile 10"));
    // The window is hidden before TearDown drops the reference.
    vm->SetVisible(false);
    // TearDown: the operation's reference ends, window and view model go.
}

TEST_F(ProgressView, TheWindowGoesWithTheOperationsReference)
{
    vm->SetVisible(true);
    // Dropping the only reference while the window is shown must still free both the window and
    // the view model at once, without a flush of deferred deletions.
    view.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(vmGuard.isNull());
}
