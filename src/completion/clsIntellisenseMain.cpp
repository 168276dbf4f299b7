/*
 * Routes the keys of an editor window to the completion provider that fits the caret's context.
 * Init creates the providers whose switches are on and turns a switch off again when its schema
 * does not load. ChkKeyForContext then picks the current provider, PrepareList asks it for a list,
 * and CheckParameters fetches the values or namespaces for a chosen item. The order matters:
 * PrepareList relies on the provider picked for the last key, and both list methods overwrite
 * strElements.
 */
#include "completion/clsIntellisenseMain.h"

#include "completion/Intellisense.h"
#include "completion/clsAspIntel.h"
#include "completion/clsAspNetIntel.h"
#include "completion/clsAspNetTpsIntel.h"
#include "completion/clsHtmlIntel.h"

#include <QStringList>

// Constructor and destructor are defined here because the header only declares the provider
// classes, and the unique_ptr members need the complete types to delete them.
clsIntellisenseMain::clsIntellisenseMain() = default;

clsIntellisenseMain::~clsIntellisenseMain() {
    m_tps.reset();
    m_asp.reset();
    m_aspNet.reset();
    m_html.reset();
}

void clsIntellisenseMain::Init() {
    // A document that is all .NET code needs no page providers. The inline switch goes off as
    // well, but the same m_tps object still serves the document.
    if (aspDotNetTps_On) {
        aspDotNet_On = false;
        asp_On = false;
        html_On = false;
        aspDotNetTpsInl_On = false;
    }
    if (codingLanguage != 1 && codingLanguage != 2) codingLanguage = 1;
    if (asp_On) {
        m_asp = std::make_unique<clsAspIntel>();
        // The object stays in its pointer after a failed load, so the switch has to be tested
        // along with the pointer wherever a provider is used.
        if (!m_asp->isLoaded()) asp_On = false;
    }
    if (aspDotNetTps_On || aspDotNetTpsInl_On) {
        m_tps = std::make_unique<clsAspNetTpsIntel>();
        if (!m_tps->isLoaded()) {
            aspDotNetTps_On = false;
            aspDotNetTpsInl_On = false;
        }
        // The language is copied only here; changing codingLanguage after Init alters
        // GetNspImportDir at once but not how m_tps compares namespaces.
        m_tps->codingLanguage = codingLanguage;
    }
    if (aspDotNet_On) {
        m_aspNet = std::make_unique<clsAspNetIntel>();
        if (!m_aspNet->isLoaded()) aspDotNet_On = false;
    }
    if (html_On) {
        m_html = std::make_unique<clsHtmlIntel>();
        if (!m_html->isLoaded()) html_On = false;
    }
}

qint16 clsIntellisenseMain::ChkKeyForContext(qint16 KeyAscii) {
    // Cleared first, so that a context without a usable provider leaves None behind and
    // PrepareList returns false instead of asking the provider of an earlier key.
    m_current = Provider::None;
    switch (currentContext) {
    case 4:
        if (asp_On && m_asp) {
            m_current = Provider::Asp;
            return m_asp->ChkKeyActual(KeyAscii, currentContext);
        }
        break;
    case 6:
        if ((aspDotNetTps_On || aspDotNetTpsInl_On) && m_tps) {
            m_current = Provider::AspNetTps;
            return m_tps->ChkKeyActual(KeyAscii, currentContext);
        }
        break;
    case 2:
    case 3:
        if (html_On && m_html) {
            m_current = Provider::Html;
            return m_html->ChkKeyActual(KeyAscii, currentContext);
        }
        break;
    case 5:
    case 7:
    case 8:
        if (aspDotNet_On && m_aspNet) {
            m_current = Provider::AspNet;
            return m_aspNet->ChkKeyActual(KeyAscii, currentContext);
        }
        break;
    case 9:
        // Unlike context 6, the inline switch is not enough here: import lines are completed only
        // when the whole document is .NET code.
        if (aspDotNetTps_On && m_tps) {
            m_current = Provider::AspNetTps;
            return m_tps->ChkKeyActual(KeyAscii, currentContext);
        }
        break;
    default:
        break;
    }
    return 0;
}

