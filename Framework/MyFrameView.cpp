/*
 * Places a frame view into a container widget. The container gets a vertical layout without
 * margins or spacing if it has none, and the frame is added to it once.
 */
#include "Framework/MyFrameView.h"

#include <QLayout>
#include <QVBoxLayout>

TMyFrameViewBase::TMyFrameViewBase(QObject* owner) : QFrame(qobject_cast<QWidget*>(owner))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TMyFrameViewBase::PlaceInto(QObject* parent)
{
    auto* container = qobject_cast<QWidget*>(parent);
    if (!container)
        return;
    if (parentWidget() != container)
        setParent(container);
    QLayout* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Checked so that repeated calls do not add the frame twice.
    if (layout->indexOf(this) < 0)
        layout->addWidget(this);
    show();
}
