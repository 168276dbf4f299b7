/*
 * Keeps a tree of keys and typed values in memory under three fixed roots and mirrors it in one
 * JSON file. The one Store is filled by ensureLoaded on the first access and again after Reload;
 * lookups walk it through findKey, and a change edits the tree first and then has persist rewrite
 * the whole file. When the file or its folder cannot be used, the Store turns to memory alone:
 * changes still succeed, and a sentence waits for TakeMemoryOnly. The settings functions at the
 * end lie on top, mapping an application and section to a key under HKEY_CURRENT_USER and values
 * to text.
 */
#include "platform/Registry.h"

#include "platform/FolderAccess.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

struct Value {
    QString name;
    std::uint32_t type = REG_SZ;
    QByteArray data;
};

// Subkeys are held by pointer, so a Key* stays valid while siblings are added beside it. It dies
// when its key is deleted or when ensureLoaded clears the tree after a Reload.
struct Key {
    QString name;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::vector<Value> values;

    Key* child(const QString& n) const {
        for (auto& k : subkeys)
            if (k->name.compare(n, Qt::CaseInsensitive) == 0) return k.get();
        return nullptr;
    }
    // The pointer reaches into the vector: adding or erasing a value of this key can leave it
    // dangling, so use it before either.
    Value* value(const QString& n) {
        for (auto& v : values)
            if (v.name.compare(n, Qt::CaseInsensitive) == 0) return &v;
        return nullptr;
    }
};

const char* rootName(std::int32_t root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    default:
        return nullptr;
    }
}

struct Store {
    bool loaded = false;
    // Stays as it is across a reload: ensureLoaded resets the other states of the session but not
    // this one.
    bool failWrites = false;
    QString setAside; // where a damaged store was kept aside, until the program has said so
    // Why the file is neither read nor written this session (every change then lives in memory alone),
    // until the program has said so; memoryOnly stays for the session.
    QString memoryOnly;
    bool inMemory = false;
    bool unwritten = false; // the last write of the file failed: it lacks changes the memory holds
    Key roots[3];

    Key* rootKey(std::int32_t root) {
        switch (root) {
        case HKEY_CLASSES_ROOT:
            return &roots[0];
        case HKEY_CURRENT_USER:
            return &roots[1];
        case HKEY_LOCAL_MACHINE:
            return &roots[2];
        default:
            return nullptr;
        }
    }
};

Store& store() {
    static Store s;
    return s;
}

// Recurses through the subkeys. Data is written as hex because a JSON string cannot carry
// arbitrary bytes: the three bytes 'H', 'i', NUL become "486900". keyShape and keyFromJson must
// follow any change of the layout made here.
QJsonObject keyToJson(const Key& k) {
    QJsonObject o;
    o[QStringLiteral("name")] = k.name;
    QJsonArray values;
    for (const auto& v : k.values) {
        QJsonObject vo;
        vo[QStringLiteral("name")] = v.name;
        // Widened to a signed 64-bit number, which holds every 32-bit type without loss.
        vo[QStringLiteral("type")] = static_cast<qint64>(v.type);
        vo[QStringLiteral("data")] = QString::fromLatin1(v.data.toHex());
        values.append(vo);
    }
    o[QStringLiteral("values")] = values;
    QJsonArray keys;
    for (const auto& sk : k.subkeys)
        keys.append(keyToJson(*sk));
    o[QStringLiteral("keys")] = keys;
    return o;
}

// Appends to what k holds, so k must be empty at the start; ensureLoaded clears the roots first.
// The shape is not checked here: keyShape has accepted the object before.
void keyFromJson(Key& k, const QJsonObject& o) {
    k.name = o.value(QStringLiteral("name")).toString();
    for (const auto& vv : o.value(QStringLiteral("values")).toArray()) {
        QJsonObject vo = vv.toObject();
        Value v;
        v.name = vo.value(QStringLiteral("name")).toString();
        v.type = static_cast<std::uint32_t>(vo.value(QStringLiteral("type")).toInteger());
        v.data = QByteArray::fromHex(vo.value(QStringLiteral("data")).toString().toLatin1());
        k.values.push_back(v);
    }
    for (const auto& kv : o.value(QStringLiteral("keys")).toArray()) {
        auto sk = std::make_unique<Key>();
        keyFromJson(*sk, kv.toObject());
        k.subkeys.push_back(std::move(sk));
    }
}

