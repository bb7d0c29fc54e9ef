// The view registry and factory without any widget: views made by name, the
// proxy that frees them, and who frees the view model when something fails.
#include "core/ViewFactory.h"
#include "core/ViewModelBase.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Alive counts the instances still living and Freed counts destructions; TearDown needs Alive back
// at 0, and the tests read Freed to see a view model freed exactly once.
class TFakeViewModel : public TViewModelBase {
    Q_OBJECT
public:
    TFakeViewModel() { ++Alive; }
    ~TFakeViewModel() override
    {
        --Alive;
        ++Freed;
    }
    static inline int Alive = 0;
    static inline int Freed = 0;
};

// No registered view takes this type, and it is not a view itself, so it drives both the cast
// failure and the missing-interface check.
class TOtherViewModel : public TViewModelBase {
    Q_OBJECT
};

// Counts what happens to it; frees an owned view model when it goes.
class TFakeView : public QObject, public IMyViewOf<TFakeViewModel> {
    Q_OBJECT
public:
    // Made counts every construction, including those of TOtherFakeView; the owner becomes the
    // QObject parent.
    explicit TFakeView(QObject* owner = nullptr) : QObject(owner) { ++Made; }
    ~TFakeView() override
    {
        ++Gone;
        // A view model deleted elsewhere leaves the QPointer null, and deleting a null pointer
        // does nothing, so an owned model is never freed twice here.
        if (m_owns)
            delete m_vm.data();
    }
    void ExecuteModal(const TModalResultProc& proc = {}) override
    {
        ++Executed;
        // The callback runs at once with 7, so a test can read the result straight after the call.
        if (proc)
            proc(7);
    }
    void InitView(TFakeViewModel* vm, bool owns) override
    {
        // Checked before anything is stored, so a refused second call leaves the first view model
        // and Setups unchanged.
        if (!vm || m_vm)
            throw EViewUsageError(QStringLiteral("InitView"));
        m_vm = vm;
        m_owns = owns;
        ++Setups;
        // The view model and the ownership flag are already stored when this throws, so the
        // destructor frees an owned model; the factory must then not free it as well.
        if (FailSetup)
            throw EQuarnException(QStringLiteral("SetupView ging schief"));
    }
    void Free() override { delete this; }

    static void ResetCounts()
    {
        // The counters are statics shared by all fake views, so SetUp resets them before each
        // test.
        Made = Gone = Executed = Setups = 0;
        FailSetup = false;
        Last = nullptr;
    }
    static inline int Made = 0;
    static inline int Gone = 0;
    static inline int Executed = 0;
    static inline int Setups = 0;
    static inline bool FailSetup = false;
    static inline QObject* Last = nullptr;

private:
    QPointer<TFakeViewModel> m_vm;
    bool m_owns = false;
};

// Behaves like TFakeView but reports its own class name, which the re-registration test compares.
class TOtherFakeView : public TFakeView {
    Q_OBJECT
public:
    using TFakeView::TFakeView;
};

class TFakeFrame : public QObject, public IMyFrameViewOf<TFakeViewModel> {
    Q_OBJECT
public:
    explicit TFakeFrame(QObject* owner = nullptr) : QObject(owner) { }
    ~TFakeFrame() override
    {
        if (m_owns)
            delete m_vm.data();
    }
    void SetMyParent(QObject* parent) override
    {
        Calls << QStringLiteral("SetMyParent");
        // Only records the parent; the QObject parent that the frame test reads is not set here.
        PlacedInto = parent;
    }
    void InitView(TFakeViewModel* vm, bool owns) override
    {
        m_vm = vm;
        m_owns = owns;
        Calls << QStringLiteral("InitView");
    }
    void Free() override { delete this; }
    QStringList Calls;
    QObject* PlacedInto = nullptr;

private:
    QPointer<TFakeViewModel> m_vm;
    bool m_owns = false;
};

class ViewFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakeView::ResetCounts();
        TFakeViewModel::Alive = TFakeViewModel::Freed = 0;
        // Registered anew for each test and dropped in TearDown, so a class registered over this
        // name in one test does not carry over to the next.
        RegisterView<TFakeView>(QStringLiteral("EinsatzplanFrame"));
    }
    void TearDown() override
    {
        UnregisterView(QStringLiteral("EinsatzplanFrame"));
        // Any view model still alive after the test body counts as a leak.
        EXPECT_EQ(TFakeViewModel::Alive, 0) << "a view model was left behind";
    }
};

} // namespace

