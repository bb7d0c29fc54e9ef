/*
 * Reads and writes the layover document of one destination as a tree of owned objects: document,
 * entries, sections, tags. Local Text and Zahl accept a value as either string or number. Objekt
 * parses the text and throws EQuarnException on bad input, and Liste and ListeJson move between
 * JSON arrays and vectors of unique_ptr. LoadFromFile decodes the file bytes through TextCodec,
 * writes a copy to the temporary folder, parses the text, and adds the file name to any parse
 * error.
 */
#include "model/APILayover.h"

#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A flag of the service may come as a JSON literal; the fields are strings.
QString Text(const QJsonObject& o, const char* key)
{
    // A boolean becomes "true" or "false". A number goes through QString::number's default format,
    // so 4 gives "4", 2.5 gives "2.5" and 1234567 gives "1.23457e+06". Any other non-string value
    // gives an empty text.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toDouble());
    return v.toString();
}

double Zahl(const QJsonObject& o, const char* key)
{
    // A quoted number such as "12" is read as 12. Text that is not a number, and values that are
    // neither string nor number, give 0.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString().toDouble();
    return v.toDouble();
}

template<class T>
void Liste(const QJsonObject& o, const char* key, std::vector<std::unique_ptr<T>>& ziel)
{
    // Array elements that are not objects are skipped, so they add no entry, section or tag. A
    // missing key gives an empty array and leaves ziel unchanged.
    for (const QJsonValue& v : o.value(QLatin1String(key)).toArray())
        if (v.isObject())
            ziel.push_back(T::FromJson(v.toObject()));
}

template<class T>
QJsonArray ListeJson(const std::vector<std::unique_ptr<T>>& liste)
{
    QJsonArray a;
    // Elements are written in vector order. Each one owns its nested lists, which ToJson writes
    // recursively.
    for (const auto& e : liste)
        a.append(e->ToJson());
    return a;
}

QJsonObject Objekt(const QString& s)
{
    QJsonParseError fehler;
    // fehler.offset counts into the UTF-8 bytes passed here, not into the QString characters.
    const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &fehler);
    // Text that parses but is not an object, such as a top-level array, is refused here as well.
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        throw EQuarnException(QStringLiteral("Das Layover-Dokument ist unvollständig oder kein JSON (Zeichen %1: %2).")
                                  .arg(fehler.offset)
                                  .arg(fehler.errorString()));
    return doc.object();
}

QString JsonText(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}   // namespace

QString LayoverDateiText(const QByteArray& bytes)
{
    return TextCodec::Decode(bytes);
}

// ---- tag ----

QString TTagsClass::ToString() const
{
    return key + QStringLiteral(": ") + value;
}

QJsonObject TTagsClass::ToJson() const
{
    return {{QStringLiteral("defaultInfo"), defaultInfo},
            {QStringLiteral("key"), key},
            {QStringLiteral("sortId"), sortId},
            {QStringLiteral("value"), value}};
}

// The Compact form comes from JsonText, which all four classes share.
QString TTagsClass::ToJsonString() const { return JsonText(ToJson()); }

std::unique_ptr<TTagsClass> TTagsClass::FromJson(const QJsonObject& o)
{
    auto t = std::make_unique<TTagsClass>();
    t->defaultInfo = Text(o, "defaultInfo");
    t->key = Text(o, "key");
    t->sortId = Zahl(o, "sortId");
    t->value = Text(o, "value");
    return t;
}

std::unique_ptr<TTagsClass> TTagsClass::FromJsonString(const QString& s) { return FromJson(Objekt(s)); }

// ---- section ----

QString TSectionsClass::ToString() const
{
    // Title and description each end with CR LF even when empty, so a section with no text and no
    // tags still gives "\r\n\r\n".
    QString s = title + kCRLF + description + kCRLF;
    for (const auto& t : tags)
        s += t->ToString() + kCRLF;
    return s;
}

QJsonObject TSectionsClass::ToJson() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("description"), description},
            {QStringLiteral("sectionId"), sectionId},
            {QStringLiteral("tags"), ListeJson(tags)}};
}

QString TSectionsClass::ToJsonString() const { return JsonText(ToJson()); }

std::unique_ptr<TSectionsClass> TSectionsClass::FromJson(const QJsonObject& o)
{
    auto s = std::make_unique<TSectionsClass>();
    s->title = Text(o, "title");
    s->description = Text(o, "description");
    s->sectionId = Zahl(o, "sectionId");
    Liste(o, "tags", s->tags);
    return s;
}

std::unique_ptr<TSectionsClass> TSectionsClass::FromJsonString(const QString& s) { return FromJson(Objekt(s)); }

// ---- entry ----

