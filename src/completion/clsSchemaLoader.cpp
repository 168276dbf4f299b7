/*
 * Answers completion questions about a schema by filling placeholders in prebuilt XSL stylesheets,
 * running them and trimming the text that comes back. LoadSchema has to succeed first, since it
 * stores the schema and builds the three templates that later calls copy and fill. An element
 * lookup leaves its node in m_current, and GetParametersForAttribute takes the parent type from
 * there, so a lookup must come before it. The element lists and the last attribute list are kept
 * between calls. Type and attribute names pass FitsLiteral and XmlEscape before they enter a
 * stylesheet.
 */
#include "completion/clsSchemaLoader.h"

#include "platform/VbStrings.h"

const QString clsSchemaLoader::kStylesheetOpen =
    QStringLiteral("<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>");
const QString clsSchemaLoader::kStylesheetClose = QStringLiteral("</xsl:stylesheet>");

// The placeholders hold a raw "<", which is not allowed in an XML attribute value, so a template
// parses only after each one in it has been replaced.
static const QString kTypeName = QStringLiteral("<=TYPE_NAME=>");
static const QString kAttType = QStringLiteral("<=ATT_TYPE=>");
static const QString kItemType = QStringLiteral("<=ITEM_TYPE=>");
static const QString kParentType = QStringLiteral("<=PARENT_OBJECT_TYPE=>");
static const QString kAttName = QStringLiteral("<=ATT_NAME=>");

static QString typeEntryName(clsSchemaLoader::TypeEntry t) {
    return t == clsSchemaLoader::TypeEntry::ComplexType ? QStringLiteral("complexType")
                                                        : QStringLiteral("attributeGroup");
}

// The apply-templates that starts a template at the parent type's entry.
static QString applyToType(clsSchemaLoader::TypeEntry t, const QString& placeholder) {
    // For a complexType named "table" the filled path is /elements/complexType[@name='table']. The
    // name stands between single quotes, which is why callers test the type with FitsLiteral for
    // that quote.
    return QStringLiteral("<xsl:apply-templates select=\"/elements/") + typeEntryName(t) +
           QStringLiteral("[@name='") + placeholder + QStringLiteral("']\"/>");
}

clsSchemaLoader::clsSchemaLoader(TypeEntry typeEntry) : m_typeEntry(typeEntry) {}

QString clsSchemaLoader::Clean(const QString& output) {
    if (output.left(5) == QStringLiteral("<?xml")) {
        // Without a ">" indexOf gives -1, so mid(0) returns the whole text.
        const qsizetype end = output.indexOf(u'>');
        return output.mid(end + 1);
    }
    return output;
}

QString clsSchemaLoader::DropLast(const QString& text) {
    // Whatever stands last is cut, comma or not, so this belongs only on text that ends in a
    // separator.
    return text.isEmpty() ? text : text.chopped(1);
}

bool clsSchemaLoader::FitsLiteral(const QString& name, QChar delimiter) {
    // XPath 1.0 has no escape for a quote inside a literal, and XmlEscape cannot help: the XML
    // parser turns &apos; back into a quote before the XPath is read.
    return !name.contains(delimiter);
}

QString clsSchemaLoader::XmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Each source character is looked at once, so the "&" of an entity just written is not escaped
    // again: "a<b" becomes "a&lt;b".
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Pieces the templates share: the index of the attribute groups by name, the step into the groups a
// type references, and the values of an enum group ("q:!pt,left,!pt,right,").
static const QString kGroupKey =
    QStringLiteral("<xsl:key name='attGroups' match='attributeGroup' use='@name'/>");
// Applying templates to the group found by @ref runs the same template on it, which again steps
// into the groups it references, so nested groups are followed to any depth.
static const QString kIntoGroups = QStringLiteral("<xsl:for-each select='attributeGroup'>"
                                                  "<xsl:apply-templates select=\"key('attGroups',@ref)\"/>"
                                                  "</xsl:for-each>");
static const QString kEnumValues =
    QStringLiteral("<xsl:value-of select='@type' />:"
                   "<xsl:for-each select='item'>!pt,<xsl:value-of select='@name' />,"
                   "</xsl:for-each>");

// piece6 has to open exactly one xsl:for-each, because the text after it writes the item and
// closes that loop. The item text ends in a comma, so results can be joined end to end.
QString clsSchemaLoader::BuildAttributeXslTemplate(TypeEntry typeEntry, const QString& piece6) {
    const QString crlf = vb::vbCrLf;
    const QString match = typeEntry == TypeEntry::ComplexType
                              ? QStringLiteral("<xsl:template match='complexType|attributeGroup'>")
                              : QStringLiteral("<xsl:template match='attributeGroup'>");
    // The line breaks between the pieces do not reach the output: XSLT drops text nodes of a
    // stylesheet that hold only whitespace. The template for "/" goes straight to the one type
    // wanted, so the rest of the schema is not walked.
    return kStylesheetOpen + crlf + kGroupKey + crlf + match + piece6 +
           QStringLiteral("<=ITEM_TYPE=>,<xsl:value-of select='@name'/>,</xsl:for-each>") + crlf +
           kIntoGroups + QStringLiteral("</xsl:template><xsl:template match='/'>") + crlf +
           applyToType(typeEntry, kTypeName) + QStringLiteral("</xsl:template>") + crlf + kStylesheetClose;
}

