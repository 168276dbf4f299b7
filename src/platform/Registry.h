// A registry-like store of keys and typed values, kept in one file in the user's configuration folder
// ($XDG_CONFIG_HOME/webrix/registry.json). Names of keys and values are matched without regard to case
// and keep the case they were created with. Every change reaches the disk atomically.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

enum RegRoot : std::int32_t {
    HKEY_CLASSES_ROOT = static_cast<std::int32_t>(0x80000000u),
    HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u),
    HKEY_LOCAL_MACHINE = static_cast<std::int32_t>(0x80000002u),
};

enum RegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
};

namespace Registry {

// All calls fail (return false) for a root other than the three above. Paths use "\" between keys.
bool KeyExists(std::int32_t root, const QString& path);
bool CreateKey(std::int32_t root, const QString& path); // with every missing key on the path
// Deletes a key that has no subkeys (as the platform does); false when missing or it has subkeys.
bool DeleteKey(std::int32_t root, const QString& path);
bool QueryValue(std::int32_t root, const QString& path, const QString& name, std::uint32_t& type,
                QByteArray& data);
// Writes a value, creating nothing: the key must exist.
bool SetValue(std::int32_t root, const QString& path, const QString& name, std::uint32_t type,
              const QByteArray& data);
bool DeleteValue(std::int32_t root, const QString& path, const QString& name);
// Names in the order they were created; false when the key is missing.
bool ValueNames(std::int32_t root, const QString& path, QStringList& names);
bool SubkeyNames(std::int32_t root, const QString& path, QStringList& names);

// The file behind the store; tests point it elsewhere through $XDG_CONFIG_HOME and call Reload().
QString StoreFile();
// Drops the in-memory tree; the next call reads the file again.
void Reload();
// A store file that could not be read as one (not JSON, or JSON of another shape) is kept aside, renamed
// with ".damaged" added (".damaged.2", ".damaged.3", ... when earlier copies are there: none is ever
// replaced), and every setting starts over: the path it was kept aside as, returned once (empty when
// nothing was set aside since).
QString TakeSetAside();
// A store file that cannot be read at all (no access, a folder in its place) or kept aside, or a folder
// that cannot take it: the store then works in memory alone for the session (every change kept until the
// program ends, nothing written) and leaves the file as it is. The sentence that says so, naming the file
// or folder, returned once (empty when the store works with its file).
QString TakeMemoryOnly();
// Test seam: while set, every change fails as a denied write would.
void SetWriteFailure(bool fail);

} // namespace Registry

// The runtime's settings functions over HKEY_CURRENT_USER\Software\VB and VBA Program
// Settings\<app>\<section>.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
QString SettingsKeyPath(const QString& appName, const QString& section = QString());

} // namespace vb
