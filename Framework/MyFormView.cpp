#include "Framework/MyFormView.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFormView, "quarn.view", QtWarningMsg)
}

TMyFormViewBase::TMyFormViewBase(QObject* owner) : QDialog(qobject_cast<QWidget*>(owner))
{
    if (owner && !owner->isWidgetType())
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

TMyFormViewBase::~TMyFormViewBase() = default;

void TMyFormViewBase::done(int result)
{
    // QDialog may come back here while closing (done -> close -> reject).
    if (FClosing) {
        QDialog::done(result);
        return;
    }
    TCloseAction action = TCloseAction::Free;
    try {
        FormClose(action);
    } catch (const std::exception& e) {
        // Called from the event loop: an error must end here.
        qCWarning(lcFormView) << metaObject()->className() << "FormClose:" << e.what();
    } catch (...) {
        qCWarning(lcFormView) << metaObject()->className() << "FormClose: unbekannter Fehler";
    }
    if (action == TCloseAction::None)
        return;
    if (action == TCloseAction::Minimize) {
        showMinimized();
        return;
    }
    const QPointer<TMyFormViewBase> self(this);
    FClosing = true;
    QDialog::done(result);
    if (!self)
        return;
    FClosing = false;
    if (action == TCloseAction::Free) {
        // Not inside the modal loop: ExecuteModal still has to hand out the result.
        if (FInModal)
            FFreeAfterModal = true;
        else
            deleteLater();
    }
}

void TMyFormViewBase::ExecuteModalBase(const TModalResultProc& resultProc)
{
    const QPointer<TMyFormViewBase> self(this);
    FInModal = true;
    const int result = exec();
    if (self) {
        FInModal = false;
        if (FFreeAfterModal)
            deleteLater();
    }
    if (resultProc)
        resultProc(result);
}
