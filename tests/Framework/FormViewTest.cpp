// Form and frame views made by name through the factory: shown offscreen,
// closed modally by a timer, closed by the user before the caller lets go,
// and placed into a container.
#include "Framework/MyFormView.h"
#include "Framework/MyFrameView.h"
#include "core/ViewModelBase.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Minimal view model with a single bound property whose setter refreshes its bindings.
class TCrewViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Crew READ Crew WRITE SetCrew NOTIFY Changed)
public:
    QString Crew() const { return m_crew; }
    void SetCrew(const QString& v)
    {
        m_crew = v;
        Refresh();
    }

private:
    QString m_crew;
};

// Form used by the factory tests; Setups counts SetupView calls and OnClose lets a test set the
// close action or throw from FormClose.
class TTestCrewForm : public TMyFormView<TCrewViewModel> {
    Q_OBJECT
public:
    explicit TTestCrewForm(QObject* owner = nullptr) : TMyFormView<TCrewViewModel>(owner)
    {
        setWindowTitle(QStringLiteral("Crew"));
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("LabelCrew"));
    }
    QLabel* Label() const { return m_label; }
    int Setups = 0;
    // When empty, FormClose leaves the action as the caller passed it.
    std::function<void(TCloseAction&)> OnClose;

protected:
    // Binds the label, then refreshes, because a one-way binding shows nothing before the first
    // Refresh; without it the label would be empty when shown.
    void SetupView() override
    {
        ++Setups;
        ViewModel()->BindProperty(QStringLiteral("Crew"), m_label, QStringLiteral("text"));
        ViewModel()->Refresh();
    }
    void FormClose(TCloseAction& action) override
    {
        if (OnClose)
            OnClose(action);
    }

private:
    QLabel* m_label;
};

// Takes over the base constructors so the frame factory can build it.
class TTestFrame : public TMyFrameView<TCrewViewModel> {
    Q_OBJECT
public:
    using TMyFrameView<TCrewViewModel>::TMyFrameView;
};

} // namespace

// Registers both views under a name; the tests look them up as "crewview" and "EinsatzPlanFrame",
// so the lookup ignores letter case.
QUARN_REGISTER_VIEW(TTestCrewForm, "CrewView")
QUARN_REGISTER_FRAME_VIEW(TTestFrame, "EinsatzplanFrame")

namespace {

// Returns the first top-level TTestCrewForm, or null when there is none; the fixture uses it to
// catch windows a test left open.
TTestCrewForm* OpenCrewForm()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TTestCrewForm*>(w))
            return f;
    }
    return nullptr;
}

// Runs the deletes that deleteLater posted, without an event loop, so that QPointers to closed
// windows read null afterwards.
void ProcessDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormView : public ::testing::Test {
protected:
    void TearDown() override
    {
        ProcessDeferredDeletes();
        EXPECT_EQ(OpenCrewForm(), nullptr) << "a window was left behind";
    }
};

} // namespace

TEST_F(FormView, CreatedByNameShownModallyAndClosedByATimer)
{
    auto* vm = new TCrewViewModel;
    vm->SetCrew(QStringLiteral("Kpt. Meier"));
    QPointer<TCrewViewModel> vmGuard(vm);
    // The form is created hidden; SetupView has already run once before any showing.
    auto view = CreateView<TCrewViewModel>(QStringLiteral("crewview"), nullptr, vm, true);
    QPointer<TTestCrewForm> form = OpenCrewForm();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->Setups, 1);
    EXPECT_FALSE(form->isVisible());

    QString shown;
    bool wasModal = false;
    // A zero-delay timer fires inside ExecuteModal's own loop, where the form is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<TTestCrewForm*>(QApplication::activeModalWidget());
        wasModal = modal == form && modal->isVisible();
        if (modal) {
            shown = modal->Label()->text();
            // The value given to done() is passed unchanged to the ExecuteModal callback.
            modal->done(6);   // the crew of the next flight
        }
    });
    int result = -1;
    view->ExecuteModal([&](int r) {
        result = r;
        EXPECT_FALSE(form.isNull()) << "the window is still there while its result is handed out";
    });
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shown, QStringLiteral("Kpt. Meier"));
    EXPECT_EQ(result, 6);

    // Closing posts deletes for the form and the view model it owns; both are gone only once those
    // deletes have run.
    ProcessDeferredDeletes();
    EXPECT_TRUE(form.isNull()) << "closing frees the window ...";
    EXPECT_TRUE(vmGuard.isNull()) << "... and the view model it owns";
    view.reset();   // nothing left to free, and nothing freed twice
}

