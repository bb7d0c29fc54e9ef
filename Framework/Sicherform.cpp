/*
 * Builds a modal dialog that asks for a folder: a labelled edit with a browse button, a hint label
 * that stays hidden until a check fails, and OK and Abbrechen. The static Pruefe judges a text.
 * PruefeEingabe runs it on the edit's text and shows or hides the reason; this happens when
 * editing finishes, after browsing and on OK. accept closes the dialog only when the check passes.
 * Ordner turns the edit's native-separator text back into a cleaned path.
 */
#include "Framework/Sicherform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TSicherform::TSicherform(QWidget* parent, const QString& titel, const QString& label, const QString& ordner)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Sicherform"));
    setWindowTitle(titel);
    auto* layout = new QVBoxLayout(this);
    auto* beschriftung = new QLabel(label, this);
    layout->addWidget(beschriftung);
    auto* zeile = new QHBoxLayout;
    // The edit shows native separators; Ordner converts them back, so callers get forward slashes.
    m_dirEdit = new QLineEdit(QDir::toNativeSeparators(ordner), this);
    m_dirEdit->setObjectName(QStringLiteral("diredit"));
    m_dirEdit->setMaxLength(255);
    // About thirty widths of an "M", so a typical path fits without scrolling.
    m_dirEdit->setMinimumWidth(m_dirEdit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    beschriftung->setBuddy(m_dirEdit);
    zeile->addWidget(m_dirEdit, 1);
    m_durchsuchen = new QToolButton(this);
    m_durchsuchen->setObjectName(QStringLiteral("Durchsuchen"));
    m_durchsuchen->setText(QStringLiteral("..."));
    m_durchsuchen->setToolTip(QStringLiteral("Verzeichnis auswählen"));
    zeile->addWidget(m_durchsuchen);
    layout->addLayout(zeile);
    m_hinweis = new QLabel(this);
    m_hinweis->setObjectName(QStringLiteral("Hinweis"));
    m_hinweis->setVisible(false);
    layout->addWidget(m_hinweis);
    auto* knoepfe = new QDialogButtonBox(this);
    m_ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("OK"));
    // The default button lets Return trigger OK, which still goes through the check in accept.
    m_ok->setDefault(true);
    m_abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    layout->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TSicherform::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &TSicherform::reject);
    connect(m_durchsuchen, &QToolButton::clicked, this, &TSicherform::Durchsuche);
    // editingFinished fires on Return or when the edit loses focus, so the hint appears before OK
    // is pressed.
    connect(m_dirEdit, &QLineEdit::editingFinished, this, [this] { PruefeEingabe(); });
}

QString TSicherform::Ordner() const
{
    return QDir::cleanPath(QDir::fromNativeSeparators(m_dirEdit->text().trimmed()));
}

QString TSicherform::Pruefe(const QString& ordner)
{
    const QString text = ordner.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Bitte ein Verzeichnis angeben.");
    const QFileInfo fi(QDir::fromNativeSeparators(text));
    // Only a path that exists and is not a directory is refused; a path that does not exist
    // passes.
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("%1 ist eine Datei, kein Verzeichnis.").arg(QDir::toNativeSeparators(text));
    return QString();
}

bool TSicherform::PruefeEingabe()
{
    // The raw text is handed over; Pruefe trims it itself.
    const QString grund = Pruefe(m_dirEdit->text());
    m_hinweis->setText(grund);
    m_hinweis->setVisible(!grund.isEmpty());
    return grund.isEmpty();
}

void TSicherform::accept()
{
    // On a failed check the dialog stays open with the reason shown and the edit focused.
    if (!PruefeEingabe()) {
        m_dirEdit->setFocus();
        return;
    }
    QDialog::accept();
}

void TSicherform::Durchsuche()
{
    // Browsing starts at the top of the file system when the edit names no
    // folder that exists.
    QString start = Ordner();
    // isDir is also false for a path that does not exist, which falls back to the root as well.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::rootPath();
    const QString gewaehlt = QFileDialog::getExistingDirectory(this, windowTitle(), start,
                                                               QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Cancelling the browser leaves the edit's text as it was.
    if (gewaehlt.isEmpty())
        return;
    m_dirEdit->setText(QDir::toNativeSeparators(gewaehlt));
    // A new check, so a hint from an earlier bad entry disappears once a folder is picked.
    PruefeEingabe();
}
