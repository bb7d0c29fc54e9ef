/*
 * Runs the external pdftohtml converter on one PDF and turns its XML into a TPdfDokument of pages,
 * fonts and positioned text. Konvertiere checks the file, finds the converter through Konverter,
 * runs it into a fresh temporary folder under the time limit, and turns every failure into a
 * German message through Setze. LadeXml then reads the written XML, and LiesSeite reads each
 * page's children. The converter folder and the time limit live in function-local statics that
 * every call shares, so SetPDFPath and SetZeitlimit affect all later conversions.
 */
#include "import/PDFImport.h"

#include "core/FormatSettings.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(lcPdf, "quarn.import.pdf")

namespace {

// Shared by SetPDFPath, PDFPath and Konverter; while it stays empty only the system search path is
// used.
QString& PdfFolder()
{
    static QString folder;
    return folder;
}

// Starts at 60000 ms and is read twice per conversion: once for the wait and once for the timeout
// message.
int& Zeitlimit()
{
    static int ms = 60 * 1000;
    return ms;
}

// A missing attribute yields empty text, so toInt fails and the default comes back, as does text
// such as "abc": size="abc" gives -1.
int Zahl(const QXmlStreamAttributes& a, QLatin1String name, int vorgabe)
{
    bool ok = false;
    const int n = a.value(name).toInt(&ok);
    return ok ? n : vorgabe;
}

QString Text(const QXmlStreamAttributes& a, QLatin1String name)
{
    return a.value(name).toString();
}

// Reads the children of the page element the reader stands on, until that page's end tag ends the
// loop.
void LiesSeite(QXmlStreamReader& xml, TPdfSeite& seite)
{
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("fontspec")) {
            TPdfFontspec f;
            f.id = Zahl(a, QLatin1String("id"), -1);
            f.size = Zahl(a, QLatin1String("size"), -1);
            f.family = Text(a, QLatin1String("family"));
            f.color = Text(a, QLatin1String("color"));
            f.weight = Text(a, QLatin1String("weight"));
            f.style = Text(a, QLatin1String("style"));
            seite.Elemente.emplace_back(std::move(f));
            // Moves the reader onto the fontspec's end tag so that the next readNextStartElement
            // finds the next sibling.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("text")) {
            TPdfText t;
            t.top = Zahl(a, QLatin1String("top"), 0);
            t.left = Zahl(a, QLatin1String("left"), 0);
            t.height = Zahl(a, QLatin1String("height"), 0);
            t.font = Zahl(a, QLatin1String("font"), 0);
            // With IncludeChildElements the text inside <b> and <i> is kept while their tags are
            // dropped, so "<b>BCRL</b>" gives "BCRL". This also leaves the reader on the end tag,
            // so no skip is needed.
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            seite.Elemente.emplace_back(std::move(t));
        } else {
            // Any other element, with all its content, is passed over.
            xml.skipCurrentElement();
        }
    }
}

QString Name(const QString& aFileName)
{
    return QFileInfo(aFileName).fileName();
}

// What the converter's exit code says about the file (poppler: 1 the file
// could not be opened, 3 its permissions forbid copying the text).
QString ExitMeldung(int code, const QString& aFileName)
{
    switch (code) {
    case 1:
        return QStringLiteral("Die Datei %1 ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort "
                              "verschlüsselt). Es wurde nichts übernommen.").arg(Name(aFileName));
    case 3:
        return QStringLiteral("Die Datei %1 ist geschützt: ihr Text darf nicht gelesen werden. Es wurde nichts "
                              "übernommen.").arg(Name(aFileName));
    default:
        return QStringLiteral("Der PDF-Konverter konnte die Datei %1 nicht lesen (Fehler %2). Es wurde nichts "
                              "übernommen.").arg(Name(aFileName)).arg(code);
    }
}

// Every message is logged, even when the caller passes no aFehler.
void Setze(QString* aFehler, const QString& text)
{
    qCInfo(lcPdf) << text;
    if (aFehler)
        *aFehler = text;
}

}   // namespace

void TPDFImport::SetPDFPath(const QString& folder)
{
    PdfFolder() = folder;
}

QString TPDFImport::PDFPath()
{
    return PdfFolder();
}

void TPDFImport::SetZeitlimit(int ms)
{
    Zeitlimit() = ms;
}

QString TPDFImport::Konverter()
{
    // An executable "pdftohtml" in the configured folder wins over one on the search path.
    if (!PdfFolder().isEmpty()) {
        const QFileInfo eigener(QDir(PdfFolder()).filePath(QStringLiteral("pdftohtml")));
        if (eigener.isFile() && eigener.isExecutable())
            return eigener.absoluteFilePath();
    }
    // Empty when the program is not on the search path; Konvertiere reports that as not installed.
    return QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
}

std::unique_ptr<TPdfDokument> TPDFImport::PDFtoXMLDoc(const QString& aFileName, QString* aFehler)
{
    return Konvertiere(aFileName, false, aFehler);
}

std::unique_ptr<TPdfDokument> TPDFImport::PDFtoXMLDocDetail(const QString& aFileName, QString* aFehler)
{
    return Konvertiere(aFileName, true, aFehler);
}