// Closing the window during the modal loop hands QDialog::Rejected to the callback.
TEST_F(FormView, TheCloseBoxDuringTheModalLoopGivesARejectedResult)
{
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, new TCrewViewModel, true);
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    int result = -1;
    view->ExecuteModal([&](int r) { result = r; });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(FormView, AWindowClosedBeforeTheReferenceEndsIsNotFreedTwice)
{
    auto* vm = new TCrewViewModel;
    QPointer<TCrewViewModel> vmGuard(vm);
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, vm, true);
    QPointer<TTestCrewForm> form = OpenCrewForm();
    form->show();
    // Schedules the form's deletion, and with it the view model's.
    form->close();   // the user's close box
    EXPECT_FALSE(form->isVisible());
    ProcessDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(vmGuard.isNull());

    bool called = false;
    // With the window already gone, ExecuteModal returns without calling the callback.
    view->ExecuteModal([&](int) { called = true; });
    EXPECT_FALSE(called) << "a window that is gone shows nothing";
    view.reset();
}

TEST_F(FormView, TheReferenceEndingFirstFreesTheWindowEvenWithADeleteStillPending)
{
    auto* vm = new TCrewViewModel;
    QPointer<TCrewViewModel> vmGuard(vm);
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, vm, true);
    QPointer<TTestCrewForm> form = OpenCrewForm();
    form->show();
    form->close();       // scheduled for destruction ...
    // Resetting the reference frees the form at once, so the delete still queued must not reach it
    // again.
    view.reset();        // ... but the proxy goes first
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(vmGuard.isNull());
    ProcessDeferredDeletes();   // the pending delete must not find it again
}

TEST_F(FormView, FormCloseMayKeepTheWindowAndItsErrorsStayInside)
{
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), nullptr, new TCrewViewModel, true);
    QPointer<TTestCrewForm> form = OpenCrewForm();
    form->show();

    // TCloseAction::None cancels the close, so the form stays alive and visible even after the
    // posted deletes run.
    form->OnClose = [](TCloseAction& a) { a = TCloseAction::None; };
    form->close();
    ProcessDeferredDeletes();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());

    // The action is set to Hide before the throw, and close() does not let the exception escape.
    form->OnClose = [](TCloseAction& a) {
        a = TCloseAction::Hide;
        throw EQuarnException(QStringLiteral("beim Schließen"));
    };
    EXPECT_NO_THROW(form->close());
    ProcessDeferredDeletes();
    ASSERT_FALSE(form.isNull()) << "Hide was chosen before the error";
    EXPECT_FALSE(form->isVisible());
    // Dropping the reference frees the hidden form.
    view.reset();
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormView, AnOwnerWindowThatGoesFirstTakesTheFormWithIt)
{
    auto owner = std::make_unique<QWidget>();
    auto* vm = new TCrewViewModel;
    QPointer<TCrewViewModel> vmGuard(vm);
    // With an owner, the form becomes the owner's child yet remains a separate window.
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), owner.get(), vm, true);
    QPointer<TTestCrewForm> form = owner->findChild<TTestCrewForm*>();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isWindow());
    owner.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(vmGuard.isNull());
    // After the owner has taken the form with it, ExecuteModal with no callback must simply
    // return.
    view->ExecuteModal();
    view.reset();
}

TEST_F(FormView, AFrameFillsItsContainerAndGoesWithIt)
{
    auto container = std::make_unique<QWidget>();
    container->resize(300, 200);
    auto* vm = new TCrewViewModel;
    QPointer<TCrewViewModel> vmGuard(vm);
    // The frame factory adds the frame to its container's layout, so it fills the container once
    // shown.
    IMyFrameViewOf<TCrewViewModel>* frame =
        CreateFrameView<TCrewViewModel>(QStringLiteral("EinsatzPlanFrame"), container.get(), vm, true);
    auto* widget = dynamic_cast<TTestFrame*>(frame);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), container.get());
    ASSERT_NE(container->layout(), nullptr);
    EXPECT_GE(container->layout()->indexOf(widget), 0);
    container->show();
    EXPECT_EQ(widget->geometry(), container->rect());
    EXPECT_EQ(widget->ViewModel(), vm);

    QPointer<TTestFrame> frameGuard(widget);
    // Destroying the container frees the frame and, through it, the view model.
    container.reset();
    EXPECT_TRUE(frameGuard.isNull());
    EXPECT_TRUE(vmGuard.isNull());
}

#include "FormViewTest.moc"
