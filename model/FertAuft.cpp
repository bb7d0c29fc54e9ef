/*
 * Holds an order (TFertAuft) and its positions (TFAPItem), and turns them into text for transfer.
 * A TFAPItem carries one position's planned and actual start and end, its quantities and its extra
 * times. CommaText writes these as 22 fields in a fixed order, and SetCommaText reads them back by
 * index. TFertAuft is itself such an item, at position 0, with a list of positions keyed by number
 * that is created on first use. TransferField packs the order and its positions into one
 * QVariantList, and SetTransferField reads that layout back. Most changes set DTStamp to the
 * current time, so a step that must keep a given stamp sets it last.
 */
#include "model/FertAuft.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/CommaText.h"

#include <QVariantList>

#include <cmath>

namespace {

// Positions are looked up by their number as decimal text, so position 7 has the key "7".
QString PosKey(int pos)
{
    return QString::number(pos);
}

// The fields of the position text form, copied from one position to another.
void KopiereTextFelder(TFAPItem& ziel, const TFAPItem& quelle)
{
    // Copies every CommaText field except DTStamp. The extra times, Bezmenge, the dlzAdd flags and
    // Additional are not copied.
    ziel.idFert = quelle.idFert;
    ziel.Pos = quelle.Pos;
    ziel.IDPlae = quelle.IDPlae;
    ziel.AblStatus = quelle.AblStatus;
    ziel.Platz = quelle.Platz;
    ziel.Ueberlapp = quelle.Ueberlapp;
    ziel.SplitKZ = quelle.SplitKZ;
    ziel.Fixierung = quelle.Fixierung;
    ziel.PlStartDatum = quelle.PlStartDatum;
    ziel.PLStartzeit = quelle.PLStartzeit;
    ziel.PlEndDatum = quelle.PlEndDatum;
    ziel.PlEndZeit = quelle.PlEndZeit;
    ziel.dlz = quelle.dlz;
    ziel.SollMenge = quelle.SollMenge;
    ziel.IstStartdatum = quelle.IstStartdatum;
    ziel.IstStartzeit = quelle.IstStartzeit;
    ziel.IstEndDatum = quelle.IstEndDatum;
    ziel.IstEndZeit = quelle.IstEndZeit;
    ziel.IstMenge = quelle.IstMenge;
    ziel.Ausschuss = quelle.Ausschuss;
    ziel.Zusatz = quelle.Zusatz;
}

}   // namespace

// All three extra times count in Calcdlz until a flag switches one off.
TFAPItem::TFAPItem(const QString& aidFert, int aPos)
    : idFert(aidFert), Pos(aPos), dlzAddNebenzt(true), dlzAddZwischenzt(true), dlzAddZusatzzt(true),
      DTStamp(Clock::Now())
{
}

TFAPItem::TFAPItem(const QString& aidFert, int aPos, const QString& aidPlae, const QString& aAblStatus, int aPlatz,
                   int aUeberlapp, int aSplitKZ, char aFixierung, int aPlStartDatum, int aPLStartzeit,
                   int aPlEndDatum, int aPlEndZeit, int adlz, double aSollMenge, int aIstStartdatum,
                   int aIstStartzeit, int aIstEndDatum, int aIstEndZeit, double aIstMenge, double aAusschuss,
                   int aZusatz)
    : idFert(aidFert), Pos(aPos), IDPlae(aidPlae), AblStatus(aAblStatus), Platz(aPlatz), Ueberlapp(aUeberlapp),
      SplitKZ(aSplitKZ), Fixierung(aFixierung), PlStartDatum(aPlStartDatum), PLStartzeit(aPLStartzeit),
      PlEndDatum(aPlEndDatum), PlEndZeit(aPlEndZeit), dlz(adlz), SollMenge(aSollMenge),
      IstStartdatum(aIstStartdatum), IstStartzeit(aIstStartzeit), IstEndDatum(aIstEndDatum),
      IstEndZeit(aIstEndZeit), IstMenge(aIstMenge), Ausschuss(aAusschuss), Zusatz(aZusatz), DTStamp(Clock::Now())
{
}

// The short form: no overlap or split, Fixierung 'N', and all quantities and actual dates and
// times 0.
TFAPItem::TFAPItem(const QString& aidFert, int aPos, const QString& aidPlae, const QString& aAblStatus, int aPlatz,
                   int aPlStartDatum, int aPLStartzeit, int aPlEndDatum, int aPlEndZeit, int adlz, int aZusatz)
    : TFAPItem(aidFert, aPos, aidPlae, aAblStatus, aPlatz, 0, 0, 'N', aPlStartDatum, aPLStartzeit, aPlEndDatum,
               aPlEndZeit, adlz, 0, 0, 0, 0, 0, 0, 0, aZusatz)
{
}

