/*
 * Builds the controls for choosing a brand, database and table on a form's page and leaves the
 * listing itself to mdlCatalogue. The usual path is brand, then server or file, then Get Tables,
 * which stores the database name for later steps, then either Apply, which fills the form's tree,
 * or a click on a table, which lists its fields. Kind decides which controls exist and which steps
 * run. The outcome is shared through the globals gDotNetSqlClient, gDotNetOleDb and
 * gPickedAccessDb and through the caller's database name string.
 */
#include "assistants/data/DataSourcePanel.h"

#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Form.h"
#include "platform/VbError.h"

namespace {
const QString kAccess = QStringLiteral("Access");
const QString kSqlServer = QStringLiteral("SQL Server");
} // namespace

// The database name is kept as a reference and the event handlers capture this, so the string must
// outlive the panel, and the panel must stay at its address for as long as its controls can fire.
DataSourcePanel::DataSourcePanel(vb::Form* form, QWidget* page, Kind kind, QString& databaseName)
    : m_form(form), m_kind(kind), m_databaseName(databaseName) {
    auto label = [page](const QString& caption, int l, int t, int w) {
        auto* lbl = vb::MakeControl<vb::Label>(page, QString(), l, t, w, 255);
        lbl->SetCaption(caption);
    };
    label(QStringLiteral("Brand:"), 120, 180, 1000);
    cboDB = vb::MakeControl<vb::ComboBox>(page, QStringLiteral("cboDB"), 1200, 120, 2000, 315);
    label(QStringLiteral("User ID:"), 120, 540, 1000);
    txtUID = vb::MakeControl<vb::TextBox>(page, QStringLiteral("txtUID"), 1200, 480, 2000, 315);
    label(QStringLiteral("Password:"), 120, 900, 1000);
    txtPWD = vb::MakeControl<vb::TextBox>(page, QStringLiteral("txtPWD"), 1200, 840, 2000, 315);
    txtPWD->SetPasswordChar(QStringLiteral("*"));
    cmdServers = vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdServers"), 120, 1230, 1000, 315);
    cmdServers->SetCaption(QStringLiteral("&Servers"));
    cboServers = vb::MakeControl<vb::ComboBox>(page, QStringLiteral("cboServers"), 1200, 1230, 2800, 315);
    cmdBrowse = vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdBrowse"), 120, 1620, 1000, 315);
    cmdBrowse->SetCaption(QStringLiteral("&DB Name"));
    cboDatabases = vb::MakeControl<vb::ComboBox>(page, QStringLiteral("cboDatabases"), 1200, 1620, 2800, 315);
    cmdChooseTable =
        vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdChooseTable"), 120, 2010, 1000, 315);
    cmdChooseTable->SetCaption(QStringLiteral("Get Tables"));
    cboTables = vb::MakeControl<vb::ComboBox>(page, QStringLiteral("cboTables"), 1200, 2010, 2800, 315);
    // The controls of the other branch stay null: a DropDown panel has no Apply button, and a
    // DataGrid or DataList panel has no field list or field boxes. Code that uses them may run
    // only for its own kind.
    if (kind != Kind::DropDown) {
        cmdApplyDSNLess = vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdApplyDSNLess"), 4200,
                                                             2010, 1000, 315);
        cmdApplyDSNLess->SetCaption(QStringLiteral("&Apply"));
        cmdApplyDSNLess->Click = [this] { cmdApplyDSNLess_Click(); };
    } else {
        lstFields = vb::MakeControl<vb::ListBox>(page, QStringLiteral("lstFields"), 4200, 120, 1800, 1200);
        label(QStringLiteral("DataTextField"), 120, 2430, 1300);
        txtDataTextField =
            vb::MakeControl<vb::TextBox>(page, QStringLiteral("txtDataTextField"), 1500, 2400, 1800, 315);
        cmdDataTextField = vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdDataTextField"), 3400,
                                                              2400, 2200, 315);
        cmdDataTextField->SetCaption(QStringLiteral("<< Get DataTextField"));
        label(QStringLiteral("DataValueField"), 120, 2820, 1300);
        txtDataValueField =
            vb::MakeControl<vb::TextBox>(page, QStringLiteral("txtDataValueField"), 1500, 2790, 1800, 315);
        cmdDataValueField = vb::MakeControl<vb::CommandButton>(page, QStringLiteral("cmdDataValueField"),
                                                               3400, 2790, 2200, 315);
        cmdDataValueField->SetCaption(QStringLiteral("<< Get DataValueField"));
        cmdDataTextField->Click = [this] { cmdDataTextField_Click(); };
        cmdDataValueField->Click = [this] { cmdDataValueField_Click(); };
    }
    cboDB->Click = [this] { cboDB_Click(); };
    cboServers->Click = [this] { cboServers_Click(); };
    cmdBrowse->Click = [this] { BrowseDatabase(); };
    cmdChooseTable->Click = [this] { cmdChooseTable_Click(); };
    // TableEdited is tested when the event fires, not here, so the form can set it after
    // construction.
    if (kind == Kind::DataGrid)
        cboTables->Change = [this] {
            if (TableEdited) TableEdited(cboTables->Text());
        };
    // Hooked for this kind only, because the handler fills lstFields, which the other kinds do not
    // have.
    if (kind == Kind::DropDown) cboTables->Click = [this] { cboTables_Click(); };
}

