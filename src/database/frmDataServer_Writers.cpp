// The Data Server's code writers and viewer openers: field references and snippets, the ADO select
// code of a table through the ADO connection assistant, the page script, and the viewer's three modes.
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmSQL.h"
#include "assistants/forms/frmForms.h"
#include "base/HTMLModule.h"
#include "database/CatalogueWork.h"
#include "database/DataServerSnippets.h"
#include "database/frmDataServer.h"
#include "database/frmViewer.h"
#include "database/mdlConnection.h"
#include "editor/Extract.h"
#include "editor/HTMLModule_Templates.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/MainFrameHooks.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QCoreApplication>

namespace {

bool editorVisible() {
    return Extract::IsFormVisible(QStringLiteral("frmedit"));
}

// A file's path without its extension (the dot after the last folder), as the server part of an
// Access-role connection.
QString withoutExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path;
}

// Ticks a box without running its click action (the DSN-less box would open the connection dialog).
void tickQuietly(vb::CheckBox& box) {
    auto click = std::exchange(box.Click, nullptr);
    box.SetValue(vb::vbChecked);
    box.Click = std::move(click);
}

// The builder starts on the node's own connection: a server table's database is listed and logged in
// to with the node's login, whatever connection another form holds; a file's builder starts empty
// (OutsideLoad opens the file). A builder an earlier flow left open closes first.
frmSQL& loadBuilderOn(const DataServerKeys::Connection& c) {
    if (frmSQL* left = frmSQL::existing()) vb::Unload(left);
    frmSQL& builder = frmSQL::instance();
    if (!c.access) builder.OpenOn({c.server, c.database, QStringLiteral("SQL Server"), c.user, c.password});
    return builder;
}

// Selects the table's entry, so its Click fills the field lists with its own fields; a table the list
// lacks is only named in the box.
void selectTable(vb::ComboBox& tables, const QString& name) {
    for (int i = 0; i < tables.ListCount(); ++i)
        if (tables.List(i) == name) return tables.SetListIndex(i);
    tables.SetText(name);
}

} // namespace

void frmDataServer::writeFieldReference(const vb::Node& node) {
    Writing::WriteStep step;
    step.Color(mdlColor::kScriptColor);
    if (!node.IsNull())
        step.Write(DataServerSnippets::FieldReference(node.Text(), optDotNet->Value(), gRsVarName));
    step.Black();
    step.Focus();
}

void frmDataServer::mnuUnderFields_Click(int Index) {
    HTMLModule::Trap(caller("mnuUnderFields_Click"), [this, Index] {
        const vb::Node node = selectedOrRaise();
        const DataServerSnippets::Snippet snippet = DataServerSnippets::FieldSnippet(Index, node.Text());
        Writing::WriteStep step;
        step.Write(snippet.piece);
        if (snippet.blackAfter) step.Black();
        step.Focus();
    });
}

void frmDataServer::mnuASPSelect_Click() {
    HTMLModule::Trap(caller("mnuASPSelect_Click"), [this] {
        if (!editorVisible()) return;
        const vb::Node table = selectedOrRaise();
        const DataServerKeys::Connection c = parentConnection(table);
        frmDSNLess& dialog = frmDSNLess::instance();
        frmADOConnect& ado = frmADOConnect::instance();
        dialog.optOLEDb->SetValue(true);
        if (c.access) {
            gConnKind = QStringLiteral("ole");
            gConnServer = withoutExtension(c.path);
            gConnDatabase = c.title;
            dialog.cboDB->SetListIndex(0);
            dialog.cboServers->SetText(c.path);
            dialog.cboDatabases->SetText(c.title);
        } else {
            gConnKind = QStringLiteral("sql");
            gConnServer = c.server;
            gConnDatabase = c.database;
            gConnUserId = c.user;
            gConnPassword = c.password;
            dialog.cboDB->SetListIndex(1);
            dialog.txtUID->SetText(c.user);
            dialog.txtPWD->SetText(c.password);
            dialog.cboServers->SetText(c.server);
            dialog.cboDatabases->SetText(c.database);
        }
        dialog.DoApply();
        ado.chkTable->SetValue(true);
        tickQuietly(*ado.chkDSNLess);
        gSelectedTable = table.Text();
        gConnOpenString = gBuiltConnString;
        ado.OutsideOutput(gSelectedTable, gConnServer, gConnDatabase, gConnUserId, gConnPassword);
    });
}

void frmDataServer::openViewer(const QString& mode) {
    {
        vb::ScopedHourglass hourglass;
        gViewerMode = mode;
        frmViewer::instance();
    }
    if (frmViewer::HasInstance()) frmViewer::instance().Show(vb::vbModal);
}

void frmDataServer::ViewFields() {
    HTMLModule::Trap(caller("mnuFields_Click"), [this] { openViewer(QString()); });
}

void frmDataServer::mnuViewSP_Click() {
    HTMLModule::Trap(caller("mnuViewSP_Click"), [this] { openViewer(QStringLiteral("sp")); });
}

