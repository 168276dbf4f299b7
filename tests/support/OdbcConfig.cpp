/*
 * Gives the tests an ODBC configuration of their own: a folder with a driver list, a data source
 * list and an empty user file, and the environment variables that direct unixODBC to it. Init()
 * has to come first, because it chooses the folder that the other functions write to. Data sources
 * are kept in memory, and each change writes odbc.ini anew from there.
 */
#include "support/OdbcConfig.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

namespace testenv::odbc {

namespace {

QString g_folder;
std::unique_ptr<QTemporaryDir> g_ownFolder;              // removed when the program ends
QMap<QString, QList<QPair<QString, QString>>> g_sources; // name -> attributes, Driver first
// Names in the order they were added, which is the order in odbc.ini; the map alone would sort
// them.
QStringList g_order;

// Debian's library folders for the drivers, multiarch first.
QStringList libraryFolders() {
    QStringList folders;
    // Finds folders such as /usr/lib/x86_64-linux-gnu/odbc without naming the architecture.
    for (const QFileInfo& fi :
         QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(fi.filePath() + QStringLiteral("/odbc")))
            folders.append(fi.filePath() + QStringLiteral("/odbc"));
    }
    folders.append(QStringLiteral("/usr/lib/odbc"));
    folders.append(QStringLiteral("/usr/local/lib/odbc"));
    return folders;
}

// An absolute path counts only if it exists, and a bare file name is looked up in the library
// folders. Empty means not found.
QString findLibrary(const QString& file) {
    if (file.isEmpty()) return QString();
    if (QDir::isAbsolutePath(file)) return QFileInfo::exists(file) ? file : QString();
    for (const QString& folder : libraryFolders())
        if (QFileInfo::exists(folder + QLatin1Char('/') + file)) return folder + QLatin1Char('/') + file;
    return QString();
}

// Driver= entries of the system's odbcinst.ini, by section.
QMap<QString, QString> systemDrivers() {
    QMap<QString, QString> drivers;
    QFile f(QStringLiteral("/etc/odbcinst.ini"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return drivers;
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
        } else if (line.startsWith(QLatin1String("Driver"), Qt::CaseInsensitive)) {
            int eq = line.indexOf(QLatin1Char('='));
            // The whole key is compared, because a key such as Driver64 passes the prefix test
            // above as well.
            if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0)
                drivers.insert(section, line.mid(eq + 1).trimmed());
        }
    }
    return drivers;
}

// name is the section name, both in the system's file and in the one written here. debianFile is
// looked for when the system's entry gives no existing library. fileUsage marks a driver that
// works on files.
struct DriverSpec {
    const char* name;
    const char* debianFile;
    bool fileUsage;
};
const DriverSpec kDrivers[] = {
    {"SQLite3", "libsqlite3odbc.so", false},       {"MDBTools", "libmdbodbc.so", true},
    {"PostgreSQL Unicode", "psqlodbcw.so", false}, {"FreeTDS", "libtdsodbc.so", false},
    {"MariaDB Unicode", "libmaodbc.so", false},
};

// Library path by driver name, filled by Init(); the path is empty for a driver that was not
// found.
QMap<QString, QString> g_libraries;

void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
}

// Writing the whole file each time means that a removed or replaced source leaves nothing behind.
void writeSources() {
    QString text;
    for (const QString& name : g_order) {
        text += QLatin1Char('[') + name + QStringLiteral("]\n");
        for (const auto& a : g_sources.value(name))
            text += a.first + QLatin1Char('=') + a.second + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    writeFile(g_folder + QStringLiteral("/odbc.ini"), text);
}

} // namespace

void Init() {
    // A repeated call keeps the folder and writes the files again, including the data sources
    // added so far.
    if (g_folder.isEmpty()) {
        if (!testenv::Root().isEmpty()) {
            g_folder = testenv::Root() + QStringLiteral("/odbc");
        } else {
            g_ownFolder = std::make_unique<QTemporaryDir>();
            g_folder = g_ownFolder->path();
        }
        QDir().mkpath(g_folder);
    }
    const QMap<QString, QString> system = systemDrivers();
    QString inst;
    for (const DriverSpec& spec : kDrivers) {
        const QString name = QLatin1String(spec.name);
        // The system's own entry comes first, so a driver installed in an unusual place is found
        // too.
        QString library = findLibrary(system.value(name));
        if (library.isEmpty()) library = findLibrary(QLatin1String(spec.debianFile));
        g_libraries.insert(name, library);
        // A driver without a library gets no section, but DriverLibrary() can still report it as
        // empty.
        if (library.isEmpty()) continue;
        inst += QLatin1Char('[') + name + QStringLiteral("]\nDescription=") + name +
                QStringLiteral(" driver\nDriver=") + library + QStringLiteral("\nSetup=") + library +
                QLatin1Char('\n');
        if (spec.fileUsage) inst += QStringLiteral("FileUsage=1\n");
        inst += QLatin1Char('\n');
    }
    writeFile(g_folder + QStringLiteral("/odbcinst.ini"), inst);
    // With ODBCINI set to this empty file, the data sources in the user's own .odbc.ini stay out
    // of the tests.
    writeFile(g_folder + QStringLiteral("/user-odbc.ini"), QString());
    writeSources();
    // ODBCSYSINI names the folder where odbc.ini is read as the system's data sources; ODBCINSTINI
    // is a file name within that folder.
    qputenv("ODBCSYSINI", QFile::encodeName(g_folder));
    qputenv("ODBCINSTINI", QByteArrayLiteral("odbcinst.ini"));
    qputenv("ODBCINI", QFile::encodeName(g_folder + QStringLiteral("/user-odbc.ini")));
}

QString Folder() {
    return g_folder;
}

void AddDataSource(const QString& name, const QString& driver,
                   const QList<QPair<QString, QString>>& attributes) {
    QList<QPair<QString, QString>> all{{QStringLiteral("Driver"), driver}};
    all += attributes;
    g_sources.insert(name, all);
    // Adding a known name replaces its attributes and keeps its place in the file.
    if (!g_order.contains(name)) g_order.append(name);
    writeSources();
}

void RemoveDataSource(const QString& name) {
    g_sources.remove(name);
    g_order.removeAll(name);
    writeSources();
}

void RemoveAllDataSources() {
    g_sources.clear();
    g_order.clear();
    writeSources();
}

// Empty for an unknown driver, for one without a library here, and before Init().
QString DriverLibrary(const QString& driver) {
    return g_libraries.value(driver);
}

} // namespace testenv::odbc
