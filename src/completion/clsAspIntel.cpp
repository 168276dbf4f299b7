/*
 * Serves the ASP objects of server script by handing lookups to one schema loader. GetList settles
 * which object is current there, so GetParametersString makes sense only after it.
 */
#include "completion/clsAspIntel.h"

#include "platform/Keys.h"

clsAspIntel::clsAspIntel() {
    vb::DoEventsKeepingInput();
    m_loaded =
        m_loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaAsp), QStringLiteral("!o"));
    vb::DoEventsKeepingInput();
}

QString clsAspIntel::GetList(const QString& keyWord, const QString& attType, qint16 pressedKey,
                             qint16 /*context*/, const QString& /*statement*/) {
    if (pressedKey == Intellisense::keyDot) return m_loader.GetElementAttibutes(keyWord, attType);
    return {};
}

qint16 clsAspIntel::ChkKeyActual(qint16 KeyAscii, qint16 /*context*/) {
    // A space passes this filter, yet GetList answers only the dot, so a space ends in an empty
    // list.
    if (KeyAscii == Intellisense::keySpace || KeyAscii == Intellisense::keyDot) return KeyAscii;
    return 0;
}

bool clsAspIntel::IsAttributeType() const {
    return m_loader.IsAttributeType();
}

QString clsAspIntel::GetParametersString(const QString& attributeName) {
    return m_loader.GetParametersForAttribute(attributeName);
}