QString DataSourcePanel::caller(const QString& proc) const {
    return HTMLModule::Caller(m_form->Name(), proc);
}

mdlCatalogue::Login DataSourcePanel::login() {
    return {*txtUID, *txtPWD, nullptr, *cboServers, *cboDatabases, m_databaseName};
}

void DataSourcePanel::Load() {
    cboDB->AddItem(kAccess);
    cboDB->AddItem(kSqlServer);
    // Index 0 is Access, so the order of the two items matters. The choice runs cboDB_Click, which
    // sets the enabled state of the buttons and, except for the DataList, the OLE DB flag.
    cboDB->SetListIndex(0);
    cboTables->Clear();
    try {
        mdlCatalogue::CreateServerObjects(m_objects);
    } catch (const vb::VbError&) {
        // Without server objects the server listings report their own failures later.
    }
}

void DataSourcePanel::cboDB_Click() {
    HTMLModule::Trap(QStringLiteral("cboDB_Click"), [this] {
        // The DataList leaves the provider flags alone until its Apply. For the other kinds only
        // the chosen brand's flag is raised here; making the pair exclusive is left to
        // cmdApplyDSNLess_Click.
        const bool setsFlags = m_kind != Kind::DataList;
        if (cboDB->Text() == kAccess) {
            cboServers->SetEnabled(false);
            cmdServers->SetEnabled(false);
            cmdBrowse->SetEnabled(true);
            if (setsFlags) gDotNetOleDb = true;
        } else if (cboDB->Text() == kSqlServer) {
            cboServers->SetEnabled(true);
            cmdServers->SetEnabled(true);
            LoadSQLServers();
            cmdBrowse->SetEnabled(false);
            if (setsFlags) gDotNetSqlClient = true;
        }
    });
}

void DataSourcePanel::LoadSQLServers() {
    mdlCatalogue::LoadSQLServers(*cboServers, mdlCatalogue::Settings().NoClear().HourglassOn(m_form).Report(
                                                  QStringLiteral("LoadSQLServers")));
}

void DataSourcePanel::LoadSQLDatabases() {
    mdlCatalogue::LoadSQLDatabases(
        m_objects, login(),
        mdlCatalogue::Settings().HourglassOn(m_form).Report(QStringLiteral("LoadSQLDatabases")));
}

void DataSourcePanel::cboServers_Click() {
    HTMLModule::Trap(QStringLiteral("cboServers_Click"), [this] {
        // A blank server name, spaces included, starts no database listing.
        if (!cboServers->Text().trimmed().isEmpty()) LoadSQLDatabases();
    });
}

void DataSourcePanel::BrowseDatabase() {
    try {
        const std::optional<QString> full = mdlCatalogue::PickAccessFile(cdl, m_form);
        // Without a chosen file the box, the global path and the table list all stay as they were.
        if (!full) return;
        const std::optional<QString> relative = mdlCatalogue::RelativeToDocument(*full);
        // A path relative to the document is preferred; the full path serves when none can be
        // formed. It is stored before GetTables runs, which is handed no path of its own.
        gPickedAccessDb = relative.value_or(*full);
        cboDatabases->SetText(gPickedAccessDb);
        // The DataList waits for the Get Tables button before it lists anything.
        if (m_kind != Kind::DataList) GetTables();
    } catch (const vb::VbError&) {
        // A choice that fails ends quietly; the databases box keeps what it shows.
    }
}

