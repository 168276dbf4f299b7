// The one object through which an editor window's key handling reaches code completion. Each editor
// window owns one: it sets the switches, calls Init, and then for every trigger key
//     currentContext = <context code of the caret>;       // mdlContext::GetContext
//     key = ChkKeyForContext(KeyAscii);                     // 0: the key means nothing here
//     if (key && PrepareList(key, gContextWord)) <show strElements>;
// and, when the choice list takes an attribute, member or namespace, CheckParameters(name) leaves its
// values in strElements. The list format is described in clsSchemaLoader.h.
#pragma once

#include <QString>
#include <memory>

class clsAspNetTpsIntel;
class clsAspNetIntel;
class clsHtmlIntel;
class clsAspIntel;

class clsIntellisenseMain {
public:
    clsIntellisenseMain();
    ~clsIntellisenseMain();
    clsIntellisenseMain(const clsIntellisenseMain&) = delete;
    clsIntellisenseMain& operator=(const clsIntellisenseMain&) = delete;

    // Switches: which providers Init creates. A provider whose schema does not load is switched off.
    bool asp_On = false;             // ASP objects in server script (asp.xml)
    bool aspDotNet_On = false;       // ASP.NET controls and directives (aspdotnet.xml)
    bool html_On = false;            // HTML tags (html.xml)
    bool aspDotNetTps_On = false;    // the document is all .NET code (aspdotnettps.xml); others go off
    bool aspDotNetTpsInl_On = false; // .NET code inside a page (aspdotnettps.xml)
    qint16 codingLanguage = 1;       // 1 VB, 2 C#; Init turns any other value into 1
    QString attribute_type;          // passed as attType to every GetList; nothing sets it
    bool is_attribute_type = false;  // nothing sets or reads it
    // The completion list the last PrepareList or CheckParameters produced (the choice list shows it).
    QString strElements;
    // The context code of the caret (1 to 9), written by the editor before ChkKeyForContext.
    qint16 currentContext = 0;
    // The dotted word before the caret, written by the context routines; GetList's statement.
    QString strPrevStatement;
    // Characters the caret steps right after the choice list writes an item (quotes or parentheses).
    qint16 additionalOffset = 0;
    // The value list in strElements came with the prefix "q:": its values go between quotes.
    bool inQuotesParameters = false;

    // Creates the providers that are switched on (may show a schema's load message).
    void Init();
    // The key code the provider of currentContext acts on, or 0; that provider becomes current.
    qint16 ChkKeyForContext(qint16 KeyAscii);
    // True when strElements now holds a list to show. KeyAscii is what ChkKeyForContext returned;
    // keyWord the word before the caret (tag, object or type name).
    bool PrepareList(qint16 KeyAscii, const QString& keyWord);
    // True when strElements now holds the values of the attribute or member attributeName (in
    // context 9 the namespaces below it, or the first segments of all namespaces for "").
    bool CheckParameters(const QString& attributeName);
    // The list a "<" between tags brings up (what PrepareList leaves in strElements for it), without
    // touching the state of the last list; "" when no provider offers tags.
    QString TagList();
    // The namespace list back to the fourteen default namespaces.
    void ResetNameSpaces();
    // Appends a namespace (lower-cased) unless it is in the list already.
    void AddNameSpace(const QString& nameSpace);
    QString GetNameSpaces() const { return m_nameSpaces; }
    // True when the tag named before a typed ">" takes no closing tag (contexts 3 and 5 only).
    bool ChkTagNoClosing(const QString& tagName);
    // "using" for C#, else "imports".
    QString GetNspImportDir() const;
    // True when a CheckParameters since the last PrepareList produced a list.
    bool IsAttParam() const { return m_isAttParam; }

private:
    enum class Provider { None, AspNetTps, AspNet, Html, Asp };

    std::unique_ptr<clsAspNetTpsIntel> m_tps;
    std::unique_ptr<clsAspNetIntel> m_aspNet;
    std::unique_ptr<clsHtmlIntel> m_html;
    std::unique_ptr<clsAspIntel> m_asp;
    Provider m_current = Provider::None;
    QString m_nameSpaces;
    bool m_isAttParam = false;
};
