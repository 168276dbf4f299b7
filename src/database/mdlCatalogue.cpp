/*
 * Fills the lists and trees of the database dialogs from the catalogue of a server or of an
 * Access-role database file. A listing reads its controls first, hands a job to CatalogueWork that
 * gathers names into plain structures, and fills the controls only after the job has come back;
 * large trees are filled part by part while the job still runs. On the server side the order
 * matters: a connection is made on ServerObjects' server, and a table listing then sets the
 * database that the column listing reads. On the file side openings go through openFile, which
 * keeps one database open behind a mutex until ForgetOpenFile drops it.
 */
#include "database/mdlCatalogue.h"

#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "database/CatalogueWork.h"
#include "database/CurrentConnection.h"
#include "database/mdlConnection.h"
#include "platform/ConnectionString.h"
#include "platform/DataErrors.h"
#include "platform/Dialogs.h"
#include "platform/LazyPicture.h"
#include "platform/OdbcDataSources.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "writing/ActiveEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

#include <sys/stat.h>

namespace mdlCatalogue {

namespace {

constexpr int kLoginTimeout = 30; // seconds

// An operation's body: with a report text its failures go to the error reporter (false), otherwise to
// the caller.
bool reported(const QString& report, const std::function<void()>& body) {
    // Without a report text nothing is caught here, so true only ever means that the body ran to
    // its end. Callers that need a result of their own set a variable from inside the body.
    if (report.isEmpty()) {
        body();
        return true;
    }
    return HTMLModule::Trap(report, body);
}

// An empty report would send failures out to the caller. The two readers of the "Data" branch
// report under their own routine name instead.
QString withDefault(const QString& report, const char* routine) {
    return report.isEmpty() ? QString::fromLatin1(routine) : report;
}

// The password enclosed where the connect text would otherwise end it early (a ";" in it, blanks at its
// ends).
QString accessConnect() {
    // Reads the global password, so it is called before a job starts and the finished text is
    // captured by the job.
    return QStringLiteral(";pwd=") + mdlConnection::ConnectionValue(gDatabasePassword, false);
}

// A path that ends in a slash has no file name: "/data/shop.db" gives "shop.db", while "/data/"
// comes back whole, so that a progress text never shows an empty name.
QString fileName(const QString& path) {
    return QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
}

// Runs inside a job. The server is taken by value because the jobs that call this hold their
// captured server as const, and the setters need one that can be changed.
void login(vb::dmo::SQLServer server, bool trusted, const QString& name, const QString& user,
           const QString& password) {
    // An earlier connection is dropped first, and the login mode and timeout are set before
    // Connect, which is the call that uses them.
    server.DisConnect();
    server.SetLoginSecure(trusted);
    server.SetLoginTimeout(kLoginTimeout);
    if (trusted)
        server.Connect(name);
    else
        server.Connect(name, user, password);
}

QString connecting(const QString& server) {
    // A blank server name is shown as the registered server's name, so the progress text names a
    // server in that case too.
    return QStringLiteral("Connecting to the server \"%1\"...")
        .arg(server.trimmed().isEmpty() ? vb::dmo::Application::RegisteredServerName() : server.trimmed());
}

// The Access-role file opened last stays open: the dialogs open the same file for each listing (the
// tables, then a table's fields), and a large file's catalogue is read once. It is opened again when
// the file (or its write-ahead log) has changed since.
struct OpenFile {
    // All four members describe the same opening and are replaced together: the resolved path, the
    // connect text with its password, the stamp taken before the opening, and the database itself.
    QString path;
    QString connect;
    QList<QVariant> stamp;
    vb::dao::Database database;
};
// Guards g_openFile, which is used both by jobs on the worker and by ForgetOpenFile on the calling
// thread.
QMutex g_openFileLock;
OpenFile g_openFile;

// The file (and its write-ahead log) as it stands: which file, its size and its last change, to the
// nanosecond. A file replaced or written since gives another stamp.
QList<QVariant> stampOf(const QString& path) {
    // A file that is there adds eight values, a missing one a single false. A database without a
    // log therefore gives nine values, and the appearance of a log alone is enough to make the
    // stamps differ.
    QList<QVariant> stamp;
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        struct stat st {};
        // The name is encoded as the file system expects it, so names outside ASCII are found too.
        if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
            stamp << false;
            continue;
        }
        // The device and inode catch a file replaced by another of the same size. The change time
        // (ctim) also moves when a tool sets the modification time back.
        stamp << true << qulonglong(st.st_dev) << qulonglong(st.st_ino) << qlonglong(st.st_size)
              << qlonglong(st.st_mtim.tv_sec) << qlonglong(st.st_mtim.tv_nsec) << qlonglong(st.st_ctim.tv_sec)
              << qlonglong(st.st_ctim.tv_nsec);
    }
    return stamp;
}

