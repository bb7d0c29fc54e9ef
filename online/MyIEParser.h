#pragma once
// The element walk: a page (a text or a saved file) parsed into gumbo's tree
// (HtmlDokument.h) and handed on element by element, in document order, parent before child.
// Page parsers decide by tag and class what an element means; they never
// look at the HTML text themselves.
//
//   TMyIEParser p;
//   p.SetOnElement([](TMyIEParser&, const TElementInfo& e) { ... });
//   p.Parsefile("Delay240702_LH400_FRA.htm");   HTML, HEAD, BODY, TABLE, ...
//
// A saved page with a byte-order mark is read in the encoding it marks, one
// without as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise; a
// <meta charset> is not looked at. An empty file reports nothing.
//
// The tag tests compare TagName with their tag text without regard to ASCII
// letter case: IsTableData is true for "td" and "TD", IsTable false for
// "TBODY"; a test whose text holds a blank ("INPUT type=button") matches no
// element the walk reports.

#include "online/ElementInfo.h"

#include <QString>

#include <functional>
#include <vector>

// X(test name, tag text)
#define QUARN_TAG_TESTS(X) \
    X(IsCommentB, "!") X(IsDocumentType, "!DOCTYPE") X(IsAnchor, "A") X(IsAcronym, "ACRONYM") \
    X(IsAddress, "ADDRESS") X(IsApplet, "APPLET") X(IsArea, "AREA") X(IsAttribute, "Attribute") \
    X(IsBoldText, "B") X(IsBaseURL, "BASE") X(IsBaseFont, "BASEFONT") X(IsBDO, "BDO") X(IsBGSound, "BGSOUND") \
    X(IsBig, "BIG") X(IsBlockQuote, "BLOCKQUOTE") X(IsBody, "BODY") X(IsBR, "BR") X(IsButton, "BUTTON") \
    X(IsCaption, "CAPTION") X(IsCenter, "CENTER") X(IsCitation, "CITE") X(IsCode, "CODE") \
    X(IsColumnDefaults, "COL") X(IsColumnGroup, "COLGROUP") X(IsCommentA, "COMMENT") \
    X(IsDefinitionData, "DD") X(IsDeletedText, "DEL") X(IsDefiningInstance, "DFN") X(IsDirectoryList, "DIR") \
    X(IsDivision, "DIV") X(IsDefinitionList, "DL") X(IsDefinitionTerm, "DT") X(IsEmphasizedText, "EM") \
    X(IsEmbeddedDocument, "EMBED") X(IsFieldSet, "FIELDSET") X(IsFont, "FONT") X(IsForm, "FORM") \
    X(IsFrame, "FRAME") X(IsFrameSet, "FRAMESET") X(IsHeaderLevel1, "H1") X(IsHeaderLevel2, "H2") \
    X(IsHeaderLevel3, "H3") X(IsHeaderLevel4, "H4") X(IsHeaderLevel5, "H5") X(IsHeaderLevel6, "H6") \
    X(IsHead, "HEAD") X(IsHorizontalRule, "HR") X(IsDocumentA, "HTML") X(IsItalicText, "I") \
    X(IsInlineFrame, "IFRAME") X(IsImage, "IMG") X(IsInput, "INPUT") X(IsInputButton, "INPUT type=button") \
    X(IsInputCheckBox, "INPUT type=checkbox") X(IsInputFile, "INPUT type=file") \
    X(IsInputHidden, "INPUT type=hidden") X(IsInputImage, "INPUT type=image") \
    X(IsInputPassword, "INPUT type=password") X(IsInputRadio, "INPUT type=radio") \
    X(IsInputReset, "INPUT type=reset") X(IsInputSubmit, "INPUT type=submit") \
    X(IsInputText, "INPUT type=text") X(IsInsertedText, "INS") X(IsInputDialog, "ISINDEX") \
    X(IsKeyboardText, "KBD") X(IsLabel, "LABEL") X(IsLegend, "LEGEND") X(IsListItem, "LI") X(IsLink, "LINK") \
    X(IsListing, "LISTING") X(IsMap, "MAP") X(IsMarquee, "MARQUEE") X(IsMenu, "MENU") X(IsMetaData, "META") \
    X(IsNextId, "NEXTID") X(IsNonBreakingText, "NOBR") X(IsNoFrames, "NOFRAMES") X(IsNoScript, "NOSCRIPT") \
    X(IsObject, "OBJECT") X(IsOrderedList, "OL") X(IsOptions, "OPTION") X(IsParagraph, "P") \
    X(IsParameter, "PARAM") X(IsPlaintext, "PLAINTEXT") X(IsPreformattedText, "PRE") X(IsQuotation, "Q") \
    X(IsRubyText, "RT") X(IsRuby, "RUBY") X(IsStrikeThroughTextA, "S") X(IsCodeSample, "SAMP") \
    X(IsScript, "SCRIPT") X(IsSelection, "SELECT") X(IsSmallText, "SMALL") X(IsTextContainer, "SPAN") \
    X(IsStrikeThroughTextB, "STRIKE") X(IsStrongText, "STRONG") X(IsStyle, "STYLE") \
    X(IsSubscriptText, "SUB") X(IsSuperscriptText, "SUP") X(IsTable, "TABLE") X(IsTableBody, "TBODY") \
    X(IsTableData, "TD") X(IsTextArea, "TEXTAREA") X(IsTableFooter, "TFOOT") \
    X(IsTableColumnHeader, "TH") X(IsTableHeader, "THEAD") X(IsTitle, "TITLE") X(IsTableRow, "TR") \
    X(IsTableText, "TT") X(IsTextNode, "TextNode") X(IsTextRange, "TextRange") \
    X(IsTextRectangle, "TextRectangle") X(IsUnderlinedText, "U") X(IsUnorderedList, "UL") \
    X(IsVariableText, "VAR") X(IsWordBreak, "WBR") X(IsXMLDataIsland, "XML") X(IsExampleText, "XMP") \
    X(IsClientInformation, "clientInformation") X(IsClipboardData, "clipboardData") \
    X(IsCurrentStyleA, "currentStyle") X(IsCustom, "custom") X(IsDataTransfer, "dataTransfer") \
    X(IsDefaults, "defaults") X(IsDocumentB, "document") X(IsEvent, "event") X(IsExternalObject, "external") \
    X(IsHistory, "history") X(IsLocation, "location") X(IsNameSpace, "namespace") X(IsNavigator, "navigator") \
    X(IsPage, "page") X(IsPopup, "popup") X(IsRule, "rule") X(IsRuntimeStyle, "runtimeStyle") \
    X(IsScreen, "screen") X(IsActiveSelection, "selection") X(IsCurrentStyleB, "style") \
    X(IsStyleSheet, "styleSheet") X(IsUserProfile, "userProfile") X(IsWindow, "window")

