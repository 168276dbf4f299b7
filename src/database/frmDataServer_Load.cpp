// The Data Server loaders: a server database with its tables, columns and stored procedures, an
// Access-role file with its tables and fields. The catalogue is read off the user-interface thread: a
// server's with one catalogue query for each kind of object in one job, whose tables the tree takes while
// the stored procedures are read; a file's in one read handed to the tree a part of its tables at a time. The
// tree is filled under its update lock and laid out once; a table's field nodes are made when it is first
// opened (or a field is asked for), as the tree lets them wait.
#include "base/HTMLModule.h"
#include "database/CatalogueWork.h"
#include "database/frmDataServer.h"
#include "database/mdlConnection.h"
#include "platform/Screen.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using DataServerKeys::Connection;
using DataServerKeys::Join;

namespace {

// Tables a part: the first are in the tree while the catalogue still reads the rest.
constexpr int kPartSize = 100;

// A documented key that the tree already holds, or this fill, gets a suffix.
QString suffixed(const QString& key, int attempt) {
    return key + QStringLiteral("~%1").arg(attempt);
}

// The key parts that name a table after its kind ("tbl" for the table, "fld" for its fields), joined.
using TableKey = std::function<QString(const mdlCatalogue::TableFieldNames&)>;

// A key made in one piece: kind, then the names, then what follows them.
QString keyOf(QStringView kind, const QString& names, QStringView after) {
    QString key;
    key.reserve(kind.size() + names.size() + after.size());
    key.append(kind).append(names).append(after);
    return key;
}

// The nodes of tables from..to, each with its fields. A field's key is its table's key parts (with "fld"
// for "tbl") followed by the field's name. Touches no widget: a job can make them.
QList<vb::NewNode> tableNodes(const QList<mdlCatalogue::TableFieldNames>& tables, qsizetype from,
                              qsizetype to, const TableKey& tableKey) {
    const vb::NodeImage table("table"), page("page");
    QList<vb::NewNode> nodes;
    nodes.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const mdlCatalogue::TableFieldNames& t = tables[i];
        const QString names = tableKey(t);
        vb::NewNode& node = nodes.emplaceBack(keyOf(u"tbl.", names, u""), t.name, table);
        node.childKeys = keyOf(u"fld.", names, u".");
        node.childTexts = t.fields;
        node.childImage = page;
    }
    return nodes;
}

// Adds the tables' nodes under parent in one step; each table keeps its owner as its tag.
void addNodes(vb::TreeView& tree, const vb::Node& parent, const QList<vb::NewNode>& nodes,
              const QStringList& owners) {
    QList<vb::Node> added = tree.Nodes.AddChildren(parent, nodes, suffixed);
    for (qsizetype i = 0; i < added.size(); ++i)
        added[i].SetTag(owners.value(i));
}

// Adds each table under parent with its fields, kPartSize tables a step: the nodes handed to the tree
// are made again in the same place for each step rather than held all at once, which in a fresh
// process is memory the system has to hand over page by page.
void addTables(vb::TreeView& tree, const vb::Node& parent, const QList<mdlCatalogue::TableFieldNames>& tables,
               const TableKey& tableKey) {
    for (qsizetype from = 0; from < tables.size(); from += kPartSize) {
        const qsizetype to = std::min(tables.size(), from + kPartSize);
        QStringList owners;
        owners.reserve(to - from);
        for (qsizetype i = from; i < to; ++i)
            owners.append(tables[i].owner);
        addNodes(tree, parent, tableNodes(tables, from, to, tableKey), owners);
    }
}

} // namespace