void frmDataServer::ViewData() {
    // Failures of the row query are reported, and the viewer is closed.
    const bool shown = HTMLModule::Trap(caller("mnuShowData_Click"), [] {
        {
            vb::ScopedHourglass hourglass;
            gViewerMode = QStringLiteral("data");
            frmViewer::instance();
        }
        if (!frmViewer::HasInstance() || !frmViewer::instance().Loaded()) {
            if (frmViewer::HasInstance()) vb::Unload(&frmViewer::instance());
            return;
        }
        frmViewer::instance().TestSQL();
        if (gViewerNoRecords) {
            vb::Unload(&frmViewer::instance());
            return;
        }
        frmViewer::instance().Show(vb::vbModal);
    });
    if (!shown && frmViewer::HasInstance()) vb::Unload(&frmViewer::instance());
}

void frmDataServer::mnuInsert_Click() {
    HTMLModule::Trap(caller("mnuInsert_Click"), [this] {
        const vb::Node table = selectedOrRaise();
        const DataServerKeys::Connection c = parentConnection(table);
        frmForms& f = frmForms::instance();
        f.txtFormName->SetText(QStringLiteral("form1"));
        f.chkAuto->SetValue(vb::vbChecked);
        f.chkTable->SetValue(vb::vbChecked);
        gFormTableLayout = true;
        QCoreApplication::processEvents();
        f.chkRunat->SetValue(vb::vbChecked);
        if (!c.access) {
            gConnDatabase = c.database;
            f.ExtSQLConnect(c.server, c.database, table.Text(), c.user, c.password);
            return;
        }
        gDataServerTable = table.Text();
        f.txtDatabase->SetText(c.path);
        if (!f.doExtOleDbTables()) return;
        f.cboTables->SetText(table.Text());
        f.DoFields();
        f.DoApply();
    });
}

void frmDataServer::mnuUnderSelect_Click(int Index) {
    vb::ScopedHourglass hourglass;
    HTMLModule::Trap(caller("mnuUnderSelect_Click"), [this, Index] {
        if (!editorVisible()) return;
        // The ASP.NET data mode and the bound control are this flow's: the pages written after it are
        // written as before it.
        const mdlConnection::DotNetModeScope mode;
        QCoreApplication::processEvents();
        const vb::Node table = selectedOrRaise();
        const DataServerKeys::Connection c = parentConnection(table);
        QString relative;
        if (c.access) {
            gConnServer = withoutExtension(c.path);
            gConnDatabase = c.title;
            if (Index == 1) DoScript();
            gDotNetOleDb = true;
            gDotNetSqlClient = false;
            gDotNetDataStyle = QStringLiteral("dataset");
            relative = mdlCatalogue::RelativeToDocument(c.path).value_or(c.path);
        } else {
            gConnServer = c.server;
            gConnDatabase = c.database;
            gConnUserId = c.user;
            gConnPassword = c.password;
            // The generated code connects to the table's own server with the table's login.
            gDotNetServer = c.server;
            gDotNetUserId = c.Trusted() ? DataServerKeys::kTrustedUser : c.user;
            gDotNetPassword = c.Trusted() ? QString() : c.password;
            if (c.user == DataServerKeys::kTrustedUser) {
                gConnTrusted = true;
                vb::dmo::SQLServer server = m_server.server;
                const QString name = c.server;
                CatalogueWork::Run(
                    QStringLiteral("Connecting to the server \"%1\"...").arg(name),
                    [server, name]() mutable {
                        server.DisConnect();
                        server.SetLoginSecure(true);
                        server.Connect(name);
                    },
                    this);
            }
            if (Index == 1) DoScript();
            gDotNetOleDb = false;
            gDotNetSqlClient = true;
            gDotNetDataStyle = QStringLiteral("dataset");
        }
        frmSQL& builder = loadBuilderOn(c);
        if (c.access) {
            builder.chkSQL->SetValue(vb::vbUnchecked);
            builder.txtDatabase->SetText(relative);
            builder.OutsideLoad();
        } else {
            builder.chkSQL->SetValue(vb::vbChecked);
        }
        selectTable(*builder.cboTables, table.Text());
        builder.Show(vb::vbModal);
        if (frmSQL::HasInstance()) vb::Unload(&frmSQL::instance());
        if (Writing::EditorOrNull()) RecolorActiveDocument();
    });
}

void frmDataServer::DoScript() {
    Writing::WriteStep step(Writing::WriteStep::kInsertion);
    vb::RichTextBox& txt = step.Box();
    txt.SetSelStart(0);
    txt.SetSelLength(0);
    step.Write(QStringLiteral("\r\n"));
    txt.SetSelStart(0);
    QCoreApplication::processEvents();
    step.Write(DataServerSnippets::PageScript());
    step.CaretBack(DataServerSnippets::kScriptCaretBack);
}
