#pragma once
// The window "Export nach...": target, date range, the duties and extras to
// export, the folders, and the run with its progress texts. Options change
// the [Export] and [Path] settings in memory at once.
//
//   ShowExportView(parent, 1)    iCalendar file chosen, window modal
//
// Targets without a counterpart here stay visible but disabled: "Outlook"
// (unter Linux nicht verfügbar), "Text", "ICloud" and "Live" (the Live sign-in
// wants port 80). "Google" signs in on the first run or calendar choice.
//
// The settings panel "Einstellungen" opens collapsed. "Alles" (not stored)
// switches every kind of duty on, "Schicht" off; "Markierung" (not stored)
// shows the two presence options, and switched off clears them. A calendar
// choice asks through TDirSelectMessage, which the window answers with the
// calendar chooser. "How to export" shows the guide "infoexport.html" of the
// program folder in the browser window. The window keeps its size during a
// run: a progress text wider than the window is cut at its edge (the whole
// text in its tooltip).

#include "Framework/MyFormView.h"
#include "reports/ExportViewModel.h"

#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TZeitraumframe;

class TExportForm : public TMyFormView<TExportViewModel> {
    Q_OBJECT
public:
    explicit TExportForm(QObject* owner = nullptr);
    ~TExportForm() override;

    void SetupView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void LoadOptions();
    void SaveOptions();
    void LoadDirs();
    void SaveDirs();
    void DoInfo(const QString& text);
    // "Export Starten".
    void Starten();

    TZeitraumframe* Zeitraum() const { return m_zeitraum; }
    QAbstractButton* ZielButton(int typ) const;
    QCheckBox* Option(const QString& key) const { return m_optionen.value(key); }
    QLabel* Information() const { return m_info; }
    QPushButton* StartButton() const { return m_start; }
    QLineEdit* DirIcal() const { return m_dirIcal; }
    QLineEdit* DirExcel() const { return m_dirExcel; }
    // The "..." buttons of the two folders.
    QAbstractButton* DirIcalButton() const { return m_dirIcalKnopf; }
    QAbstractButton* DirExcelButton() const { return m_dirExcelKnopf; }
    QLineEdit* DirGoogle() const { return m_dirGoogle; }
    QAbstractButton* DirGoogleButton() const { return m_dirGoogleKnopf; }
    QCheckBox* Alles() const { return m_alles; }
    QCheckBox* Markierung() const { return m_markierung; }
    QAbstractButton* EinstellungenButton() const { return m_einstellungenKnopf; }
    QWidget* EinstellungenPanel() const { return m_einstellungen; }
    QPlainTextEdit* Memo() const { return m_memo; }

private:
    void ZielGewaehlt(int typ);
    void AllesGeaendert(bool an);
    void MarkierungGeaendert(bool an);
    void GoogleKalenderWaehlen();

    TZeitraumframe* m_zeitraum = nullptr;
    QButtonGroup* m_ziele = nullptr;
    QMap<QString, QCheckBox*> m_optionen;
    QLabel* m_info = nullptr;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_start = nullptr;
    QLineEdit* m_dirIcal = nullptr;
    QLineEdit* m_dirExcel = nullptr;
    QAbstractButton* m_dirIcalKnopf = nullptr;
    QAbstractButton* m_dirExcelKnopf = nullptr;
    QLineEdit* m_dirGoogle = nullptr;
    QAbstractButton* m_dirGoogleKnopf = nullptr;
    QCheckBox* m_alles = nullptr;
    QCheckBox* m_markierung = nullptr;
    QAbstractButton* m_einstellungenKnopf = nullptr;
    QWidget* m_einstellungen = nullptr;
    int fIDDirSel = 0;
    // The rich-text captions of the two presence options and their boxes.
    QMap<QLabel*, QCheckBox*> m_marken;
    bool m_laden = false;
};

// Opens the export window modally with the target (0..6) stored as the
// export type first; -1 keeps the stored one.
void ShowExportView(QWidget* parent, int typ = -1);