void frmDataServer::SQLServerTreeDb() {
    vb::ScopedHourglass hourglass(this);
    HTMLModule::Trap(caller("SQLServerTreeDb"), [this] {
        const QString database = m_databaseName;
        Connection c;
        c.server = gConnServer;
        c.database = database;
        c.user = gConnTrusted ? DataServerKeys::kTrustedUser : gConnUserId;
        c.password = gConnTrusted ? DataServerKeys::kTrustedPassword : gConnPassword;
        const QStringList login = {c.server, c.database, c.user, c.password};
        vb::Node connection = tvwTest->Nodes.Add(QStringLiteral("SQLServer"), vb::tvwChild,
                                                 Join(QStringList{QStringLiteral("svr")} + login),
                                                 c.server + QLatin1Char('.') + database, "dbcylinder");
        connection.SetTag(QVariant::fromValue(c));

        vb::dmo::SQLServer server = m_server.server;
        // The stored procedures through the second management connection, in the same job: the tree
        // takes the tables while they are read, and is drawn once, with both.
        vb::dmo::SQLServer second = ProcedureServer();
        const bool trusted = gConnTrusted;
        const QString user = gConnUserId;
        const QString password = gConnPassword;
        // The database is held until the connections are closed: the stored procedures take it again
        // over the same login rather than logging in once more.
        struct Read {
            vb::dmo::Database database;
            std::optional<QList<vb::dmo::StoredProcedure>> procedures;
            std::exception_ptr proceduresFailed; // reported as the stored procedures' step's
        };
        auto read = std::make_shared<Read>();
        bool any = false;
        const std::function<void(const QList<mdlCatalogue::TableFieldNames>&)> add =
            [&](const QList<mdlCatalogue::TableFieldNames>& tables) {
                addTables(*tvwTest, connection, tables, [&](const mdlCatalogue::TableFieldNames& t) {
                    return Join({database, t.owner, t.name});
                });
                any = !tables.isEmpty();
            };
        const auto* to = &add; // used only by the part, which runs while the wait lasts
        std::optional<vb::ScopedUpdateLock> lock(std::in_place, tvwTest);
        const bool done = CatalogueWork::RunInParts(
            QStringLiteral("Reading the tables of \"%1\"...").arg(database),
            [=](const CatalogueWork::Post& post) mutable {
                read->database = server.Databases(database);
                read->database.LoadAllColumnNames();
                QList<mdlCatalogue::TableFieldNames> tables;
                for (const vb::dmo::Table& t : read->database.Tables())
                    if (!mdlCatalogue::LeftOutOfServer(t.Name()))
                        tables.append({t.Name(), t.Owner(), t.ColumnNames()});
                post([to, tables = std::move(tables)] { (*to)(tables); });
                try {
                    second.DisConnect();
                    second.SetLoginSecure(trusted);
                    if (trusted)
                        second.Connect(c.server);
                    else
                        second.Connect(c.server, user, password);
                    QList<vb::dmo::StoredProcedure> list;
                    for (const vb::dmo::StoredProcedure& p : second.Databases(database).AllStoredProcedures())
                        if (!p.SystemObject()) list.append(p);
                    read->procedures = std::move(list);
                } catch (...) {
                    read->proceduresFailed = std::current_exception();
                }
            },
            this);
        if (!done) return; // stopped: the job may still be running, its outcome unknown
        vb::Node list =
            tvwTest->Nodes.Add(connection, vb::tvwChild, Join(QStringList{QStringLiteral("spList")} + login),
                               QStringLiteral("Stored Procedures"), "closed", "open");
        list.SetTag(QVariant::fromValue(c));
        connection.EnsureVisible();
        if (any) connection.SetExpanded(true);
        if (c.Trusted()) m_server.server.DisConnect();
        HTMLModule::Trap(caller("prsLoadSP"), [&] {
            if (read->proceduresFailed) std::rethrow_exception(read->proceduresFailed);
        });
        if (read->procedures) prsLoadSP(*read->procedures);
        lock.reset();
        // Both let go on the worker, where their connections are closed.
        CatalogueWork::Run(
            QStringLiteral("Closing the connection..."),
            [second, tablesDb = std::exchange(read->database, {})]() mutable {
                second.DisConnect();
                tablesDb = {};
            },
            this);
        gConnTrusted = false;
    });
}