// Returns the kept database when path, connect text and stamp all match, and otherwise opens the
// file and keeps it in place of the former one. The connect text is part of the match, so a
// changed password leads to a new opening rather than to the database opened with the old one.
vb::dao::Database openFile(const QString& path, const QString& connect, const QString& folder) {
    const QString full = vb::data::ResolveFilePath(path, folder);
    // The stamp is taken before the file is opened. A write that falls between the two leaves an
    // outdated stamp behind, which costs one more opening next time; a stamp taken afterwards
    // could hide that write.
    const QList<QVariant> stamp = stampOf(full);
    // Held during the opening as well, so two callers asking for the same file cannot both open
    // it.
    QMutexLocker lock(&g_openFileLock);
    // The first value of the stamp says whether the database file itself exists. For a missing
    // file the kept database is never handed out, and OpenDatabase gets to answer for the path.
    if (stamp.first().toBool() && g_openFile.path == full && g_openFile.connect == connect &&
        g_openFile.stamp == stamp && g_openFile.database.IsOpen())
        return g_openFile.database;
    vb::dao::Database database = vb::dao::DBEngine::OpenDatabase(path, false, false, connect, folder);
    // Reached only when the opening succeeded; a failure leaves the previously kept file in place.
    g_openFile = {full, connect, stamp, database};
    return database;
}

// Stopped means that the wait ended without a result, Failed that a connection error was kept
// quiet. LoadSQLDatabases needs the difference: it ends silently after the first and may show its
// message after the second.
enum class Outcome { Connected, Failed, Stopped };

// Logs objects.server in with what the controls hold. An error is thrown on unless connectQuietly
// is set, in which case it becomes Failed.
Outcome connectServer(ServerObjects& objects, const Login& l, const Settings& s) {
    // A dialog may have no box for a trusted login; the null pointer then counts as not trusted.
    const bool trusted = l.trusted && l.trusted->Value() == vb::vbChecked;
    // A blank user sends no login at all: a data source that holds its own user and password logs in
    // with them.
    const bool ownLogin = !trusted && l.user.Text().trimmed().isEmpty();
    // The controls are read here, ahead of the job, because the job runs off the user-interface
    // thread and must not touch them.
    const QString user = ownLogin ? QString() : l.user.Text();
    const QString password = ownLogin ? QString() : l.password.Text();
    const QString name = l.servers.Text();
    // The chosen database's name is handed back through the login, and it is set whether or not
    // the connection succeeds.
    l.databaseName = l.databases.Text();
    vb::dmo::SQLServer server = objects.server;
    try {
        if (!CatalogueWork::Run(
                connecting(name), [=] { login(server, trusted, name, user, password); }, s.hourglassOn))
            return Outcome::Stopped;
    } catch (const vb::VbError&) {
        if (!s.connectQuietly) throw;
        return Outcome::Failed;
    }
    return Outcome::Connected;
}

// The "Data" branch of a tree, built again from the start.
void dataFieldTree(vb::TreeView& tree, const TableInfo& table, bool markKeys,
                   const std::function<bool(const FieldInfo&)>& isKey) {
    vb::ScopedUpdateLock lock(&tree);
    // The old branch goes first because its key "Data" is used again for the new one.
    if (tree.Nodes.Exists(QStringLiteral("Data"))) tree.Nodes.Remove(QStringLiteral("Data"));
    vb::Node root = tree.Nodes.Add({}, vb::tvwLast, QStringLiteral("Data"), QStringLiteral("Data Fields"),
                                   "open", "closed");
    root.EnsureVisible();
    QList<NodeSpec> fields;
    fields.reserve(table.fields.size());
    for (const FieldInfo& f : table.fields) {
        const QString key = table.name + QLatin1Char('.') + f.name;
        // The key tells a key field from a plain one: with markKeys on, field Id of table Orders
        // gets "PKOrders.Id" if isKey accepts it and "Orders.Id" if not. The text shown is "Id"
        // either way.
        fields.append({markKeys && isKey(f) ? QStringLiteral("PK") + key : key, f.name, "file", {}});
    }
    tree.Nodes.AddChildren(root, fields);
}

} // namespace

// ---- Filters and reads

bool LeftOutOfServer(const QString& table) {
    // A prefix test that minds the case: "sysobjects" and "dtproperties" are left out,
    // "Sysobjects" is kept.
    return table.startsWith(QLatin1String("dt")) || table.startsWith(QLatin1String("sys"));
}

bool LeftOutOfAccess(const QString& table) {
    return table.startsWith(QLatin1String("MSys"));
}

bool FilledByEngine(const vb::dmo::Column& column) {
    // An identity column counts whether or not it belongs to the primary key.
    if (column.Identity()) return true;
    // A key the engine fills has a default (a sequence's next value); a plain key is the page's to give.
    const QString fallback = column.Default().trimmed();
    // A default of the word NULL, in any case, is no value at all. A key column with the default "
    // null " is therefore still the page's to give, while one with a sequence call as its default
    // is the engine's.
    return column.InPrimaryKey() && !fallback.isEmpty() &&
           fallback.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0;
}

bool IsAccessKey(const FieldInfo& field) {
    // Compares the whole value, not single bits: a field that carries a further flag beside these
    // two is not taken for a key. GetFields, in contrast, tests the auto-increment bit alone.
    return field.attributes == (vb::dao::dbFixedField | vb::dao::dbAutoIncrField);
}

