/*
 * Holds the program's settings in one object built on first use and moves them to and from an INI
 * file. Most keys are described once as bindings: a section, a key and a typed pointer into a
 * settings object, grouped in blocks that list them in file order. Loading builds each block
 * twice, once over the live settings and once over a defaults object, and pairs the entries by
 * position so that every key falls back to its default. Saving walks the same block over the live
 * settings. A few keys with special handling are read and written by hand between the blocks, and
 * the stored export folders are made absolute after loading.
 */
#include "core/Einstellungen.h"

#include "core/IniFile.h"
#include "core/Pfade.h"

#include <QDir>

#include <variant>
#include <vector>

TEinstellungen& Einstellungen()
{
    // The lambda runs once, on the first call. The two dates take the day of that call and keep it
    // until a loader overwrites them.
    static TEinstellungen settings = [] {
        TEinstellungen s;
        s.Start.NextCheckUpdate = Clock::Date();
        s.Speichern.Datum = Clock::Date();
        return s;
    }();
    return settings;
}

namespace {

// A date, kept apart from the decimals it shares its type with.
struct DateValue {
    // Not owned; it points into whichever settings object the block was built over.
    TDateTime* value;
};
// A text that is upper-cased when read and when written.
struct UpperText {
    QString* value;
};

using Target = std::variant<bool*, int*, double*, DateValue, QString*, UpperText>;

// Holds pointers into the settings object its block was built from, so it stays valid only while
// that object lives.
struct Binding {
    const char* section;
    const char* key;
    Target target;
};

// One list of keys per block, in the order the file is read and written.
std::vector<Binding> TermineUndStart(TEinstellungen& s)
{
    auto& t = s.Termine;
    auto& st = s.Start;
    // Lade builds this list once over the live settings and once over the defaults and pairs the
    // entries by index. The list must therefore have the same length, order and kinds whatever
    // values the object holds.
    return {
        {"Termine", "Medical", DateValue{&t.Medical}}, {"Termine", "LIC", DateValue{&t.LIC}},     {"Termine", "EHilfe", DateValue{&t.EHilfe}},
        {"Termine", "ZUP", DateValue{&t.ZUP}},         {"Termine", "CRM", DateValue{&t.CRM}},     {"Termine", "EMCRM", DateValue{&t.EMCRM}},
        {"Termine", "LPR", DateValue{&t.LPR}},         {"Termine", "SIM", DateValue{&t.SIM}},     {"Termine", "REF", DateValue{&t.REF}},
        {"Termine", "LC1", DateValue{&t.LC1}},         {"Termine", "LC2", DateValue{&t.LC2}},     {"Termine", "EM1", DateValue{&t.EM1}},
        {"Termine", "EM2", DateValue{&t.EM2}},
        {"Start", "Flugstd", &st.Flugstd},  {"Start", "NachtFlugstd", &st.NachtFlugstd},
        {"Start", "PIC", &st.PIC},          {"Start", "Sim", &st.Sim},
        {"Start", "Landungen", &st.Landungen}, {"Start", "NachtLand", &st.NachtLand}, {"Start", "LVO", &st.LVO},
    };
}

std::vector<Binding> Flugbuch(TEinstellungen& s)
{
    auto& f = s.Flugbuch;
    return {{"Flugbuch", "Nightstop", &f.Nightstop}, {"Flugbuch", "DEPDelay", &f.DEPDelay},
            {"Flugbuch", "ARRDelay", &f.ARRDelay},   {"Flugbuch", "BZW", &f.BZW}};
}

std::vector<Binding> User(TEinstellungen& s)
{
    auto& u = s.User;
    // The two personnel numbers are upper-cased when read and again when saved; the name fields
    // keep their case.
    return {{"User", "PKNr", UpperText{&u.PKNr}}, {"User", "CrewPKNr", UpperText{&u.CrewPKNr}},
            {"User", "Name", &u.Name}, {"User", "Vorname", &u.Vorname}};
}

std::vector<Binding> Online(TEinstellungen& s)
{
    auto& o = s.Online;
    return {{"Online", "DFU", &o.DFU},
            {"Online", "Via", &o.Via},
            {"Online", "AutoConnect", &o.AutoConnect},
            {"Online", "AutoDisconnect", &o.AutoDisconnect},
            {"Online", "LANconnect", &o.LANconnect},
            {"Online", "WWAconnect", &o.WWAconnect}};
}

std::vector<Binding> Hosts(TEinstellungen& s)
{
    auto& h = s.Hosts;
    return {{"Hosts", "Portal", &h.Portal},       {"Hosts", "Gateway", &h.Gateway},
            {"Hosts", "PortalIntern", &h.PortalIntern}, {"Hosts", "OAuth", &h.OAuth},
            {"Hosts", "API", &h.API},             {"Hosts", "Scope", &h.Scope},
            {"Hosts", "Update", &h.Update},       {"Hosts", "ClientId", &h.ClientId},
            {"Hosts", "ClientSecret", &h.ClientSecret}, {"Hosts", "CallbackPort", &h.CallbackPort}};
}

std::vector<Binding> Google(TEinstellungen& s)
{
    auto& g = s.Google;
    return {{"Google", "ApiKey", &g.ApiKey},       {"Google", "ClientId", &g.ClientId},
            {"Google", "ClientSecret", &g.ClientSecret}, {"Google", "CallbackPort", &g.CallbackPort},
            {"Google", "AuthURL", &g.AuthURL},     {"Google", "TokenURL", &g.TokenURL},
            {"Google", "ApiURL", &g.ApiURL}};
}

std::vector<Binding> Farben(TEinstellungen& s)
{
    auto& f = s.Farben;
    return {{"Farben", "Sim", &f.Sim},           {"Farben", "Urlaub", &f.Urlaub}, {"Farben", "Teilzeit", &f.Teilzeit},
            {"Farben", "EM", &f.EM},             {"Farben", "DP", &f.DP},         {"Farben", "SB", &f.SB},
            {"Farben", "OFF", &f.OFF},           {"Farben", "MED", &f.MED},       {"Farben", "Krank", &f.Krank},
            {"Farben", "UBUrlaub", &f.UBUrlaub}, {"Farben", "Sonstiges", &f.Sonstiges},
            {"Farben", "Einsatz", &f.Einsatz},   {"Farben", "Layover", &f.Layover}};
}

std::vector<Binding> AnzeigeBisPasswort(TEinstellungen& s)
{
    auto& a = s.Anzeige;
    auto& sp = s.Spesen;
    auto& d = s.Druck;
    return {
        {"Anzeige", "Bemerkung", &a.Bemerkung}, {"Anzeige", "Crew", &a.Crew},     {"Anzeige", "BZW68", &a.BZW68},
        {"Anzeige", "PIC", &a.PIC},             {"Anzeige", "LSW", &a.LSW},       {"Anzeige", "BZW", &a.BZW},
        {"Anzeige", "Muster", &a.Muster},       {"Anzeige", "Buchung", &a.Buchung}, {"Anzeige", "Hotel", &a.Hotel},
        {"Spesen", "Start", DateValue{&sp.Start}},         {"Spesen", "AbgleichAusblenden", &sp.AbgleichAusblenden},
        {"Druck", "Umlaufbegrenzung", &d.Umlaufbegrenzung}, {"Druck", "Umlaufbreite", &d.Umlaufbreite},
        {"Druck", "Umlaufhoehe", &d.Umlaufhoehe}, {"Druck", "RandOben", &d.RandOben},
        {"Druck", "RandLinks", &d.RandLinks},   {"Druck", "MitCrew", &d.MitCrew},
        {"Druck", "CrewCompact", &d.CrewCompact}, {"Druck", "Details", &d.Details},
        {"Steuern", "Steuerklasse", &s.Steuern.Steuerklasse}, {"Steuern", "Kinderfrei", &s.Steuern.Kinderfrei},
        {"Sync", "SenderIP", &s.Sync.SenderIP}, {"Sync", "IP", &s.Sync.IP},
        {"Passwort", "verdeckt", &s.Passwort.verdeckt},
    };
}

std::vector<Binding> EinstellSchalter(TEinstellungen& s)
{
    auto& e = s.Einstell;
    return {{"Einstell", "Hinweis", &e.Hinweis},       {"Einstell", "Startbild", &e.Startbild},
            {"Einstell", "Termine", &e.Termine},       {"Einstell", "Geburtstag", &e.Geburtstag},
            {"Einstell", "AutoLandung", &e.AutoLandung}, {"Einstell", "AutoUpdate", &e.AutoUpdate},
            {"Einstell", "Request", &e.Request}};
}

std::vector<Binding> Export(TEinstellungen& s)
{
    auto& x = s.Export;
    return {{"Export", "Flug", &x.Flug},         {"Export", "Schicht", &x.Schicht},   {"Export", "Sim", &x.Sim},
            {"Export", "SBRES", &x.SBRES},       {"Export", "UTK", &x.UTK},           {"Export", "OFF", &x.OFF},
            {"Export", "Geb", &x.Geb},           {"Export", "Dienst", &x.Dienst},     {"Export", "Sonst", &x.Sonst},
            {"Export", "DPAnw", &x.DPAnw},       {"Export", "OFFAnw", &x.OFFAnw},     {"Export", "NurLoesch", &x.NurLoesch},
            {"Export", "NurUTC", &x.NurUTC},     {"Export", "Pickup", &x.Pickup},     {"Export", "Crew", &x.Crew},
            {"Export", "Buchung", &x.Buchung},   {"Export", "AnAb", &x.AnAb},         {"Export", "Waehr", &x.Waehr},
            {"Export", "Hotel", &x.Hotel},       {"Export", "Typ", &x.Typ},           {"Export", "OutlKal", &x.OutlKal},
            {"Export", "GoogleKal", &x.GoogleKal}, {"Export", "ICloudKal", &x.ICloudKal},
            {"Export", "LiveKal", &x.LiveKal},   {"Export", "Excel", &x.Excel}};
}

std::vector<Binding> PathUndTipps(TEinstellungen& s)
{
    return {{"Path", "ICAL", &s.Path.ICAL},
            {"Path", "IPhone", &s.Path.IPhone},
            {"Path", "Excel", &s.Path.Excel},
            {"Path", "Text", &s.Path.Text},
            {"TipOfTheDay", "OnStart", &s.TipOfTheDay.OnStart},
            {"TipOfTheDay", "NextTipp", &s.TipOfTheDay.NextTipp}};
}

// The values a fresh start has: what reading a missing key yields.
TEinstellungen Vorgaben()
{
    // Starts from a default-constructed object and sets only what differs from it: the two dates
    // become the current day, and three export folders get a relative default.
    TEinstellungen d;
    d.Start.NextCheckUpdate = Clock::Date();
    d.Speichern.Datum = Clock::Date();
    // This relative folder is written in backslash form; ExpandProgrammPfad later resolves it
    // against the program folder.
    const QString export_ = QStringLiteral(".\\export\\");
    d.Path.ICAL = export_;
    d.Path.IPhone = export_;
    d.Path.Excel = export_;
    return d;
}

// Section and key names are plain ASCII in the tables and are converted to QString on each use.
QString Sec(const Binding& b) { return QString::fromLatin1(b.section); }
QString Key(const Binding& b) { return QString::fromLatin1(b.key); }

// Merges the lambdas into one callable, so std::visit runs the one that matches the target's
// alternative. The deduction guide below lets it be built from lambdas without naming their types.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Reads one block. A new defaults object is built on each call, so a missing key falls back to the
// value a fresh start has, not to the value that was in memory before.
void Lade(const TIniFile& ini, std::vector<Binding> (*block)(TEinstellungen&))
{
    TEinstellungen vorgaben = Vorgaben();
    const std::vector<Binding> values = block(Einstellungen());
    const std::vector<Binding> defaults = block(vorgaben);
    for (size_t i = 0; i < values.size(); ++i) {
        const Binding& b = values[i];
        // std::get on the default's target cannot fail: both lists come from the same block
        // function, so entry i holds the same alternative on both sides.
        const Target& def = defaults[i].target;
        std::visit(Overload{
                       [&](bool* v) { *v = ini.ReadBool(Sec(b), Key(b), *std::get<bool*>(def)); },
                       [&](int* v) { *v = ini.ReadInteger(Sec(b), Key(b), *std::get<int*>(def)); },
                       [&](double* v) { *v = ini.ReadFloat(Sec(b), Key(b), *std::get<double*>(def)); },
                       [&](DateValue v) { *v.value = ini.ReadDate(Sec(b), Key(b), *std::get<DateValue>(def).value); },
                       [&](QString* v) { *v = ini.ReadString(Sec(b), Key(b), *std::get<QString*>(def)); },
                       [&](UpperText v) {
                           *v.value = ini.ReadString(Sec(b), Key(b), *std::get<UpperText>(def).value).toUpper();
                       },
                   },
                   b.target);
    }
}

// Writes the live values of one block in list order; unlike Lade, it needs no defaults.
void Speicher(TIniFile& ini, std::vector<Binding> (*block)(TEinstellungen&))
{
    for (const Binding& b : block(Einstellungen())) {
        std::visit(Overload{
                       [&](bool* v) { ini.WriteBool(Sec(b), Key(b), *v); },
                       [&](int* v) { ini.WriteInteger(Sec(b), Key(b), *v); },
                       [&](double* v) { ini.WriteFloat(Sec(b), Key(b), *v); },
                       [&](DateValue v) { ini.WriteDate(Sec(b), Key(b), *v.value); },
                       [&](QString* v) { ini.WriteString(Sec(b), Key(b), *v); },
                       [&](UpperText v) {
                           *v.value = v.value->toUpper();
                           // The live value is upper-cased in memory first, so after saving the
                           // settings object holds the same text as the file.
                           ini.WriteString(Sec(b), Key(b), *v.value);
                       },
                   },
                   b.target);
    }
}

QString WithSlash(const QString& folder)
{
    // cleanPath drops a trailing slash, except for the root "/", so one is added back. Both "a/b/"
    // and "a//b/./" become "a/b/".
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

}   // namespace

QString ExpandProgrammPfad(const QString& path)
{
    // An empty setting stays empty instead of turning into the program folder.
    if (path.isEmpty())
        return path;
    QString p = path;
    // Backslashes become slashes first, so a value in the form of the default ".\\export\\" is
    // read as folders. The trailing separator is noted before cleanPath removes it.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool folder = p.endsWith(QLatin1Char('/'));
    // Relative folders count from the program folder, not from wherever the
    // program happened to be started.
    QString base = Pfade().Programm.isEmpty() ? QDir::currentPath() : Pfade().Programm;
    // Example: a program folder /opt/app and ".\\export\\" give "./export/", then
    // /opt/app/./export/, cleaned to /opt/app/export and, because it is a folder,
    // /opt/app/export/. An absolute value ignores the base.
    QString full = QDir::cleanPath(QDir(base).absoluteFilePath(p));
    if (folder)
        full = WithSlash(full);
    return full;
}

void LadeTermineUndStartwerte(const TIniFile& ini)
{
    Lade(ini, TermineUndStart);
}

void SpeicherTermineUndStartwerte(TIniFile& ini)
{
    Speicher(ini, TermineUndStart);
}

void LadeSpaltenbreiten(const TIniFile&)
{
    // The stored widths are deliberately not applied: the grid starts with
    // its own default widths in every run.
    Einstellungen().Flubu.fill(0);
}

void SpeicherSpaltenbreiten(TIniFile& ini)
{
    const QString sec = QStringLiteral("Flubu");
    // Writes kopf as 1, then col0 to col18 from the first 19 entries of Flubu. Because loading
    // zeroes them, they are written as zero unless something has set them since.
    ini.WriteInteger(sec, QStringLiteral("kopf"), 1);
    for (int i = 0; i < 19; ++i)
        ini.WriteInteger(sec, QStringLiteral("col%1").arg(i), Einstellungen().Flubu[static_cast<size_t>(i)]);
}

void LadeUebrigeEinstellungen(const TIniFile& ini)
{
    TEinstellungen& s = Einstellungen();
    // Blocks and hand-read keys are mixed in a fixed order, and the save function below follows
    // largely the same order.
    Lade(ini, Flugbuch);
    Lade(ini, User);
    Lade(ini, Online);
    // Any stored Via below cViaGateway is replaced by cViaPortal, so the next save writes
    // cViaPortal in its place.
    if (s.Online.Via < cViaGateway)
        s.Online.Via = cViaPortal;
    // LangCrew is saved but never read back: every load starts with it false.
    s.Online.LangCrew = false;
    // The Speichern keys and the single keys below belong to no block, so each is read by hand
    // with its own default.
    s.Speichern.Datum = ini.ReadDate(QStringLiteral("Speichern"), QStringLiteral("Datum"), Clock::Date());
    s.Speichern.Pfad = ini.ReadString(QStringLiteral("Speichern"), QStringLiteral("Pfad"), QString());
    Lade(ini, Farben);
    Lade(ini, AnzeigeBisPasswort);
    Lade(ini, EinstellSchalter);
    s.Start.NextCheckUpdate = ini.ReadDate(QStringLiteral("Start"), QStringLiteral("NextCheckUpdate"), Clock::Date());
    // LastCheck falls back to 0, not to the current day like the other dates here.
    s.MyDocument.LastCheck = ini.ReadDate(QStringLiteral("MyDocument"), QStringLiteral("LastCheck"), 0);
    s.Einstell.Skin = ini.ReadString(QStringLiteral("Einstell"), QStringLiteral("Skin"), QString());
    s.Erde.Sterne = ini.ReadBool(QStringLiteral("Erde"), QStringLiteral("Sterne"), true);
    Lade(ini, Export);
    Lade(ini, PathUndTipps);
    Lade(ini, Hosts);
    Lade(ini, Google);
    // Because the folders are expanded after loading, memory holds absolute folders with forward
    // slashes, and the next save writes them that way.
    s.Path.ICAL = ExpandProgrammPfad(s.Path.ICAL);
    s.Path.IPhone = ExpandProgrammPfad(s.Path.IPhone);
    s.Path.Excel = ExpandProgrammPfad(s.Path.Excel);
    LadeSpaltenbreiten(ini);
}

void SpeicherUebrigeEinstellungen(TIniFile& ini)
{
    TEinstellungen& s = Einstellungen();
    // Column widths are saved first here, while loading handles them last.
    SpeicherSpaltenbreiten(ini);
    Speicher(ini, Flugbuch);
    Speicher(ini, User);
    Speicher(ini, Online);
    ini.WriteBool(QStringLiteral("Online"), QStringLiteral("LangCrew"), s.Online.LangCrew);
    // The default backup folder is stored as an empty value.
    const bool standard = s.Speichern.Pfad.isEmpty() || WithSlash(s.Speichern.Pfad) == WithSlash(Pfade().Backup);
    // Comparing through WithSlash ignores a trailing slash and redundant parts, so "/data/Backup"
    // and "/data/Backup/" both count as the backup folder and are stored as an empty value.
    ini.WriteString(QStringLiteral("Speichern"), QStringLiteral("Pfad"), standard ? QString() : s.Speichern.Pfad);
    ini.WriteDate(QStringLiteral("Speichern"), QStringLiteral("Datum"), s.Speichern.Datum);
    Speicher(ini, Farben);
    Speicher(ini, AnzeigeBisPasswort);
    Speicher(ini, EinstellSchalter);
    ini.WriteString(QStringLiteral("Einstell"), QStringLiteral("Skin"), s.Einstell.Skin);
    ini.WriteBool(QStringLiteral("Erde"), QStringLiteral("Sterne"), s.Erde.Sterne);
    // gestartet is reset to 0 on every save and is not read by the loaders here.
    ini.WriteInteger(QStringLiteral("Programm"), QStringLiteral("gestartet"), 0);
    ini.WriteDate(QStringLiteral("Start"), QStringLiteral("NextCheckUpdate"), s.Start.NextCheckUpdate);
    ini.WriteDate(QStringLiteral("MyDocument"), QStringLiteral("LastCheck"), s.MyDocument.LastCheck);
    Speicher(ini, Export);
    Speicher(ini, PathUndTipps);
    Speicher(ini, Hosts);
    Speicher(ini, Google);
}
