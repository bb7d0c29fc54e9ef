/*
 * Dialog that splits a leg's remarks text into fields and builds that text back from them. SetData
 * fills the booking, delay, hotel, check-in, check-out and memo fields from the leg. It then
 * stores a snapshot of the fields in FGezeigt. GetData() builds a complete remarks text from every
 * field. GetData(aFlug) starts from the stored text instead and rewrites only the segments whose
 * fields differ from the snapshot. Typing a delay code shows that code's text from TDatacom next
 * to it.
 */
#include "ui/BemerkForm.h"

#include "core/Datacom.h"
#include "core/Hilfsfunktionen.h"
#include "model/Buchung.h"
#include "model/Flugbuchitem.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Character 6 separates both the lines of the free remark and the entries of the delay list.
const QChar kTrenner(6);
const QString kZeilenumbruch = QStringLiteral("\r\n");

// Non-numeric or empty input counts as 0. For example " 12 " gives 12, and "" or "x" gives 0.
int ZahlOderNull(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TBemerkForm::TBemerkForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BemerkForm"));
    setWindowTitle(QStringLiteral("Bemerkung"));
    auto* layout = new QVBoxLayout(this);

    auto* buchung = new QHBoxLayout;
    buchung->addWidget(new QLabel(QStringLiteral("Buchungzahlen"), this));
    // The order F, C, E, M matches the class order used by ShowBuchung and GebuchtAusFeldern:
    // first, comfort, premium economy, economy.
    const char* klassen[] = {"F", "C", "E", "M"};
    for (size_t i = 0; i < FKlassen.size(); ++i) {
        buchung->addWidget(new QLabel(QString::fromLatin1(klassen[i]), this));
        FKlassen[i] = new QLineEdit(this);
        FKlassen[i]->setObjectName(QStringLiteral("Klasse") + QString::fromLatin1(klassen[i]));
        FKlassen[i]->setMaximumWidth(50);
        buchung->addWidget(FKlassen[i]);
    }
    buchung->addStretch(1);
    layout->addLayout(buchung);

    auto* delays = new QGridLayout;
    delays->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 1);
    delays->addWidget(new QLabel(QStringLiteral("Min"), this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        delays->addWidget(new QLabel(QStringLiteral("Delay"), this), i + 1, 0);
        FCodes[k] = new QLineEdit(this);
        FCodes[k]->setMaximumWidth(50);
        FMinuten[k] = new QLineEdit(this);
        FMinuten[k]->setMaximumWidth(50);
        FTexte[k] = new QLabel(this);
        delays->addWidget(FCodes[k], i + 1, 1);
        delays->addWidget(FMinuten[k], i + 1, 2);
        delays->addWidget(FTexte[k], i + 1, 3);
        connect(FCodes[k], &QLineEdit::textChanged, this, [this, k](const QString& code) {
            TDatacom* datacom = TDatacom::Instance();
            // An empty code, or no TDatacom instance, clears the text instead of looking it up.
            FTexte[k]->setText(datacom && !code.isEmpty() ? datacom->Finddelay(code) : QString());
        });
    }
    delays->setColumnStretch(3, 1);
    layout->addLayout(delays);

    auto* check = new QHBoxLayout;
    check->addWidget(new QLabel(QStringLiteral("CheckIn"), this));
    FCheckIn = new QLineEdit(this);
    check->addWidget(FCheckIn);
    check->addWidget(new QLabel(QStringLiteral("CheckOut"), this));
    FCheckOut = new QLineEdit(this);
    check->addWidget(FCheckOut);
    layout->addLayout(check);
    auto* hotel = new QHBoxLayout;
    hotel->addWidget(new QLabel(QStringLiteral("Hotel"), this));
    FHotel = new QLineEdit(this);
    hotel->addWidget(FHotel, 1);
    layout->addLayout(hotel);

    FMemo = new QPlainTextEdit(this);
    layout->addWidget(FMemo, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 420);
}

void TBemerkForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base showEvent runs first, then the focus goes to the memo so the user can type the
    // remark at once.
    FMemo->setFocus();
}

void TBemerkForm::ShowDelay(QString aDelay)
{
    // All three lines are cleared first, so a leg with fewer delays leaves no old entries behind.
    for (size_t i = 0; i < FCodes.size(); ++i) {
        FCodes[i]->clear();
        FMinuten[i]->clear();
    }
    size_t zeile = 0;
    while (!aDelay.isEmpty()) {
        const QString teil = SplitToken(aDelay, kTrenner);
        // An empty segment, for example from two separators in a row, uses up no line.
        if (teil.isEmpty())
            continue;
        // Only three lines to show; the rest is dropped.
        if (zeile >= FCodes.size())
            break;
        // "93/20" gives code "93" and minutes "20". A segment without a slash, such as "93",
        // becomes a code with empty minutes.
        const qsizetype strich = teil.indexOf(QLatin1Char('/'));
        FCodes[zeile]->setText(strich < 0 ? teil : teil.left(strich));
        FMinuten[zeile]->setText(strich < 0 ? QString() : teil.mid(strich + 1));
        ++zeile;
    }
}

