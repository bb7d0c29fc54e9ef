/*
 * Builds the PIC-time dialog: two time-of-day pickers and a masked "Zeit" field. Either picker's
 * change recomputes the field through PICZeit, and SetZeiten fills the pickers without firing the
 * handler twice.
 */
#include "ui/PICform.h"

#include "core/FormatSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>

#include <cmath>

namespace {

TDateTime AusQTime(const QTime& t)
{
    // Milliseconds into a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
    return t.msecsSinceStartOfDay() / 86400000.0;
}

QTime AlsQTime(TDateTime t)
{
    const double tag = t - std::floor(t);
    // Only the time of day is kept, rounded to whole minutes: 0.75 gives 1080, which is 18:00. The
    // % 1440 turns a value rounded up to 1440 (for example 23:59:45) into 00:00.
    const int minuten = static_cast<int>(std::nearbyint(tag * 1440.0)) % 1440;
    return QTime(minuten / 60, minuten % 60);
}

} // namespace

TPICform::TPICform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PICform"));
    setWindowTitle(QStringLiteral("PIC-Zeit "));
    auto* layout = new QFormLayout(this);
    FVon = new QTimeEdit(QTime(0, 0), this);
    FVon->setDisplayFormat(QStringLiteral("HH:mm"));
    FBis = new QTimeEdit(QTime(23, 59), this);
    FBis->setDisplayFormat(QStringLiteral("HH:mm"));
    FZeit = new QLineEdit(this);
    FZeit->setInputMask(QStringLiteral("99:99;_"));
    layout->addRow(QStringLiteral("Von"), FVon);
    layout->addRow(QStringLiteral("Bis"), FBis);
    layout->addRow(QStringLiteral("Zeit"), FZeit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    connect(FVon, &QTimeEdit::timeChanged, this, &TPICform::DateTimePicker1Change);
    connect(FBis, &QTimeEdit::timeChanged, this, &TPICform::DateTimePicker1Change);
    // The dialog was made 166 x 169 for a narrow font; with a wider one
    // "Abbrechen" lost its last letter: it is as large as its content needs.
    setFixedSize(sizeHint().expandedTo(QSize(166, 169)));
}

QString TPICform::PICZeit(TDateTime aVon, TDateTime aBis)
{
    double d = aBis - aVon;
    if (d < 0)
        d += 1;
    // NaN, or a span of a day or more from raw values, gives "0".
    if (!std::isfinite(d) || d < 0 || d >= 1)
        return QStringLiteral("0");
    return FormatDateTime(QStringLiteral("hh:nn"), d);
}

void TPICform::SetZeiten(TDateTime aVon, TDateTime aBis)
{
    // The blockers stop each setTime from running the handler; it runs once, after both pickers
    // are set.
    const QSignalBlocker v(FVon);
    const QSignalBlocker b(FBis);
    FVon->setTime(AlsQTime(aVon));
    FBis->setTime(AlsQTime(aBis));
    DateTimePicker1Change();
}

void TPICform::DateTimePicker1Change()
{
    FZeit->setText(PICZeit(AusQTime(FVon->time()), AusQTime(FBis->time())));
}

QString TPICform::Zeit() const
{
    return FZeit->text();
}
