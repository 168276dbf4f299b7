/*
 * Reads, writes, lists and deletes registry entries at a place held in the object's members: root
 * key, section, value name and value type. Reading decodes the stored bytes by their stored type
 * and remembers that type, and writing encodes by the remembered type, so a read influences the
 * next write. Failed writes and deletions are raised as errors through fail, whereas a failed read
 * gives the default value. The association methods build on SetValue by moving the members from
 * entry to entry, so the object points elsewhere after they have run.
 */
#include "settings/cRegistry.h"

#include "platform/App.h"
#include "platform/VbError.h"

#include <QRegularExpression>

using namespace vb;

namespace {

// Booleans are spelled out because QVariant would give "true" and "false" in lower case. Bytes are
// taken as Latin-1, one character for each byte, so no byte sequence can be rejected as malformed
// text. Invalid and null values become an empty text.
QString variantText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString();
}

// Tests the exact held type, not whether the value would convert: a 64-bit integer, a Boolean or
// the text "5" is refused.
bool isInteger16or32(const QVariant& v) {
    int t = v.typeId();
    return t == QMetaType::Short || t == QMetaType::Int;
}

// Puts the lowest byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
QByteArray dwordBytes(qint32 v) {
    quint32 u = static_cast<quint32>(v);
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}

// The inverse of dwordBytes. Data shorter than four bytes leaves the upper bytes zero, so 01 02
// gives 0x0201, or 513; bytes past the fourth are ignored. The step through quint8 keeps a byte of
// 0x80 or more from being sign-extended over the higher bytes.
qint32 dwordFrom(const QByteArray& data) {
    quint32 u = 0;
    for (int i = 0; i < 4 && i < data.size(); ++i)
        u |= static_cast<quint32>(static_cast<quint8>(data[i])) << (8 * i);
    return static_cast<qint32>(u);
}

} // namespace

// Callers rely on Raise leaving by an exception: they have no return after fail, and CreateKey
// would otherwise go on to report success.
void cRegistry::fail(qint32 number, const QString& description) const {
    Raise(number, description, App().EXEName + QStringLiteral(".cRegistry"));
}

bool cRegistry::KeyExists() const {
    return Registry::KeyExists(m_classKey, m_sectionKey);
}

bool cRegistry::CreateKey() {
    if (!Registry::CreateKey(m_classKey, m_sectionKey))
        fail(errCreateOrWrite, QStringLiteral("Failed to create registry Key: '") + m_sectionKey);
    return true;
}

bool cRegistry::DeleteKey() {
    if (!Registry::DeleteKey(m_classKey, m_sectionKey))
        fail(errCreateOrWrite, QStringLiteral("Failed to delete registry Key: '") +
                                   QString::number(m_classKey) + QStringLiteral("',Section: '") +
                                   m_sectionKey);
    return true;
}

bool cRegistry::DeleteValue() {
    // Tested first so that a missing section gets its own message; both failures carry the same
    // error number, and only the text tells them apart.
    if (!Registry::KeyExists(m_classKey, m_sectionKey))
        fail(errCreateOrWrite, QStringLiteral("Failed to open key '") + QString::number(m_classKey) +
                                   QStringLiteral("',Section: '") + m_sectionKey +
                                   QStringLiteral("' for delete access"));
    if (!Registry::DeleteValue(m_classKey, m_sectionKey, m_valueKey))
        fail(errCreateOrWrite, QStringLiteral("Failed to delete registry Key: '") +
                                   QString::number(m_classKey) + QStringLiteral("',Section: '") +
                                   m_sectionKey + QStringLiteral("',Key: '") + m_valueKey);
    return true;
}

QVariant cRegistry::read(bool expand) {
    std::uint32_t type = 0;
    QByteArray data;
    // On this path m_valueType keeps its earlier value, so a following SetValue still writes in
    // the type set before.
    if (!Registry::QueryValue(m_classKey, m_sectionKey, m_valueKey, type, data)) return m_default;
    m_valueType = static_cast<qint32>(type);
    switch (type) {
    case REG_SZ:
    // A multi-part text comes back as one string with the zero characters between its parts still
    // in it; only the final byte is dropped.
    case REG_MULTI_SZ:
    case REG_EXPAND_SZ: {
        // The stored bytes without the last one (the terminating zero).
        QString text = data.isEmpty() ? QString() : QString::fromUtf8(data.left(data.size() - 1));
        if (type == REG_EXPAND_SZ && expand) text = ExpandEnvironmentText(text);
        return text;
    }
    case REG_DWORD:
        return dwordFrom(data);
    case REG_DWORD_BIG_ENDIAN:
        // dwordFrom takes the first byte as the lowest, so the stored bytes 00 00 00 05 first give
        // 0x05000000, and the reversal turns that into 5.
        return ReverseDwordBytes(dwordFrom(data));
    // Binary data and types without a case of their own come back as raw bytes. SetValue accepts
    // such bytes again only for REG_BINARY.
    default:
        return data;
    }
}

