#pragma once
// Settings files in the Windows INI form, read and written as Windows does:
// section and key names are matched without regard to case, the order of
// sections and keys is kept, and values are taken verbatim (surrounding
// blanks aside):
//
//   [PUFB]
//   Kurzfaktor=1,1
//   [Main\props]
//   Panel1_Height=180
//
// Lines that are no key (comments, odd text) stay where they are. The file is
// read when the object is made and written by UpdateFile, through a temporary
// file that replaces the old one only when it was written whole.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }
    // False when an existing file could not be read.
    bool IsReadable() const { return m_readable; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteDate(const QString& section, const QString& key, TDateTime value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;   // the key names
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the file (Windows-1252, or UTF-8 with its mark where needed, CRLF).
    bool UpdateFile();
    bool Modified() const { return m_modified; }

    QString ToText() const;
    void SetText(const QString& text);

private:
    struct Line {
        QString key;     // empty for a line that is no key
        QString value;   // the value, or the whole line when there is no key
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    const Line* FindLine(const QString& section, const QString& key) const;

    QString m_fileName;
    std::vector<Section> m_sections;   // a first section without name holds lines before any header
    bool m_readable = true;
    bool m_modified = false;
};