bool IsServerKey(const FieldInfo& field) {
    // Wider than FilledByEngine: a primary key column counts here even when it has no default.
    return field.identity || field.inPrimaryKey;
}

namespace {

// Without fields the columns are not asked for at all, so a plain listing of names does no work
// per column.
TableInfo tableInfo(const vb::dmo::Table& t, bool withFields) {
    TableInfo info;
    info.name = t.Name();
    info.owner = t.Owner();
    if (withFields)
        for (const vb::dmo::Column& c : t.Columns()) {
            FieldInfo f;
            f.name = c.Name();
            f.inPrimaryKey = c.InPrimaryKey();
            f.identity = c.Identity();
            info.fields.append(f);
        }
    return info;
}

// Files have no owner, so that member stays empty, and the key information is carried in the
// attributes rather than in the two flags the server version sets.
TableInfo tableInfo(const vb::dao::TableDef& t, bool withFields) {
    TableInfo info;
    info.name = t.Name();
    if (withFields)
        for (const vb::dao::Field& d : t.Fields()) {
            FieldInfo f;
            f.name = d.Name();
            f.attributes = d.Attributes();
            info.fields.append(f);
        }
    return info;
}

} // namespace

// A null "only" takes every table that is not left out. An empty text that is not null is a name
// like any other and matches no named table. Tables of the same name under different owners are
// all returned.
QList<TableInfo> ReadServerTables(const vb::dmo::Database& database, bool withFields, const QString& only) {
    QList<TableInfo> out;
    for (const vb::dmo::Table& t : database.Tables())
        if (!LeftOutOfServer(t.Name()) && (only.isNull() || t.Name() == only))
            out.append(tableInfo(t, withFields));
    return out;
}

QList<TableInfo> ReadAccessTables(const vb::dao::Database& database, bool withFields, const QString& only) {
    QList<TableInfo> out;
    const QList<vb::dao::TableDef> defs = database.TableDefs();
    // Every table's fields in one catalogue call rather than one call a table.
    if (withFields && only.isNull() && defs.size() > 1) database.LoadAllFields();
    for (const vb::dao::TableDef& t : defs)
        if (!LeftOutOfAccess(t.Name()) && (only.isNull() || t.Name() == only))
            out.append(tableInfo(t, withFields));
    return out;
}

// Passes on names alone, without attributes, for listings that do not mark keys. The filter is
// turned round on the way: the database asks which tables to keep, LeftOutOfAccess says which to
// drop.
void ReadAccessFieldNames(const vb::dao::Database& database, int partSize,
                          const std::function<void(QList<TableFieldNames>)>& part) {
    database.TablesWithFieldNames(
        partSize, [](const QString& table) { return !LeftOutOfAccess(table); },
        [&part](QList<std::pair<QString, QStringList>> tables) {
            QList<TableFieldNames> some;
            some.reserve(tables.size());
            for (std::pair<QString, QStringList>& t : tables)
                some.append({std::move(t.first), QString(), std::move(t.second)});
            part(std::move(some));
        });
}

// Calls part on the thread this runs on, so a job must post the work on to reach a control. With
// 1200 tables and a part size of 500 the parts hold 500, 500 and 200.
void ReadServerTables(const vb::dmo::Database& database, int partSize,
                      const std::function<void(QList<TableInfo>)>& part) {
    QList<TableInfo> tables;
    for (const vb::dmo::Table& t : database.Tables()) {
        if (LeftOutOfServer(t.Name())) continue;
        tables.append(tableInfo(t, true));
        // The exchange hands the gathered tables over and leaves an empty list to go on with, so
        // no table is delivered twice.
        if (tables.size() >= partSize) part(std::exchange(tables, {}));
    }
    // The remainder. A database with no tables to show produces no call at all.
    if (!tables.isEmpty()) part(std::move(tables));
}

void ReadAccessTables(const vb::dao::Database& database, int partSize,
                      const std::function<void(QList<TableInfo>)>& part) {
    QList<vb::dao::TableDef> kept;
    for (const vb::dao::TableDef& t : database.TableDefs())
        if (!LeftOutOfAccess(t.Name())) kept.append(t);
    // The part size must be above zero, since the loop advances by it. The last part is simply
    // shorter: mid() stops at the end of the list.
    for (qsizetype from = 0; from < kept.size(); from += partSize) {
        const QList<vb::dao::TableDef> some = kept.mid(from, partSize);
        QStringList names;
        for (const vb::dao::TableDef& t : some)
            names.append(t.Name());
        database.LoadFields(names); // one catalogue call for the part
        QList<TableInfo> tables;
        for (const vb::dao::TableDef& t : some)
            tables.append(tableInfo(t, true));
        part(std::move(tables));
    }
}

void ForgetOpenFile() {
    // The file is closed on the worker, after any job that may still use it; with none open and no job
    // that could open one, there is nothing to wait for.
    if (!CatalogueWork::Busy()) {
        // This lock ends with the block, before Run below. Held any longer, it would block the
        // closing job, which takes the same mutex while this thread waits for it.
        QMutexLocker lock(&g_openFileLock);
        if (g_openFile.path.isEmpty()) return;
    }
    CatalogueWork::Run(QStringLiteral("Closing the database file..."), [] {
        QMutexLocker lock(&g_openFileLock);
        g_openFile = OpenFile();
    });
}

