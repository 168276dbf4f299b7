// Access to one location of the registry store: a root key, a key path below it, a value name and a
// value type. Every operation opens and closes its key; failures reach the caller as numbered errors
// whose source is "webrix.cRegistry".
#pragma once

#include "platform/Registry.h"

#include <QStringList>
#include <QVariant>

class cRegistry {
public:
    static constexpr qint32 errCreateOrWrite = 26001;
    static constexpr qint32 errSetValue = static_cast<qint32>(0x800469A9u);
    static constexpr qint32 errEnumerateSections = static_cast<qint32>(0x800469AAu);
    static constexpr qint32 errAssociationList = static_cast<qint32>(0x800469ACu);
    static constexpr qint32 errAssociationClass = static_cast<qint32>(0x800469ADu);

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Reads the value by its stored type (which becomes ValueType); Default when it cannot be read.
    // Texts: QString (REG_EXPAND_SZ expanded); numbers: qint32; anything else: QByteArray.
    QVariant Value();
    // The same read without expanding REG_EXPAND_SZ texts: for callers that stored paths literally.
    QVariant ValueUnexpanded();
    // Writes the value in the form ValueType selects, creating the key when it is missing.
    void SetValue(const QVariant& value);
    bool EnumerateValues(QStringList& names, qint32& count);
    bool EnumerateSections(QStringList& names, qint32& count);
    void CreateEXEAssociation(const QString& exePath, const QString& className,
                              const QString& classDescription, const QString& extension,
                              const QString& openMenuText = QString(), bool supportPrint = false,
                              const QString& printMenuText = QString(), bool supportNew = false,
                              const QString& newMenuText = QString(), bool supportInstall = false,
                              const QString& installMenuText = QString(), qint32 defaultIcon = -1);
    void CreateAdditionalEXEAssociations(const QString& className, const QVariantList& items);

    qint32 ValueType() const { return m_valueType; }
    void SetValueType(qint32 t) { m_valueType = t; }
    qint32 ClassKey() const { return m_classKey; }
    void SetClassKey(qint32 k) { m_classKey = k; }
    QString SectionKey() const { return m_sectionKey; }
    void SetSectionKey(const QString& s) { m_sectionKey = s; }
    QString ValueKey() const { return m_valueKey; }
    void SetValueKey(const QString& v) { m_valueKey = v; }
    QVariant Default() const { return m_default; }
    void SetDefault(const QVariant& d) { m_default = d; }

private:
    QVariant read(bool expand);
    void WriteClassesValue(const QString& text);
    static qint32 ReverseDwordBytes(qint32 value);
    static QString ExpandEnvironmentText(const QString& text);
    [[noreturn]] void fail(qint32 number, const QString& description) const;
    QString describeSet(const QVariant& value) const;

    qint32 m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    qint32 m_valueType = 0;
    QVariant m_default;
};