TEST_F(ViewFactory, NamesAreFoundInAnyLetterCase)
{
    // Each spelling finds the class and builds a view; the handle dies at the end of each pass,
    // freeing the view and its owned model, so all three counters reach 4.
    for (const char* asked : {"EinsatzplanFrame", "EinsatzPlanFrame", "einsatzplanframe", "EINSATZPLANFRAME"}) {
        SCOPED_TRACE(asked);
        ASSERT_NE(FindViewClass(QString::fromLatin1(asked)), nullptr);
        auto view = CreateView<TFakeViewModel>(QString::fromLatin1(asked), nullptr, new TFakeViewModel, true);
        EXPECT_NE(view, nullptr);
    }
    EXPECT_EQ(TFakeView::Made, 4);
    EXPECT_EQ(TFakeView::Gone, 4);
    EXPECT_EQ(TFakeViewModel::Freed, 4);
}

TEST_F(ViewFactory, RegisteringANameAgainKeepsTheSecondClass)
{
    RegisterView<TOtherFakeView>(QStringLiteral("einsatzplanFRAME"));
    // The later class wins for every spelling of the name, and the name list holds it once, in the
    // letters of the second call.
    EXPECT_EQ(FindViewClass(QStringLiteral("EinsatzplanFrame"))->ClassName, QStringLiteral("TOtherFakeView"));
    EXPECT_EQ(RegisteredViewNames().count(QStringLiteral("einsatzplanFRAME")), 1);
}

TEST_F(ViewFactory, AClassWithoutTheViewInterfaceIsRefused)
{
    try {
        RegisterView(ViewClassOf<TOtherViewModel>(), QStringLiteral("Falsch"));
        FAIL() << "no error";
    } catch (const EViewInterfaceMissing& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("View class TOtherViewModel must implement the IMyView interface"));
    }
    try {
        RegisterFrameView(ViewClassOf<TFakeView>(), QStringLiteral("Falsch"));
        FAIL() << "no error";
    } catch (const EViewInterfaceMissing& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("View class TFakeView must implement the IMyFrameView interface"));
    }
    EXPECT_EQ(FindViewClass(QStringLiteral("Falsch")), nullptr);
}

TEST_F(ViewFactory, AnUnknownNameRaisesAndFreesTheViewModelOnlyWhenHandedOver)
{
    try {
        auto view = CreateView<TFakeViewModel>(QStringLiteral("Nix"), nullptr, new TFakeViewModel, true);
        FAIL() << "no error";
    } catch (const EViewNotRegistered& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create view. View \"Nix\" is not registered."));
    }
    // Because it was handed over with true, the model is freed even though no view was made.
    EXPECT_EQ(TFakeViewModel::Freed, 1);

    // Lives on the stack; had the factory freed it, Freed would read 2 here and the object would
    // be destroyed twice.
    TFakeViewModel kept;
    EXPECT_THROW((void)CreateView<TFakeViewModel>(QStringLiteral("Nix"), nullptr, &kept, false), EViewNotRegistered);
    try {
        CreateFrameView<TFakeViewModel>(QStringLiteral("NixFrame"), nullptr, &kept, false);
        FAIL() << "no error";
    } catch (const EViewNotRegistered& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create Frame. View \"NixFrame\" is not registered."));
    }
    EXPECT_EQ(TFakeViewModel::Freed, 1);
}

TEST_F(ViewFactory, AViewForAnotherViewModelTypeFailsTheCastAndLeavesNothingBehind)
{
    // A TFakeView takes TFakeViewModel only.
    auto* vm = new TOtherViewModel;
    QPointer<TOtherViewModel> guard(vm);
    // The view is built first (Made is 1) and then the cast fails; the view and the handed-over
    // model must both be gone.
    EXPECT_THROW((void)CreateView<TOtherViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, vm, true), EViewCastError);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(TFakeView::Made, 1);
    EXPECT_EQ(TFakeView::Gone, 1);
}

TEST_F(ViewFactory, AViewThatFailsAfterTakingTheViewModelFreesItExactlyOnce)
{
    TFakeView::FailSetup = true;
    EXPECT_THROW((void)CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, new TFakeViewModel, true),
                 EQuarnException);
    EXPECT_EQ(TFakeView::Gone, 1);
    // One, not two: the view's destructor frees the model it took, and nothing else may free it.
    EXPECT_EQ(TFakeViewModel::Freed, 1);
}

