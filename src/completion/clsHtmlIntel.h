// Completion for HTML (schema html.xml): the tags after "<", the attributes of a tag after a space,
// their values, and whether a tag takes no closing tag.
#pragma once

#include "completion/clsSchemaLoader.h"

class clsHtmlIntel {
public:
    clsHtmlIntel();

    // "<" (60): every tag; any other key: the attributes of the tag keyWord.
    QString GetList(const QString& keyWord, const QString& attType, qint16 pressedKey, qint16 context,
                    const QString& statement);
    // In HTML text (context 2) "<"; inside a tag space and ">"; 0 for everything else.
    qint16 ChkKeyActual(qint16 KeyAscii, qint16 context);
    // The values of an attribute of the tag last looked up.
    QString GetParametersString(const QString& attributeName);
    bool IsAttributeType() const;
    bool isLoaded() const { return m_loaded; }
    bool CheckTagNoClosing(const QString& tagName);

private:
    clsSchemaLoader m_loader;
    bool m_loaded = false;
};
