/*
 * Supplies the Qt widgets for print runs. PrintDialog asks for a printer and a page range,
 * CreatePreview opens a preview window, and CreateProgress returns a progress dialog that calls
 * back when the user cancels.
 */
#include "reports/Fenster/WidgetDruckFenster.h"

#include "core/DialogService.h"
#include "reports/Fenster/PrintPreview.h"
#include "reports/Fenster/PrintingQuery.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

std::optional<TSeitenwahl> TWidgetDruckFenster::PrintDialog(QPrinter& printer, int pageCount)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        TDialogService::Meldung(QStringLiteral("Es ist kein Drucker eingerichtet. Gedruckt werden kann nur in eine "
                                               "PDF-Datei."),
                                QStringLiteral("Drucken"));
    // The dialog is parented to the modal widget on top, or else to the active window, so it
    // belongs to whatever the user is working in.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A pageCount of 0 still gives the range 1 to 1, because the minimum may not exceed the
    // maximum.
    dialog.setMinMax(1, std::max(pageCount, 1));
    dialog.setFromTo(1, std::max(pageCount, 1));
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TSeitenwahl wahl;
    // With "all pages" chosen, wahl keeps its defaults; Von and Bis are filled only when the user
    // picks an explicit range.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        wahl.Bereich = true;
        wahl.Von = dialog.fromPage();
        wahl.Bis = dialog.toPage();
    }
    return wahl;
}

IPrintPreviewWindow* TWidgetDruckFenster::CreatePreview(QObject* owner)
{
    auto* fenster = qobject_cast<QWidget*>(owner);
    // Only a top-level window becomes the preview's parent; any other owner, or none, leaves the
    // preview without a parent.
    if (fenster && !fenster->isWindow())
        fenster = nullptr;
    return new TPrintPreview(fenster);
}

std::unique_ptr<IPrintingProgress> TWidgetDruckFenster::CreateProgress(std::function<void()> onCancel)
{
    auto dialog = std::make_unique<TfPrintingQuery>();
    dialog->SetOnCancel(std::move(onCancel));
    return dialog;
}
