/*
 * Completes HTML tags and attributes through one schema loader. An attribute list makes its tag
 * the current element, and GetParametersString then answers for that tag, so the two belong
 * together in this order.
 */
#include "completion/clsHtmlIntel.h"

clsHtmlIntel::clsHtmlIntel() {
    m_loaded = m_loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml),
                                   QStringLiteral("!t"));
}

QString clsHtmlIntel::GetList(const QString& keyWord, const QString& attType, qint16 pressedKey,
                              qint16 /*context*/, const QString& /*statement*/) {
    if (pressedKey == Intellisense::keyLess) return m_loader.GetElementList();
    return m_loader.GetElementAttibutes(keyWord, attType);
}

qint16 clsHtmlIntel::ChkKeyActual(qint16 KeyAscii, qint16 context) {
    // Between tags only "<" can open a list. Inside a tag "<" is refused, while ">" is let through
    // along with the space.
    if (context == 2) return KeyAscii == Intellisense::keyLess ? Intellisense::keyLess : 0;
    if (KeyAscii == Intellisense::keySpace || KeyAscii == Intellisense::keyGreater) return KeyAscii;
    return 0;
}

QString clsHtmlIntel::GetParametersString(const QString& attributeName) {
    return m_loader.GetParametersForAttribute(attributeName);
}

bool clsHtmlIntel::IsAttributeType() const {
    return m_loader.IsAttributeType();
}

bool clsHtmlIntel::CheckTagNoClosing(const QString& tagName) {
    return m_loader.CheckElementHasNoClosing(tagName);
}
