#pragma once
// The document of one destination of the layover service ("<IATA>.json"):
// entries of a category, each with sections, each with tags.
//
//   {"response":[{"category":"arrival_LH","rating":4,"ratingCount":12,
//                 "sections":[{"title":"Einreise","description":"Pass/nVisum",
//                              "tags":[{"key":"phone","value":"+1 555"}]}]}],
//    "servertime":"2024-06-15T10:00:00Z"}
//
//   tag.ToString()      "phone: +1 555"
//   section.ToString()  "Einreise\r\nPass/nVisum\r\nphone: +1 555\r\n"
//   entry.ToString()    the sections' texts, each followed by CR LF
//
// Flags of the service come as JSON true/false or as strings; both read as
// the strings "true" and "false". Numbers read as floating-point values.
// Keys not listed in the classes are ignored. A document is read as UTF-8
// (a byte-order mark is honoured, Windows-1252 only when the bytes are no
// UTF-8), so every text is real text.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

#include "model/LayCategorieList.h"

class TTagsClass {
public:
    QString defaultInfo;
    QString key;
    double sortId = 0;
    QString value;

    QString ToString() const;
    QJsonObject ToJson() const;
    QString ToJsonString() const;
    static std::unique_ptr<TTagsClass> FromJson(const QJsonObject& o);
    static std::unique_ptr<TTagsClass> FromJsonString(const QString& s);
};

class TSectionsClass {
public:
    QString title;
    QString description;
    double sectionId = 0;
    std::vector<std::unique_ptr<TTagsClass>> tags;

    QString ToString() const;
    QJsonObject ToJson() const;
    QString ToJsonString() const;
    static std::unique_ptr<TSectionsClass> FromJson(const QJsonObject& o);
    static std::unique_ptr<TSectionsClass> FromJsonString(const QString& s);
};

class TEntryClass {
public:
    double v = 0;      // "__v"
    QString id;        // "_id"
    QString category;
    QString createdBy;
    QString createdRole;
    QString destinationId;
    QString editDate;
    QString editRole;
    QString editBy;
    QString provider;
    double rating = 0;
    double ratingCount = 0;
    std::vector<std::unique_ptr<TSectionsClass>> sections;
    QString type;
    QString updateDate;

    QString ToString() const;
    QJsonObject ToJson() const;
    QString ToJsonString() const;
    static std::unique_ptr<TEntryClass> FromJson(const QJsonObject& o);
    static std::unique_ptr<TEntryClass> FromJsonString(const QString& s);
};

class TAPILayover {
public:
    std::vector<std::unique_ptr<TEntryClass>> response;
    QString servertime;

    // The entries of exactly that category, in document order (not owned).
    std::vector<TEntryClass*> GetEntry(const QString& aCat) const;
    // Refilled from the entries on every call.
    const TLayCategorieList& Categories() const;

    QJsonObject ToJson() const;
    QString ToJsonString() const;
    // EQuarnException with a German message when the text is no JSON object.
    static std::unique_ptr<TAPILayover> FromJsonString(const QString& s);
    // Reads the file; a copy of the text goes to "testlis.json" in the
    // temporary folder for a look at what the service sent. EQuarnException
    // when the file cannot be read or is no complete JSON document.
    static std::unique_ptr<TAPILayover> LoadFromFile(const QString& aFilename);

private:
    mutable TLayCategorieList FCategories;
};

// The text of a layover file: UTF-8 unless a mark or the bytes say otherwise.
QString LayoverDateiText(const QByteArray& bytes);