void TFAPItem::AddAdditional(TFAPAdditional* aObj)
{
    // Only the pointer is stored. ClearAlleFAPAdditional deletes the object and clears the
    // pointer.
    Additional = aObj;
    DTStamp = Clock::Now();
}

int TFAPItem::Calcdlz()
{
    // A Bezmenge of 0 is stored as 1 before the division, so this call changes the item.
    if (Bezmenge == 0)
        Bezmenge = 1;
    // Truncated toward zero: Hauptzt 10, Bezmenge 3 and SollMenge 2 give 6.67 and so 6, and adding
    // a Nebenzt of 5 makes 11. The result is only returned; dlz is left as it is.
    int result = int(std::trunc(double(Hauptzt) / Bezmenge * SollMenge));
    if (dlzAddNebenzt)
        result += Nebenzt;
    if (dlzAddZwischenzt)
        result += Zwischzt;
    if (dlzAddZusatzzt)
        result += Zusatzzt;
    return result;
}

QString TFAPItem::CommaText() const
{
    const auto n = [](int v) { return QString::number(v); };
    // Any Fixierung other than 'J' is written as "N". DTStamp is written as its date only, so its
    // time of day does not survive a round trip.
    return TCommaText::Join({idFert, n(Pos), IDPlae, AblStatus, n(Platz), n(Ueberlapp), n(SplitKZ),
                             Fixierung == 'J' ? QStringLiteral("J") : QStringLiteral("N"), n(PlStartDatum),
                             n(PLStartzeit), n(PlEndDatum), n(PlEndZeit), n(dlz), FloatToStr(SollMenge),
                             n(IstStartdatum), n(IstStartzeit), n(IstEndDatum), n(IstEndZeit), FloatToStr(IstMenge),
                             FloatToStr(Ausschuss), n(Zusatz), DateToStr(DTStamp)});
}

void TFAPItem::SetCommaText(const QString& value)
{
    const QStringList t = TCommaText::Split(value);
    idFert = TCommaText::Item(t, 0);
    Pos = TCommaText::Int(t, 1);
    IDPlae = TCommaText::Item(t, 2);
    AblStatus = TCommaText::Item(t, 3);
    Platz = TCommaText::Int(t, 4);
    Ueberlapp = TCommaText::Int(t, 5);
    SplitKZ = TCommaText::Int(t, 6);
    // Any eighth field other than "J" reads as 'N'.
    Fixierung = TCommaText::Item(t, 7) == QLatin1String("J") ? 'J' : 'N';
    PlStartDatum = TCommaText::Int(t, 8);
    PLStartzeit = TCommaText::Int(t, 9);
    PlEndDatum = TCommaText::Int(t, 10);
    PlEndZeit = TCommaText::Int(t, 11);
    dlz = TCommaText::Int(t, 12);
    SollMenge = TCommaText::Float(t, 13);
    IstStartdatum = TCommaText::Int(t, 14);
    IstStartzeit = TCommaText::Int(t, 15);
    IstEndDatum = TCommaText::Int(t, 16);
    IstEndZeit = TCommaText::Int(t, 17);
    IstMenge = TCommaText::Float(t, 18);
    Ausschuss = TCommaText::Float(t, 19);
    Zusatz = TCommaText::Int(t, 20);
    // Index 21 holds only the date that CommaText wrote.
    DTStamp = TCommaText::Datum(t, 21);
}

// The order itself is position 0.
TFertAuft::TFertAuft(const QString& idFert) : TFAPItem(idFert, 0)
{
}

TFertAuft::TFertAuft(const QString& aidFert, const QString& aidPlae, const QString& aAblStatus, int aPlatz,
                     int aUeberlapp, int aSplitKZ, char aFixierung, int aPlStartDatum, int aPLStartzeit,
                     int aPlEndDatum, int aPlEndZeit, int adlz, double aSollMenge, int aIstStartdatum,
                     int aIstStartzeit, int aIstEndDatum, int aIstEndZeit, double aIstMenge, double aAusschuss,
                     int aZusatz, int aAblDatum, int aPrioritaet, const QString& aIDTeil)
    : TFAPItem(aidFert, 0, aidPlae, aAblStatus, aPlatz, aUeberlapp, aSplitKZ, aFixierung, aPlStartDatum,
               aPLStartzeit, aPlEndDatum, aPlEndZeit, adlz, aSollMenge, aIstStartdatum, aIstStartzeit,
               aIstEndDatum, aIstEndZeit, aIstMenge, aAusschuss, aZusatz),
      AblDatum(aAblDatum), Prioritaet(aPrioritaet), IDTeil(aIDTeil)
{
}

