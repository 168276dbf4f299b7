/*
 * Completes .NET types, their members and namespaces from one schema. The constructor prepares a
 * stylesheet with a placeholder for the namespace test and collects the distinct namespaces of the
 * schema. Type lists are then made by filling in the placeholder from nSpaces and running the
 * stylesheet, while namespace lists are cut from the collected names without any transform. The
 * caller has to set nSpaces before asking for types, and codingLanguage before asking for child
 * namespaces.
 */
#include "completion/clsAspNetTpsIntel.h"

namespace {

// A list split at commas the way the script runtime splits: an empty text has no items.
QStringList splitList(const QString& text) {
    // Qt would split an empty text into one empty item, which the loops below would take for a
    // namespace.
    return text.isEmpty() ? QStringList() : text.split(u',');
}

} // namespace

clsAspNetTpsIntel::clsAspNetTpsIntel() {
    if (!m_loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaAspNetTypes),
                             QStringLiteral("!o")))
        return;
    BuildElementListXslTemplate();
    BuildNameSpaceList();
    m_loaded = true;
}

void clsAspNetTpsIntel::BuildElementListXslTemplate() {
    // The translate call lowers each type's namespace so that it can be compared with the
    // lower-cased names of nSpaces. The placeholder stands inside a single-quoted attribute, which
    // is why ListElementsInNameSpaces writes its literals in double quotes.
    m_elementListTemplate =
        clsSchemaLoader::kStylesheetOpen +
        QStringLiteral("<xsl:variable name='uc'>ABCDEFGHIJKLMNOPQRSTUVWXYZ</xsl:variable>"
                       "<xsl:variable name='lc'>abcdefghijklmnopqrstuvwxyz</xsl:variable>"
                       "<xsl:template match='element'> "
                       "<xsl:variable name='nspName' select='translate(@nsp, $uc, $lc)'/>"
                       "<xsl:if test='<=NAME_SPACES=>'>!o,<xsl:value-of select='@name'/>,</xsl:if>"
                       "</xsl:template><xsl:template match='/'>"
                       "<xsl:apply-templates select=\"/elements/element\"/></xsl:template>") +
        clsSchemaLoader::kStylesheetClose;
}

void clsAspNetTpsIntel::BuildNameSpaceList() {
    m_nameSpaces.clear();
    const QString all = clsSchemaLoader::DropLast(m_loader.ExecuteCustomXSL(
        clsSchemaLoader::kStylesheetOpen + QStringLiteral("<xsl:template match='/elements/element'>") +
        QStringLiteral("<xsl:value-of select='@nsp'/>,") + QStringLiteral("</xsl:template>") +
        clsSchemaLoader::kStylesheetClose));
    // The text keeps a comma at both ends so that only whole names match: with ",System.Web,"
    // collected, "System" is still seen as new. The outer commas are cut off before the final
    // split.
    QString collected = QStringLiteral(",");
    for (const QString& value : splitList(all))
        if (!collected.contains(u',' + value + u',')) collected += value + u',';
    if (!collected.mid(1).isEmpty()) m_nameSpaces = splitList(collected.mid(1).chopped(1));
}

QString clsAspNetTpsIntel::ListElementsInNameSpaces() {
    QString test;
    for (const QString& name : splitList(nSpaces)) {
        // A name holding a double quote cannot stand in the test's literal and names no namespace.
        if (!clsSchemaLoader::FitsLiteral(name, u'"')) continue;
        test += QStringLiteral("$nspName=\"") + clsSchemaLoader::XmlEscape(name.toLower()) +
                QStringLiteral("\" or ");
    }
    // Removes the "or " after the last comparison, since a dangling operator would make the XPath
    // test invalid. The space before it stays and does no harm.
    if (!test.isEmpty())
        test.chop(3);
    else
        test = QStringLiteral("element[@nsp=\"\"]");
    // Works on a copy, so the placeholder is still there when the next list is asked for with
    // other namespaces.
    QString xsl = m_elementListTemplate;
    xsl.replace(QStringLiteral("<=NAME_SPACES=>"), test);
    m_isAttributeType = false;
    return clsSchemaLoader::DropLast(m_loader.ExecuteCustomXSL(xsl));
}

QString clsAspNetTpsIntel::ListRootNameSpaces() const {
    QString result = QStringLiteral(",");
    for (const QString& entry : m_nameSpaces) {
        const QString part = entry.section(u'.', 0, 0);
        // The comma that ends "!o," also serves as the leading comma of the name searched for.
        // "System" and "System.Web" therefore give a single "!o,System".
        if (!result.contains(u',' + part + u',')) result += QStringLiteral("!o,") + part + u',';
    }
    return clsSchemaLoader::DropLast(result.mid(1));
}

QString clsAspNetTpsIntel::ListChildNameSpaces(const QString& name) const {
    const Qt::CaseSensitivity cs = codingLanguage == 2 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The added dot keeps out the namespace itself and names that merely begin alike. For
    // "System.Web", the entry "System.Web.UI.WebControls" yields "UI", while "System.Web" yields
    // nothing.
    const QString prefix = name + u'.';
    QString result = QStringLiteral(",");
    for (const QString& entry : m_nameSpaces) {
        if (!entry.startsWith(prefix, cs)) continue;
        const QString child = entry.mid(prefix.size()).section(u'.', 0, 0);
        if (!result.contains(u',' + child + u',')) result += QStringLiteral("!o,") + child + u',';
    }
    return clsSchemaLoader::DropLast(result.mid(1));
}

QString clsAspNetTpsIntel::GetList(const QString& keyWord, const QString& attType, qint16 pressedKey,
                                   qint16 /*context*/, const QString& statement) {
    const QString word = keyWord.toLower();
    if ((word == QStringLiteral("new") || word == QStringLiteral("as")) &&
        pressedKey == Intellisense::keySpace)
        return ListElementsInNameSpaces();
    if (pressedKey == Intellisense::keyDot) {
        // The word is tried as a type first; only when that gives no members is the whole dotted
        // statement read as a namespace path.
        const QString members = GetElementAttibutes(keyWord, attType);
        if (!members.isEmpty()) return members;
        return ListChildNameSpaces(statement);
    }
    return {};
}

QString clsAspNetTpsIntel::GetElementAttibutes(const QString& elementName, const QString& attType) {
    return m_loader.GetElementAttibutes(elementName, attType);
}

qint16 clsAspNetTpsIntel::ChkKeyActual(qint16 KeyAscii, qint16 /*context*/) {
    return KeyAscii == Intellisense::keySpace || KeyAscii == Intellisense::keyDot ? KeyAscii : 0;
}

QString clsAspNetTpsIntel::GetParametersString(const QString& attributeName) {
    return m_loader.GetParametersForAttribute(attributeName);
}

QString clsAspNetTpsIntel::GetNameSpaces(const QString& strNamespaceMain) {
    return strNamespaceMain.isEmpty() ? ListRootNameSpaces() : ListChildNameSpaces(strNamespaceMain);
}