// Whether o is a key as keyToJson writes it: a name, values with a name, a type and hex data, and keys of
// the same shape. Anything else is no store of this program's, whatever JSON it is.
bool keyShape(const QJsonObject& o) {
    if (!o.value(QStringLiteral("name")).isString() || !o.value(QStringLiteral("values")).isArray() ||
        !o.value(QStringLiteral("keys")).isArray())
        return false;
    for (const auto& vv : o.value(QStringLiteral("values")).toArray()) {
        const QJsonObject vo = vv.toObject();
        if (!vv.isObject() || !vo.value(QStringLiteral("name")).isString() ||
            !vo.value(QStringLiteral("type")).isDouble() || !vo.value(QStringLiteral("data")).isString())
            return false;
    }
    for (const auto& kv : o.value(QStringLiteral("keys")).toArray())
        if (!kv.isObject() || !keyShape(kv.toObject())) return false;
    return true;
}

// The store's roots when doc is a store as persist writes it (format 1, each root a key); none otherwise.
std::optional<QJsonObject> storeRoots(const QJsonDocument& doc) {
    // A root missing from the file is accepted and stays empty. A root of another name must have
    // the shape of a key too, but ensureLoaded does not read it, so the next write leaves it out.
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject top = doc.object();
    const QJsonValue roots = top.value(QStringLiteral("roots"));
    // The default of -1 makes a missing or non-integer format fail the comparison like a wrong
    // number.
    if (top.value(QStringLiteral("format")).toInteger(-1) != 1 || !roots.isObject()) return std::nullopt;
    for (const auto& root : roots.toObject())
        if (!root.isObject() || !keyShape(root.toObject())) return std::nullopt;
    return roots.toObject();
}

