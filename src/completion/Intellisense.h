// Completion's shared pieces: the trigger keys, the word the context routines found last, and the
// schema cache that loads each completion schema file once for the whole run.
#pragma once

#include "platform/XmlDocument.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The word the context routines found last before the caret: a tag name with its prefix
// ("asp:TextBox"), the last identifier, a directive name, or the type a variable stands for.
// Shared by the completion routines of every editor window.
extern QString gContextWord;

namespace Intellisense {

// A loaded schema document. Every list is a transform of it alone, so a result, once computed, is
// kept against its stylesheet text and handed out again to every provider of every window.
// The file's bytes, found well formed as it loads, are what it keeps until a list or a lookup first
// needs the document: built at once, the tree of every schema would take ten times their size in each
// run, whether completion is ever used or not.
class SchemaDocument {
public:
    SchemaDocument(QByteArray bytes, QString path) : m_bytes(std::move(bytes)), m_path(std::move(path)) {}
    // The document, built from the file's bytes read at the load.
    const vb::XmlDocument& Dom();
    QHash<QString, QString> results; // stylesheet text -> transform output

    // An <element> entry of the document element, and whether it has isShort and with which value.
    struct Entry {
        enum class Short { None, True, Other };
        QString name;
        Short isShort = Short::None;
    };
    // The entries in document order, read as the file loaded, when the file is plain enough for the
    // element lists to be read off them exactly as the transforms give them (see clsSchemaLoader);
    // empty otherwise.
    std::optional<QList<Entry>> entries;

private:
    QByteArray m_bytes;
    QString m_path;
    vb::XmlDocument m_dom;
};
using SchemaPtr = std::shared_ptr<SchemaDocument>;

// Key codes of the keys that can start completion: space, ".", ":", "<" and ">".
enum : qint16 { keySpace = 32, keyDot = 46, keyColon = 58, keyLess = 60, keyEquals = 61, keyGreater = 62 };

// The key code itself when it is one of the trigger keys, else 0.
qint16 IsTriggerKey(qint16 KeyAscii);

// Context codes of the schema files (2 HTML, 4 ASP, 5 ASP.NET, 6 .NET types).
enum : qint16 { schemaHtml = 2, schemaAsp = 4, schemaAspNet = 5, schemaAspNetTypes = 6 };

// The schema document for a context code through LoadSchemaFile; nothing for another code. Lets
// pending events run first.
SchemaPtr GetSchemaForContext(qint16 context);
// The document held in the slot or, when the slot is empty, the file "common/" + fileName under the
// program folder loaded into it. A file that is missing or not well formed shows
// displayName + " schema couldn't be loaded." and gives nothing; the next request tries again.
SchemaPtr LoadSchemaFile(const QString& fileName, const QString& displayName, int slot);

// Runs a stylesheet text over a schema, remembering the output (see SchemaDocument).
// xsl is the caller's own stylesheet document, into which the text is loaded when it must run.
QString Transform(SchemaDocument& schema, vb::XmlDocument& xsl, const QString& stylesheet);
// Number of transforms actually run since start (results handed out again are not counted).
qint64 TransformsRun();

// Empties the four slots (tests start each case with the files they write).
void ResetSchemaCache();

} // namespace Intellisense
