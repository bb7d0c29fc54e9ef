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
    enum class Kind { Meldung, JaNein, OpenDialog, ScreenShot, Passwort, SaveDialog, OrdnerDialog };
    struct Call {
        Kind kind;
        // Meldung: the text; JaNein: the whole message; OpenDialog, SaveDialog: the filter;
        // OrdnerDialog: the label
        QString Text;
        // Meldung, OrdnerDialog: the caption; OpenDialog: the initial folder; ScreenShot: the file;
        // SaveDialog: the initial folder and the proposed name, joined by "|"
        QString Titel;
        QString Ordner = {};   // OrdnerDialog: the folder it starts with
    };

    TDialogScript();
    ~TDialogScript() override;
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    void PushJaNein(bool answer) { m_jaNein.enqueue(answer); }
    void PushOpenDialog(const QStringList& files) { m_files.enqueue(files); }
    void SetDefaultJaNein(bool answer) { m_defaultJaNein = answer; }
    // The next save-as or folder dialog answers this (an empty text cancels).
    // Without an answer pushed, they take what they propose, as OK would:
    // the proposed name in the initial folder, the folder they start with.
    void PushSaveDialog(const QString& file) { m_saveAntworten.enqueue(file); }
    void PushOrdnerDialog(const QString& ordner) { m_ordnerAntworten.enqueue(ordner); }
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
    QString SaveDialog(const QString& path, const QString& filter, const QString& vorschlag) override;
    QString OrdnerDialog(const QString& titel, const QString& label, const QString& ordner) override;

private:
    IDialogBackend* m_previous = nullptr;
    QList<Call> m_calls;
    QQueue<bool> m_jaNein;
    QQueue<QStringList> m_files;
    QQueue<QString> m_saveAntworten;
    QQueue<QString> m_ordnerAntworten;
    bool m_defaultJaNein = false;
    QQueue<QPair<QString, std::optional<bool>>> m_passwoerter;
    QList<bool> m_verdecktGezeigt;
};
