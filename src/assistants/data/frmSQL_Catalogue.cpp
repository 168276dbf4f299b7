// The SELECT builder's catalogue: the database choice, the server login with the ADO assistant's
// current connection, the tables into the table list and the tree, a table's fields into the field
// lists, and the data-server browser's entry OutsideLoad. Each is a call of the catalogue module with
// this window's lists, tree and objects.
#include "assistants/Registry.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmSQL.h"
#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

namespace {

QString caller(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmSQL"), QLatin1String(proc));
}

frmADOConnect& assistant() {
    return frmADOConnect::instance();
}

} // namespace

void frmSQL::CreateServerObjects() {
    vb::CatchToErr([this] { mdlCatalogue::CreateServerObjects(moServerObjects); });
    vb::Err().Clear();
}

mdlCatalogue::FieldLists frmSQL::fieldLists() const {
    vb::ComboBox& ado = *assistant().cboFieldNames;
    const QList<mdlCatalogue::List> all{*cboSelect, *cboField, *cboFieldNames, ado};
    return {all, all, {*cboField, *cboFieldNames}};
}

bool frmSQL::ConnectCurrentServer() {
    const CurrentConnection& set = mConnection;
    if (mdlCatalogue::ConnectCurrentServer(
            moServerObjects, set, msServerDatabase,
            mdlCatalogue::Settings().HourglassOn(this).Report(caller("ConnectCurrentServer"))))
        return true;
    // A login was tried (there is a database) without any user, password or trusted login: after the
    // report, the connection dialog offers to choose one. It belongs to the builder, so it stays usable
    // while the builder is shown modal.
    if (!msServerDatabase.isEmpty() && set.strUserIDProp.isEmpty() && set.strPasswordProp.isEmpty())
        frmDSNLess::instance().Show(vb::vbModeless, this);
    return false;
}

void frmSQL::DoConnection() {
    mdlCatalogue::DoConnection(moServerObjects, msServerDatabase);
}

void frmSQL::SQLServerTreeDb() {
    vb::ScopedHourglass hourglass;
    mdlCatalogue::SQLServerTableTree(
        *tvwTest, *cboTables, moServerObjects, msServerDatabase, mConnection,
        mdlCatalogue::Settings().HourglassOn(this).Report(caller("SQLServerTreeDb")));
}

void frmSQL::GetSqlServerTables() {
    mdlCatalogue::GetSqlServerTables(
        *cboTables, moServerObjects, msServerDatabase,
        mdlCatalogue::Settings().NoClear().NoSelection().HourglassOn(this).Report(
            caller("GetSqlServerTables")));
}

void frmSQL::GetSQLServerFields() {
    if (cboTables->Text().isEmpty()) return;
    mdlCatalogue::GetSQLServerFields(fieldLists(), moServerObjects, msFieldTable,
                                     mdlCatalogue::Settings().HourglassOn(this));
    moTable = moServerObjects.database.Tables(msFieldTable);
}

void frmSQL::GetTables() {
    HTMLModule::Trap(caller("GetTables-frmSQL_Click"), [this] {
        const auto opened = mdlCatalogue::OpenAccess(gPickedAccessDb, gPickedAccessDbFullPath, this);
        if (!opened) return;
        moAccessDb = *opened;
        cboTables->Clear();
        if (!gPickedAccessDb.isEmpty()) txtDatabase->SetText(gPickedAccessDb);
    });
}

void frmSQL::TreeDb() {
    mdlCatalogue::TreeDb(*tvwTest, *cboTables, moAccessDb,
                         mdlCatalogue::Settings().HourglassOn(this).Report(caller("TreeDB")));
}

void frmSQL::GetFields() {
    if (cboTables->Text().isEmpty()) return;
    mdlCatalogue::GetFields(fieldLists(), moAccessDb, msFieldTable,
                            mdlCatalogue::Settings().HourglassOn(this).Report(caller("GetFields")),
                            &moRecordset);
}