TEST_F(ViewFactory, InitViewRunsOnceAndNeedsAViewModel)
{
    auto* vm = new TFakeViewModel;
    auto view = CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, vm, true);
    EXPECT_EQ(TFakeView::Setups, 1);
    // A second InitView on a working view is refused without running a second setup.
    EXPECT_THROW(view->InitView(vm, true), EViewUsageError);
    EXPECT_EQ(TFakeView::Setups, 1);

    // A null view model raises the same error when it comes through the factory.
    EXPECT_THROW((void)CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, nullptr, true),
                 EViewUsageError);
}

TEST_F(ViewFactory, TheLastReferenceFreesViewAndOwnedViewModel)
{
    auto* vm = new TFakeViewModel;
    QPointer<TFakeViewModel> vmGuard(vm);
    auto view = CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, vm, true);
    int result = 0;
    view->ExecuteModal([&result](int r) { result = r; });
    EXPECT_EQ(result, 7);
    // The handle is shared: a copy keeps the view alive until the last one is reset, and the view
    // then frees the model it owns.
    auto copy = view;
    view.reset();
    EXPECT_EQ(TFakeView::Gone, 0) << "a second reference keeps it";
    copy.reset();
    EXPECT_EQ(TFakeView::Gone, 1);
    EXPECT_TRUE(vmGuard.isNull());
}

TEST_F(ViewFactory, AViewThatWentFirstIsNotFreedAgainAndIgnoresCalls)
{
    auto view = CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, new TFakeViewModel, true);
    auto* proxy = dynamic_cast<TMyViewProxy<TFakeViewModel>*>(view.get());
    ASSERT_NE(proxy, nullptr);
    // Deleting the actual view behind the proxy's back frees the view and its owned model at once.
    delete dynamic_cast<QObject*>(proxy->ActualView());   // the user closed the window
    EXPECT_EQ(TFakeView::Gone, 1);
    EXPECT_EQ(TFakeViewModel::Freed, 1);

    bool called = false;
    view->ExecuteModal([&called](int) { called = true; });
    // The proxy no longer reaches the deleted view, so the callback is not run and Executed stays
    // 0.
    EXPECT_FALSE(called);
    EXPECT_EQ(TFakeView::Executed, 0);
    view.reset();
    // Releasing the handle deletes nothing more, so Gone and Freed stay at 1.
    EXPECT_EQ(TFakeView::Gone, 1);
    EXPECT_EQ(TFakeViewModel::Freed, 1);
}

TEST_F(ViewFactory, AViewModelNotHandedOverOutlivesTheView)
{
    TFakeViewModel vm;
    {
        auto view = CreateView<TFakeViewModel>(QStringLiteral("EinsatzplanFrame"), nullptr, &vm, false);
    }
    EXPECT_EQ(TFakeView::Gone, 1);
    EXPECT_EQ(TFakeViewModel::Freed, 0);
}

TEST_F(ViewFactory, AFrameIsPlacedBeforeItGetsItsViewModelAndBelongsToItsParent)
{
    RegisterFrameView<TFakeFrame>(QStringLiteral("HinweisFrame"));
    auto parent = std::make_unique<QObject>();
    auto* vm = new TFakeViewModel;
    QPointer<TFakeViewModel> vmGuard(vm);
    // Found in lower case; the frame comes back as a raw pointer with no proxy, and its lifetime
    // follows the parent QObject.
    IMyFrameViewOf<TFakeViewModel>* frame = CreateFrameView<TFakeViewModel>(QStringLiteral("hinweisframe"), parent.get(), vm, true);
    auto* fake = dynamic_cast<TFakeFrame*>(frame);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->Calls, (QStringList{QStringLiteral("SetMyParent"), QStringLiteral("InitView")}));
    EXPECT_EQ(fake->PlacedInto, parent.get());
    EXPECT_EQ(fake->parent(), parent.get());
    // Deleting the parent deletes the frame, whose destructor frees the owned model.
    parent.reset();
    EXPECT_TRUE(vmGuard.isNull());
    UnregisterView(QStringLiteral("HinweisFrame"));
}

#include "ViewFactoryTest.moc"