void CreateServerObjects(ServerObjects& objects) {
    // Starts over with new objects, so neither the login nor the database of earlier work is
    // carried along.
    objects = ServerObjects();
}

// ---- Lists

void List::Clear() const {
    // A List stands for either a combo box or a list box: m_combo is used when it is set,
    // otherwise m_list, which must then be valid. The methods are const because they change the
    // control and not the List.
    if (m_combo)
        m_combo->Clear();
    else
        m_list->Clear();
}

void List::AddItems(const QStringList& items) const {
    if (m_combo)
        m_combo->AddItems(items);
    else
        m_list->AddItems(items);
}

int List::ListCount() const {
    return m_combo ? m_combo->ListCount() : m_list->ListCount();
}

void List::SetListIndex(int index) const {
    if (m_combo)
        m_combo->SetListIndex(index);
    else
        m_list->SetListIndex(index);
}

QString List::Text() const {
    return m_combo ? m_combo->Text() : m_list->Text();
}

// ---- Servers

void LoadSQLServers(List servers, const Settings& settings) {
    reported(settings.report, [&] {
        const auto names = CatalogueWork::Fetch<QStringList>(
            QStringLiteral("Looking for database servers..."),
            [] {
                QStringList list = vb::dmo::Application::ListAvailableSQLServers();
                // With no server found the registered one is offered, so the list is not left
                // empty after a successful search.
                if (list.isEmpty()) list.append(vb::dmo::Application::RegisteredServerName());
                return list;
            },
            settings.hourglassOn);
        // The check comes before Clear, so a stopped search leaves the former entries in place.
        if (!names) return;
        if (settings.clear) servers.Clear();
        servers.AddItems(*names);
        QCoreApplication::processEvents(); // the list repaints
    });
}

// False covers a stopped wait, an error kept quiet and an error that was reported. With no report
// text and connectQuietly off, the error reaches the caller instead.
bool ConnectToServer(ServerObjects& objects, const Login& login, const Settings& settings) {
    bool connected = false;
    reported(settings.report,
             [&] { connected = connectServer(objects, login, settings) == Outcome::Connected; });
    return connected;
}

void LoadSQLDatabases(ServerObjects& objects, const Login& login, const Settings& settings) {
    reported(settings.report, [&] {
        // Emptied before anything can fail, so the databases of a former server never stand beside
        // the name of a new one.
        login.databases.Clear();
        // A data source of a file driver names a file, not a server: it is not listed as one, and a
        // typed name is refused saying so.
        const QString name = login.servers.Text().trimmed();
        if (const QString driver = vb::odbc::FileDataSourceDriver(name); !name.isEmpty() && !driver.isEmpty())
            vb::Raise(vb::data::dmoErrLoginFailed,
                      QStringLiteral("The data source \"%1\" is a database file (its driver \"%2\" is "
                                     "registered with FileUsage), not a server: choose the file itself as an "
                                     "Access-role database.")
                          .arg(name, driver));
        Settings connect = settings;
        connect.report.clear();
        const Outcome outcome = connectServer(objects, login, connect);
        // Stopping was the user's own choice, so the message below is not shown for it.
        if (outcome == Outcome::Stopped) return;
        if (outcome == Outcome::Connected) {
            vb::dmo::SQLServer server = objects.server;
            const auto names = CatalogueWork::Fetch<QStringList>(
                QStringLiteral("Listing the databases of \"%1\"...").arg(server.Name()),
                [server] { return server.DatabaseNames(); }, settings.hourglassOn);
            if (!names) return;
            List(login.databases).AddItems(*names);
            if (login.databases.ListCount() > 0) login.databases.SetListIndex(0);
        }
        // Reached after a quiet failure and after a connection that listed no databases, which is
        // why the text names both. A failure that is not kept quiet has already left through the
        // exception.
        if (login.databases.ListCount() == 0 && settings.failureMessage)
            vb::MsgBox(QStringLiteral("Unable to Connect or no Databases in Server"), vb::vbOKOnly,
                       QString());
    });
}

void GetSqlServerTables(List tables, ServerObjects& objects, const QString& database,
                        const Settings& settings) {
    reported(settings.report, [&] {
        // Cleared before the wait, unlike in ListAccessTables: a stopped or failed listing leaves
        // this list empty.
        if (settings.clear) tables.Clear();
        struct Found {
            vb::dmo::Database database;
            QStringList names;
        };
        vb::dmo::SQLServer server = objects.server;
        const auto found = CatalogueWork::Fetch<Found>(
            QStringLiteral("Listing the tables of \"%1\"...").arg(database),
            [server, database] {
                Found f;
                f.database = server.Databases(database);
                for (const TableInfo& t : ReadServerTables(f.database, false))
                    f.names.append(t.name);
                return f;
            },
            settings.hourglassOn);
        if (!found) return;
        // Kept for the calls that follow: GetSQLServerFields reads its columns from this database
        // and takes no database name itself.
        objects.database = found->database;
        tables.AddItems(found->names);
        if (settings.selectFirst && tables.ListCount() > 0) tables.SetListIndex(0);
    });
}