QString TEntryClass::ToString() const
{
    // Each section's text already ends in CR LF, and one more is added, so sections are separated
    // by an empty line.
    QString s;
    for (const auto& sec : sections)
        s += sec->ToString() + kCRLF;
    return s;
}

QJsonObject TEntryClass::ToJson() const
{
    // "__v" and "_id" map to the fields v and id, because C++ names cannot be spelled as the JSON
    // keys are.
    return {{QStringLiteral("__v"), v},
            {QStringLiteral("_id"), id},
            {QStringLiteral("category"), category},
            {QStringLiteral("createdBy"), createdBy},
            {QStringLiteral("createdRole"), createdRole},
            {QStringLiteral("destinationId"), destinationId},
            {QStringLiteral("editDate"), editDate},
            {QStringLiteral("editRole"), editRole},
            {QStringLiteral("editBy"), editBy},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("rating"), rating},
            {QStringLiteral("ratingCount"), ratingCount},
            {QStringLiteral("sections"), ListeJson(sections)},
            {QStringLiteral("type"), type},
            {QStringLiteral("updateDate"), updateDate}};
}

QString TEntryClass::ToJsonString() const { return JsonText(ToJson()); }

std::unique_ptr<TEntryClass> TEntryClass::FromJson(const QJsonObject& o)
{
    auto e = std::make_unique<TEntryClass>();
    e->v = Zahl(o, "__v");
    e->id = Text(o, "_id");
    e->category = Text(o, "category");
    e->createdBy = Text(o, "createdBy");
    e->createdRole = Text(o, "createdRole");
    e->destinationId = Text(o, "destinationId");
    e->editDate = Text(o, "editDate");
    e->editRole = Text(o, "editRole");
    e->editBy = Text(o, "editBy");
    e->provider = Text(o, "provider");
    e->rating = Zahl(o, "rating");
    e->ratingCount = Zahl(o, "ratingCount");
    Liste(o, "sections", e->sections);
    e->type = Text(o, "type");
    e->updateDate = Text(o, "updateDate");
    return e;
}

std::unique_ptr<TEntryClass> TEntryClass::FromJsonString(const QString& s) { return FromJson(Objekt(s)); }

// ---- document ----

std::vector<TEntryClass*> TAPILayover::GetEntry(const QString& aCat) const
{
    // The category is compared exactly and case-sensitively. The pointers belong to response and
    // stay usable only while response is not changed.
    std::vector<TEntryClass*> r;
    for (const auto& e : response)
        if (e->category == aCat)
            r.push_back(e.get());
    return r;
}

const TLayCategorieList& TAPILayover::Categories() const
{
    // FCategories is mutable so that this const method can refill it. The returned reference is to
    // that member, which the next call clears and refills.
    FCategories.clear();
    // There is one append per entry, in document order.
    for (const auto& e : response)
        FCategories.append(e->category);
    return FCategories;
}

QJsonObject TAPILayover::ToJson() const
{
    return {{QStringLiteral("response"), ListeJson(response)}, {QStringLiteral("servertime"), servertime}};
}

QString TAPILayover::ToJsonString() const { return JsonText(ToJson()); }

std::unique_ptr<TAPILayover> TAPILayover::FromJsonString(const QString& s)
{
    // Parsing comes first, so bad text throws before any object is built.
    const QJsonObject o = Objekt(s);
    auto l = std::make_unique<TAPILayover>();
    Liste(o, "response", l->response);
    l->servertime = Text(o, "servertime");
    return l;
}

std::unique_ptr<TAPILayover> TAPILayover::LoadFromFile(const QString& aFilename)
{
    QFile f(aFilename);
    // This error carries the full path given by the caller, while a parse error below carries only
    // the file name.
    if (!f.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Das Layover-Dokument \"%1\" kann nicht gelesen werden.").arg(aFilename));
    // The bytes are decoded before parsing, so the copy below and the parser see the same text.
    const QString text = LayoverDateiText(f.readAll());
    if (!Pfade().Temp.isEmpty() && QDir(Pfade().Temp).exists()) {
        // Only a copy to look at: no need to wait for the disk.
        QFile kopie(QDir(Pfade().Temp).filePath(QStringLiteral("testlis.json")));
        // The copy is skipped when the file cannot be opened, and the result of write is not
        // checked. Loading goes on either way.
        if (kopie.open(QIODevice::WriteOnly | QIODevice::Truncate))
            kopie.write(text.toUtf8());
    }
    try {
        return FromJsonString(text);
    } catch (const EQuarnException& e) {
        // The message names only the file, as in "Layover-Dokument \"FRA.json\": ...", and keeps
        // the parser's text after it.
        throw EQuarnException(QStringLiteral("Layover-Dokument \"%1\": %2").arg(QFileInfo(aFilename).fileName(), e.Message()));
    }
}