bool frmSQL::IsPrimaryKey(const vb::dao::Field& field) {
    return mdlCatalogue::IsPrimaryKey(moAccessDb, field,
                                      mdlCatalogue::Settings().Report(caller("IsPrimaryKey")));
}

void frmSQL::cmdDatabase_Click() {
    // Any failure (Cancel, a file that does not open, a server without tables) ends the choice there.
    vb::CatchToErr([this] {
        if (mbSqlServer) {
            vb::ScopedHourglass hourglass;
            struct Release {
                ~Release() { frmDSNLess::UnloadDefault(); }
            } release;
            frmDSNLess& dialog = frmDSNLess::instance();
            dialog.SQLServerSetup(QStringLiteral("frmAdoConnect"));
            // Owned by the builder: it stands over it, never behind it.
            dialog.Show(vb::vbModal, this);
            if (!frmDSNLess::ExitButton() && HasUserID()) {
                // The connection the dialog has just applied is the builder's from now on.
                mConnection = assistant().ConnectionProps;
                cboTables->Clear();
                if (ConnectCurrentServer() && !msServerDatabase.isEmpty()) SQLServerTreeDb();
                Frame1->SetEnabled(true);
                Command1->SetEnabled(true);
                if (cboTables->ListCount() == 0)
                    vb::Raise(vb::errInvalidProperty,
                              QStringLiteral("The database \"%1\" lists no tables.").arg(msServerDatabase));
                // The database shows before the first table's fields are read: the builder activated
                // while they are read (back from the waiting window) keeps its basic-select frame.
                txtDatabase->SetText(msServerDatabase);
                cboTables->SetListIndex(0);
                if (cboField->ListCount() > 0) cboField->SetListIndex(0);
            }
        } else {
            gConnKind = QStringLiteral("ole");
            const std::optional<QString> path = mdlCatalogue::PickAccessFile(cdledit, this);
            if (!path) vb::Raise(vb::errCancel);
            Command1->SetEnabled(true);
            // The page's generated code names the file relative to the page; the file itself is opened
            // by its full path, wherever the process stands.
            txtDatabase->SetText(mdlCatalogue::RelativeToDocument(*path).value_or(*path));
            const auto opened = mdlCatalogue::OpenAccess(*path, QString(), this);
            if (!opened) vb::Raise(vb::errCancel);
            moAccessDb = *opened;
            cboTables->Clear();
            TreeDb();
            if (cboTables->ListCount() > 0) cboTables->SetListIndex(0);
            if (cboField->ListCount() > 0) cboField->SetListIndex(0);
            Frame1->SetEnabled(true);
        }
        chkTableName->SetValue(cboTables->ListCount() > 1 ? vb::vbChecked : vb::vbUnchecked);
        txtSQL->SetText(QString());
    });
    vb::Err().Clear();
}

frmSQL* frmSQL::OpenFor(const QString& line, const CurrentConnection& held) {
    Assistants::OpenOther(line);
    frmSQL* builder = existing();
    if (builder) builder->OpenOn(held);
    return builder;
}

void frmSQL::OpenOn(const CurrentConnection& held) {
    SetScreenValues(held);
}

void frmSQL::OutsideLoad() {
    if (mbSqlServer) return;
    const QString path = txtDatabase->Text();
    const auto opened = mdlCatalogue::OpenAccess(path, QString(), this);
    if (!opened) return;
    moAccessDb = *opened;
    cboTables->Clear();
    TreeDb();
    if (cboTables->ListCount() == 0)
        vb::Raise(vb::errInvalidProperty,
                  QStringLiteral("The database \"%1\" has no tables to list.").arg(path));
    cboTables->SetListIndex(0);
    if (cboField->ListCount() > 0) cboField->SetListIndex(0);
    Frame1->SetEnabled(true);
    Command1->SetEnabled(true);
}
