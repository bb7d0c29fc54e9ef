#pragma once
// The "Print Preview" window: one page of the document at a time, a scroll
// bar through the pages and four zoom steps. Shown modally by the print
// engine; closing it with "&Schliessen" ends the preview.

#include "reports/DruckFenster.h"
#include "reports/VorschauSeite.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;

class TPrintPreview : public QDialog, public IPrintPreviewWindow {
    Q_OBJECT
public:
    // Modal results of the two buttons.
    static constexpr int mrOk = 1;
    static constexpr int mrAbort = 3;

    explicit TPrintPreview(QWidget* parent = nullptr);

    QObject* Objekt() override { return this; }
    TVorschauSeite& Seite() override { return PreCanvas; }
    void SetPageCount(int count) override;
    void SetScrollPosition(int page) override;
    void SetZoomIndex(int index) override;
    void BildschirmGroesse() override;
    QRect Rahmen() const override;
    void SetRahmen(const QRect& rahmen) override;
    bool ShowModal() override;

    QPushButton* bPrint() const { return m_bPrint; }
    QPushButton* bQuit() const { return m_bQuit; }
    QComboBox* cbZoom() const { return m_cbZoom; }
    QScrollBar* Scroll() const { return m_scroll; }
    QLabel* lPageCount() const { return m_lPageCount; }
    QScrollArea* ScrollBox1() const { return m_scrollBox; }
    QLabel* Image1() const { return m_image; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Paints the current page and shows it.
    void Neuzeichnen();
    void ScrollChange(int position);
    void ZoomChange(int index);

    QPushButton* m_bPrint = nullptr;
    QComboBox* m_cbZoom = nullptr;
    QScrollBar* m_scroll = nullptr;
    QLabel* m_lPageCount = nullptr;
    QPushButton* m_bQuit = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QLabel* m_image = nullptr;
    TVorschauSeite PreCanvas;
};