TFertAuft::~TFertAuft()
{
    ClearAlleFAP();
    delete FFapList;
}

bool TFertAuft::AddFAP(TFAPItem* FAP)
{
    if (!FAP)
        return false;
    // The list is created on the first add; before that, every lookup yields nullptr and every
    // delete returns true.
    if (!FFapList)
        FFapList = new TStringObjectList<TFAPItem>(true);
    FFapList->Put(PosKey(FAP->Pos), FAP);
    DTStamp = Clock::Now();
    return true;
}

bool TFertAuft::DelFAP(int aPos)
{
    // Without a list nothing is stamped. With a list the stamp is renewed even when aPos is not
    // found and false is returned.
    if (!FFapList)
        return true;
    DTStamp = Clock::Now();
    const int i = FFapList->IndexOf(PosKey(aPos));
    if (i < 0)
        return false;
    FFapList->Delete(i);
    return true;
}

bool TFertAuft::DelFAP(TFAPItem* FAP)
{
    // Deletes whichever position has FAP's number, and that need not be FAP itself.
    return FAP ? DelFAP(FAP->Pos) : false;
}

TFAPItem* TFertAuft::GetFAP(int aPos) const
{
    return FFapList ? FFapList->Get(PosKey(aPos)) : nullptr;
}

void TFertAuft::ClearAlleFAP()
{
    if (FFapList)
        FFapList->Clear();
}

void TFertAuft::ClearAlleFAPAdditional()
{
    // Each pointer is cleared after its object is deleted, so a second call deletes nothing twice.
    for (int i = 0; i < FapCount(); ++i) {
        TFAPItem* p = FapItems(i);
        delete p->Additional;
        p->Additional = nullptr;
    }
}

void TFertAuft::Assign(const TFertAuft& val)
{
    // Copies idFert and Pos too. The order's extra times and its Additional keep their own values.
    KopiereTextFelder(*this, val);
    AblDatum = val.AblDatum;
    Prioritaet = val.Prioritaet;
    IDTeil = val.IDTeil;
    DTStamp = val.DTStamp;
    ClearAlleFAP();
    for (int i = 0; i < val.FapCount(); ++i) {
        const TFAPItem* q = val.FapItems(i);
        // Each position is a fresh copy that holds only the text fields, as it would after passing
        // through CommaText.
        auto* p = new TFAPItem(q->idFert, q->Pos);
        KopiereTextFelder(*p, *q);
        // The text form carries the stamp's date only.
        p->DTStamp = DateOf(q->DTStamp);
        AddFAP(p);
    }
    // Each AddFAP set the stamp to now, so the copied stamp is set again once all positions are
    // added.
    DTStamp = val.DTStamp;
}

QVariant TFertAuft::TransferField() const
{
    QVariantList v;
    // Layout: [0] order text, [1] AblDatum, [2] Prioritaet, [3] IDTeil, [4] position count n, [5]
    // stamp date, then n position texts. Two positions give 8 entries.
    v << CommaText() << AblDatum << Prioritaet << IDTeil << FapCount() << DateToStr(DTStamp);
    for (int i = 0; i < FapCount(); ++i)
        v << FapItems(i)->CommaText();
    return v;
}

void TFertAuft::SetTransferField(const QVariant& value)
{
    const QVariantList v = value.toList();
    // This check runs before anything is changed.
    if (v.size() < 6)
        throw EQuarnConvertError(QStringLiteral("Der Auftrag hat zu wenige Einträge."));
    // The order fields are written before the position count is checked. So a list that is short
    // of positions raises with those fields already replaced.
    SetCommaText(v.at(0).toString());
    AblDatum = v.at(1).toInt();
    Prioritaet = v.at(2).toInt();
    IDTeil = v.at(3).toString();
    const int n = v.at(4).toInt();
    const TDateTime stamp = StrToDate(v.at(5).toString());
    if (v.size() < 6 + n)
        throw EQuarnConvertError(QStringLiteral("Der Auftrag hat zu wenige Positionen."));
    // Positions are added through AddFAP. A position whose text fails to parse is deleted and the
    // error passed on; the positions added before it stay.
    for (int i = 0; i < n; ++i) {
        auto* p = new TFAPItem(QString(), 0);
        try {
            p->SetCommaText(v.at(6 + i).toString());
        } catch (...) {
            delete p;
            throw;
        }
        AddFAP(p);
    }
    // Set last, because SetCommaText and each AddFAP overwrote the stamp.
    DTStamp = stamp;
}
