/*
 * Loads XML schemas from the common folder on first use, keeps them in four slots and runs
 * stylesheets over them. GetSchemaForContext picks the file and slot, LoadSchemaFile checks the
 * bytes and lists the element entries, and Transform has the document tree built only when a
 * stylesheet has no stored result yet. The slots and the transform counter are shared statics;
 * ResetSchemaCache empties the slots but leaves the counter running.
 */
#include "completion/Intellisense.h"

#include "base/mdlUtil.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/VbError.h"

#include <QFile>

QString gContextWord;

namespace Intellisense {

static SchemaPtr g_slots[4];
static qint64 g_transforms = 0;

// Returns the key itself for a trigger and 0 otherwise, so the result serves as both test and
// value.
qint16 IsTriggerKey(qint16 KeyAscii) {
    switch (KeyAscii) {
    case keySpace:
    case keyDot:
    case keyColon:
    case keyLess:
    case keyGreater:
        return KeyAscii;
    default:
        return 0;
    }
}

SchemaPtr GetSchemaForContext(qint16 context) {
    vb::DoEventsKeepingInput();
    switch (context) {
    case schemaHtml:
        return LoadSchemaFile(QStringLiteral("html.xml"), QStringLiteral("HTML"), 0);
    case schemaAsp:
        return LoadSchemaFile(QStringLiteral("asp.xml"), QStringLiteral("ASP"), 1);
    case schemaAspNet:
        return LoadSchemaFile(QStringLiteral("aspdotnet.xml"), QStringLiteral("ASP.NET"), 2);
    case schemaAspNetTypes:
        return LoadSchemaFile(QStringLiteral("aspdotnettps.xml"), QStringLiteral("ASP.NET types"), 3);
    default:
        return nullptr;
    }
}

// The <element> entries of a plain schema whose names a transform's text output gives as they are
// (nothing in them that it would escape); none when any is not.
static std::optional<QList<SchemaDocument::Entry>> entriesOf(const vb::XmlOutline& outline) {
    if (!outline.plain || outline.rootName != QLatin1String("elements")) return std::nullopt;
    QList<SchemaDocument::Entry> entries;
    for (const vb::XmlOutline::Element& e : outline.children) {
        if (e.name != QLatin1String("element")) continue;
        SchemaDocument::Entry entry;
        for (const auto& [name, value] : e.attributes) {
            if (name == QLatin1String("name")) {
                // One unsuitable name, such as List<T>, discards the entries already gathered too.
                // An empty list differs from none: it means a usable schema without element
                // children.
                for (QChar c : value)
                    if (c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u'&') return std::nullopt;
                entry.name = value;
            } else if (name == QLatin1String("isShort")) {
                // The comparison is exact: "True" or "1" counts as Other, and a missing attribute
                // leaves the entry's default.
                entry.isShort = value == QLatin1String("true") ? SchemaDocument::Entry::Short::True
                                                               : SchemaDocument::Entry::Short::Other;
            }
        }
        entries.append(std::move(entry));
    }
    return entries;
}

SchemaPtr LoadSchemaFile(const QString& fileName, const QString& displayName, int slot) {
    if (slot < 0 || slot > 3) return nullptr;
    // The file name is not compared, so each file needs its own slot. A failed load leaves the
    // slot null, and the next request reads the file and shows the message again.
    if (g_slots[slot]) return g_slots[slot];
    const QString path = mdlUtil::AppFolder() + QStringLiteral("common/") + fileName;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    vb::XmlOutline outline;
    if (!file.isOpen() || !vb::XmlDocument::WellFormedFile(bytes, path, &outline)) {
        vb::MsgBox(displayName + QStringLiteral(" schema couldn't be loaded."), vb::vbOKOnly);
        return nullptr;
    }
    // Kept until the document is first needed: at their own size, not the room reading them made.
    bytes.squeeze();
    g_slots[slot] = std::make_shared<SchemaDocument>(std::move(bytes), path);
    g_slots[slot]->entries = entriesOf(outline);
    return g_slots[slot];
}

// Builds the tree on the first call and then drops the raw bytes. They are kept if building fails,
// so a later call can try again.
const vb::XmlDocument& SchemaDocument::Dom() {
    if (!m_dom.isLoaded()) {
        // The bytes were found well formed as the schema loaded: built from them, the document is there.
        if (m_dom.loadFileBytes(m_bytes, m_path)) m_bytes = QByteArray();
    }
    return m_dom;
}

// Results are keyed by the full stylesheet text. On a hit xsl is left untouched, so callers cannot
// count on it holding this stylesheet. A malformed one raises before anything is counted or
// stored.
QString Transform(SchemaDocument& schema, vb::XmlDocument& xsl, const QString& stylesheet) {
    auto it = schema.results.constFind(stylesheet);
    if (it != schema.results.constEnd()) return *it;
    if (!xsl.loadXML(stylesheet))
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("The stylesheet is not well formed: ") + xsl.parseErrorReason(),
                  QStringLiteral("clsSchemaLoader"));
    QString out = schema.Dom().transformNode(xsl);
    ++g_transforms;
    schema.results.insert(stylesheet, out);
    return out;
}

qint64 TransformsRun() {
    return g_transforms;
}

// Drops only the cache's own references; a caller still holding a SchemaPtr keeps its document and
// stored results.
void ResetSchemaCache() {
    for (SchemaPtr& s : g_slots)
        s.reset();
}

} // namespace Intellisense