void frmDataServer::prsLoadSP(const QList<vb::dmo::StoredProcedure>& procedures) {
    vb::ScopedHourglass hourglass(this);
    HTMLModule::Trap(caller("prsLoadSP"), [&] {
        QStringList listParts = {QStringLiteral("spList"), gConnServer, m_databaseName};
        listParts += gConnTrusted
                         ? QStringList{DataServerKeys::kTrustedUser, DataServerKeys::kTrustedPassword}
                         : QStringList{gConnUserId, gConnPassword};
        const vb::Node list = tvwTest->Nodes.Item(Join(listParts));
        QList<vb::NewNode> nodes;
        nodes.reserve(procedures.size());
        for (const vb::dmo::StoredProcedure& p : procedures)
            nodes.append({Join({QStringLiteral("sp"), p.Name()}), p.Name(), "item", "item"});
        vb::ScopedUpdateLock lock(tvwTest);
        QList<vb::Node> added = tvwTest->Nodes.AddChildren(list, nodes, suffixed);
        for (qsizetype i = 0; i < added.size(); ++i)
            added[i].SetTag(procedures[i].Owner());
    });
}

void frmDataServer::TreeDb() {
    // The file is opened and read in one job: its node goes into the tree once it is open, and each part
    // of its tables while the next is read. A file that does not open is no error of the listing's.
    std::exception_ptr notOpened;
    preparePictures(false);
    HTMLModule::Trap(caller("TreeDB"), [this, &notOpened] {
        const QString path = txtDatabase->Text();
        const QString title = txtDBTitle->Text();
        vb::ScopedUpdateLock lock(tvwTest);
        vb::Node file;
        bool any = false;
        struct Steps {
            std::function<void(const vb::dao::Database&)> opened;
            std::function<void(const QList<vb::NewNode>&)> add;
        };
        const Steps steps{[&](const vb::dao::Database& database) {
                              m_accessDb = database;
                              gAccessDbPath = path;
                              gPickedAccessDb = title;
                              Connection c;
                              c.access = true;
                              c.path = path;
                              c.title = title;
                              file = tvwTest->Nodes.Add(
                                  QStringLiteral("OleDb"), vb::tvwChild,
                                  Join({QStringLiteral("Ole"), path, title}),
                                  QLatin1Char('(') + path + QStringLiteral(").") + title, "dbcylinder");
                              file.SetTag(QVariant::fromValue(c));
                          },
                          [&](const QList<vb::NewNode>& part) {
                              addNodes(*tvwTest, file, part, {}); // a file's tables have no owner
                              any = any || !part.isEmpty();
                          }};
        const Steps* to = &steps; // used only by parts, which run while the wait lasts
        auto failed = std::make_shared<std::exception_ptr>();
        const bool done = CatalogueWork::RunInParts(
            QStringLiteral("Reading the tables of \"%1\"...").arg(title),
            [open = mdlCatalogue::AccessOpening(path), failed, to](const CatalogueWork::Post& post) {
                vb::dao::Database database;
                try {
                    database = open();
                } catch (...) {
                    *failed = std::current_exception();
                    return;
                }
                post([to, database] { to->opened(database); });
                // Each part's nodes are made here, while the tree takes the part before.
                mdlCatalogue::ReadAccessFieldNames(
                    database, kPartSize, [&post, to](const QList<mdlCatalogue::TableFieldNames>& part) {
                        QList<vb::NewNode> nodes =
                            tableNodes(part, 0, part.size(),
                                       [](const mdlCatalogue::TableFieldNames& t) { return t.name; });
                        post([to, nodes = std::move(nodes)] { to->add(nodes); });
                    });
            },
            this);
        if (!done) return; // stopped: the job may still be running, its outcome unknown
        notOpened = *failed;
        if (notOpened) return;
        file.EnsureVisible();
        if (any) file.SetExpanded(true);
    });
    if (notOpened) std::rethrow_exception(notOpened);
}