// Keeps a damaged store aside under a name no earlier copy has (".damaged", then ".damaged.2", ...), so
// that no copy of the user's settings is ever replaced. The name it was kept as; empty and why on failure.
QString keepAside(const QString& file, QString& why) {
    // With "registry.json.damaged" present, n = 1 is passed over and n = 2 gives
    // "registry.json.damaged.2". Only a taken name leads to the next number; a rename that fails
    // ends the search with its reason.
    for (int n = 1; n < 10000; ++n) {
        const QString aside =
            file + QStringLiteral(".damaged") + (n == 1 ? QString() : QLatin1Char('.') + QString::number(n));
        QFileInfo taken(aside);
        // exists() follows links and is false for one whose target is gone; isSymLink() makes that
        // name count as taken as well.
        if (taken.exists() || taken.isSymLink()) continue;
        QFile f(file);
        // A rename never replaces an existing file.
        if (f.rename(aside)) return aside;
        why = f.errorString();
        return QString();
    }
    why = QStringLiteral("too many damaged copies are kept already");
    return QString();
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the store's file cannot be read: the reason after its name; empty when it can, or when there is none
// yet (present false). Reads its bytes into bytes.
QString readProblem(const QString& file, QByteArray& bytes, bool& present) {
    present = false;
    struct stat st;
    // ENOTDIR means that a part of the path before the file is not a folder, so there is no store
    // file there either. Both cases return an empty reason with present still false.
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? QString()
                   : QStringLiteral("cannot be read (%1)").arg(systemReason(errno));
    present = true;
    if (S_ISDIR(st.st_mode)) return QStringLiteral("is a folder, not a file");
    // Checked before opening, since opening something like a named pipe for reading could wait for
    // a writer and hang the program.
    if (!S_ISREG(st.st_mode)) return QStringLiteral("is not a file");
    // Opened by the system itself, whose reason is told in the user's language.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return QStringLiteral("cannot be read (%1)").arg(systemReason(errno));
    QFile f;
    // From a successful open on, f closes the descriptor; when open fails it still belongs to this
    // function, which closes it itself.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    }
    bytes = f.readAll();
    // readAll returns what it got even when reading broke off, so the error has to be asked for
    // separately; otherwise a partial read would pass for a damaged store and be renamed.
    if (f.error() != QFileDevice::NoError) return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    return QString();
}

// Does its work once until Reload clears the flag. It ends in one of three states: the tree read
// from the file, an empty tree with the file absent or kept aside, or memory alone with the reason
// in memoryOnly. The last can go with a tree that was read, when only the folder is at fault.
void ensureLoaded() {
    Store& s = store();
    if (s.loaded) return;
    // Set before the reading, so a file that cannot be used is tried once and not again at each
    // access.
    s.loaded = true;
    s.inMemory = false;
    s.unwritten = false;
    s.memoryOnly.clear();
    for (auto& r : s.roots) {
        r.subkeys.clear();
        r.values.clear();
    }
    for (std::int32_t root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        s.rootKey(root)->name = QLatin1String(rootName(root));
    const QString file = Registry::StoreFile();
    // A file the program cannot use is left as it is: the session works from the defaults, in memory.
    const auto inMemory = [&](const QString& sentence) {
        s.inMemory = true;
        s.memoryOnly = sentence;
    };
    const QString fromDefaults = QStringLiteral(": Webrix starts from its default settings, keeps the "
                                                "settings changed now until it ends, and leaves ");
    QByteArray bytes;
    bool present = false;
    const QString problem = readProblem(file, bytes, present);
    if (!problem.isEmpty()) {
        // Relies on the wording readProblem uses for a folder; the two texts must change together.
        const bool folder = problem.startsWith(QStringLiteral("is a folder"));
        inMemory(QStringLiteral("The settings file ") + file + QLatin1Char(' ') + problem + fromDefaults +
                 (folder ? QStringLiteral("the folder as it is.") : QStringLiteral("the file as it is.")));
        return;
    }
    if (present) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        // Bytes that do not parse, an empty file included, and JSON of another shape take the same
        // way: no roots, hence a damaged store.
        const std::optional<QJsonObject> roots =
            err.error == QJsonParseError::NoError ? storeRoots(doc) : std::nullopt;
        if (!roots) {
            // A damaged store is kept aside for the user and the program starts from an empty one.
            QString why;
            s.setAside = keepAside(file, why);
            if (s.setAside.isEmpty())
                inMemory(QStringLiteral("The settings file ") + file +
                         QStringLiteral(" is damaged and cannot be kept aside (") + why + QLatin1Char(')') +
                         fromDefaults + QStringLiteral("the file as it is."));
            // Only a copy that could not be kept aside ends the loading here. After a successful
            // rename the tree is empty, the old name is free for the next write, and the folder
            // still has to be checked.
            if (s.inMemory) return;
        } else {
            for (std::int32_t root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
                Key* k = s.rootKey(root);
                const QJsonValue v = roots->value(QLatin1String(rootName(root)));
                if (v.isObject()) keyFromJson(*k, v.toObject());
                // keyFromJson has put the file's own name on the root; the fixed name is restored
                // over it.
                k->name = QLatin1String(rootName(root));
            }
        }
    }
    const QString folder = QFileInfo(file).absolutePath();
    const QString cannotSave = FolderProblem(folder);
    // What was read from the file stays in the tree here; only writing is given up. The sentence
    // therefore speaks of default settings just when there was no file or it was set aside.
    if (!cannotSave.isEmpty())
        inMemory(QStringLiteral("Settings cannot be saved in ") + folder + QStringLiteral(" (") + cannotSave +
                 QStringLiteral("): Webrix ") +
                 (!present || !s.setAside.isEmpty() ? QStringLiteral("starts from its default settings and ")
                                                    : QString()) +
                 QStringLiteral("keeps the settings changed now until it ends."));
}

// Writes the whole tree, whatever changed. On false the change stays in memory and, unless
// failWrites stopped it, unwritten is left true, so that SetValue tries again even for an equal
// value.
bool persist() {
    Store& s = store();
    // Comes before the memory-only test, so a simulated failure shows in that state too.
    if (s.failWrites) return false;
    if (s.inMemory) return true; // the session's changes stay in memory, as the user was told
    QJsonObject roots;
    for (std::int32_t root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        roots[QLatin1String(rootName(root))] = keyToJson(*s.rootKey(root));
    QJsonObject top;
    top[QStringLiteral("format")] = 1;
    top[QStringLiteral("roots")] = roots;
    QString file = Registry::StoreFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit. Until
    // then, and whenever commit fails, the earlier store stays whole.
    QSaveFile out(file);
    // Set before the open so that the early return leaves it true; only a successful commit clears
    // it.
    s.unwritten = true;
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Applied before any content is written: only the owner can read or write the settings.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result needs no check here: a failed write makes commit return false.
    out.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
    s.unwritten = !out.commit();
    return !s.unwritten;
}

QStringList splitPath(const QString& path) {
    // Empty parts vanish: "\A\\B\" gives "A" and "B", and an empty path gives no parts, which
    // findKey takes as the root itself.
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts;
}

// Null for an unknown root or when any key on the path is missing; it creates nothing.
Key* findKey(std::int32_t root, const QString& path) {
    ensureLoaded();
    Key* k = store().rootKey(root);
    if (!k) return nullptr;
    for (const QString& part : splitPath(path)) {
        k = k->child(part);
        if (!k) return nullptr;
    }
    return k;
}

} // namespace

namespace Registry {

QString StoreFile() {
    // The environment is read at each call, so a changed folder affects the next write at once,
    // while the tree stays as it was until Reload.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/webrix/registry.json"));
}

void Reload() {
    // Only the flag changes now; ensureLoaded clears the old tree at the next access. Changes that
    // lived in memory alone are lost then.
    store().loaded = false;
}
QString TakeSetAside() {
    // Loads first, so that asking at startup, before any setting is read, already tells of a
    // damaged file.
    ensureLoaded();
    return std::exchange(store().setAside, QString());
}
QString TakeMemoryOnly() {
    ensureLoaded();
    return std::exchange(store().memoryOnly, QString());
}
void SetWriteFailure(bool fail) {
    store().failWrites = fail;
}

bool KeyExists(std::int32_t root, const QString& path) {
    return findKey(root, path) != nullptr;
}

// Walks down and adds each missing key, then writes once for all of them: with only "Software"
// present, "Software\App\Main" adds two keys and makes one write. An existing path succeeds
// without touching the file, even while writes are set to fail.
bool CreateKey(std::int32_t root, const QString& path) {
    ensureLoaded();
    Key* k = store().rootKey(root);
    if (!k) return false;
    bool created = false;
    for (const QString& part : splitPath(path)) {
        Key* c = k->child(part);
        if (!c) {
            if (store().failWrites) return false;
            auto nk = std::make_unique<Key>();
            nk->name = part;
            c = nk.get();
            k->subkeys.push_back(std::move(nk));
            created = true;
        }
        k = c;
    }
    return !created || persist();
}

bool DeleteKey(std::int32_t root, const QString& path) {
    QStringList parts = splitPath(path);
    // A path without parts names a root, which cannot be deleted.
    if (parts.isEmpty()) return false;
    QString last = parts.takeLast();
    Key* parent = findKey(root, parts.join(QLatin1Char('\\')));
    if (!parent || store().failWrites) return false;
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
        if ((*it)->name.compare(last, Qt::CaseInsensitive) == 0) {
            // The key's values do not hold it back; they go with it.
            if (!(*it)->subkeys.empty()) return false;
            parent->subkeys.erase(it);
            return persist();
        }
    }
    return false;
}

// type and data are set only on success; on false the caller's variables keep what they held.
bool QueryValue(std::int32_t root, const QString& path, const QString& name, std::uint32_t& type,
                QByteArray& data) {
    Key* k = findKey(root, path);
    if (!k) return false;
    Value* v = k->value(name);
    if (!v) return false;
    type = v->type;
    data = v->data;
    return true;
}

bool SetValue(std::int32_t root, const QString& path, const QString& name, std::uint32_t type,
              const QByteArray& data) {
    Key* k = findKey(root, path);
    if (!k || store().failWrites) return false;
    Value* v = k->value(name);
    if (v) {
        // A value set again as it is changes nothing: the file is written again only when it lacks it.
        if (v->type == type && v->data == data && !store().unwritten) return true;
        v->type = type;
        v->data = data;
    } else {
        // The name is stored as given only here; a later write under another case changes the
        // value but keeps this spelling.
        k->values.push_back(Value{name, type, data});
    }
    return persist();
}

bool DeleteValue(std::int32_t root, const QString& path, const QString& name) {
    Key* k = findKey(root, path);
    if (!k || store().failWrites) return false;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            k->values.erase(it);
            return persist();
        }
    }
    return false;
}

