/*
 * Completes ASP.NET controls and page directives from one schema, and prepares the directive
 * stylesheet once, after a successful load, for GetDirectiveAttributes to reuse. GetList chooses
 * between directives and controls, by context first and by key second. Its attribute lookups set
 * the current element in the loader, and GetParametersString reads values for that element, so it
 * has to follow one of them.
 */
#include "completion/clsAspNetIntel.h"

#include "platform/Keys.h"

clsAspNetIntel::clsAspNetIntel() {
    vb::DoEventsKeepingInput();
    m_loaded = m_loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaAspNet),
                                   QStringLiteral("!t"));
    if (m_loaded) {
        vb::DoEventsKeepingInput();
        BuildDirectiveXslTemplate();
    }
}

void clsAspNetIntel::BuildDirectiveXslTemplate() {
    m_directiveTemplate = clsSchemaLoader::BuildAttributeXslTemplate(
        clsSchemaLoader::TypeEntry::ComplexType, QStringLiteral("<xsl:for-each select='attribute'>"));
}

QString clsAspNetIntel::GetDirectiveList() {
    return m_loader.ExecuteCustomXSL(
        clsSchemaLoader::kStylesheetOpen + QStringLiteral("<xsl:template match='/elements/direlement'>") +
        QStringLiteral("!t") + QStringLiteral(",<xsl:value-of select='@name'/>,") +
        QStringLiteral("</xsl:template>") + clsSchemaLoader::kStylesheetClose);
}

QString clsAspNetIntel::GetDirectiveAttributes(const QString& keyWord) {
    return m_loader.LoadAttributesForCustom(m_directiveTemplate, QStringLiteral("direlement"), keyWord,
                                            QString(), QStringLiteral("!p"));
}

QString clsAspNetIntel::GetList(const QString& keyWord, const QString& attType, qint16 pressedKey,
                                qint16 context, const QString& /*statement*/) {
    // The context is tested before the key because directives are completed with a space too,
    // which would otherwise fall through to the control attributes below.
    if (context == 8) return GetDirectiveList();
    if (context == 7) return GetDirectiveAttributes(keyWord);
    if (pressedKey == Intellisense::keyColon) return m_loader.GetElementList();
    // ChkKeyActual lets no "<" through; clsIntellisenseMain::TagList reaches this branch by
    // calling with context 2.
    if (pressedKey == Intellisense::keyLess) return m_loader.GetShortElementList();
    // Cuts the prefix by length alone: "asp:TextBox" is looked up as "TextBox", so a caller
    // holding a bare name must put four characters in front of it.
    return m_loader.GetElementAttibutes(keyWord.mid(4), attType);
}

qint16 clsAspNetIntel::ChkKeyActual(qint16 KeyAscii, qint16 context) {
    switch (context) {
    case 5:
        if (KeyAscii == Intellisense::keySpace || KeyAscii == Intellisense::keyColon ||
            KeyAscii == Intellisense::keyGreater)
            return KeyAscii;
        return 0;
    case 8:
        return KeyAscii == Intellisense::keySpace ? KeyAscii : 0;
    case 7:
        return KeyAscii == Intellisense::keySpace || KeyAscii == Intellisense::keyEquals ? KeyAscii : 0;
    default:
        return 0;
    }
}

QString clsAspNetIntel::GetParametersString(const QString& attributeName) {
    return m_loader.GetParametersForAttribute(attributeName);
}

bool clsAspNetIntel::IsAttributeType() const {
    return m_loader.IsAttributeType();
}

bool clsAspNetIntel::CheckTagNoClosing(const QString& tagName) {
    return m_loader.CheckElementHasNoClosing(tagName);
}