// Finds values written inline, under attribute/simpleType/enum, in the type itself and then in its
// groups. The attribute name is an XPath literal in double quotes here, since the select around it
// uses single ones.
QString clsSchemaLoader::buildParameterXslTemplate() const {
    return kStylesheetOpen + kGroupKey + QStringLiteral("<xsl:template match='complexType|attributeGroup'>") +
           QStringLiteral("<xsl:for-each select='attribute[@name=\"<=ATT_NAME=>\"]/simpleType/enum'>") +
           kEnumValues + QStringLiteral("</xsl:for-each>") + kIntoGroups +
           QStringLiteral("</xsl:template><xsl:template match='/'>") + applyToType(m_typeEntry, kParentType) +
           QStringLiteral("</xsl:template>") + kStylesheetClose;
}

// One template plays two parts. On a type or group it finds the attribute by name and jumps
// through its valType to the named simpleType; on that simpleType the enum loop at the top writes
// the values.
QString clsSchemaLoader::buildValueTypeXslTemplate() const {
    return kStylesheetOpen + kGroupKey +
           QStringLiteral("<xsl:key name='attValTypes' match='simpleType' use='@name'/>") +
           QStringLiteral("<xsl:template match='complexType|attributeGroup|simpleType'>") +
           QStringLiteral("<xsl:for-each select='enum'>") + kEnumValues + QStringLiteral("</xsl:for-each>") +
           kIntoGroups + QStringLiteral("<xsl:for-each select='attribute[@name=\"<=ATT_NAME=>\"]'>") +
           QStringLiteral("<xsl:apply-templates select=\"key('attValTypes',@valType)\"/></xsl:for-each>") +
           QStringLiteral("</xsl:template><xsl:template match='/'>") + applyToType(m_typeEntry, kParentType) +
           QStringLiteral("</xsl:template>") + kStylesheetClose;
}

bool clsSchemaLoader::LoadSchema(const Intellisense::SchemaPtr& curSchema, const QString& elType) {
    // A null schema leaves the earlier schema and templates in place.
    if (!curSchema) return false;
    m_elType = elType;
    m_schema = curSchema;
    m_attTemplate = BuildAttributeXslTemplate(m_typeEntry);
    m_paramTemplate = buildParameterXslTemplate();
    m_valueTypeTemplate = buildValueTypeXslTemplate();
    // The element lists are built when first asked for: the .NET types never ask.
    m_listsBuilt = false;
    return true;
}

QString clsSchemaLoader::run(const QString& stylesheet) {
    if (!m_schema) return {};
    return Intellisense::Transform(*m_schema, m_xsl, stylesheet);
}

// match is a whole opening xsl:template tag. With no template for "/", XSLT's built-in rules walk
// down from the root until they meet the matching elements.
QString clsSchemaLoader::buildElementList(const QString& match) {
    return DropLast(
        Clean(run(kStylesheetOpen + match + m_elType + QStringLiteral(",<xsl:value-of select='@name'/>,") +
                  QStringLiteral("</xsl:template>") + kStylesheetClose)));
}

QString clsSchemaLoader::GetElementList() {
    if (!m_listsBuilt && m_schema && m_schema->entries) {
        // What the transforms below give, read off the entries found as the file loaded: the document
        // is not needed for the lists the window prepares as it opens.
        using Short = Intellisense::SchemaDocument::Entry::Short;
        QString full, shortList;
        for (const Intellisense::SchemaDocument::Entry& e : *m_schema->entries) {
            // An entry marked Other goes in neither list, as neither transform below would match
            // it; the reference then points at shortList, but nothing is added.
            QString& list = e.isShort == Short::None ? full : shortList;
            if (e.isShort != Short::Other) list += m_elType + u',' + e.name + u',';
        }
        m_fullList = DropLast(full);
        m_shortList = DropLast(shortList);
        m_listsBuilt = true;
    }
    if (!m_listsBuilt && m_schema) {
        m_fullList =
            buildElementList(QStringLiteral("<xsl:template match='/elements/element[not (@isShort)]'>"));
        m_shortList =
            buildElementList(QStringLiteral("<xsl:template match='/elements/element[@isShort=\"true\"]'>"));
        m_listsBuilt = true;
    }
    m_isAttributeType = false;
    return m_fullList;
}

