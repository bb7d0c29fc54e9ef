/*
 * Builds the update dialog and drives a TUpdate object through asynchronous callbacks. The dialog
 * holds version labels, an info panel, three progress bars and a start button. UpdateQuarn runs
 * CheckUpdateAvail, which shows the version data; only when the result is 1 does it start the
 * download. The download's progress callback fills the bars, and its final callback stores the
 * file path and clears the running flag. Each callback holds a QPointer to the form and returns at
 * once if the form is gone. ShowUpdateView opens the form modally; PruefeUpdateBeimStart checks
 * the next-check date in the settings first and sets the next check from the result.
 */
#include "ui/UpdateForm.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "online/Update.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

TUpdateForm::TUpdateForm(QWidget* parent, const QString& updateBase)
    : QDialog(parent)
    , m_update(std::make_unique<TUpdate>(updateBase))
{
    setWindowTitle(QStringLiteral("Update quarnlog"));
    setObjectName(QStringLiteral("UpdateForm"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    layout->addLayout(raster);
    raster->setColumnStretch(1, 1);
    // Each value label is plain, selectable text with an object name, so Label() and tests can
    // find it by that name.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_version = label("LabelVersion");
    m_version->setText(TUpdate::cProgrammVersion);
    m_neu = label("LabelNew");
    m_neu->setText(QStringLiteral("-prüfen-"));
    m_groesse = label("LabelGroesse");
    m_sha = label("LabelSha256");
    m_download = label("LabelDownload");
    m_download->setText(QStringLiteral("Download"));
    m_download->setWordWrap(true);
    m_fehler = label("Labelerror");
    m_fehler->setWordWrap(true);
    // z counts grid rows: each caption shares row z with its value, and then z moves on.
    int z = 0;
    raster->addWidget(new QLabel(QStringLiteral("Aktuelle Version"), this), z, 0);
    raster->addWidget(m_version, z++, 1);
    raster->addWidget(new QLabel(QStringLiteral("Neue Version"), this), z, 0);
    raster->addWidget(m_neu, z++, 1);
    raster->addWidget(new QLabel(QStringLiteral("Größe"), this), z, 0);
    raster->addWidget(m_groesse, z++, 1);
    raster->addWidget(new QLabel(QStringLiteral("SHA-256"), this), z, 0);
    raster->addWidget(m_sha, z++, 1);
    raster->addWidget(new QLabel(QStringLiteral("Installieren"), this), z, 0);
    raster->addWidget(m_download, z++, 1);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("InfoPanel"));
    m_info->setReadOnly(true);
    layout->addWidget(m_info, 1);
    m_downloadBalken = new QProgressBar(this);
    m_downloadBalken->setObjectName(QStringLiteral("Downloadprogress"));
    // Range 0..1 until the first progress report sets the real total.
    m_downloadBalken->setRange(0, 1);
    m_downloadBalken->setValue(0);
    layout->addWidget(m_downloadBalken);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("AdvGauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setFormat(QStringLiteral("%v"));
    m_gauge->setMaximumWidth(160);
    layout->addWidget(m_gauge);
    m_global = new QProgressBar(this);
    m_global->setObjectName(QStringLiteral("GlobalProgress"));
    m_global->setRange(0, 100);
    m_global->setValue(0);
    layout->addWidget(m_global);
    layout->addWidget(m_fehler);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("sButton1"));
    layout->addWidget(m_start);
    // The lambda ignores the bool that clicked passes and starts UpdateQuarn without a completion
    // callback.
    connect(m_start, &QPushButton::clicked, this, [this] { UpdateQuarn(); });
}

TUpdateForm::~TUpdateForm() = default;

QLabel* TUpdateForm::Label(const QString& name) const { return findChild<QLabel*>(name); }

// The number is the text before the first "k" (the whole text if there is none). It is parsed
// first in the German locale, then in the C locale. "12,8 kB/s" gives 12.8 and so 0.128; a text
// with no number gives 0.
double TUpdateForm::GaugeWert(const QString& geschwindigkeit)
{
    const int k = geschwindigkeit.indexOf(QLatin1Char('k'));
    const QString zahl = (k < 0 ? geschwindigkeit : geschwindigkeit.left(k)).trimmed();
    bool ok = false;
    double wert = QLocale(QLocale::German).toDouble(zahl, &ok);
    if (!ok)
        wert = QLocale::c().toDouble(zahl, &ok);
    return ok ? wert / 100.0 : 0.0;
}

void TUpdateForm::ZeigeVersion()
{
    const TVersionInfo& v = m_update->Version();
    m_neu->setText(v.Programm);
    // A negative size shows "-" instead of a byte count.
    m_groesse->setText(v.Progsize >= 0 ? QStringLiteral("%1 Bytes").arg(v.Progsize) : QStringLiteral("-"));
    m_sha->setText(v.Progsha256.isEmpty() ? QStringLiteral("-") : v.Progsha256);
    m_info->setPlainText(v.Info);
}

void TUpdateForm::CheckUpdateAvail(std::function<void(int)> fertig)
{
    m_fehler->clear();
    // The guard lets the callback notice that the form was destroyed before the server answered,
    // and then do nothing.
    QPointer<TUpdateForm> wache(this);
    m_update->CheckUpdateAvail([this, wache, fertig = std::move(fertig)](int ergebnis) {
        if (!wache)
            return;
        ZeigeVersion();
        // The versions are shown even on failure; only a negative result adds the error text.
        if (ergebnis < 0)
            m_fehler->setText(QStringLiteral("Der Update-Server antwortet nicht."));
        if (fertig)
            fertig(ergebnis);
    });
}

void TUpdateForm::UpdateQuarn(std::function<void(const QString&)> fertig)
{
    // m_laeuft blocks a second run while one is still checking or downloading; the start button is
    // disabled for the same span.
    if (m_laeuft)
        return;
    m_laeuft = true;
    m_start->setEnabled(false);
    if (!isVisible())
        show();
    // Both finishing paths, no newer version and end of download, go through ende: it clears the
    // flag, re-enables Start and passes on the path, which is empty when nothing was stored.
    auto ende = [this, fertig](const QString& datei) {
        m_laeuft = false;
        m_start->setEnabled(true);
        if (fertig)
            fertig(datei);
    };
    CheckUpdateAvail([this, ende](int ergebnis) {
        // Results 0 and -1 end here with an empty path; only 1 goes on to the download.
        if (ergebnis != 1) {
            ende(QString());
            return;
        }
        m_global->setValue(40);
        m_download->setText(QStringLiteral("Download läuft..."));
        // Creates the temp folder if it does not exist, before the download writes into it.
        QDir().mkpath(Pfade().Temp);
        QPointer<TUpdateForm> wache(this);
        m_downloadBalken->setRange(0, 1);
        m_downloadBalken->setValue(0);
        m_gauge->setValue(0);
        auto fortschritt = [this, wache](qint64 empfangen, qint64 gesamt, const QString& geschwindigkeit) {
            if (!wache)
                return;
            // A bar counts in int: a file beyond 2 GB is shown in kilobytes.
            const qint64 teiler = gesamt > std::numeric_limits<int>::max() ? 1024 : 1;
            // A total of 0 or less is raised to 1, so the bar never has an empty range. Example:
            // 3,000,000,000 bytes exceed INT_MAX, so range and value are divided by 1024 and the
            // range becomes 2,929,687.
            m_downloadBalken->setRange(0, static_cast<int>(qMax<qint64>(gesamt, 1) / teiler));
            m_downloadBalken->setValue(static_cast<int>(qMin(empfangen, qMax<qint64>(gesamt, 1)) / teiler));
            const QLocale de(QLocale::German);
            m_downloadBalken->setFormat(QStringLiteral("%1 von %2 Bytes").arg(de.toString(empfangen), de.toString(gesamt)));
            m_download->setText(geschwindigkeit);
            // The value is rounded and bounded to 0..100, so "12,8 kB/s" shows 0 and 10,000 kB/s
            // or more fills the gauge.
            m_gauge->setValue(qBound(0, qRound(GaugeWert(geschwindigkeit)), 100));
        };
        m_update->LadeHerunter(Pfade().Temp, [this, wache, ende](const QString& datei, const QString& fehler) {
            if (!wache)
                return;
            m_gauge->setValue(0);
            m_datei = datei;
            // An empty path means the download failed: the bars and the label go back to their
            // idle state, and the error appears both in the form and in a message box.
            if (datei.isEmpty()) {
                m_global->setValue(0);
                m_download->setText(QStringLiteral("Download"));
                m_fehler->setText(fehler);
                TDialogService::Meldung(fehler, QStringLiteral("Fehler"));
            } else {
                // The bar is set full on success, even when the last progress report stayed below
                // the total.
                m_downloadBalken->setValue(m_downloadBalken->maximum());
                m_global->setValue(100);
                m_download->setText(QStringLiteral("Mit der Paketverwaltung installieren: ") + QDir::toNativeSeparators(datei));
            }
            ende(datei);
        }, fortschritt);
    });
}

void ShowUpdateView(QWidget* parent, const QString& updateBase)
{
    TUpdateForm f(parent, updateBase);
    // The form lives on the stack during the modal loop. The zero timer starts the update only
    // once exec is running its event loop.
    QTimer::singleShot(0, &f, [&f] { f.UpdateQuarn(); });
    f.exec();
}

void PruefeUpdateBeimStart(QWidget* parent, std::function<void(int)> fertig, const QString& updateBase)
{
    const TDateTime heute = Clock::Date();
    const TDateTime naechste = Einstellungen().Start.NextCheckUpdate;
    // A stored date of 0 counts as never checked. Before a later date, no form is created and -1
    // is reported.
    if (naechste != 0 && heute < naechste) {
        if (fertig)
            fertig(-1);
        return;
    }
    auto* form = new TUpdateForm(parent, updateBase);
    // The form deletes itself when it is closed; if it is never shown, deleteLater frees it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->CheckUpdateAvail([form, heute, fertig](int ergebnis) {
        // Days to the next check: 1 when the server did not answer, 20 otherwise, and 5 when a
        // newer version is accepted. The new date is saved before the form is shown or dropped.
        int tage = ergebnis < 0 ? 1 : 20;
        bool zeigen = false;
        if (ergebnis == 1) {
            zeigen = TDialogService::JaNein(
                QStringLiteral("Eine neue Version existiert.\r\rUpdate herunterladen und installieren?"),
                QStringLiteral("Update ") + form->Label(QStringLiteral("LabelNew"))->text());
            tage = zeigen ? 5 : 20;
        }
        Einstellungen().Start.NextCheckUpdate = heute + tage;
        if (zeigen)
            form->UpdateQuarn();
        else
            form->deleteLater();
        if (fertig)
            fertig(ergebnis);
    });
}
