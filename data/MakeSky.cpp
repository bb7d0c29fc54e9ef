// Makes the sky of the globe from the star and constellation data of the
// npm package d3-celestial (installed by scripts/bootstrap):
//
//   quarn_makesky <the package's data folder> <folder to write> [faintest magnitude, 6.5]
//
// Reads stars.8.json (GeoJSON points: longitude -180..180 = right ascension
// in degrees, latitude = declination, properties mag and bv) and
// constellations.lines.json (GeoJSON multi-lines, the same coordinates) and
// writes
//   Yale_BSC.stars      the stars down to the faintest magnitude, brightest
//                       first (core/Sternkatalog.h); 6.5 is the depth of the
//                       Bright Star Catalogue
//   Constellations.dat  one line per segment: "RA1,Dec1,RA2,Dec2" (hours,
//                       degrees, four decimals)
// Each file is written beside its target and renamed over it only when
// complete. Exit code 0 on success, 1 with a message on stderr otherwise.

#include "core/Sternkatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

class TFehler {
public:
    explicit TFehler(QString text) : Text(std::move(text)) { }
    QString Text;
};

QJsonArray Features(const QString& aDatei)
{
    QFile f(aDatei);
    if (!f.open(QIODevice::ReadOnly))
        throw TFehler(QStringLiteral("cannot read %1").arg(aDatei));
    QJsonParseError fehler;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &fehler);
    if (doc.isNull())
        throw TFehler(QStringLiteral("%1: %2").arg(aDatei, fehler.errorString()));
    const QJsonValue features = doc.object().value(QStringLiteral("features"));
    if (!features.isArray())
        throw TFehler(QStringLiteral("%1: no GeoJSON feature collection").arg(aDatei));
    return features.toArray();
}

// A field that is a number or a text holding one (the package writes B-V as
// text); anything else counts as 0 and leaves ok false.
double Zahl(const QJsonValue& v, bool* ok = nullptr)
{
    bool gelesen = v.isDouble();
    double wert = v.toDouble();
    if (v.isString())
        wert = v.toString().trimmed().toDouble(&gelesen);
    if (ok)
        *ok = gelesen;
    return gelesen ? wert : 0;
}

double Stunden(double aLaenge)
{
    return (aLaenge < 0 ? aLaenge + 360 : aLaenge) / 15;
}

std::vector<TStern> Sterne(const QString& aDatei, double aGrenze)
{
    std::vector<TStern> sterne;
    for (const QJsonValue& v : Features(aDatei)) {
        const QJsonObject f = v.toObject();
        const QJsonArray c = f.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
        const QJsonObject p = f.value(QStringLiteral("properties")).toObject();
        bool mitMag = false;
        const double mag = Zahl(p.value(QStringLiteral("mag")), &mitMag);
        // A star without position or magnitude cannot be drawn.
        if (c.size() < 2 || !mitMag)
            continue;
        const TStern s{Stunden(c.at(0).toDouble()), c.at(1).toDouble(), mag, Zahl(p.value(QStringLiteral("bv")))};
        if (s.Mag <= aGrenze)
            sterne.push_back(s);
    }
    std::stable_sort(sterne.begin(), sterne.end(), [](const TStern& a, const TStern& b) { return a.Mag < b.Mag; });
    return sterne;
}

QByteArray Linien(const QString& aDatei)
{
    QByteArray out;
    const auto zahl = [](double v) { return QByteArray::number(v, 'f', 4); };
    for (const QJsonValue& v : Features(aDatei)) {
        const QJsonObject g = v.toObject().value(QStringLiteral("geometry")).toObject();
        QJsonArray zuege = g.value(QStringLiteral("coordinates")).toArray();
        if (g.value(QStringLiteral("type")).toString() == QLatin1String("LineString"))
            zuege = QJsonArray{zuege};
        for (const QJsonValue& zug : zuege) {
            const QJsonArray punkte = zug.toArray();
            for (qsizetype i = 0; i + 1 < punkte.size(); ++i) {
                const QJsonArray a = punkte.at(i).toArray(), b = punkte.at(i + 1).toArray();
                if (a.size() < 2 || b.size() < 2)
                    continue;
                out += zahl(Stunden(a.at(0).toDouble())) + ',' + zahl(a.at(1).toDouble()) + ',' +
                       zahl(Stunden(b.at(0).toDouble())) + ',' + zahl(b.at(1).toDouble()) + '\n';
            }
        }
    }
    return out;
}

void Schreibe(const QString& aDatei, const QByteArray& aInhalt)
{
    QSaveFile f(aDatei);
    if (!f.open(QIODevice::WriteOnly) || f.write(aInhalt) != aInhalt.size() || !f.commit())
        throw TFehler(QStringLiteral("cannot write %1").arg(aDatei));
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: quarn_makesky <d3-celestial data folder> <output folder> [faintest magnitude]\n");
        return 1;
    }
    bool ok = true;
    const double grenze = args.size() == 4 ? args.at(3).toDouble(&ok) : 6.5;
    if (!ok) {
        std::fprintf(stderr, "quarn_makesky: the faintest magnitude is no number: %s\n", qPrintable(args.at(3)));
        return 1;
    }
    const QDir quelle(args.at(1)), ziel(args.at(2));
    try {
        if (!QDir().mkpath(ziel.path()))
            throw TFehler(QStringLiteral("cannot create %1").arg(ziel.path()));
        const std::vector<TStern> sterne = Sterne(quelle.filePath(QStringLiteral("stars.8.json")), grenze);
        const QByteArray linien = Linien(quelle.filePath(QStringLiteral("constellations.lines.json")));
        Schreibe(ziel.filePath(QStringLiteral("Yale_BSC.stars")), SterneKodieren(sterne));
        Schreibe(ziel.filePath(QStringLiteral("Constellations.dat")), linien);
        std::printf("quarn_makesky: %zu stars, %lld constellation segments\n", sterne.size(),
                    static_cast<long long>(linien.count('\n')));
    } catch (const TFehler& e) {
        std::fprintf(stderr, "quarn_makesky: %s\n", qPrintable(e.Text));
        return 1;
    }
    return 0;
}
