/*
 * Fills six THinweisPanel states from notices. Each Add method turns one notice into a mini-HTML
 * block, sets the panel height from the line count where the panel grows, and shows the panel
 * through Zeige. A bus message runs a single check. The reload subscription runs all start checks
 * in order, then emits HinweiseNeu so the pane rebuilds.
 */
#include "ui/HinweisViewModel.h"

#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Checks.h"
#include "model/Hinweis.h"
#include "ui/ReloadAbo.h"

namespace {

QString Html(const QString& text)
{
    return text.toHtmlEscaped();
}

QString Ind(int p)
{
    return QStringLiteral("<ind x=\"%1\">").arg(p);
}

}   // namespace

THinweisViewModel::THinweisViewModel(QObject* parent)
    : TViewModelBase(parent)
    , FGebPanel(std::make_unique<THinweisPanel>())
    , FLDGPanel(std::make_unique<THinweisPanel>())
    , FTerminePanel(std::make_unique<THinweisPanel>())
    , FEinsatzPanel(std::make_unique<THinweisPanel>())
    , FMeldungPanel(std::make_unique<THinweisPanel>())
    , FRequestPanel(std::make_unique<THinweisPanel>())
{
    // The subscription id is kept for the destructor's unsubscribe, and the handler runs only the
    // check named by the message.
    fSubID = TMyMessageManager::Instance().SubscribeToMessage<TCheckMessage>(
        [](const QObject*, TCheckMessage& m) { Pruefe(m.Typ()); });
    FReload = std::make_unique<TReloadAbo>([this] {
        for (const TCheckTyp typ : Startpruefungen)
            Pruefe(typ);
        Q_EMIT HinweiseNeu();
    });
}

void THinweisViewModel::Pruefe(TCheckTyp aTyp)
{
    switch (aTyp) {
    case TCheckTyp::Termine:
        TChecks::CheckTermine();
        break;
    case TCheckTyp::Landung:
        TChecks::CheckLandungen();
        break;
    case TCheckTyp::Tailsign:
        TChecks::CheckTailsigns();
        break;
    case TCheckTyp::Geburtstag:
        TChecks::CheckGeburtstag();
        break;
    case TCheckTyp::Einsatz:
        TChecks::CheckEinsatz();
        break;
    }
}

THinweisViewModel::~THinweisViewModel()
{
    TMyMessageManager::Instance().Unsubscribe<TCheckMessage>(fSubID);
}

int THinweisViewModel::R()
{
    return TChecks::S(18);
}

int THinweisViewModel::Zeilen(const QString& text)
{
    // "a<br>b<br>" splits into "a", "b" and "". The trailing empty piece is dropped, giving 2; an
    // empty text gives 0.
    QStringList teile = text.split(QStringLiteral("<br>"));
    if (teile.size() > 1 && teile.last().isEmpty())
        teile.removeLast();
    return text.isEmpty() ? 0 : int(teile.size());
}

void THinweisViewModel::Clear()
{
    for (THinweisPanel* p : {GebPanel(), LDGPanel(), TerminePanel(), EinsatzPanel(), MeldungPanel(), RequestPanel()}) {
        p->Text.clear();
        p->Visible = false;
        p->Refresh();
    }
    Refresh();
}

void THinweisViewModel::Zeige(THinweisPanel* panel)
{
    panel->Visible = true;
    panel->Refresh();
    Refresh();
}

void THinweisViewModel::AddGeburtstag(const THinweis& h)
{
    THinweisPanel* p = GebPanel();
    QString neu = QStringLiteral("<b>") + Html(h.Titel()) + QStringLiteral("</b><br>");
    QStringList zeilen = h.Detail().split(QLatin1Char('\r'));
    // A detail ending in '\r' would leave an empty last piece, and dropping it keeps a blank
    // indented line out of the panel.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (const QString& z : zeilen)
        neu += Ind(30) + Html(z) + QStringLiteral("<br>");
    p->Text = neu + p->Text;
    // If R() gives 18, a 2-line birthday block added on top of the header example's 3 lines makes
    // 5 x 18 + 65 = 155.
    p->Height = Zeilen(p->Text) * R() + 65;
    Zeige(p);
}

void THinweisViewModel::AddLandung(const THinweis& h)
{
    THinweisPanel* p = LDGPanel();
    // No height is set here, so Height keeps its value; a 0 is ignored by the panel control, which
    // then keeps its laid-out size.
    p->Text += QStringLiteral("<b>") + Html(h.Titel()) + QStringLiteral(" </b> nächste Landung: <b>") + Html(h.Detail())
               + QStringLiteral("</b><br>");
    if (!h.Hint.isEmpty()) {
        // The heading line is written only once, before the first landing hint.
        if (p->Hint.isEmpty())
            p->Hint = QStringLiteral("<b>letzte Landungen</b><br>");
        p->Hint += QStringLiteral("<b>") + Html(h.Titel()) + QStringLiteral(" </b>: ") + Html(h.Hint) + QStringLiteral("<br>");
    }
    Zeige(p);
}

void THinweisViewModel::AddTermine(const THinweis& h)
{
    THinweisPanel* p = TerminePanel();
    p->Text += QStringLiteral("<b>") + Html(h.Titel()) + QStringLiteral("</b> ") + Ind(120) + Html(h.Detail())
               + QStringLiteral("<br>");
    p->Height = Zeilen(p->Text) * R() + 50;
    Zeige(p);
}

void THinweisViewModel::AddMeldung(const THinweis& h)
{
    THinweisPanel* p = MeldungPanel();
    p->Text += QStringLiteral("<b>") + Html(h.Titel()) + QStringLiteral(" </b>") + Ind(120) + Html(h.Detail())
               + QStringLiteral("<br>");
    p->Height = Zeilen(p->Text) * R() + 50;
    Zeige(p);
}

void THinweisViewModel::AddRequest(const THinweis& h)
{
    // The request notice is mini-HTML made by its check.
    THinweisPanel* p = RequestPanel();
    p->Text += h.Detail() + QStringLiteral("<br>");
    // Each request notice replaces the hint, so the panel shows the title of the last one added.
    p->Hint = QStringLiteral("Requestmonat ") + Html(h.Titel());
    Zeige(p);
}

void THinweisViewModel::AddEinsatz(const THinweis& h)
{
    // Title and detail of a duty notice are mini-HTML made by its check.
    THinweisPanel* p = EinsatzPanel();
    p->Text = QStringLiteral("<b>") + h.Titel() + QStringLiteral("</b>") + h.Detail() + QStringLiteral("<br>") + p->Text;
    // One line more than the text holds is reserved, e.g. 2 lines with R() at 18 give 3 x 18 + 50
    // = 104.
    p->Height = (Zeilen(p->Text) + 1) * R() + 50;
    Zeige(p);
}