// ---- The Access-role file

QString AccessFileFilter() {
    return QStringLiteral("Database Files(*.mdb;*.db;*.sqlite;*.sqlite3)|*.mdb;*.db;*.sqlite;*.sqlite3");
}

std::optional<QString> PickAccessFile(vb::CommonDialog& dialog, QWidget* owner) {
    dialog.Filter = AccessFileFilter();
    dialog.Flags = vb::cdlOFNFileMustExist | vb::cdlOFNHideReadOnly;
    // The name of an earlier pick is removed, so that it cannot pass for the new choice. With
    // CancelError off a cancelled dialog raises nothing and is recognised by LastCancelled below.
    dialog.FileName.clear();
    dialog.CancelError = false;
    dialog.ShowOpen(owner);
    if (dialog.LastCancelled() || dialog.FileName.isEmpty()) return std::nullopt;
    return dialog.FileName;
}

std::optional<QString> RelativeToDocument(const QString& fullPath) {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    // No value means that no editor is open, so there is no document to be relative to.
    if (!txt) return std::nullopt;
    return mdlUtil::RelativePathTo(mdlUtil::FolderOfFile(txt->FileName), fullPath);
}

QString DocumentFolder() {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    // An unsaved document has no folder; relative database paths are then resolved against the
    // current directory.
    if (!txt || txt->FileName.isEmpty()) return QDir::currentPath();
    return QFileInfo(txt->FileName).absolutePath();
}

// No value means that the wait was stopped; a file that cannot be opened raises its error here.
std::optional<vb::dao::Database> OpenAccess(const QString& path, const QString& fallback,
                                            QWidget* hourglassOn) {
    return CatalogueWork::Fetch<vb::dao::Database>(QStringLiteral("Opening \"%1\"...").arg(fileName(path)),
                                                   AccessOpening(path, fallback), hourglassOn);
}

std::function<vb::dao::Database()> AccessOpening(const QString& path, const QString& fallback) {
    // Folder and password are taken now, not when the returned function runs. It is meant to run
    // inside a job, where the editor must not be read.
    const QString folder = DocumentFolder();
    const QString connect = accessConnect();
    return [=] {
        try {
            return openFile(path, connect, folder);
        } catch (const vb::VbError& e) {
            // Only a path that is not valid leads on to the fallback. Any other error, such as a
            // refused password, is thrown on, since another file would only hide it.
            if (e.Number() != vb::data::daoErrNotValidPath || fallback.isEmpty()) throw;
        }
        // Outside the handler, so if the fallback fails too, its own error is the one that is
        // raised.
        return openFile(fallback, connect, folder);
    };
}

void GetAccessTables(List tables, const Settings& settings, vb::dao::Database* keep) {
    // The picked file is read from its global at the time of the call; a later pick does not
    // affect a listing under way.
    ListAccessTables(tables, gPickedAccessDb, settings, keep);
}

void ListAccessTables(List tables, const QString& path, const Settings& settings, vb::dao::Database* keep) {
    reported(settings.report, [&] {
        struct Found {
            vb::dao::Database database;
            QStringList names;
        };
        const QString folder = DocumentFolder();
        const QString connect = accessConnect();
        const auto found = CatalogueWork::Fetch<Found>(
            QStringLiteral("Listing the tables of \"%1\"...").arg(fileName(path)),
            [=] {
                Found f;
                f.database = openFile(path, connect, folder);
                for (const TableInfo& t : ReadAccessTables(f.database, false))
                    f.names.append(t.name);
                return f;
            },
            settings.hourglassOn);
        // Up to here neither the list nor keep has been touched, so a stopped or failed listing
        // changes nothing for the caller.
        if (!found) return;
        if (keep) *keep = found->database;
        if (settings.clear) tables.Clear();
        tables.AddItems(found->names);
        if (settings.selectFirst && tables.ListCount() > 0) tables.SetListIndex(0);
    });
}

// ---- The "Data Fields" tree

void DoAccessTree(vb::TreeView& tree, List tables, const Settings& settings, vb::dao::Database* keep) {
    reported(withDefault(settings.report, "DoAccessTree"), [&] {
        // Only an empty path takes over the picked file; one already set stays. The fields below
        // are read from the picked file in either case.
        if (gAccessDbPath.isEmpty()) gAccessDbPath = gPickedAccessDb;
        struct Found {
            vb::dao::Database database;
            QList<TableInfo> tables;
        };
        const QString path = gPickedAccessDb;
        const QString table = tables.Text();
        const QString folder = DocumentFolder();
        const QString connect = accessConnect();
        const auto found = CatalogueWork::Fetch<Found>(
            QStringLiteral("Reading the fields of \"%1\"...").arg(table),
            [=] {
                Found f;
                f.database = openFile(path, connect, folder);
                // Passing the table's name limits the read to it, so no other table's fields are
                // loaded.
                f.tables = ReadAccessTables(f.database, true, table);
                return f;
            },
            settings.hourglassOn);
        if (!found) return;
        if (keep) *keep = found->database;
        // If the file no longer has the table, the tree keeps the branch it had.
        if (!found->tables.isEmpty())
            dataFieldTree(tree, found->tables.first(), settings.markKeys, IsAccessKey);
    });
}

