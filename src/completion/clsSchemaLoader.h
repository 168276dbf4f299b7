// Reads one completion schema for one provider: the element lists, the attributes of an element, the
// values of an attribute, whether an element takes no closing tag, and the output of a caller's own
// stylesheet. Every answer is an XSL transform of the schema joined from fixed pieces.
//
// Completion lists are one text of comma-separated pairs, a kind marker then a name:
// "!t,table,!t,td". Markers: !t tag, !o object, !e event, !m method, !p property, !cl collection,
// !pt value. A value list carries each group's type and ":" in front ("q:!pt,left,!pt,right").
#pragma once

#include "completion/Intellisense.h"

#include <QString>

class clsSchemaLoader {
public:
    // Where an element's attributes are listed: a complexType (HTML, ASP, ASP.NET controls) or an
    // attributeGroup (the .NET types, whose members are attribute groups).
    enum class TypeEntry { ComplexType, AttributeGroup };

    explicit clsSchemaLoader(TypeEntry typeEntry = TypeEntry::ComplexType);

    // False when curSchema is nothing; otherwise takes the document and the kind marker of the
    // element lists ("!t" or "!o") and builds its templates.
    bool LoadSchema(const Intellisense::SchemaPtr& curSchema, const QString& elType);
    // The entries without isShort (full) or with isShort="true" (short), in document order, no comma
    // after the last name.
    QString GetElementList();
    QString GetShortElementList();
    // Events, methods, properties and collections of the element named elementName (matched without
    // regard to case), each part with the type's own attributes before those of the groups it
    // references; no comma after the last name. The element becomes the current element. The list of
    // the previous name asked (exactly) is given again as it was.
    QString GetElementAttibutes(const QString& elementName, const QString& attType);
    // The values of the current element's attribute attributeName (exact name): its inline values,
    // else those of the simpleType its valType names. "" without a current element.
    QString GetParametersForAttribute(const QString& attributeName);
    bool IsAttributeType() const { return m_isAttributeType; }
    // True when an element of that name exists and its noclosing is exactly "true". The entry found
    // (or none) becomes the current element.
    bool CheckElementHasNoClosing(const QString& elementName);
    // The caller's stylesheet run over the schema, the XML declaration cleaned off; a comma after the
    // last name stays.
    QString ExecuteCustomXSL(const QString& strXSL);
    // The first child nodeName of the document element whose name equals name without regard to case
    // becomes the current element; its type fills "<=TYPE_NAME=>" of xslString, which then runs as an
    // attribute template with attType and itemType. A comma after the last name stays; "" when
    // nothing is found.
    QString LoadAttributesForCustom(const QString& xslString, const QString& nodeName, const QString& name,
                                    const QString& attType, const QString& itemType);

    // The attribute template; piece6 replaces its attribute selection (the directive list uses one
    // that takes every attribute).
    static QString BuildAttributeXslTemplate(
        TypeEntry typeEntry,
        const QString& piece6 = QStringLiteral("<xsl:for-each select='attribute[<=ATT_TYPE=>]'>"));
    static const QString kStylesheetOpen;
    static const QString kStylesheetClose;
    // The transform output without a leading XML declaration.
    static QString Clean(const QString& output);
    // The text without its last character (a trailing comma); "" stays "".
    static QString DropLast(const QString& text);
    // A name as it may stand inside a stylesheet attribute whose XPath literal is delimited by
    // delimiter; false when the name holds that delimiter and so can name nothing there.
    static bool FitsLiteral(const QString& name, QChar delimiter);
    static QString XmlEscape(const QString& text);

private:
    QString run(const QString& stylesheet);
    QString transformAttributeTemplate(QString xsl, const QString& attType, const QString& itemType);
    QString transformParameterTemplate(QString xsl, const QString& parentType, const QString& attributeName);
    QString buildParameterXslTemplate() const;
    QString buildValueTypeXslTemplate() const;
    QString buildElementList(const QString& match);
    vb::XmlNode findElement(const QString& nodeName, const QString& name) const;

    TypeEntry m_typeEntry;
    Intellisense::SchemaPtr m_schema;
    vb::XmlDocument m_xsl;
    QString m_elType;
    QString m_attTemplate, m_paramTemplate, m_valueTypeTemplate;
    QString m_fullList, m_shortList;
    bool m_listsBuilt = false;
    QString m_lastName, m_lastList, m_events, m_methods, m_properties, m_collections;
    vb::XmlNode m_current;
    bool m_isAttributeType = false;
};
