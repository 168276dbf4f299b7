// Small completion schemas (tests/completion/fixtures) copied into the test's program folder, in the
// format of the schema files: elements with their types, complexType / attributeGroup attribute sets,
// value lists, directives.
#pragma once

#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/clsSchemaLoader.h"
#include "completion/mdlContext.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QString>
#include <utility>

namespace fixtures {

inline QString CommonFolder() {
    return testenv::ProgramFolder() + QStringLiteral("/common/");
}

inline QByteArray Read(const QString& fileName) {
    return testenv::ReadFile(QStringLiteral(WEBRIX_TESTS_DIR "/completion/fixtures/") + fileName);
}

inline void Write(const QString& fileName, const QByteArray& xml) {
    testenv::WriteFile(CommonFolder() + fileName, xml);
}

// The four schemas in place and the cache empty, so the next provider reads them again.
inline void WriteAll() {
    for (const char* name : {"html.xml", "asp.xml", "aspdotnet.xml", "aspdotnettps.xml"})
        Write(QString::fromLatin1(name), Read(QString::fromLatin1(name)));
    Intellisense::ResetSchemaCache();
}

inline void Remove(const QString& fileName) {
    QFile::remove(CommonFolder() + fileName);
    Intellisense::ResetSchemaCache();
}

// The dispatcher's switches as an editor window sets them: ASP and HTML on, plus the ASP.NET
// switches for "aspnet" (controls, directives, inline code) and the code-file mode for "vb" / "cs".
inline void SetSwitches(clsIntellisenseMain& intel, const QString& mode) {
    intel.asp_On = true;
    intel.html_On = true;
    if (mode == QStringLiteral("aspnet")) {
        intel.aspDotNet_On = true;
        intel.aspDotNetTpsInl_On = true;
    } else if (mode == QStringLiteral("vb") || mode == QStringLiteral("cs")) {
        intel.aspDotNetTps_On = true;
        intel.codingLanguage = mode == QStringLiteral("cs") ? 2 : 1;
    }
}

// A dispatcher as an editor window sets it up (see SetSwitches), initialised.
inline std::unique_ptr<clsIntellisenseMain> MakeIntel(const QString& mode) {
    auto intel = std::make_unique<clsIntellisenseMain>();
    SetSwitches(*intel, mode);
    intel->Init();
    return intel;
}

// The list a trigger key typed at the end of text brings up: context, key check, the word before the
// caret in server script, then the list.
inline QString ListFor(clsIntellisenseMain& intel, const QString& text, qint16 key) {
    const qint32 caret = qint32(text.size());
    intel.currentContext = mdlContext::GetContext(text, caret, caret, key, intel);
    const qint16 pending = intel.ChkKeyForContext(key);
    if (pending == 0) return QStringLiteral("<no key>");
    if (intel.currentContext == 4) mdlContext::GetPreviousStatement(text, caret, intel);
    if (pending == 62) return QStringLiteral("<closing tag ") + gContextWord + QStringLiteral(">");
    return intel.PrepareList(pending, gContextWord) ? intel.strElements : QStringLiteral("<no list>");
}

// The full and the short element list of the loader's schema as the transforms give them, each entry
// marked with elType.
inline std::pair<QString, QString> TransformedElementLists(clsSchemaLoader& loader, const QString& elType) {
    auto list = [&](const QString& match) {
        return clsSchemaLoader::DropLast(loader.ExecuteCustomXSL(
            clsSchemaLoader::kStylesheetOpen + QStringLiteral("<xsl:template match='") + match +
            QStringLiteral("'>") + elType +
            QStringLiteral(",<xsl:value-of select='@name'/>,</xsl:template>") +
            clsSchemaLoader::kStylesheetClose));
    };
    return {list(QStringLiteral("/elements/element[not (@isShort)]")),
            list(QStringLiteral("/elements/element[@isShort=\"true\"]"))};
}

} // namespace fixtures
