#pragma once
// A header view that paints its sections like the fixed cells of
// TAlphaCellPainter: skin colours, normal, hot and pressed, sort arrow.
// For grids that show their titles in the view's header:
//
//   table->setHorizontalHeader(new TAlphaHeaderView(Qt::Horizontal, table));

#include <QHeaderView>
#include <QPointer>

class TAlphaHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TAlphaHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The widget whose palette stands for the skin; the header itself when empty.
    QPointer<QWidget> SkinManager;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Track(int& tracked, int section);

    int m_hot = -1;
    int m_pressed = -1;
};