QString clsSchemaLoader::GetShortElementList() {
    // Called for its side effect: it fills both lists if they are not built yet.
    GetElementList();
    return m_shortList;
}

vb::XmlNode clsSchemaLoader::findElement(const QString& nodeName, const QString& name) const {
    if (!m_schema) return {};
    // The document is built when first looked into, not as the window loads.
    return m_schema->Dom().documentElement().selectChild(nodeName, QStringLiteral("name"), name,
                                                         Qt::CaseInsensitive);
}

QString clsSchemaLoader::transformAttributeTemplate(QString xsl, const QString& attType,
                                                    const QString& itemType) {
    // attType goes in unescaped as an XPath condition inside a single-quoted select, so it must be
    // valid there as it stands: double quotes only, no "<".
    xsl.replace(kAttType, attType);
    xsl.replace(kItemType, itemType);
    return Clean(run(xsl));
}

QString clsSchemaLoader::GetElementAttibutes(const QString& elementName, const QString& /*attType*/) {
    // Done before the cached list is considered, because other lookups may have moved m_current
    // since, and the values asked for next depend on it.
    m_current = findElement(QStringLiteral("element"), elementName);
    if (elementName == m_lastName) return m_lastList;
    // Stored before the lookup can fail, so an empty result for an unknown element is remembered
    // too.
    m_lastName = elementName;
    m_lastList.clear();
    m_events.clear();
    m_methods.clear();
    m_properties.clear();
    m_collections.clear();
    if (m_current.IsNull()) return m_lastList;
    const QString type = m_current.getAttribute(QStringLiteral("type"));
    if (!FitsLiteral(type, u'\'')) return m_lastList;
    QString xsl = m_attTemplate;
    // The type is filled in once; the four runs below each work on their own copy and differ only
    // in condition and marker.
    xsl.replace(kTypeName, XmlEscape(type));
    m_events = transformAttributeTemplate(xsl, QStringLiteral("@attType=\"event\""), QStringLiteral("!e"));
    m_methods = transformAttributeTemplate(xsl, QStringLiteral("@attType=\"method\""), QStringLiteral("!m"));
    m_collections =
        transformAttributeTemplate(xsl, QStringLiteral("@attType=\"coll\""), QStringLiteral("!cl"));
    m_properties = transformAttributeTemplate(xsl, QStringLiteral("not (@attType)"), QStringLiteral("!p"));
    // Each part keeps its trailing comma, so empty parts need no care: "!e,onclick," and "!p,id,"
    // with nothing else give "!e,onclick,!p,id".
    m_lastList = DropLast(m_events + m_methods + m_properties + m_collections);
    return m_lastList;
}

QString clsSchemaLoader::transformParameterTemplate(QString xsl, const QString& parentType,
                                                    const QString& attributeName) {
    // Escaping also keeps the second replace from hitting the inserted type name, since an escaped
    // name has no "<" and so cannot contain a placeholder.
    xsl.replace(kParentType, XmlEscape(parentType));
    xsl.replace(kAttName, XmlEscape(attributeName));
    return DropLast(Clean(run(xsl)));
}

QString clsSchemaLoader::GetParametersForAttribute(const QString& attributeName) {
    if (m_current.IsNull()) return {};
    const QString parentType = m_current.getAttribute(QStringLiteral("type"));
    if (!FitsLiteral(parentType, u'\'') || !FitsLiteral(attributeName, u'"')) return {};
    QString values = transformParameterTemplate(m_paramTemplate, parentType, attributeName);
    // The named value type is tried only when no inline values came back, so inline values win.
    if (values.isEmpty()) values = transformParameterTemplate(m_valueTypeTemplate, parentType, attributeName);
    return values;
}

bool clsSchemaLoader::CheckElementHasNoClosing(const QString& elementName) {
    m_current = findElement(QStringLiteral("element"), elementName);
    return !m_current.IsNull() &&
           m_current.getAttribute(QStringLiteral("noclosing")) == QStringLiteral("true");
}

QString clsSchemaLoader::ExecuteCustomXSL(const QString& strXSL) {
    return Clean(run(strXSL));
}

QString clsSchemaLoader::LoadAttributesForCustom(const QString& xslString, const QString& nodeName,
                                                 const QString& name, const QString& attType,
                                                 const QString& itemType) {
    m_current = findElement(nodeName, name);
    if (m_current.IsNull()) return {};
    const QString type = m_current.getAttribute(QStringLiteral("type"));
    if (!FitsLiteral(type, u'\'')) return {};
    QString xsl = xslString;
    xsl.replace(kTypeName, XmlEscape(type));
    // The cached list and its name are left alone, but m_current has moved to the node found here.
    return transformAttributeTemplate(xsl, attType, itemType);
}
