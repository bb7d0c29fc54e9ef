#pragma once
// The windows of print runs for the program: Qt's print dialog, the
// "Print Preview" window and the progress dialog. Installed at start-up:
//
//   TWidgetDruckFenster druckFenster;
//   TMyPreview::SetFenster(&druckFenster);

#include "reports/DruckFenster.h"

class TWidgetDruckFenster : public IDruckFenster {
public:
    // Tells the user first when no printer is set up (only a PDF file is possible).
    std::optional<TSeitenwahl> PrintDialog(QPrinter& printer, int pageCount) override;
    // The preview belongs to owner when that is a window of its own.
    IPrintPreviewWindow* CreatePreview(QObject* owner) override;
    std::unique_ptr<IPrintingProgress> CreateProgress(std::function<void()> onCancel) override;
};