QVariant cRegistry::Value() {
    return read(true);
}
// Use this to read a text that will be written back: after Value, "%NAME%" has already been
// replaced, and SetValue would store the replacement.
QVariant cRegistry::ValueUnexpanded() {
    return read(false);
}

QString cRegistry::describeSet(const QVariant& value) const {
    return QStringLiteral("Failed to set registry value Key: '") + QString::number(m_classKey) +
           QStringLiteral("',Section: '") + m_sectionKey + QStringLiteral("',Key: '") + m_valueKey +
           QStringLiteral("' to value: '") + variantText(value) + QStringLiteral("'");
}

void cRegistry::SetValue(const QVariant& value) {
    // The section is created before the value is looked at, so it can come into being even when
    // the value is then refused or skipped.
    if (!Registry::CreateKey(m_classKey, m_sectionKey)) fail(errCreateOrWrite, describeSet(value));
    bool ok = true;
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        QString text = variantText(value);
        // Stored as an expandable text when a "%" is followed, at least two places on, by another.
        static const QRegularExpression twoPercents(QStringLiteral("%.+%"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        // The text alone decides between the two types, whichever of them m_valueType holds.
        // "%TEMP%\a" is stored as expandable, "100%" and "%%" as plain, and "5% to 9%" as
        // expandable too, since what lies between the signs is not checked.
        std::uint32_t type = twoPercents.match(text).hasMatch() ? REG_EXPAND_SZ : REG_SZ;
        QByteArray data = text.toUtf8();
        // The terminating zero is part of the stored data, and read removes exactly this byte
        // again.
        data.append('\0');
        ok = Registry::SetValue(m_classKey, m_sectionKey, m_valueKey, type, data);
        break;
    }
    case REG_BINARY:
        // Nothing is converted to bytes here: any other kind of value raises an error.
        if (value.typeId() != QMetaType::QByteArray) fail(errCreateOrWrite, QString());
        ok = Registry::SetValue(m_classKey, m_sectionKey, m_valueKey, REG_BINARY, value.toByteArray());
        break;
    // Both kinds are written as REG_DWORD with the lowest byte first. A value read as big-endian
    // thus changes its stored type when written back, but still reads as the same number.
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (!isInteger16or32(value)) return; // any other kind writes nothing and reports nothing
        ok = Registry::SetValue(m_classKey, m_sectionKey, m_valueKey, REG_DWORD, dwordBytes(value.toInt()));
        break;
    // Reached for instance after reading a multi-part text, because read has put that type into
    // m_valueType; the call then ends in errSetValue.
    default:
        ok = false;
        break;
    }
    if (!ok) fail(errSetValue, describeSet(value));
}

// The result is true even when the section cannot be listed, so a caller has to look at count,
// which is then 0.
bool cRegistry::EnumerateValues(QStringList& names, qint32& count) {
    names.clear();
    count = 0;
    QStringList found;
    if (Registry::ValueNames(m_classKey, m_sectionKey, found)) {
        names = found;
        count = static_cast<qint32>(found.size());
    }
    return true;
}

bool cRegistry::EnumerateSections(QStringList& names, qint32& count) {
    names.clear();
    count = 0;
    QStringList found;
    if (!Registry::SubkeyNames(m_classKey, m_sectionKey, found)) return true;
    for (const QString& n : found) {
        // Ends the whole listing instead of skipping one name: if the second of five sections is
        // too long, count is 1 and the remaining three are not returned.
        if (n.size() >= 255) break; // does not fit the platform's 255-character buffer
        names << n;
        ++count;
    }
    return true;
}

// Writes the same text under both roots, using the value name and type the caller has set.
// m_classKey stays at HKEY_LOCAL_MACHINE afterwards. If the first write raises, it stays at
// HKEY_CLASSES_ROOT and the second write is not tried.
void cRegistry::WriteClassesValue(const QString& text) {
    m_classKey = HKEY_CLASSES_ROOT;
    SetValue(text);
    m_classKey = HKEY_LOCAL_MACHINE;
    QString section = m_sectionKey;
    m_sectionKey = QStringLiteral("SOFTWARE\\Classes\\") + section;
    try {
        SetValue(text);
    } catch (...) {
        // Without this, a failed write would leave the prefix in the section, and a further call
        // with that section would add it a second time.
        m_sectionKey = section;
        throw;
    }
    m_sectionKey = section;
}