class TMyIEParser {
public:
    // The sender is the walk itself; its All() holds every element reported so far.
    using TOnElement = std::function<void(TMyIEParser& aSender, const TElementInfo& aElement)>;

    TMyIEParser() = default;

    // The document to parse.
    QString Html;

    void SetOnElement(TOnElement value) { FOnElement = std::move(value); }
    // Parses Html and reports every element; the address is not used (a
    // saved page is read with Parsefile).
    void Parse(const QString& aAddress = QString());
    // Reads the file into Html and parses it when it is not empty.
    // EQuarnException (German message) when the file cannot be read.
    void Parsefile(const QString& aUrl);
    // The elements of the last parsed document, indexed by SourceIndex.
    const std::vector<TElementInfo>& All() const { return FAll; }

    // A saved page's text (see above).
    static QString LiesSeite(const QString& aFileName);

    static bool IsTag(const TElementInfo& e, const char* tag);
#define QUARN_TAG_TEST_DECL(name, tag) \
    static bool name(const TElementInfo& e) { return IsTag(e, tag); }
    QUARN_TAG_TESTS(QUARN_TAG_TEST_DECL)
#undef QUARN_TAG_TEST_DECL

private:
    TOnElement FOnElement;
    std::vector<TElementInfo> FAll;
};
