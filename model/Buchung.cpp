/*
 * Keeps booked and total seats for four classes in child TBuchungClass objects and converts them
 * to and from a raw text. SetRawData first zeroes every class, then hands the text to the new-form
 * reader when it starts with "Neu" and to the older-form reader otherwise. RawData always writes
 * the new form, and Format and Frei summarize the classes. Each setter emits Changed.
 */
#include "model/Buchung.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"

namespace {

// The prefix that marks the new raw form; RawData writes it and SetRawData cuts it off before
// parsing.
const QString kNeu = QStringLiteral("Neu");

// Text that is not a whole number counts as 0, so bad or empty figures never stop parsing.
int ZahlOderNull(const QString& text)
{
    return StrToIntDef(text, 0);
}

}   // namespace

// ---------------------------------------------------------------- TBuchungClass

TBuchungClass::TBuchungClass(QObject* parent) : TModelBase(parent) { }

void TBuchungClass::SetTotal(int value)
{
    FTotal = value;
    Q_EMIT Changed();
}

// Because the total is only filled in while it is still 0, the new-form reader calls this before
// SetTotal, and the seats read from the text then replace it.
void TBuchungClass::SetBooked(int value)
{
    FBooked = value;
    if (FTotal == 0)
        FTotal = value;
    Q_EMIT Changed();
}

void TBuchungClass::SetFrei(int value)
{
    // Booked 150 and SetFrei(20) give a total of 170.
    FTotal = value + FBooked;
    Q_EMIT Changed();
}

void TBuchungClass::Reset()
{
    FTotal = 0;
    FBooked = 0;
    Q_EMIT Changed();
}

QString TBuchungClass::ToRaw() const
{
    // Booked 20 of 30 gives "20/30//".
    return QString::number(FBooked) + QLatin1Char('/') + QString::number(FTotal) + QStringLiteral("//");
}

// ---------------------------------------------------------------- TBuchung

TBuchung::TBuchung(QObject* parent)
    : TModelBase(parent)
    , FFirstClass(new TBuchungClass(this))
    , FComfortClass(new TBuchungClass(this))
    , FPrimEcoClass(new TBuchungClass(this))
    , FEcoClass(new TBuchungClass(this))
{
}

TBuchung::~TBuchung() = default;

void TBuchung::Reset()
{
    FFirstClass->Reset();
    FComfortClass->Reset();
    FPrimEcoClass->Reset();
    FEcoClass->Reset();
}

void TBuchung::clear()
{
    Reset();
    Q_EMIT Changed();
}

void TBuchung::Assign(const QObject* Source)
{
    const auto* source = qobject_cast<const TBuchung*>(Source);
    // Resetting first would wipe the figures a self-assignment is to copy.
    if (!source || source == this)
        return;
    // The text is taken before Reset, while the figures are still there to copy.
    const QString raw = source->RawData();
    Reset();
    SetRawData(raw);
}

QString TBuchung::RawData() const
{
    // With everything at zero this gives "NeuF/0/0//C/0/0//E/0/0//M/0/0//".
    return kNeu + QStringLiteral("F/") + FFirstClass->ToRaw() + QStringLiteral("C/") + FComfortClass->ToRaw()
        + QStringLiteral("E/") + FPrimEcoClass->ToRaw() + QStringLiteral("M/") + FEcoClass->ToRaw();
}

void TBuchung::SetRawData(const QString& value)
{
    // Resetting first keeps classes that the text does not mention at 0.
    Reset();
    if (value.startsWith(kNeu))
        ReadNeueForm(value.mid(kNeu.size()));
    else
        ReadAlteForm(value);
    Q_EMIT Changed();
}

TBuchungClass* TBuchung::ClassOf(const QString& letter) const
{
    if (letter == QLatin1String("F"))
        return FFirstClass;
    if (letter == QLatin1String("C"))
        return FComfortClass;
    if (letter == QLatin1String("E"))
        return FPrimEcoClass;
    if (letter == QLatin1String("M"))
        return FEcoClass;
    return nullptr;
}

// Each pass handles the part before the next "//": "C/20/30" gives letter C, booked 20, and "30"
// left for the seats.
void TBuchung::ReadNeueForm(QString text)
{
    while (!text.isEmpty()) {
        QString part = SplitTokenStr(text, QStringLiteral("//"));
        const QString letter = SplitToken(part, QLatin1Char('/'));
        const QString booked = SplitToken(part, QLatin1Char('/'));
        // An unknown letter is skipped and its figures are dropped.
        if (TBuchungClass* c = ClassOf(letter)) {
            c->SetBooked(ZahlOderNull(booked));
            c->SetTotal(ZahlOderNull(part));
        }
    }
}

void TBuchung::ReadAlteForm(QString text)
{
    // "FR" marks the free economy seats after the booked figures.
    bool mitFrei = false;
    QString frei;
    // For "4/30/150FR20", fr is 8: the free figure is read from at most three characters after
    // "FR" ("20"), and the text keeps "4/30/150".
    const qsizetype fr = text.indexOf(QLatin1String("FR"));
    if (fr >= 0) {
        mitFrei = true;
        QString rest = text.mid(fr + 2, 3);
        frei = SplitToken(rest, QLatin1Char('/'));
        text = text.left(fr);
    }

    const QString t1 = SplitToken(text, QLatin1Char('/'));
    const QString t2 = SplitToken(text, QLatin1Char('/'));
    const QString t3 = SplitToken(text, QLatin1Char('/'));
    const QString t4 = SplitToken(text, QLatin1Char('/'));
    // The number of figures decides the classes: four give F, C, E and M; three give F, C and M;
    // two give C and M; one gives M.
    if (!t4.isEmpty()) {
        FFirstClass->SetBooked(ZahlOderNull(t1));
        FComfortClass->SetBooked(ZahlOderNull(t2));
        FPrimEcoClass->SetBooked(ZahlOderNull(t3));
        FEcoClass->SetBooked(ZahlOderNull(t4));
    } else if (!t3.isEmpty()) {
        FFirstClass->SetBooked(ZahlOderNull(t1));
        FComfortClass->SetBooked(ZahlOderNull(t2));
        FEcoClass->SetBooked(ZahlOderNull(t3));
    } else if (!t2.isEmpty()) {
        FComfortClass->SetBooked(ZahlOderNull(t1));
        FEcoClass->SetBooked(ZahlOderNull(t2));
    } else if (!t1.isEmpty()) {
        FEcoClass->SetBooked(ZahlOderNull(t1));
    }

    if (mitFrei)
        FEcoClass->SetTotal(ZahlOderNull(frei) + FEcoClass->Booked());
}

QString TBuchung::Format() const
{
    QString s;
    const std::pair<QChar, const TBuchungClass*> klassen[] = {
        {QLatin1Char('F'), FFirstClass},
        {QLatin1Char('C'), FComfortClass},
        {QLatin1Char('E'), FPrimEcoClass},
        {QLatin1Char('M'), FEcoClass},
    };
    for (const auto& [letter, c] : klassen) {
        // Only classes with passengers are listed, in the order F, C, E, M.
        if (c->Booked() > 0)
            s += letter + QLatin1Char('(') + QString::number(c->Booked()) + QLatin1Char(')');
    }
    const int frei = Frei();
    // Free seats are summed over all classes, so one overbooked class lowers the figure and can
    // hide it.
    if (frei > 0)
        s += QStringLiteral("Frei(") + QString::number(frei) + QLatin1Char(')');
    return s;
}

int TBuchung::Frei() const
{
    return FFirstClass->Frei() + FComfortClass->Frei() + FPrimEcoClass->Frei() + FEcoClass->Frei();
}