bool ValueNames(std::int32_t root, const QString& path, QStringList& names) {
    // Cleared before the lookup, so a missing key leaves an empty list and not the caller's old
    // names.
    names.clear();
    Key* k = findKey(root, path);
    if (!k) return false;
    for (const auto& v : k->values)
        names << v.name;
    return true;
}

bool SubkeyNames(std::int32_t root, const QString& path, QStringList& names) {
    names.clear();
    Key* k = findKey(root, path);
    if (!k) return false;
    for (const auto& sk : k->subkeys)
        names << sk->name;
    return true;
}

} // namespace Registry

// "App" and "Main" give "Software\VB and VBA Program Settings\App\Main"; without a section the
// path stops at the application's key.
QString SettingsKeyPath(const QString& appName, const QString& section) {
    QString path = QStringLiteral("Software\\VB and VBA Program Settings\\") + appName;
    if (!section.isEmpty()) path += QLatin1Char('\\') + section;
    return path;
}

// Numbers are read low byte first and as signed: 2C 01 00 00 gives "300", FF FF FF FF gives "-1".
// Any other type, and a REG_DWORD of fewer than four bytes, is read as UTF-8 text up to the first
// NUL.
static QString textFromData(std::uint32_t type, const QByteArray& data) {
    if (type == REG_DWORD && data.size() >= 4) {
        // Each byte goes through quint8 because a signed char would spread its sign over the
        // higher bits. The top byte is shifted as unsigned, as it may reach the sign bit.
        qint32 v = static_cast<qint32>(static_cast<quint8>(data[0]) | (static_cast<quint8>(data[1]) << 8) |
                                       (static_cast<quint8>(data[2]) << 16) |
                                       (static_cast<quint32>(static_cast<quint8>(data[3])) << 24));
        return QString::number(v);
    }
    QByteArray bytes = data;
    int nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    std::uint32_t type = 0;
    QByteArray data;
    // The default stands in only for a missing key or value; a setting saved as empty text comes
    // back empty.
    if (!Registry::QueryValue(HKEY_CURRENT_USER, SettingsKeyPath(appName, section), key, type, data))
        return defaultValue;
    return textFromData(type, data);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QString path = SettingsKeyPath(appName, section);
    QByteArray data = value.toUtf8();
    // The terminating NUL is stored as part of the data; textFromData cuts it off again.
    data.append('\0');
    // The key comes first because SetValue does not create one. A new setting in a new section
    // thus writes the file twice.
    if (!Registry::CreateKey(HKEY_CURRENT_USER, path) ||
        !Registry::SetValue(HKEY_CURRENT_USER, path, key, REG_SZ, data))
        Raise(errPathFileAccess,
              QStringLiteral("The setting '%1' could not be saved in %2").arg(key, Registry::StoreFile()));
}

// Without a key the whole section goes: its values first, then the key itself. Nothing is raised
// when something is missing or a deletion fails.
void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    QString path = SettingsKeyPath(appName, section);
    if (key.isEmpty()) {
        QStringList names;
        // Works from a copy of the names, since each DeleteValue changes the list they come from.
        Registry::ValueNames(HKEY_CURRENT_USER, path, names);
        for (const QString& n : names)
            Registry::DeleteValue(HKEY_CURRENT_USER, path, n);
        // Refused while the key has subkeys: with an empty section, the application's own values
        // go but its key and sections stay.
        Registry::DeleteKey(HKEY_CURRENT_USER, path);
    } else {
        Registry::DeleteValue(HKEY_CURRENT_USER, path, key);
    }
}

} // namespace vb