void SQLServerTreeDb(vb::TreeView& tree, List tables, ServerObjects& objects, const QString& database,
                     const Settings& settings) {
    reported(withDefault(settings.report, "SQLServerTreeDb"), [&] {
        struct Found {
            vb::dmo::Database database;
            QList<TableInfo> tables;
        };
        const QString table = tables.Text();
        vb::dmo::SQLServer server = objects.server;
        const auto found = CatalogueWork::Fetch<Found>(
            QStringLiteral("Reading the columns of \"%1\"...").arg(table),
            [=] {
                Found f;
                f.database = server.Databases(database);
                f.tables = ReadServerTables(f.database, true, table);
                return f;
            },
            settings.hourglassOn);
        if (!found) return;
        // Set even when the table was not found: the database itself was reached and later calls
        // can use it.
        objects.database = found->database;
        // A table of that name in two schemas: the first the server lists.
        if (!found->tables.isEmpty())
            dataFieldTree(tree, found->tables.first(), settings.markKeys, IsServerKey);
    });
}

// ---- The SELECT builder's members

bool ConnectCurrentServer(ServerObjects& objects, const CurrentConnection& set, QString& databaseName,
                          const Settings& settings) {
    const QString user = set.strUserIDProp;
    const QString password = set.strPasswordProp;
    const QString name = set.strServerProp;
    const bool trusted = set.Trusted();
    // Filled in before connecting, so the caller has the name even when the login fails.
    databaseName = set.strDatabaseProp;
    vb::dmo::SQLServer server = objects.server;
    bool connected = false;
    auto body = [&] {
        connected = CatalogueWork::Run(
            connecting(name), [=] { login(server, trusted, name, user, password); }, settings.hourglassOn);
    };
    if (!settings.report.isEmpty()) {
        // The refusal is reported with the driver's words rather than left to show as an empty list.
        reported(settings.report, body);
        return connected;
    }
    try {
        body();
    } catch (const vb::VbError&) {
        // With no report text a refused login is only a false here; the error does not go on to
        // the caller as it does in the listings.
        return false;
    }
    return connected;
}

bool LogIn(ServerObjects& objects, const QString& server, const QString& user, const QString& password,
           QWidget* hourglassOn) {
    vb::dmo::SQLServer s = objects.server;
    // The user name "Trusted", written exactly so, stands for a trusted login; user and password
    // are then not passed to Connect.
    const bool trusted = user == QLatin1String("Trusted");
    return CatalogueWork::Run(
        connecting(server), [=] { login(s, trusted, server, user, password); }, hourglassOn);
}

bool DoConnection(ServerObjects& objects, const QString& databaseName) {
    vb::dmo::SQLServer server = objects.server;
    const bool trusted = gConnTrusted;
    const QString name = gConnServer, user = gConnUserId, password = gConnPassword;
    // Login and database lookup form one job, so objects.database is replaced only when both went
    // through. The lambda is mutable because it changes the login settings on its own captured
    // server.
    const auto database = CatalogueWork::Fetch<vb::dmo::Database>(connecting(name), [=]() mutable {
        server.SetLoginSecure(trusted);
        if (trusted)
            server.Connect(name);
        else
            server.Connect(name, user, password);
        return server.Databases(databaseName);
    });
    if (!database) return false;
    objects.database = *database;
    return true;
}

namespace {

// Three separate passes, since one list may stand in several groups: clearing must be over before
// any filling, and an entry can be selected only once it is there. A list that is filled but not
// cleared keeps its old entries in front of the new ones.
void fillFieldLists(const FieldLists& lists, const QStringList& names) {
    for (const List& l : lists.clear)
        l.Clear();
    for (const List& l : lists.fill)
        l.AddItems(names);
    for (const List& l : lists.selectFirst)
        if (l.ListCount() > 0) l.SetListIndex(0);
}

} // namespace

void GetSQLServerFields(const FieldLists& lists, ServerObjects& objects, const QString& table,
                        const Settings& settings) {
    reported(settings.report, [&] {
        // With no table chosen the lists stay as they are; they are not cleared.
        if (table.isEmpty()) return;
        vb::dmo::Database database = objects.database;
        const bool leaveOut = settings.leaveOutKeys;
        const auto names = CatalogueWork::Fetch<QStringList>(
            QStringLiteral("Reading the columns of \"%1\"...").arg(table),
            [=] {
                QStringList out;
                // With leaveOutKeys set, the columns that the engine fills are skipped, as a page
                // that adds a row gives no value for them. A primary key without a default stays
                // in the list.
                for (const vb::dmo::Column& c : database.Tables(table).Columns())
                    if (!leaveOut || !FilledByEngine(c)) out.append(c.Name());
                return out;
            },
            settings.hourglassOn);
        if (names) fillFieldLists(lists, *names);
    });
}