std::unique_ptr<TPdfDokument> TPDFImport::Konvertiere(const QString& aFileName, bool aDetail, QString* aFehler)
{
    const QFileInfo pdf(aFileName);
    // Checked before anything is started, so a missing file never reaches the converter.
    if (!pdf.isFile()) {
        Setze(aFehler, QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(aFileName));
        return nullptr;
    }
    const QString programm = Konverter();
    if (programm.isEmpty()) {
        Setze(aFehler, QStringLiteral("Der PDF-Konverter pdftohtml (Paket poppler-utils) ist nicht installiert; "
                                      "die Datei %1 kann nicht gelesen werden.").arg(Name(aFileName)));
        return nullptr;
    }

    // A folder of its own below temp/: the user's folder stays untouched and
    // two conversions never share an output file.
    const QString basis = !Pfade().Temp.isEmpty() && QDir(Pfade().Temp).exists() ? Pfade().Temp : QDir::tempPath();
    // The folder and the XML file in it are removed when ordner goes out of scope. That happens on
    // return, after readAll has taken the content.
    QTemporaryDir ordner(QDir(basis).filePath(QStringLiteral("pdf-XXXXXX")));
    if (!ordner.isValid()) {
        Setze(aFehler, QStringLiteral("Für die Datei %1 ließ sich kein temporärer Ordner anlegen.").arg(Name(aFileName)));
        return nullptr;
    }
    const QString xmlDatei = ordner.filePath(QStringLiteral("seiten.xml"));

    QStringList args{QStringLiteral("-xml"), QStringLiteral("-q"), QStringLiteral("-i")};
    if (aDetail)
        args << QStringLiteral("-nomerge");
    // The absolute name starts with "/": a file called "-x.pdf" is no option.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf.absoluteFilePath() << xmlDatei;

    QProcess p;
    // Both channels go to the null device, so the converter's chatter is never read and cannot
    // fill a pipe.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programm, args);
    if (!p.waitForStarted()) {
        Setze(aFehler, QStringLiteral("Der PDF-Konverter %1 ließ sich nicht starten; die Datei %2 wurde nicht "
                                      "gelesen.").arg(programm, Name(aFileName)));
        return nullptr;
    }
    // On timeout the process is killed and given up to 5 s to end before QProcess is destroyed.
    if (!p.waitForFinished(Zeitlimit())) {
        p.kill();
        p.waitForFinished(5000);
        // The limit is shown in seconds with a German decimal comma: 1500 ms reads "1,5".
        Setze(aFehler, QStringLiteral("Der PDF-Konverter hat die Datei %1 nicht in %2 Sekunden gelesen und wurde "
                                      "abgebrochen.").arg(Name(aFileName), GermanLocale().toString(Zeitlimit() / 1000.0)));
        return nullptr;
    }
    // The crash check comes first because the exit code means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit) {
        Setze(aFehler, QStringLiteral("Der PDF-Konverter ist beim Lesen der Datei %1 abgestürzt.").arg(Name(aFileName)));
        return nullptr;
    }
    if (p.exitCode() != 0) {
        Setze(aFehler, ExitMeldung(p.exitCode(), aFileName));
        return nullptr;
    }
    QFile xml(xmlDatei);
    // A zero exit code with no readable output file still counts as a failure.
    if (!xml.open(QIODevice::ReadOnly)) {
        Setze(aFehler, QStringLiteral("Der PDF-Konverter hat für die Datei %1 nichts geschrieben.").arg(Name(aFileName)));
        return nullptr;
    }
    try {
        // LadeXml throws for unreadable XML; the exception becomes a message here, so Konvertiere
        // itself never throws it.
        return std::make_unique<TPdfDokument>(LadeXml(xml.readAll()));
    } catch (const EQuarnException& e) {
        Setze(aFehler, QStringLiteral("Die Datei %1 ließ sich nicht lesen: %2").arg(Name(aFileName), e.Message()));
        return nullptr;
    }
}

// Parses from a copy, because dropping the DOCTYPE line changes the bytes.
TPdfDokument TPDFImport::LadeXml(const QByteArray& xmlText)
{
    QByteArray text = xmlText;
    // For "<?xml ...>\n<!DOCTYPE ...>\n<pdf2xml>" the removal starts after the first '\n' and
    // takes ende2 - ende1 bytes. That is the second line with its own '\n', so "<pdf2xml>" follows
    // the first line directly.
    const qsizetype ende1 = text.indexOf('\n');
    if (ende1 >= 0) {
        const qsizetype ende2 = text.indexOf('\n', ende1 + 1);
        if (ende2 >= 0 && text.mid(ende1 + 1, 5) == "<!DOC")
            text.remove(ende1 + 1, ende2 - ende1);
    }

    TPdfDokument doc;
    QXmlStreamReader xml(text);
    // This first call enters the root element; the loop below reads only its direct children.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("page")) {
                TPdfSeite seite;
                // A page without a usable number attribute gets 0.
                seite.number = Zahl(xml.attributes(), QLatin1String("number"), 0);
                LiesSeite(xml, seite);
                doc.Seiten.push_back(std::move(seite));
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Reports the line where reading stopped; pages read before the error are discarded with doc.
    if (xml.hasError())
        throw EQuarnConvertError(QStringLiteral("XML-Fehler in Zeile %1: %2")
                                     .arg(xml.lineNumber())
                                     .arg(xml.errorString()));
    return doc;
}
