#pragma once
// A dialog backend that answers from a script and keeps a record of every box,
// for tests and for runs without windows.
//
//   TDialogScript script;                 // installs itself, restores on destruction
//   script.PushJaNein(true);
//   model.Save();                         // asks "Flugbuch speichern (U)"
//   EXPECT_EQ(script.Calls().at(0).Text, ...);

#include "core/DialogService.h"

#include <QList>
#include <QPair>
#include <QQueue>

#include <optional>

class TDialogScript : public IDialogBackend {
public:
    enum class Kind { Meldung, JaNein, OpenDialog, ScreenShot, Passwort };
    struct Call {
        Kind kind;
        QString Text;    // Meldung: the text; JaNein: the whole message; OpenDialog: the filter
        QString Titel;   // Meldung: the caption; OpenDialog: the initial folder; ScreenShot: the file
    };

    TDialogScript();
    ~TDialogScript() override;
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    void PushJaNein(bool answer) { m_jaNein.enqueue(answer); }
    void PushOpenDialog(const QStringList& files) { m_files.enqueue(files); }
    void SetDefaultJaNein(bool answer) { m_defaultJaNein = answer; }
    // The next password box types this text; an empty one cancels. The
    // masking the user sets is `verdeckt`, when given.
    void PushPasswort(const QString& text, std::optional<bool> verdeckt = std::nullopt)
    {
        m_passwoerter.enqueue({text, verdeckt});
    }
    // The masking each password box was opened with.
    const QList<bool>& PasswortVerdeckt() const { return m_verdecktGezeigt; }

    const QList<Call>& Calls() const { return m_calls; }
    QStringList Meldungen() const;   // the texts of all information boxes
    QStringList Fragen() const;      // the messages of all questions
    void Clear() { m_calls.clear(); }

    void Meldung(const QString& text, const QString& titel) override;
    bool JaNein(const QString& message) override;
    QStringList OpenDialog(const QString& path, const QString& filter) override;
    bool FormularSaveScreenShot(const QString& fileName, WId window) override;
    QString Passwort(const QString& label, bool& verdeckt) override;

private:
    IDialogBackend* m_previous = nullptr;
    QList<Call> m_calls;
    QQueue<bool> m_jaNein;
    QQueue<QStringList> m_files;
    bool m_defaultJaNein = false;
    QQueue<QPair<QString, std::optional<bool>>> m_passwoerter;
    QList<bool> m_verdecktGezeigt;
};