void GetFields(const FieldLists& lists, const vb::dao::Database& database, const QString& table,
               const Settings& settings, vb::dao::Recordset* keep) {
    reported(settings.report, [&] {
        if (table.isEmpty()) return;
        struct Found {
            vb::dao::Recordset recordset;
            QStringList names;
        };
        const bool leaveOut = settings.leaveOutKeys;
        // Only this flag goes into the job; the pointer itself is written after the wait, on the
        // calling thread.
        const bool keepRecordset = keep != nullptr;
        const auto found = CatalogueWork::Fetch<Found>(
            QStringLiteral("Reading the fields of \"%1\"...").arg(table),
            [=] {
                // The names come from the catalogue; the recordset is only kept for the caller.
                Found f;
                if (keepRecordset) f.recordset = database.OpenRecordset(table);
                bool found = false;
                for (const vb::dao::TableDef& t : database.TableDefs()) {
                    // Table names are compared without regard to case, and the first match wins.
                    // If two names differ only in case, the fields of the second are not added to
                    // those of the first.
                    if (found || t.Name().compare(table, Qt::CaseInsensitive) != 0) continue;
                    found = true;
                    // Testing the single bit leaves out an auto-increment field whatever other
                    // flags it carries.
                    for (const vb::dao::Field& field : t.Fields())
                        if (!leaveOut || !(field.Attributes() & vb::dao::dbAutoIncrField))
                            f.names.append(field.Name());
                }
                // An unknown table raises an error, so it cannot be mistaken for a table whose
                // fields were all left out.
                if (!found)
                    vb::Raise(
                        vb::data::daoErrNoInputTable,
                        QStringLiteral("The database engine cannot find the input table or query '%1' in "
                                       "\"%2\".")
                            .arg(table, database.Name()));
                return f;
            },
            settings.hourglassOn);
        if (!found) return;
        if (keep) *keep = found->recordset;
        fillFieldLists(lists, found->names);
    });
}

namespace {

// How many tables a tree gets at a time while the next are read.
constexpr int kPartSize = 500;

// What the parts of a tree listing fill, on the user-interface thread.
struct TreeFill {
    vb::TreeView& tree;
    List names;
    TreeShape shape;
    // With no parent given, the tables become top-level nodes. Tree and name list take the same
    // part in one step, so they stay in the same order.
    void add(const QList<TableInfo>& part) { AddTables(tree, std::nullopt, part, shape, &names); }
};

TreeShape builderAccessShape() {
    TreeShape shape;
    // Keys are built from the names: table Orders gets "Orders" and its field Id "Orders.Id". The
    // table's picture changes from closed to open when it is selected.
    shape.table = [](const TableInfo& t) { return NodeSpec{t.name, t.name, "closed", "open"}; };
    shape.field = [](const TableInfo& t, const FieldInfo& f) {
        return NodeSpec{t.name + QLatin1Char('.') + f.name, f.name, "leaf", "leaf"};
    };
    return shape;
}

// The picture's name is captured as a bare pointer, so it must outlive the shape; the callers pass
// string literals.
TreeShape builderServerShape(const char* picture) {
    TreeShape shape;
    shape.table = [](const TableInfo& t) {
        // The owner is part of the key but not of the text: dbo.Orders and sales.Orders both read
        // "Orders" in the tree, yet their keys differ and do not clash.
        return NodeSpec{t.owner + QLatin1Char('.') + t.name, t.name, "closed", "open"};
    };
    shape.field = [picture](const TableInfo& t, const FieldInfo& f) {
        return NodeSpec{t.owner + QLatin1Char('.') + t.name + QLatin1Char('.') + f.name, f.name, picture,
                        picture};
    };
    return shape;
}

} // namespace

void TreeDb(vb::TreeView& tree, List tables, const vb::dao::Database& database, const Settings& settings) {
    reported(settings.report, [&] {
        tree.Nodes.Clear();
        vb::ScopedUpdateLock lock(&tree); // laid out once, at the end
        TreeFill fill{tree, tables, builderAccessShape()};
        TreeFill* to = &fill; // used only by parts, which run while the wait lasts
        CatalogueWork::RunInParts(
            QStringLiteral("Reading the tables of \"%1\"...").arg(fileName(database.Name())),
            [database, to](const CatalogueWork::Post& post) {
                ReadAccessTables(database, kPartSize, [&post, to](QList<TableInfo> part) {
                    // The part is moved into the posted function, because the reader's own list is
                    // gone by the time the function runs on the user-interface thread.
                    post([to, part = std::move(part)] { to->add(part); });
                });
            },
            settings.hourglassOn);
    });
}

