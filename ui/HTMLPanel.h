#pragma once
// A rounded panel with a caption and a mini-HTML body (ui/MiniHTML.h) on a
// gradient fill: the upper half runs from Farbe to GradientEnde, the lower
// half, the mirror, from MirrorFarbe to MirrorEnde (without mirror the
// upper gradient fills the whole panel). The properties are bound by name
// to a view model; a height of 0 or below leaves the panel as laid out.

#include <QColor>
#include <QString>
#include <QWidget>

class THTMLPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Html READ Html WRITE SetHtml)
    Q_PROPERTY(int PanelHeight READ height WRITE SetPanelHeight)
    Q_PROPERTY(int TitleFontSize READ TitleFontSize WRITE SetTitleFontSize)
    Q_PROPERTY(int HtmlFontSize READ HtmlFontSize WRITE SetHtmlFontSize)
public:
    explicit THTMLPanel(const QString& caption, QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    const QString& Html() const { return m_html; }
    void SetHtml(const QString& value);
    void SetPanelHeight(int value);
    int TitleFontSize() const { return m_titleSize; }
    void SetTitleFontSize(int value);
    int HtmlFontSize() const { return m_htmlSize; }
    void SetHtmlFontSize(int value);

    bool CaptionZentriert = false;
    bool Mirror = true;
    QColor Farbe;
    QColor GradientEnde;
    QColor MirrorFarbe;
    QColor MirrorEnde;
    QColor HtmlFontFarbe;
    int Zeilenhoehe = 18;

Q_SIGNALS:
    void HoeheGeaendert();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QString m_html;
    int m_titleSize = 12;
    int m_htmlSize = 10;
};
