/*
 * Dialog that looks up the BLZ68 time and the BZW68 figure of a route for the current year. The
 * user chooses an aircraft type with radio buttons, which set FZTyp, and types the two airports.
 * Suchen reads and checks them, then calls the static Suche, which computes four results from one
 * dummy duty leg. It writes the route captions and the results into eight labels. showEvent resets
 * the type and clears the labels each time the dialog opens.
 */
#include "ui/BLZ68Form.h"

#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "model/Flugbuchitem.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QString TBLZ68Form::Typcode(int aZTyp)
{
    static const char* const typen[] = {"A320", "B737", "A300", "E190"};
    // An index outside 0..3 gives an empty type code.
    return aZTyp >= 0 && aZTyp < 4 ? QString::fromLatin1(typen[aZTyp]) : QString();
}

std::array<QString, 4> TBLZ68Form::Suche(const QString& aVon, const QString& aNach, int aZTyp, int aJahr)
{
    // One leg serves all four results. Typ and Muster are set once; each call of the lambda
    // overwrites only the airports and the planned times.
    TFlugbuchitem flug;
    flug.Typ = etEinsatz;
    flug.Muster = Typcode(aZTyp);
    auto text = [&](const QString& von, const QString& nach, TDateTime tag) -> QString {
        flug.Von = von;
        flug.Nach = nach;
        // The block is always 10:00 to 12:00 UTC on the given day, so only the season and the
        // direction differ between the four results.
        flug.Plan()->SetUTCStart(tag + EncodeTime(10, 0, 0, 0));
        flug.Plan()->SetUTCEnde(tag + EncodeTime(12, 0, 0, 0));
        return FormatDateTime(QStringLiteral("hh:nn"), flug.BLZ68()) + QStringLiteral(" / ") + FloatF(flug.BZW68());
    };
    const TDateTime sommer = EncodeDate(aJahr, 6, 2);
    const TDateTime winter = EncodeDate(aJahr, 11, 2);
    // The return results swap aVon and aNach. The order summer out, summer return, winter out,
    // winter return is what Suchen relies on for labels 4 to 7.
    return {text(aVon, aNach, sommer), text(aNach, aVon, sommer), text(aVon, aNach, winter), text(aNach, aVon, winter)};
}

TBLZ68Form::TBLZ68Form(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("BLZ 68 Sommer / Winter"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("BLZ 68 Sommer / Winter + Rückflug"), this), 0, 0, 1, 4);
    FA320 = new QRadioButton(QStringLiteral("A320"), this);
    FB737 = new QRadioButton(QStringLiteral("B737"), this);
    auto* emj = new QRadioButton(QStringLiteral("EMJ"), this);
    g->addWidget(FA320, 1, 0);
    g->addWidget(FB737, 1, 1);
    g->addWidget(emj, 1, 2);
    for (QRadioButton* r : {FA320, FB737, emj}) {
        // FZTyp is recomputed from the checked states, not from the sender, so the toggled signals
        // of the button turned off and the one turned on give the same result. EMJ maps to 3,
        // which Typcode turns into "E190".
        connect(r, &QRadioButton::toggled, this, [this] { FZTyp = FA320->isChecked() ? 0 : FB737->isChecked() ? 1 : 3; });
    }
    g->addWidget(new QLabel(QStringLiteral("Von"), this), 2, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    g->addWidget(Edit1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Nach"), this), 2, 2);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    g->addWidget(Edit2, 2, 3);
    auto* suchen = new QPushButton(QStringLiteral("Suchen"), this);
    g->addWidget(suchen, 3, 0);
    connect(suchen, &QPushButton::clicked, this, &TBLZ68Form::Suchen);
    g->addWidget(new QLabel(QStringLiteral("Sommer"), this), 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Winter"), this), 4, 3);
    // Labels 0 to 3 are route captions and 4 to 7 are results. Row 5 shows the outbound leg (0, 1,
    // 4, 6) and row 6 the return leg (2, 3, 5, 7).
    for (int i = 0; i < 8; ++i)
        FErgebnis[size_t(i)] = new QLabel(this);
    g->addWidget(FErgebnis[0], 5, 0);
    g->addWidget(FErgebnis[1], 5, 1);
    g->addWidget(FErgebnis[4], 5, 2);
    g->addWidget(FErgebnis[6], 5, 3);
    g->addWidget(FErgebnis[2], 6, 0);
    g->addWidget(FErgebnis[3], 6, 1);
    g->addWidget(FErgebnis[5], 6, 2);
    g->addWidget(FErgebnis[7], 6, 3);
}

void TBLZ68Form::showEvent(QShowEvent* event)
{
    // FZTyp is set directly as well, because setChecked emits toggled only when the checked state
    // actually changes.
    FZTyp = 0;
    FA320->setChecked(true);
    for (QLabel* l : FErgebnis)
        l->clear();
    QDialog::showEvent(event);
}

void TBLZ68Form::Suchen()
{
    // The input is trimmed and upper-cased, so " fra" is searched as "FRA".
    const QString von = Edit1->text().trimmed().toUpper();
    const QString nach = Edit2->text().trimmed().toUpper();
    // If either airport is missing, a message is shown and the previous results stay in the
    // labels.
    if (von.isEmpty() || nach.isEmpty()) {
        TDialogService::Meldung(QStringLiteral("Bitte eine Strecke eingeben"), QString());
        return;
    }
    FErgebnis[0]->setText(von);
    FErgebnis[1]->setText(nach);
    FErgebnis[2]->setText(nach);
    FErgebnis[3]->setText(von + QStringLiteral(" (zurück)"));
    const auto r = Suche(von, nach, FZTyp, ToQDate(Clock::Date()).year());
    // Summer outbound and return, winter outbound and return.
    FErgebnis[4]->setText(r[0]);
    FErgebnis[5]->setText(r[1]);
    FErgebnis[6]->setText(r[2]);
    FErgebnis[7]->setText(r[3]);
}
