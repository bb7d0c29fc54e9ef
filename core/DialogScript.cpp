/*
 * Installs itself as the dialog backend on construction, keeping the one before, and hands it back
 * on destruction. Each dialog method appends a Call to the record first, then answers from its own
 * queue, or from a fallback once that queue is empty.
 */
#include "core/DialogScript.h"

#include <QDir>

TDialogScript::TDialogScript()
    : m_previous(TDialogService::Backend())
{
    TDialogService::SetBackend(this);
}

TDialogScript::~TDialogScript()
{
    // Restores only while still installed, so a backend set after this one is not replaced.
    if (TDialogService::Backend() == this)
        TDialogService::SetBackend(m_previous);
}

QStringList TDialogScript::Meldungen() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Meldung)
            out << c.Text;
    return out;
}

QStringList TDialogScript::Fragen() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::JaNein)
            out << c.Text;
    return out;
}

void TDialogScript::Meldung(const QString& text, const QString& titel)
{
    m_calls.append(Call{Kind::Meldung, text, titel});
}

bool TDialogScript::JaNein(const QString& message)
{
    m_calls.append(Call{Kind::JaNein, message, QString()});
    // With no answer queued, every question gets the value set by SetDefaultJaNein (false unless
    // set).
    return m_jaNein.isEmpty() ? m_defaultJaNein : m_jaNein.dequeue();
}

QStringList TDialogScript::OpenDialog(const QString& path, const QString& filter)
{
    m_calls.append(Call{Kind::OpenDialog, filter, path});
    return m_files.isEmpty() ? QStringList() : m_files.dequeue();
}

bool TDialogScript::FormularSaveScreenShot(const QString& fileName, WId)
{
    m_calls.append(Call{Kind::ScreenShot, QString(), fileName});
    // No image is written; the call is only recorded.
    return false;
}

QString TDialogScript::Passwort(const QString& label, bool& verdeckt)
{
    // The typed text is not recorded: only that the box was shown.
    m_calls.append(Call{Kind::Passwort, label, QString()});
    // Recorded before a pushed answer may change the masking, so the list holds what the box
    // opened with.
    m_verdecktGezeigt.append(verdeckt);
    if (m_passwoerter.isEmpty())
        return QString();
    const auto [text, neu] = m_passwoerter.dequeue();
    // Without a masking pushed, verdeckt stays as the caller passed it.
    if (neu)
        verdeckt = *neu;
    return text;
}

QString TDialogScript::SaveDialog(const QString& path, const QString& filter, const QString& vorschlag)
{
    m_calls.append(Call{Kind::SaveDialog, filter, path + QLatin1Char('|') + vorschlag});
    if (!m_saveAntworten.isEmpty())
        return m_saveAntworten.dequeue();
    // An empty proposal gives an empty answer, as cancelling would.
    return vorschlag.isEmpty() ? QString() : QDir(path).filePath(vorschlag);
}

QString TDialogScript::OrdnerDialog(const QString& titel, const QString& label, const QString& ordner)
{
    m_calls.append(Call{Kind::OrdnerDialog, label, titel, ordner});
    // Without an answer queued the starting folder is returned, as OK would.
    return m_ordnerAntworten.isEmpty() ? ordner : m_ordnerAntworten.dequeue();
}
