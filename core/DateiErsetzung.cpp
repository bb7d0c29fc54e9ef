#include "core/DateiErsetzung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcErsetzung, "quarn.ersetzung", QtWarningMsg)

namespace {

using TDatei = TDateiErsetzung::TDatei;

std::function<void(int)>& SchrittHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString Ordner(const QString& ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

QString Journal(const QString& ordner)
{
    return Ordner(ordner) + QStringLiteral("ersetzung.json");
}

bool Da(const QString& datei)
{
    return QFileInfo::exists(datei);
}

bool Umbenennen(const QString& von, const QString& nach)
{
    if (QFile::rename(von, nach))
        return true;
    qCWarning(lcErsetzung) << "nicht umbenannt:" << von << "nach" << nach;
    return false;
}

// The journal is on the disk, whole, before the first file moves.
bool SchreibeJournal(const QString& ordner, const std::vector<TDatei>& dateien)
{
    QJsonArray liste;
    for (const TDatei& d : dateien)
        liste.append(QJsonObject{{QStringLiteral("Neu"), d.Neu},
                                 {QStringLiteral("Ziel"), d.Ziel},
                                 {QStringLiteral("Alt"), d.Alt},
                                 {QStringLiteral("ZielDa"), d.ZielDa}});
    QSaveFile f(Journal(ordner));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("Dateien"), liste}}).toJson());
    return f.commit();
}

bool LiesJournal(const QString& ordner, std::vector<TDatei>& dateien)
{
    QFile f(Journal(ordner));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("Dateien")).toArray()) {
        const QJsonObject o = v.toObject();
        TDatei d{o.value(QStringLiteral("Neu")).toString(), o.value(QStringLiteral("Ziel")).toString(),
                 o.value(QStringLiteral("Alt")).toString(), o.value(QStringLiteral("ZielDa")).toBool()};
        if (d.Neu.isEmpty() || d.Ziel.isEmpty() || d.Alt.isEmpty())
            return false;
        dateien.push_back(d);
    }
    return true;
}

