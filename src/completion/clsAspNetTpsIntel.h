// Completion inside .NET code (schema aspdotnettps.xml, where each type is an element with its
// namespace in nsp and its members in the attributeGroup its type names): the types of the imported
// namespaces after "New" or "As", the members of a type after ".", the namespaces below a dotted
// name, the first namespace segments after the import keyword, and the values of a member.
#pragma once

#include "completion/clsSchemaLoader.h"

#include <QStringList>

class clsAspNetTpsIntel {
public:
    clsAspNetTpsIntel();

    // The document's imported namespaces, lower case, separated by commas; set before each list in
    // .NET code.
    QString nSpaces;
    // 1 VB, 2 C#: C# compares namespace prefixes exactly, VB without regard to case.
    qint16 codingLanguage = 1;

    // "new"/"as" then space: the types of nSpaces; ".": the members of keyWord, or when it names no
    // type the namespaces one level below statement; otherwise nothing.
    QString GetList(const QString& keyWord, const QString& attType, qint16 pressedKey, qint16 context,
                    const QString& statement);
    // The members of the type named elementName, no comma after the last name.
    QString GetElementAttibutes(const QString& elementName, const QString& attType);
    // Space and "." in every context.
    qint16 ChkKeyActual(qint16 KeyAscii, qint16 context);
    bool IsAttributeType() const { return m_isAttributeType; }
    // The values of a member of the type last looked up.
    QString GetParametersString(const QString& attributeName);
    bool isLoaded() const { return m_loaded; }
    // The namespaces one level below strNamespaceMain, or the first segments of all namespaces when it
    // is empty.
    QString GetNameSpaces(const QString& strNamespaceMain);

private:
    QString ListElementsInNameSpaces();
    void BuildElementListXslTemplate();
    void BuildNameSpaceList();
    QString ListRootNameSpaces() const;
    QString ListChildNameSpaces(const QString& name) const;

    clsSchemaLoader m_loader{clsSchemaLoader::TypeEntry::AttributeGroup};
    bool m_loaded = false;
    bool m_isAttributeType = false;
    QString m_elementListTemplate;
    QStringList m_nameSpaces;
};
