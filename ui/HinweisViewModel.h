#pragma once
// The notices of HinweisListe as the texts of the six panels of the notices
// pane: birthdays, landings, due dates, duties, messages and request
// deadlines. It also runs the check that a check message of the bus asks for.
//
// Panel texts are mini-HTML: <br> ends a line, <ind x="p"> moves the text to
// position p. The birthday and duty panels put each new notice in front, the
// others behind; as the list gives the notices of a category newest first,
// birthdays and duties read in the order the checks made them (days in date
// order), the other panels newest first:
//
//   AddGeburtstag(Titel "Heute", Detail "Anna (54)\rBernd (44)")
//     GebPanel.Text    "<b>Heute</b><br><ind x="30">Anna (54)<br><ind x="30">Bernd (44)<br>"
//     GebPanel.Height  3 lines x 18 + 65 = 119
//   AddTermine(Titel "Medical", Detail " ist abgelaufen")
//     TerminePanel.Text "<b>Medical</b> <ind x="120"> ist abgelaufen<br>", Height 1 x 18 + 50
//
// The notices speak of the logbook in place: on every reload message (a
// rebuild after an import or a saved logbook, a restored backup) the view
// model runs the checks of the start again and says so (HinweiseNeu); the
// pane then shows the list anew. Nothing comes forward by itself.
//
// Lines count as the pieces between "<br>", an empty piece after the last
// one not counted. Notices that carry plain text (all but duties and request
// deadlines) are escaped on their way into the panel texts.

#include "core/Messages.h"
#include "core/ViewModelBase.h"

#include <QString>

#include <array>
#include <memory>

class THinweis;
class TReloadAbo;

// The state of one panel, bound by name to a panel control.
class THinweisPanel : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Hint MEMBER Hint NOTIFY Changed)
    Q_PROPERTY(bool Visible MEMBER Visible NOTIFY Changed)
    Q_PROPERTY(QString Text MEMBER Text NOTIFY Changed)
    Q_PROPERTY(int Height MEMBER Height NOTIFY Changed)
public:
    explicit THinweisPanel(QObject* parent = nullptr) : TModelBase(parent) { }

    QString Hint;
    bool Visible = false;
    QString Text;
    int Height = 0;
};

class THinweisViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(THinweisPanel* GebPanel READ GebPanel CONSTANT)
    Q_PROPERTY(THinweisPanel* LDGPanel READ LDGPanel CONSTANT)
    Q_PROPERTY(THinweisPanel* TerminePanel READ TerminePanel CONSTANT)
    Q_PROPERTY(THinweisPanel* EinsatzPanel READ EinsatzPanel CONSTANT)
    Q_PROPERTY(THinweisPanel* MeldungPanel READ MeldungPanel CONSTANT)
    Q_PROPERTY(THinweisPanel* RequestPanel READ RequestPanel CONSTANT)
    Q_PROPERTY(int HtmlFontSize READ HtmlFontSize CONSTANT)
    Q_PROPERTY(int TitleFontSize READ TitleFontSize CONSTANT)
public:
    // Six empty, hidden panels; subscribes to the check messages of the bus.
    explicit THinweisViewModel(QObject* parent = nullptr);
    ~THinweisViewModel() override;

    THinweisPanel* GebPanel() const { return FGebPanel.get(); }
    THinweisPanel* LDGPanel() const { return FLDGPanel.get(); }
    THinweisPanel* TerminePanel() const { return FTerminePanel.get(); }
    THinweisPanel* EinsatzPanel() const { return FEinsatzPanel.get(); }
    THinweisPanel* MeldungPanel() const { return FMeldungPanel.get(); }
    THinweisPanel* RequestPanel() const { return FRequestPanel.get(); }
    int HtmlFontSize() const { return 10; }
    int TitleFontSize() const { return 12; }

    // Empties and hides every panel; hints and heights stay.
    void Clear();
    void AddGeburtstag(const THinweis& h);
    void AddLandung(const THinweis& h);
    void AddTermine(const THinweis& h);
    void AddMeldung(const THinweis& h);
    void AddRequest(const THinweis& h);
    void AddEinsatz(const THinweis& h);

    // The checks of the start, in the order they run.
    static constexpr std::array<TCheckTyp, 5> Startpruefungen{TCheckTyp::Termine, TCheckTyp::Landung,
                                                             TCheckTyp::Geburtstag, TCheckTyp::Tailsign,
                                                             TCheckTyp::Einsatz};
    // Runs the check of that type (TChecks); the list holds its result then.
    static void Pruefe(TCheckTyp aTyp);

    // The number of lines of a panel text.
    static int Zeilen(const QString& text);
    // The row height of a panel line, scaled to the screen.
    static int R();

Q_SIGNALS:
    // The checks ran again for a changed logbook; the list holds their results.
    void HinweiseNeu();

private:
    void Zeige(THinweisPanel* panel);

    int fSubID = 0;
    std::unique_ptr<TReloadAbo> FReload;
    std::unique_ptr<THinweisPanel> FGebPanel;
    std::unique_ptr<THinweisPanel> FLDGPanel;
    std::unique_ptr<THinweisPanel> FTerminePanel;
    std::unique_ptr<THinweisPanel> FEinsatzPanel;
    std::unique_ptr<THinweisPanel> FMeldungPanel;
    std::unique_ptr<THinweisPanel> FRequestPanel;
};
