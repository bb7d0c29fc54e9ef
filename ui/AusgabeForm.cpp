/*
 * Dialog for one account entry, built on a TAusgabenViewModel that holds the entry and the chosen
 * rate. The two amount fields are coupled: typing an amount updates the euro field at once, while
 * a euro value is converted back only when Return is pressed. The country starts at the place of
 * the current night stop, or FRA if there is none, and every country change refreshes the rate
 * text. GetData hands the field values back to the view model.
 */
#include "ui/AusgabeForm.h"

#include "Framework/DeutscheAnzeige.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "ui/AusgabenViewModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TAusgabeForm::TAusgabeForm(QWidget* parent, TAusgabenViewModel& aViewModel) : QDialog(parent), FVm(aViewModel)
{
    setWindowTitle(FVm.TitleText());
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(FVm.TitleText(), this);
    titel->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(titel);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The date starts from the view model's copy of the entry.
    Datum = new QDateEdit(ToQDate(FVm.KontoItem()->Datum), this);
    Datum->setCalendarPopup(true);
    DeutschesDatumsfeld(Datum);
    form->addRow(QStringLiteral("Datum"), Datum);
    TextCombo = new QComboBox(this);
    TextCombo->setEditable(true);
    form->addRow(QStringLiteral("Text"), TextCombo);
    LandCombo = new QComboBox(this);
    form->addRow(QStringLiteral("Land"), LandCombo);
    EditBetrag = new QLineEdit(this);
    EditBetrag->setObjectName(QStringLiteral("EditBetrag"));
    form->addRow(QStringLiteral("Betrag"), EditBetrag);
    EditEuro = new QLineEdit(this);
    EditEuro->setObjectName(QStringLiteral("EditEuro"));
    form->addRow(QStringLiteral("In Euro"), EditEuro);
    Kurslabel = new QLabel(this);
    form->addRow(Kurslabel);
    // Allows only digits, signs, dots and commas in any order. Text that still does not parse
    // becomes 0 through StrToFloatDef.
    const auto* zahl = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), this);
    EditBetrag->setValidator(zahl);
    EditEuro->setValidator(zahl);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Speichern"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    LandCombo->addItems(FVm.GetLandListe());
    connect(LandCombo, &QComboBox::currentIndexChanged, this, &TAusgabeForm::LandComboChange);
    // textEdited fires only on user typing, not on setText. So the setText calls in these two
    // handlers do not trigger each other.
    connect(EditBetrag, &QLineEdit::textEdited, this, [this](const QString& t) {
        FVm.BetragGeaendert(StrToFloatDef(t, 0));
        EditEuro->setText(FloatF(FVm.KontoItem()->BetragEuro));
    });
    connect(EditEuro, &QLineEdit::returnPressed, this, [this] {
        FVm.EuroGeaendert(StrToFloatDef(EditEuro->text(), 0));
        EditBetrag->setText(FloatF(FVm.KontoItem()->Betrag));
    });
    QString land;
    // If a night stop is found, the text starts as "Hotel " plus its place.
    const QString ort = FVm.WoBinIchJetzt(Clock::Now());
    if (!ort.isEmpty()) {
        TextCombo->setEditText(QStringLiteral("Hotel ") + ort);
        land = FVm.OrtzuLand(ort);
    } else {
        land = FVm.OrtzuLand(QStringLiteral("FRA"));
    }
    // The country is looked up in the combo's texts with FindeLand, which ignores case, spelled
    // umlauts and everything from '['.
    if (!land.isEmpty()) {
        QStringList auswahl;
        for (int k = 0; k < LandCombo->count(); ++k)
            auswahl << LandCombo->itemText(k);
        const int i = TAusgabenViewModel::FindeLand(auswahl, land);
        if (i >= 0)
            LandCombo->setCurrentIndex(i);
    }
    // Called directly because setCurrentIndex emits nothing when the index does not change, such
    // as when it is already 0 or no country was found. Without this call the rate would stay
    // unset.
    LandComboChange();
}

// Keeps the text the user typed while the list is refilled, with the standard texts first and then
// aWeitere.
void TAusgabeForm::SetDefaultText(const QStringList& aWeitere)
{
    const QString text = TextCombo->currentText();
    TextCombo->clear();
    TextCombo->addItems({QStringLiteral("Hotel"), QStringLiteral("Verpflegungskosten"), QStringLiteral("Crew-Verpflegung"),
                         QStringLiteral("Reisevorschuss"), QStringLiteral("Ausgleich Reisekonto"), QStringLiteral("BAR")});
    TextCombo->addItems(aWeitere);
    TextCombo->setEditText(text);
}

void TAusgabeForm::LandComboChange()
{
    FVm.LandGewaehlt(LandCombo->currentText());
    Kurslabel->setText(FVm.KursText());
    if (FVm.Wuk())
        EditBetrag->setPlaceholderText(QStringLiteral("0,00 ") + FVm.Wuk()->CoAlpha);
}

void TAusgabeForm::GetData()
{
    // Only the country name before '[' is passed on.
    FVm.GetData(FromQDate(Datum->date()), TextCombo->currentText(), LandCombo->currentText().section(QLatin1Char('['), 0, 0).trimmed(),
                StrToFloatDef(EditBetrag->text(), 0), StrToFloatDef(EditEuro->text(), 0));
}
