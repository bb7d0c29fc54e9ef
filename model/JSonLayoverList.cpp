/*
 * Loads the layover destinations index into headers. LoadFromFile turns the file's bytes into text
 * through LayoverDateiText and passes it to LoadJson. LoadJson adds one header per "response"
 * element through NewItem.
 */
#include "model/JSonLayoverList.h"

#include "model/APILayover.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TJSonLayHeader* TJSonLayoverList::NewItem()
{
    auto* h = new TJSonLayHeader;
    Add(h);
    return h;
}

bool TJSonLayoverList::LoadFromFile(const QString& aFilename)
{
    QFile f(aFilename);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = LayoverDateiText(f.readAll());
    // A blank file counts as success with nothing added, which callers can tell apart from an
    // unreadable file (false).
    if (text.trimmed().isEmpty())
        return true;
    return LoadJson(text);
}

bool TJSonLayoverList::LoadJson(const QString& aText)
{
    QJsonParseError fehler;
    const QJsonDocument doc = QJsonDocument::fromJson(aText.toUtf8(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("response")).toArray()) {
        const QJsonObject o = v.toObject();
        TJSonLayHeader* h = NewItem();
        h->IATA = o.value(QStringLiteral("code")).toString();
        h->ID = o.value(QStringLiteral("_id")).toString();
        const QDateTime d = QDateTime::fromString(o.value(QStringLiteral("updateDate")).toString(), Qt::ISODateWithMs);
        // An update date that is missing or fails to parse becomes 0, and the element is still
        // kept.
        h->UDate = d.isValid() ? FromQDateTime(d.toLocalTime()) : 0;
    }
    return true;
}
