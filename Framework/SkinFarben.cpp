#include "Framework/SkinFarben.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

QColor TSkinFarben::Mischung() const
{
    return QColor((Global.red() * 125 + Edit.red() * 130) / 256, (Global.green() * 125 + Edit.green() * 130) / 256,
                  (Global.blue() * 125 + Edit.blue() * 130) / 256);
}

TSkinFarben TSkinFarben::Von(const QPalette& palette)
{
    const auto active = QPalette::Active;
    TSkinFarben f;
    f.Global = palette.color(active, QPalette::Window);
    f.GlobalFont = palette.color(active, QPalette::WindowText);
    f.Edit = palette.color(active, QPalette::Base);
    f.EditFont = palette.color(active, QPalette::Text);
    f.Highlight = palette.color(active, QPalette::Highlight);
    f.HighlightFont = palette.color(active, QPalette::HighlightedText);
    return f;
}

TSkinFarben TSkinFarben::Von(const QWidget* widget)
{
    if (!widget)
        return Von(QApplication::palette());
    // A style sheet sets the palette while the widget is polished, which
    // happens on first show; a grid set up before that needs it now.
    const_cast<QWidget*>(widget)->ensurePolished();
    return Von(widget->palette());
}