void cRegistry::CreateEXEAssociation(const QString& exePath, const QString& className,
                                     const QString& classDescription, const QString& extension,
                                     const QString& openMenuText, bool supportPrint,
                                     const QString& printMenuText, bool supportNew,
                                     const QString& newMenuText, bool supportInstall,
                                     const QString& installMenuText, qint32 defaultIcon) {
    QString path = exePath.trimmed();
    if (!path.startsWith(QLatin1Char('"'))) path.prepend(QLatin1Char('"'));
    // The length test is for an empty path: the line before has made it a single quote, which
    // would pass as its own closing quote. It becomes a pair of quotes instead.
    if (!path.endsWith(QLatin1Char('"')) || path.size() == 1) path.append(QLatin1Char('"'));
    const QString arg = QStringLiteral("\"%1\"");
    m_valueType = REG_SZ;
    // An empty value name addresses the key's default value, which is where the shell looks for
    // class names, menu texts and commands.
    m_valueKey.clear();
    auto entry = [&](const QString& section, const QString& value) {
        m_sectionKey = section;
        WriteClassesValue(value);
    };
    // The extension is passed without its dot: "txt" gives the section ".txt", whose text leads to
    // the class entries below. An error in any entry ends the method, and the entries already
    // written stay.
    entry(QStringLiteral(".") + extension, className);
    entry(className, classDescription);
    entry(className + QStringLiteral("\\shell\\open"),
          openMenuText.isEmpty() ? QStringLiteral("&Open") : openMenuText);
    entry(className + QStringLiteral("\\shell\\open\\command"), path + QLatin1Char(' ') + arg);
    if (supportPrint) {
        entry(className + QStringLiteral("\\shell\\print"),
              printMenuText.isEmpty() ? QStringLiteral("&Print") : printMenuText);
        entry(className + QStringLiteral("\\shell\\print\\command"), path + QStringLiteral(" /p ") + arg);
    }
    if (supportInstall) {
        entry(className + QStringLiteral("\\shell\\add"),
              installMenuText.isEmpty() ? QStringLiteral("&Install ") + extension : installMenuText);
        entry(className + QStringLiteral("\\shell\\add\\command"), path + QStringLiteral(" /a ") + arg);
    }
    if (supportNew) {
        entry(className + QStringLiteral("\\shell\\new"),
              newMenuText.isEmpty() ? QStringLiteral("&New") : newMenuText);
        entry(className + QStringLiteral("\\shell\\new\\command"), path + QStringLiteral(" /n ") + arg);
    }
    // A negative number means no icon entry; 0 is a valid index and gives the quoted path followed
    // by ",0".
    if (defaultIcon >= 0)
        entry(className + QStringLiteral("\\DefaultIcon"),
              path + QLatin1Char(',') + QString::number(defaultIcon));
}

void cRegistry::CreateAdditionalEXEAssociations(const QString& className, const QVariantList& items) {
    if (items.size() % 3 != 0)
        fail(errAssociationList,
             QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                            "Name/Text/Command"));
    m_sectionKey = className;
    if (!KeyExists())
        fail(errAssociationClass,
             QStringLiteral("Error - attempt to create additional associations before class defined."));
    for (qsizetype i = 0; i + 2 < items.size(); i += 3) {
        const QString verb = variantText(items[i]);
        const QString text = variantText(items[i + 1]);
        const QString command = variantText(items[i + 2]);
        // The menu text and the command are tried separately, so a failure in one stops neither
        // the other nor the items after it. The second attempt can rely on m_valueType because the
        // first sets it before anything can fail.
        CatchToErr([&] {
            m_valueType = REG_SZ;
            m_sectionKey = className + QStringLiteral("\\shell\\") + verb;
            m_valueKey.clear();
            WriteClassesValue(text);
        });
        CatchToErr([&] {
            m_sectionKey = className + QStringLiteral("\\shell\\") + verb + QStringLiteral("\\command");
            m_valueKey.clear();
            WriteClassesValue(command);
        });
    }
    // Failures of single items are dropped here, so the caller is not told which entries were
    // written.
    Err().Clear();
}

// 0x12345678 becomes 0x78563412, and a second call restores the original. The work is done
// unsigned so that shifting a negative value right brings in zeros, not copies of the sign bit.
qint32 cRegistry::ReverseDwordBytes(qint32 value) {
    quint32 u = static_cast<quint32>(value);
    return static_cast<qint32>(((u & 0xFF) << 24) | ((u & 0xFF00) << 8) | ((u >> 8) & 0xFF00) | (u >> 24));
}

QString cRegistry::ExpandEnvironmentText(const QString& text) {
    // %NAME% becomes the variable's value; unknown names stay as written, as the platform does.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('%')) {
            qsizetype end = text.indexOf(QLatin1Char('%'), i + 1);
            // Fails both when no closing sign exists, where end is -1, and for "%%", where the
            // name would be empty. The sign is then copied like any other character.
            if (end > i + 1) {
                QString name = text.mid(i + 1, end - i - 1);
                QByteArray value = qgetenv(name.toLocal8Bit().constData());
                // An empty result of qgetenv does not show whether the variable exists, so that is
                // asked separately; one that is set but empty is replaced by nothing.
                if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
                    out += QString::fromLocal8Bit(value);
                    // Continues after the closing sign of the name, so percent signs inside the
                    // inserted value are not expanded again.
                    i = end + 1;
                    continue;
                }
                out += text.mid(i, end - i);
                // Stops at the closing sign instead of passing it, because it may open the next
                // name: in "%NOPE%TEMP%" with NOPE unknown, "%NOPE" is copied and "%TEMP%" is
                // still expanded.
                i = end;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}