void SQLServerTableTree(vb::TreeView& tree, List tables, ServerObjects& objects, const QString& database,
                        const CurrentConnection& login, const Settings& settings) {
    // One complete read of the tables into the tree, kept as a function because it may be needed
    // twice, each time with its own picture for the fields.
    auto read = [&](const char* picture) {
        vb::ScopedUpdateLock lock(&tree);
        TreeFill fill{tree, tables, builderServerShape(picture)};
        TreeFill* to = &fill;
        vb::dmo::SQLServer server = objects.server;
        // Shared between the job, which fills it, and this function, which reads it after the
        // wait. It reaches objects.database only when the job ran to its end.
        auto opened = std::make_shared<vb::dmo::Database>();
        const bool done = CatalogueWork::RunInParts(
            QStringLiteral("Reading the tables of \"%1\"...").arg(database),
            [server, database, opened, to](const CatalogueWork::Post& post) {
                *opened = server.Databases(database);
                ReadServerTables(*opened, kPartSize, [&post, to](QList<TableInfo> part) {
                    post([to, part = std::move(part)] { to->add(part); });
                });
            },
            settings.hourglassOn);
        if (done) objects.database = *opened;
    };
    bool notConnected = false;
    reported(settings.report, [&] {
        tree.Nodes.Clear();
        try {
            read("field");
        } catch (const vb::VbError& e) {
            // Caught inside the reported body, so a lost login is not shown as an error but only
            // noted for the second try. Other errors go on to the report.
            if (e.Number() != vb::data::dmoErrNotConnected) throw;
            notConnected = true;
        }
    });
    // There is one more try at most: if the second read finds no connection either, that error is
    // not caught here.
    if (!notConnected) return;
    // Logged out (or never logged in): once more with the login the tree was read with.
    if (LogIn(objects, login.strServerProp, login.strUserIDProp, login.strPasswordProp, settings.hourglassOn))
        read("leaf");
}

bool IsPrimaryKey(const vb::dao::Database& database, const vb::dao::Field& field, const Settings& settings) {
    bool inKey = false;
    // The answer stays false when the table has no index named exactly "PrimaryKey", and also when
    // the lookup fails and is reported.
    reported(settings.report, [&] {
        // A table without a key has no key field; the key's columns are compared by their exact names.
        for (const vb::dao::Index& index : database.TableDefs(field.SourceTable()).Indexes())
            if (index.Name() == QLatin1String("PrimaryKey"))
                inKey = index.FieldNames().contains(field.Name());
    });
    return inKey;
}

// ---- Trees of any shape

void AddTables(vb::TreeView& tree, const std::optional<vb::NodeRelative>& parent,
               const QList<TableInfo>& tables, const TreeShape& shape, const List* names) {
    // The names go into the list in the order of the nodes; with no list given only the tree is
    // filled.
    if (names) {
        QStringList list;
        for (const TableInfo& t : tables)
            list.append(t.name);
        names->AddItems(list);
    }
    vb::ScopedUpdateLock lock(&tree);
    for (const TableInfo& t : tables) {
        const NodeSpec spec = shape.table(t);
        // With a parent the table is added as its child, otherwise after the last top-level node.
        // The key from the shape must be new to the tree.
        vb::Node node =
            tree.Nodes.Add(parent.value_or(vb::NodeRelative()), parent ? vb::tvwChild : vb::tvwLast, spec.key,
                           spec.text, spec.image, spec.selectedImage);
        node.EnsureVisible();
        // A shape without a field function gives a tree of tables alone, even if fields were read.
        if (!shape.field) continue;
        QList<NodeSpec> fields;
        fields.reserve(t.fields.size());
        for (const FieldInfo& f : t.fields)
            fields.append(shape.field(t, f));
        // The fields are added in one call per table rather than node by node.
        tree.Nodes.AddChildren(node, fields);
    }
}

void FillImageList(vb::ImageList& images) {
    // Several keys share one picture: "item", "field" and "leaf" all show the plain file icon. The
    // keys are what the node specs name, so a key used there has to be in the image list.
    const std::pair<const char*, QStyle::StandardPixmap> pictures[] = {
        {"dbcylinder", QStyle::SP_DriveHDIcon},
        {"item", QStyle::SP_FileIcon},
        {"field", QStyle::SP_FileIcon},
        {"page", QStyle::SP_FileIcon},
        {"leaf", QStyle::SP_FileIcon},
        {"table", QStyle::SP_FileDialogDetailedView},
        {"directory", QStyle::SP_DirIcon},
        {"servergroup", QStyle::SP_DriveNetIcon},
        {"access", QStyle::SP_DriveHDIcon},
        {"closed", QStyle::SP_DirClosedIcon},
        {"open", QStyle::SP_DirOpenIcon},
        {"vt", QStyle::SP_FileDialogListView},
        {"dbase", QStyle::SP_DriveHDIcon},
        {"logins", QStyle::SP_DirHomeIcon},
        {"tools", QStyle::SP_FileDialogInfoView},
        {"view", QStyle::SP_FileDialogContentsView},
        {"FileSystem", QStyle::SP_ComputerIcon},
        {"pages", QStyle::SP_FileIcon},
        {"sql", QStyle::SP_DriveNetIcon},
        {"lt", QStyle::SP_FileLinkIcon},
        {"file", QStyle::SP_FileIcon},
    };
    // IndexOf gives 0 for a key that is not there. Pictures already in the list are kept, so
    // calling this again on the same list adds nothing twice.
    for (const auto& [key, which] : pictures)
        if (images.IndexOf(QLatin1String(key)) == 0)
            images.Add(vb::StandardPicture(which), QLatin1String(key));
}

} // namespace mdlCatalogue
