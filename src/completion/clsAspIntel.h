// Completion for the ASP objects inside server script (schema asp.xml): after "." the events,
// methods, properties and collections of the object (or class) named before it, and their values.
#pragma once

#include "completion/clsSchemaLoader.h"

class clsAspIntel {
public:
    clsAspIntel();

    // "." (46): the members of keyWord; any other key: nothing.
    QString GetList(const QString& keyWord, const QString& attType, qint16 pressedKey, qint16 context,
                    const QString& statement);
    // Space and "." in any context; 0 for everything else.
    qint16 ChkKeyActual(qint16 KeyAscii, qint16 context);
    bool IsAttributeType() const;
    // The values or parameters of a member of the object last looked up.
    QString GetParametersString(const QString& attributeName);
    bool isLoaded() const { return m_loaded; }

private:
    clsSchemaLoader m_loader;
    bool m_loaded = false;
};