void TBemerkForm::ShowBuchung(const TFlugbuchitem& aFlug)
{
    const TBuchung* b = aFlug.Buchung();
    // The booked figures are shown in field order F, C, E, M.
    const TBuchungClass* klassen[] = {b->FirstClass(), b->ComfortClass(), b->PrimEcoClass(), b->EcoClass()};
    for (size_t i = 0; i < FKlassen.size(); ++i)
        FKlassen[i]->setText(QString::number(klassen[i]->Booked()));
}

void TBemerkForm::SetData(const TFlugbuchitem& aFlug)
{
    ShowDelay(aFlug.Delay());
    ShowBuchung(aFlug);
    FHotel->setText(aFlug.Hotel());
    FCheckIn->setText(aFlug.CheckIn());
    FCheckOut->setText(aFlug.CheckOut());
    QString memo = aFlug.OnlyBemerkung();
    // Each stored separator becomes "\r\n" so that it shows as a line break in the memo.
    memo.replace(kTrenner, kZeilenumbruch);
    FMemo->setPlainText(memo);
    // The snapshot is taken after the fields are filled and converted, so GetData(aFlug) compares
    // the user's edits against exactly what was shown.
    FGezeigt = Felder();
}

TBemerkForm::TGezeigt TBemerkForm::Felder() const
{
    TGezeigt g;
    g.Memo = FMemo->toPlainText();
    g.Hotel = FHotel->text();
    g.CheckIn = FCheckIn->text();
    g.CheckOut = FCheckOut->text();
    // The delay is compared in its rebuilt form from ReadDelay rather than as six raw fields.
    g.Delay = ReadDelay();
    for (size_t i = 0; i < FKlassen.size(); ++i)
        g.Klassen[i] = FKlassen[i]->text();
    return g;
}

QString TBemerkForm::ReadDelay() const
{
    QStringList teile;
    for (size_t i = 0; i < FCodes.size(); ++i)
        if (!FCodes[i]->text().isEmpty())
            teile << FCodes[i]->text() + QLatin1Char('/') + FMinuten[i]->text();
    return teile.join(kTrenner);
}

void TBemerkForm::GebuchtAusFeldern(TBuchung& aBuchung) const
{
    TBuchungClass* klassen[] = {aBuchung.FirstClass(), aBuchung.ComfortClass(), aBuchung.PrimEcoClass(),
                                aBuchung.EcoClass()};
    for (size_t i = 0; i < FKlassen.size(); ++i)
        klassen[i]->SetBooked(ZahlOderNull(FKlassen[i]->text()));
}

QString TBemerkForm::GetData()
{
    // The memo gives "\n" for every line break; stored is chr(6).
    QString memo = FMemo->toPlainText();
    // "\r\n" is replaced before the single characters, so that one Windows line break becomes one
    // separator, not two. For example "a\r\nb" becomes "a", chr(6), "b".
    memo.replace(kZeilenumbruch, kTrenner);
    memo.replace(QLatin1Char('\n'), kTrenner);
    memo.replace(QLatin1Char('\r'), kTrenner);
    // A fresh leg is used, so its remarks text holds only the segments set here.
    TFlugbuchitem f;
    f.SetOnlyBemerkung(memo);
    f.SetHotel(FHotel->text());
    f.SetCheckIn(FCheckIn->text());
    f.SetCheckOut(FCheckOut->text());
    f.SetDelay(ReadDelay());
    TBuchung buchung;
    GebuchtAusFeldern(buchung);
    // The booking starts from an empty TBuchung, so only the booked figures come from the fields.
    f.SetBuchung(buchung.RawData());
    return f.Bemerkung;
}

QString TBemerkForm::GetData(const TFlugbuchitem& aFlug)
{
    // The fields show a stored remark in a form of their own (the hotel's
    // telephone mark as "<br>Tel.", booked figures without seats, no crew
    // link): written back unchanged they would change what is stored.
    const TGezeigt jetzt = Felder();
    // The memo is taken from the fully rebuilt text through OnlyBemerkung, so it gets the same
    // separator conversion as in GetData().
    const QString ganz = GetData();
    TFlugbuchitem neu;
    neu.Bemerkung = ganz;
    TFlugbuchitem f;
    // Starting from the stored text keeps every segment whose field was not touched.
    f.Bemerkung = aFlug.Bemerkung;
    if (jetzt.Memo != FGezeigt.Memo)
        f.SetOnlyBemerkung(neu.OnlyBemerkung());
    if (jetzt.Hotel != FGezeigt.Hotel)
        f.SetHotel(jetzt.Hotel);
    if (jetzt.CheckIn != FGezeigt.CheckIn)
        f.SetCheckIn(jetzt.CheckIn);
    if (jetzt.CheckOut != FGezeigt.CheckOut)
        f.SetCheckOut(jetzt.CheckOut);
    if (jetzt.Delay != FGezeigt.Delay)
        f.SetDelay(jetzt.Delay);
    if (jetzt.Klassen != FGezeigt.Klassen) {
        // The seats stay as stored; only the booked figures were typed.
        TBuchung buchung;
        // The stored booking data is loaded first; GebuchtAusFeldern then overwrites only the
        // booked figures.
        buchung.SetRawData(aFlug.Buchung()->RawData());
        GebuchtAusFeldern(buchung);
        f.SetBuchung(buchung.RawData());
    }
    return f.Bemerkung;
}