void DataSourcePanel::GetSqlServerTables() {
    mdlCatalogue::GetSqlServerTables(
        *cboTables, m_objects, m_databaseName,
        mdlCatalogue::Settings().HourglassOn(m_form).Report(QStringLiteral("GetSqlServerTables")));
}

void DataSourcePanel::GetTables() {
    mdlCatalogue::Settings settings = mdlCatalogue::Settings().HourglassOn(m_form);
    if (m_kind == Kind::DataList) settings.NoSelection();
    mdlCatalogue::GetAccessTables(*cboTables, settings);
}

void DataSourcePanel::cmdChooseTable_Click() {
    // Updates the caller's string as well, since this is a reference. The server table list and
    // the server tree work from it, not from the box.
    m_databaseName = cboDatabases->Text();
    const bool dataList = m_kind == Kind::DataList;
    // A path typed into the box counts for the DataGrid and the DropDown; the DataList keeps the
    // one that browsing stored.
    if (!dataList) gPickedAccessDb = cboDatabases->Text();
    // The kinds differ for a brand text that is neither of the two: with an empty box the DataList
    // lists Access tables, while the others ask the server.
    const bool server = dataList ? cboDB->Text() == kSqlServer : cboDB->Text() != kAccess;
    try {
        if (server)
            GetSqlServerTables();
        else
            GetTables();
    } catch (const vb::VbError&) {
        // The server list reports its own failures; a file the Access list cannot open (the DataList's
        // too) gets the rights message.
        vb::MsgBox(QStringLiteral("Make sure you have rights to access the selected Database"), vb::vbOKOnly,
                   QString());
    }
}

void DataSourcePanel::GetSQLServerFields() {
    if (cboTables->Text().isEmpty()) return;
    mdlCatalogue::GetSQLServerFields({{*lstFields}, {*lstFields}, {}}, m_objects, cboTables->Text(),
                                     mdlCatalogue::Settings().HourglassOn(m_form));
}

void DataSourcePanel::cboTables_Click() {
    try {
        // The flag decides here, not the brand box; while it is clear, a click on a table lists no
        // fields.
        if (gDotNetSqlClient) GetSQLServerFields();
    } catch (const vb::VbError&) {
        // The field list stays as far as it got.
    }
}

// The form must have set tvColumns before the first Apply, as both tree fillers dereference it.
void DataSourcePanel::DoAccessTree() {
    mdlCatalogue::DoAccessTree(
        *tvColumns, *cboTables,
        mdlCatalogue::Settings().HourglassOn(m_form).Report(QStringLiteral("DoAccessTree")));
}

// Uses the database name as Get Tables last stored it, so a later change in the databases box has
// no effect here until that button is pressed again.
void DataSourcePanel::SQLServerTreeDb() {
    mdlCatalogue::Settings settings =
        mdlCatalogue::Settings().HourglassOn(m_form).Report(QStringLiteral("SQLServerTreeDb"));
    if (m_kind == Kind::DataList) settings.NoKeyMarks();
    mdlCatalogue::SQLServerTreeDb(*tvColumns, *cboTables, m_objects, m_databaseName, settings);
}

void DataSourcePanel::cmdApplyDSNLess_Click() {
    HTMLModule::Trap(caller(QStringLiteral("cmdApplyDSNLess_Click")), [this] {
        // The generated code targets one kind of classes: the other flag is cleared.
        const bool sql = cboDB->Text() == kSqlServer;
        // Set before the tree is filled, so the flags match the brand even when the listing fails.
        // A brand text other than SQL Server counts as Access.
        gDotNetSqlClient = sql;
        gDotNetOleDb = !sql;
        if (sql)
            SQLServerTreeDb();
        else
            DoAccessTree();
        // The tab numbers are those of the two forms: the DataGrid moves to tab 5 for either
        // brand, the DataList to tab 4 for SQL Server only and otherwise stays where it is.
        if (!ShowTab) return;
        if (m_kind == Kind::DataGrid)
            ShowTab(5);
        else if (sql)
            ShowTab(4);
    });
}

void DataSourcePanel::cmdDataTextField_Click() {
    // With no row selected the box is emptied and does not keep its old field name.
    txtDataTextField->SetText(lstFields->ListIndex() >= 0 ? lstFields->Text() : QString());
}

void DataSourcePanel::cmdDataValueField_Click() {
    txtDataValueField->SetText(lstFields->ListIndex() >= 0 ? lstFields->Text() : QString());
}
