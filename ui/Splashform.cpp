/*
 * Builds a frameless splash window with a single label that fills it and scales its picture.
 * LoadImage can load a picture and size the window and label to it. When the window is shown, it
 * moves to the saved main-window position, if LoadMainFormPos reports one.
 */
#include "ui/Splashform.h"

#include "core/Pfade.h"

#include <QLabel>
#include <QPixmap>

TSplashform::TSplashform(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splashform"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(453, 327);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(rect());
    m_image->setScaledContents(true);
}

bool TSplashform::LoadImage(const QString& fileName)
{
    QPixmap picture;
    if (!picture.load(fileName) || picture.isNull())
        return false;
    m_image->setPixmap(picture);
    resize(picture.size());
    m_image->setGeometry(0, 0, picture.width(), picture.height());
    return true;
}

void TSplashform::showEvent(QShowEvent* event)
{
    // Only the top-left corner of the stored rectangle is used, so the window keeps the size of
    // its picture.
    const TMainFormPos pos = LoadMainFormPos();
    if (pos.HasRect)
        move(pos.Rect.topLeft());
    QWidget::showEvent(event);
}
