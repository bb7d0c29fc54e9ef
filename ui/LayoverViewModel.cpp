/*
 * Wraps the layover list with a current-row index FAktZeile, which is -1 when there are no rows.
 * Sorting, re-reading and SetLayover reset or look up that row. AktLayFile then derives the row's
 * file inside the layover folder, adds the stylesheet line to HTML pages, asks the repository
 * about pending updates, fills the station, exchange-rate and time-difference fields, and calls
 * Refresh so bound properties update. HBTime and LTTime derive from the home base's local time and
 * the stored difference.
 */
#include "ui/LayoverViewModel.h"

#include "core/Airport.h"
#include "core/Datacom.h"
#include "core/DateinameVonAussen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/RepositoryLayover.h"
#include "core/TextCodec.h"
#include "model/LayoverListe.h"
#include "model/Wechselkurse.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

TLayoverViewModel::TLayoverViewModel(QObject* parent)
    : TViewModelBase(parent)
    , FLayQry(new TLayoverListe(this))
{
    FLayQry->Oeffnen();
    // An empty list starts with no current row.
    FAktZeile = FLayQry->rowCount() > 0 ? 0 : -1;
}

TLayoverViewModel::~TLayoverViewModel() = default;

QAbstractItemModel* TLayoverViewModel::LayQry() const { return FLayQry; }

int TLayoverViewModel::Zeilen() const { return FLayQry->rowCount(); }

void TLayoverViewModel::SetAktZeile(int row)
{
    // Example: row 7 of 5 rows becomes 0; any row on an empty list becomes -1.
    FAktZeile = row >= 0 && row < Zeilen() ? row : (Zeilen() > 0 ? 0 : -1);
}

void TLayoverViewModel::SetLayover(const QString& S)
{
    // FAktZeile takes whatever ZeileVon returns, without clamping here.
    FAktZeile = FLayQry->ZeileVon(S);
}

void TLayoverViewModel::Sort(int idx)
{
    FLayQry->Sort(idx);
    FAktZeile = Zeilen() > 0 ? 0 : -1;
}

void TLayoverViewModel::Neu()
{
    // The code is read before Oeffnen, because afterwards FAktZeile may point at a different
    // station.
    const QString code = AktIATACode();
    FLayQry->Oeffnen();
    FAktZeile = code.isEmpty() ? (Zeilen() > 0 ? 0 : -1) : FLayQry->ZeileVon(code);
}

QString TLayoverViewModel::AktIATACode() const
{
    return FAktZeile >= 0 ? FLayQry->Text(FAktZeile, TLayoverListe::colIATA) : QString();
}

QString TLayoverViewModel::JSONLayFile() const
{
    if (FAktZeile < 0)
        return QString();
    // Only the first three characters of the code name the file.
    return QDir(Pfade().Layover).filePath(AktIATACode().left(3) + QStringLiteral(".json"));
}

QString TLayoverViewModel::AktLayFile()
{
    // The row is checked against the current count, since a re-read list may be shorter.
    if (FAktZeile < 0 || FAktZeile >= Zeilen())
        return QString();
    const QString code = AktIATACode();
    // The stored name came from a page or server: it names a file of the
    // layover folder and no other.
    const QString path =
        QDir(Pfade().Layover).filePath(DateinameVonAussen(FLayQry->Text(FAktZeile, TLayoverListe::colDatname)));
    InsertCssLink(path);
    if (TRepositoryLayover* repo = RepositoryLayover())
        repo->CheckNeedUpdatePending(code);
    // Example: code "JFK" with name "New York JFK" gives "JFK New York JFK".
    FIATA = code + QLatin1Char(' ') + FLayQry->Text(FAktZeile, TLayoverListe::colName);
    const auto wuk = TWUK::GetActualWuk(code);
    fEuroWaehr = wuk ? wuk->EuroWaehrText() : QString();
    fWaehrEuro = wuk ? wuk->WaehrEuroText() : QString();
    // InEuro is empty only when both parts are empty, which also hides the labels through
    // VisibleLabel.
    fInEuro = fEuroWaehr.isEmpty() && fWaehrEuro.isEmpty() ? QString() : fEuroWaehr + QLatin1Char(' ') + fWaehrEuro;
    fTimeDiff = TAirport::GetTimeDiff2HB(code, Clock::Now());
    Refresh();
    return path;
}

QString TLayoverViewModel::HBTime() const
{
    // The program's clock runs in UTC: home-base time is its local time.
    const TDateTime hb = TAirport::GetAirport(AktHomebase())->UTCtoLT(Clock::Now());
    return FormatDateTime(QStringLiteral("hh:nn"), hb) + QStringLiteral(" HB");
}

QString TLayoverViewModel::LTTime() const
{
    const TDateTime hb = TAirport::GetAirport(AktHomebase())->UTCtoLT(Clock::Now());
    // fTimeDiff counts hours and TDateTime counts days: -6 becomes -0.25, so 14:05 HB shows 08:05
    // LT.
    return FormatDateTime(QStringLiteral("hh:nn"), hb + fTimeDiff / 24.0) + QStringLiteral(" LT");
}

QString TLayoverViewModel::TimeDiff() const
{
    return StdToStr(fTimeDiff);
}

QString TLayoverViewModel::CssLinkZeile()
{
    return QStringLiteral("      <link href=\"css/screen.css\" media=\"all\" rel=\"stylesheet\" type=\"text/css\" />");
}

void TLayoverViewModel::InsertCssLink(const QString& aFile)
{
    // This is a substring test anywhere in the path, not an extension check.
    if (!aFile.contains(QLatin1String("html")))
        return;
    QFile f(aFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    f.close();
    // The encoding is judged on the raw bytes so that the write-back can keep it.
    const bool utf8 = TextCodec::IsValidUtf8(bytes);
    QString text = TextCodec::Decode(bytes);
    // The BOM is removed so lines compare exactly, and it is written back for UTF-8 output.
    const bool bom = text.startsWith(QChar(0xFEFF));
    if (bom)
        text.remove(0, 1);
    // The file's own line ending is used both to split and to join.
    const bool crlf = text.contains(QLatin1String("\r\n"));
    QStringList zeilen = text.split(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    bool gefunden = false;
    for (int i = 0; i < zeilen.size(); ++i) {
        // Only an exact line before the first "</head>" line counts as present.
        if (zeilen.at(i) == CssLinkZeile())
            gefunden = true;
        if (zeilen.at(i).contains(QLatin1String("</head>"))) {
            if (gefunden)
                return;   // already there: the file stays as it is
            zeilen.insert(i, CssLinkZeile());
            QString neu = zeilen.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
            QByteArray aus;
            // UTF-8 input, or text that ToWindows1252 cannot convert, is written as UTF-8;
            // otherwise the Windows-1252 bytes are kept.
            if (utf8 || !TextCodec::ToWindows1252(neu, aus))
                aus = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + neu.toUtf8();
            QSaveFile s(aFile);
            // QSaveFile replaces the file only on commit, so a failed or short write leaves the
            // page unchanged.
            if (s.open(QIODevice::WriteOnly) && s.write(aus) == aus.size())
                s.commit();
            return;
        }
    }
}
