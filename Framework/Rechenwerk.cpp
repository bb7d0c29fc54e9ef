/*
 * A pocket-calculator state machine. The key methods edit the display string m_eingabe, and
 * Operator and Gleich fold it into the accumulator m_akku through Rechne; Tasten drives them all
 * from a string of key characters. m_neu marks that the next digit starts a new entry, m_op holds
 * the pending operator, and m_letzterOp with m_zuletzt lets a repeated = apply the last step
 * again. Division by zero or a non-finite result sets m_fehler, which blocks every key except
 * Loeschen and LoescheEingabe.
 */
#include "Framework/Rechenwerk.h"

#include <QLocale>

#include <cmath>

namespace {

const QChar cKomma = QLatin1Char(',');
constexpr int cMaxStellen = 15;

}   // namespace

QString TRechenwerk::Format(double aWert)
{
    if (aWert == 0)
        return QStringLiteral("0");
    // Ten decimals, then trailing zeros are trimmed: 2.5 becomes "2.5000000000", then "2,5".
    QString s = QString::number(aWert, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -1e-12 rounds to "-0.0000000000" and trims to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), cKomma);
}

double TRechenwerk::Eingabe() const
{
    QString s = m_eingabe;
    return s.replace(cKomma, QLatin1Char('.')).toDouble();
}

double TRechenwerk::Wert() const
{
    return m_fehler ? m_akku : Eingabe();
}

QString TRechenwerk::Anzeige() const
{
    return m_fehler ? QStringLiteral("Fehler") : m_eingabe;
}

void TRechenwerk::SetWert(double aWert)
{
    Loeschen();
    m_eingabe = Format(aWert);
}

void TRechenwerk::Ziffer(int d)
{
    if (m_fehler || d < 0 || d > 9)
        return;
    if (m_neu) {
        m_eingabe = QStringLiteral("0");
        m_neu = false;
    }
    // Only digits count, so the sign and the comma do not use up the 15 places.
    int stellen = 0;
    for (QChar c : m_eingabe)
        stellen += c.isDigit() ? 1 : 0;
    if (stellen >= cMaxStellen)
        return;
    // A lone zero is replaced, not extended: "0" then 5 gives "5", and "-0" gives "-5".
    if (m_eingabe == QLatin1String("0"))
        m_eingabe = QString::number(d);
    else if (m_eingabe == QLatin1String("-0"))
        m_eingabe = QStringLiteral("-") + QString::number(d);
    else
        m_eingabe += QString::number(d);
}

void TRechenwerk::Komma()
{
    if (m_fehler)
        return;
    if (m_neu) {
        m_eingabe = QStringLiteral("0");
        m_neu = false;
    }
    if (!m_eingabe.contains(cKomma))
        m_eingabe += cKomma;
}

bool TRechenwerk::Rechne(double rechts)
{
    double r = m_akku;
    switch (m_op.unicode()) {
    case '+': r = m_akku + rechts; break;
    case '-': r = m_akku - rechts; break;
    case '*': r = m_akku * rechts; break;
    case '/':
        if (rechts == 0) {
            m_fehler = true;
            return false;
        }
        r = m_akku / rechts;
        break;
    // With no pending operator the result is just the right operand.
    default: r = rechts; break;
    }
    if (!std::isfinite(r)) {
        m_fehler = true;
        return false;
    }
    m_akku = r;
    // m_akku keeps full precision; only the display is rounded to ten decimals.
    m_eingabe = Format(r);
    return true;
}

void TRechenwerk::Operator(QChar op)
{
    if (m_fehler)
        return;
    // A second operator in a row only replaces the first.
    if (!m_neu || m_op.isNull()) {
        if (!m_op.isNull()) {
            if (!Rechne(Eingabe()))
                return;
        } else {
            m_akku = Eingabe();
        }
    }
    m_op = op;
    // A new operator ends the repeating of the last step with =.
    m_letzterOp = QChar();
    m_neu = true;
}

void TRechenwerk::Gleich()
{
    if (m_fehler)
        return;
    if (!m_op.isNull()) {
        m_zuletzt = Eingabe();
        m_letzterOp = m_op;
        if (!Rechne(m_zuletzt))
            return;
        m_op = QChar();
    } else if (!m_letzterOp.isNull()) {
        m_akku = Eingabe();
        m_op = m_letzterOp;
        const bool ok = Rechne(m_zuletzt);
        m_op = QChar();
        if (!ok)
            return;
    }
    m_neu = true;
}

void TRechenwerk::Prozent()
{
    if (m_fehler)
        return;
    const double p = Eingabe();
    // With + and - a percentage of the first number, with * and / a fraction.
    const double v = (m_op == QLatin1Char('+') || m_op == QLatin1Char('-')) ? m_akku * p / 100 : p / 100;
    m_eingabe = Format(v);
    m_neu = false;
}

void TRechenwerk::Vorzeichen()
{
    if (m_fehler)
        return;
    if (m_eingabe.startsWith(QLatin1Char('-')))
        m_eingabe.remove(0, 1);
    else if (m_eingabe != QLatin1String("0"))
        m_eingabe.prepend(QLatin1Char('-'));
}

void TRechenwerk::Zurueck()
{
    // After an operator or = the display shows a result, not an entry, so it cannot be edited.
    if (m_fehler || m_neu)
        return;
    m_eingabe.chop(1);
    // Removing the last digit of "-5" leaves "-", which is shown as 0.
    if (m_eingabe.isEmpty() || m_eingabe == QLatin1String("-"))
        m_eingabe = QStringLiteral("0");
}

void TRechenwerk::LoescheEingabe()
{
    // In the error state the entry alone cannot be cleared, because every other key is blocked;
    // everything is cleared instead.
    if (m_fehler) {
        Loeschen();
        return;
    }
    m_eingabe = QStringLiteral("0");
    m_neu = false;
}

void TRechenwerk::Loeschen()
{
    m_eingabe = QStringLiteral("0");
    m_akku = 0;
    m_zuletzt = 0;
    m_op = QChar();
    m_letzterOp = QChar();
    m_neu = true;
    m_fehler = false;
}

void TRechenwerk::Tasten(const QString& folge)
{
    // Unknown characters are ignored. × and ÷ act like * and /, ± changes the sign, '<' deletes
    // the last character, 'C' clears everything and 'E' clears the entry.
    for (QChar c : folge) {
        if (c.isDigit())
            Ziffer(c.digitValue());
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            Komma();
        else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/'))
            Operator(c);
        else if (c == QChar(0x00D7))
            Operator(QLatin1Char('*'));
        else if (c == QChar(0x00F7))
            Operator(QLatin1Char('/'));
        else if (c == QLatin1Char('='))
            Gleich();
        else if (c == QLatin1Char('%'))
            Prozent();
        else if (c == QChar(0x00B1))
            Vorzeichen();
        else if (c == QLatin1Char('<'))
            Zurueck();
        else if (c == QLatin1Char('C'))
            Loeschen();
        else if (c == QLatin1Char('E'))
            LoescheEingabe();
    }
}
