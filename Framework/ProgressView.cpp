/*
 * Builds the progress window at a fixed size with absolutely placed children, and binds its
 * labels, its bar, the bar's running style and its own visibility to a TProgressViewModel. Closing
 * the window only hides it and sets m_closedByUser, which setVisible then uses to refuse every
 * later request from the view model to show it again. The first showEvent centres the window on
 * the screen of the main window.
 */
#include "Framework/ProgressView.h"

#include "Framework/ProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

QUARN_REGISTER_VIEW(TProgressView, "ProgressView")

TProgressView::TProgressView(QObject* owner) : TMyFormView<TProgressViewModel>(owner)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The children below are placed by coordinates inside this 403 by 117 area, without a layout.
    setFixedSize(403, 117);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(16);
    setFont(f);

    m_labelTitel = new QLabel(QStringLiteral("Titel"), this);
    m_labelTitel->setObjectName(QStringLiteral("LabelTitel"));
    QFont bold = m_labelTitel->font();
    bold.setBold(true);
    m_labelTitel->setFont(bold);
    m_labelTitel->move(32, 24);
    m_labelTitel->resize(345, 24);

    m_labelDetail = new QLabel(QStringLiteral("Detail"), this);
    m_labelDetail->setObjectName(QStringLiteral("LabelDetail"));
    m_labelDetail->move(32, 56);
    m_labelDetail->resize(345, 20);

    m_progressbar = new TProgressBar(this);
    m_progressbar->setObjectName(QStringLiteral("Progressbar"));
    m_progressbar->setGeometry(32, 80, 345, 17);
}

void TProgressView::SetupView()
{
    TMyFormView<TProgressViewModel>::SetupView();
    TProgressViewModel* vm = ViewModel();
    vm->BindProperty(QStringLiteral("Detail"), m_labelDetail, QStringLiteral("text"));
    vm->BindProperty(QStringLiteral("Titel"), m_labelTitel, QStringLiteral("text"));
    vm->BindProperty(QStringLiteral("Max"), m_progressbar, QStringLiteral("Max"));
    vm->BindProperty(QStringLiteral("Min"), m_progressbar, QStringLiteral("Min"));
    vm->BindProperty(QStringLiteral("Style"), this, QStringLiteral("PStyle"));
    vm->BindProperty(QStringLiteral("Pposition"), m_progressbar, QStringLiteral("Position"));
    vm->BindProperty(QStringLiteral("Visible"), this, QStringLiteral("visible"));
    vm->Refresh();
}

void TProgressView::SetPStyle(int value)
{
    // Any value other than StyleRunning gives a normal bar with a position.
    m_progressbar->SetRunning(value == TProgressViewModel::StyleRunning);
    // The operation runs on the user-interface thread; let the window repaint.
    QCoreApplication::processEvents();
}

void TProgressView::FormClose(TCloseAction& action)
{
    // The operation still drives the view model; it goes with the
    // operation's reference to this view, not with the close box.
    action = TCloseAction::Hide;
    // Nothing resets this flag, so the window stays hidden for the rest of this object's life.
    m_closedByUser = true;
}

void TProgressView::setVisible(bool visible)
{
    // Every step of the operation writes Visible again; a window the user
    // has closed must not come back with it.
    if (visible && m_closedByUser)
        return;
    // Hiding always goes through, whatever the flag.
    TMyFormView<TProgressViewModel>::setVisible(visible);
}

void TProgressView::showEvent(QShowEvent* event)
{
    // Only the first showing centres the window; later showings keep wherever it was moved.
    if (!m_centered) {
        m_centered = true;
        CenterOnMainScreen();
    }
    TMyFormView<TProgressViewModel>::showEvent(event);
}

void TProgressView::CenterOnMainScreen()
{
    // The active window may be this dialog itself, so the next line falls back to the primary
    // screen in that case.
    QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    QScreen* screen = main && main != this ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the title bar, so the whole window is centred in the screen's
    // available area.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