bool clsIntellisenseMain::PrepareList(qint16 KeyAscii, const QString& keyWord) {
    strElements.clear();
    m_isAttParam = false;
    additionalOffset = 0;
    inQuotesParameters = false;
    if (m_current == Provider::None) return false;
    // Passed on before every list in .NET code, because AddNameSpace and ResetNameSpaces change
    // only the copy held in this class.
    if (currentContext == 6 && m_tps) m_tps->nSpaces = m_nameSpaces;
    // Only the tag provider takes "<".
    if (KeyAscii == Intellisense::keyLess && m_current == Provider::Html) {
        strElements = TagList();
        return !strElements.isEmpty();
    }
    switch (m_current) {
    case Provider::AspNetTps:
        strElements = m_tps->GetList(keyWord, attribute_type, KeyAscii, currentContext, strPrevStatement);
        break;
    case Provider::AspNet:
        strElements = m_aspNet->GetList(keyWord, attribute_type, KeyAscii, currentContext, strPrevStatement);
        break;
    case Provider::Html:
        strElements = m_html->GetList(keyWord, attribute_type, KeyAscii, currentContext, strPrevStatement);
        break;
    case Provider::Asp:
        strElements = m_asp->GetList(keyWord, attribute_type, KeyAscii, currentContext, strPrevStatement);
        break;
    case Provider::None:
        break;
    }
    const bool aspNet = aspDotNet_On && m_aspNet;
    // Inside an HTML tag that gave no attributes, the word is tried as a control name. The "asp:"
    // is put in front because clsAspNetIntel::GetList always cuts four characters off: "TextBox"
    // goes in as "asp:TextBox" and is looked up as "TextBox".
    if (KeyAscii != Intellisense::keyLess && aspNet && currentContext == 3) {
        if (strElements.isEmpty())
            strElements = m_aspNet->GetList(QStringLiteral("asp:") + keyWord, attribute_type, KeyAscii,
                                            currentContext, strPrevStatement);
    } else if (aspDotNetTps_On && currentContext == 9) {
        // Replaces whatever GetList returned above, since CheckParameters clears strElements and
        // fills it with the first namespace segments. It also marks the result as a parameter
        // list, so IsAttParam is true after this path.
        return CheckParameters(QString());
    }
    return !strElements.isEmpty();
}

QString clsIntellisenseMain::TagList() {
    QString list;
    if (html_On && m_html)
        list = m_html->GetList(QString(), attribute_type, Intellisense::keyLess, 2, QString());
    if (aspDotNet_On && m_aspNet) {
        // Context 2 is passed rather than currentContext because clsAspNetIntel tests contexts 7
        // and 8 before it looks at the key.
        const QString controls = m_aspNet->GetList(QString(), QString(), Intellisense::keyLess, 2, QString());
        if (!controls.isEmpty()) list += u',' + controls;
        // Offers the bare prefix as an entry of its own, next to the short control list; a ":" in
        // a control tag then asks for the full one.
        list += QStringLiteral(",!t,asp");
    }
    return list;
}

bool clsIntellisenseMain::CheckParameters(const QString& attributeName) {
    strElements.clear();
    QString list;
    switch (currentContext) {
    case 3:
        if (html_On && m_html) list = m_html->GetParametersString(attributeName);
        break;
    case 4:
        if (asp_On && m_asp) list = m_asp->GetParametersString(attributeName);
        break;
    case 5:
    case 7:
        if (aspDotNet_On && m_aspNet) list = m_aspNet->GetParametersString(attributeName);
        break;
    case 6:
        if ((aspDotNetTps_On || aspDotNetTpsInl_On) && m_tps)
            list = m_tps->GetParametersString(attributeName);
        break;
    case 9:
        if ((aspDotNetTps_On || aspDotNetTpsInl_On) && m_tps) list = m_tps->GetNameSpaces(attributeName);
        break;
    default:
        break;
    }
    // The prefix must be read before it is cut off. For example, "q:!pt,sel!true" sets
    // inQuotesParameters, loses everything up to the colon and, with the "!pt," marker dropped,
    // ends as "sel!true".
    inQuotesParameters = list.left(2) == QStringLiteral("q:");
    const qsizetype colon = list.indexOf(u':');
    if (colon >= 0) list = list.mid(colon + 1);
    list.replace(QStringLiteral("!pt,sel!"), QStringLiteral("sel!"));
    strElements = list;
    if (strElements.isEmpty()) return false;
    m_isAttParam = true;
    return true;
}

void clsIntellisenseMain::ResetNameSpaces() {
    static const QStringList defaults = {
        QStringLiteral("System"),
        QStringLiteral("System.Collections"),
        QStringLiteral("System.Collections.Specialized"),
        QStringLiteral("System.Configuration"),
        QStringLiteral("System.IO"),
        QStringLiteral("System.Text"),
        QStringLiteral("System.Text.RegularExpressions"),
        QStringLiteral("System.Web"),
        QStringLiteral("System.Web.Caching"),
        QStringLiteral("System.Web.Security"),
        QStringLiteral("System.Web.SessionState"),
        QStringLiteral("System.Web.UI"),
        QStringLiteral("System.Web.UI.HtmlControls"),
        QStringLiteral("System.Web.UI.WebControls"),
    };
    // Kept in lower case because AddNameSpace finds duplicates by an exact comparison with
    // lower-cased names.
    m_nameSpaces = defaults.join(u',').toLower();
}

void clsIntellisenseMain::AddNameSpace(const QString& nameSpace) {
    if (nameSpace.isEmpty()) return;
    const QString name = nameSpace.toLower();
    if (m_nameSpaces.isEmpty())
        m_nameSpaces = name;
    else if (!(u',' + m_nameSpaces + u',').contains(u',' + name + u','))
        m_nameSpaces += u',' + name;
}

bool clsIntellisenseMain::ChkTagNoClosing(const QString& tagName) {
    if (currentContext == 3 && html_On && m_html) return m_html->CheckTagNoClosing(tagName);
    if (currentContext == 5 && aspDotNet_On && m_aspNet)
        return m_aspNet->CheckTagNoClosing(tagName.size() > 4 ? tagName.mid(4) : QString());
    return false;
}

QString clsIntellisenseMain::GetNspImportDir() const {
    return codingLanguage == 2 ? QStringLiteral("using") : QStringLiteral("imports");
}