// The old targets of a replacement whose journal is gone.
void AlteLoeschen(const QString& ordner)
{
    QDir dir(ordner);
    for (const QString& name : dir.entryList({QStringLiteral("alt-*")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// Every new file into its target; true when all are there.
bool Abschliessen(const std::vector<TDatei>& dateien)
{
    for (const TDatei& d : dateien) {
        if (!Da(d.Neu)) {
            // Moved in already: then the target is there, and the old one
            // aside when there was one.
            if (!Da(d.Ziel) || (d.ZielDa && !Da(d.Alt)))
                return false;
            continue;
        }
        if (Da(d.Ziel)) {
            // What stands at the target is the old file (or one made there
            // since): it goes aside unless the old one is aside already.
            if (Da(d.Alt) || !Umbenennen(d.Ziel, d.Alt))
                return false;
        }
        if (!Umbenennen(d.Neu, d.Ziel))
            return false;
    }
    return true;
}

// Every old target back, every new file back to its own name; true when all
// are as they were before.
bool ZuruecknehmenAlle(const std::vector<TDatei>& dateien)
{
    bool ok = true;
    for (auto it = dateien.crbegin(); it != dateien.crend(); ++it) {
        const TDatei& d = *it;
        // A new file no longer at its own name stands at the target: it goes
        // back to its own name. (One that is nowhere has nothing to give back.)
        if (!Da(d.Neu) && Da(d.Ziel) && !Umbenennen(d.Ziel, d.Neu)) {
            ok = false;
            continue;
        }
        if (Da(d.Alt)) {
            if (Da(d.Ziel) || !Umbenennen(d.Alt, d.Ziel))
                ok = false;
        } else if (d.ZielDa && !Da(d.Ziel)) {
            ok = false;
        }
    }
    return ok;
}

}   // namespace

TDateiErsetzung::TDateiErsetzung(QString ordner) : m_ordner(Ordner(ordner)) { }

void TDateiErsetzung::Ersetze(const QString& neu, const QString& ziel)
{
    m_dateien.push_back({neu, ziel, QString(), false});
}

bool TDateiErsetzung::Ausfuehren()
{
    if (!Einsetzen())
        return false;
    Bestaetigen();
    return true;
}

bool TDateiErsetzung::Einsetzen()
{
    m_fehler.clear();
    m_eingesetzt = false;
    const QString erstes = m_dateien.empty() ? QString() : m_dateien.front().Ziel;
    if (Offen(m_ordner) && Nachholen(m_ordner) == TNachgeholt::Offen) {
        m_fehler = erstes;
        return false;
    }
    if (m_dateien.empty())
        return true;
    if (!QDir().mkpath(m_ordner)) {
        m_fehler = erstes;
        return false;
    }
    AlteLoeschen(m_ordner);
    for (size_t i = 0; i < m_dateien.size(); ++i) {
        TDatei& d = m_dateien[i];
        d.Alt = m_ordner + QStringLiteral("alt-%1").arg(i + 1);
        d.ZielDa = Da(d.Ziel);
        if (!QFileInfo(d.Neu).isFile()) {
            m_fehler = d.Ziel;
            return false;
        }
    }
    if (!SchreibeJournal(m_ordner, m_dateien)) {
        m_fehler = erstes;
        return false;
    }
    int schritt = 0;
    auto weiter = [&schritt] {
        ++schritt;
        if (SchrittHook())
            SchrittHook()(schritt);
    };
    for (const TDatei& d : m_dateien) {
        bool ok = true;
        if (d.ZielDa) {
            ok = Umbenennen(d.Ziel, d.Alt);
            if (ok)
                weiter();
        }
        ok = ok && Umbenennen(d.Neu, d.Ziel);
        if (!ok) {
            m_fehler = d.Ziel;
            // Whatever moved goes back; only then is the journal done with.
            if (ZuruecknehmenAlle(m_dateien))
                QFile::remove(Journal(m_ordner));
            return false;
        }
        weiter();
    }
    m_eingesetzt = true;
    return true;
}

void TDateiErsetzung::Bestaetigen()
{
    if (!m_eingesetzt)
        return;
    m_eingesetzt = false;
    // The replacement is complete once the journal is gone.
    QFile::remove(Journal(m_ordner));
    AlteLoeschen(m_ordner);
}

bool TDateiErsetzung::Zuruecknehmen()
{
    if (!m_eingesetzt)
        return true;
    if (!ZuruecknehmenAlle(m_dateien)) {
        // The journal stays: the next start tries again.
        m_fehler = m_dateien.front().Ziel;
        return false;
    }
    m_eingesetzt = false;
    QFile::remove(Journal(m_ordner));
    AlteLoeschen(m_ordner);
    return true;
}

bool TDateiErsetzung::Offen(const QString& ordner)
{
    return Da(Journal(ordner));
}

TDateiErsetzung::TNachgeholt TDateiErsetzung::Nachholen(const QString& ordner)
{
    if (!Offen(ordner)) {
        AlteLoeschen(ordner);
        return TNachgeholt::Nichts;
    }
    std::vector<TDatei> dateien;
    if (!LiesJournal(ordner, dateien)) {
        qCWarning(lcErsetzung) << "Journal nicht lesbar:" << Journal(ordner);
        return TNachgeholt::Offen;
    }
    TNachgeholt ergebnis = TNachgeholt::Abgeschlossen;
    if (!Abschliessen(dateien)) {
        if (!ZuruecknehmenAlle(dateien))
            return TNachgeholt::Offen;
        ergebnis = TNachgeholt::Zurueckgenommen;
    }
    if (!QFile::remove(Journal(ordner)))
        return TNachgeholt::Offen;
    AlteLoeschen(ordner);
    return ergebnis;
}

void TDateiErsetzung::SetSchrittHook(std::function<void(int)> hook)
{
    SchrittHook() = std::move(hook);
}
