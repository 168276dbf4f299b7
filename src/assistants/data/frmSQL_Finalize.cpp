// The SELECT builder's Finalize SQL: the key fields handed to the ADO assistant, the statement written
// at the caret when the builder stands alone, the ASP.NET data code, the connection state cleared.
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmSQL.h"
#include "base/HTMLModule.h"
#include "database/DotNetDataWriter.h"
#include "database/mdlConnection.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"

namespace {

// The key fields of the chosen table: a server table's primary-key columns (an identity column first
// while none is listed yet), or the fields of an Access-role table that belong to its primary key.
QStringList KeyFields(frmSQL& f) {
    QStringList keys;
    if (f.mbSqlServer) {
        if (f.moTable.Name().isEmpty())
            vb::Raise(91,
                      QStringLiteral("No table of the database \"%1\" has been chosen yet, so there are no "
                                     "key fields to hand over.")
                          .arg(f.msServerDatabase));
        for (const vb::dmo::Column& column : f.moTable.Columns()) {
            if (column.InPrimaryKey()) keys << column.Name();
            if (keys.isEmpty() && column.Identity()) keys << column.Name();
        }
        return keys;
    }
    if (f.moRecordset.State() != vb::ado::adStateOpen)
        vb::Raise(91,
                  QStringLiteral("No table of the database \"%1\" has been chosen yet, so there are no key "
                                 "fields to hand over.")
                      .arg(f.txtDatabase->Text()));
    // The recordset holds the table's fields in the table's order; the table's own field list tells
    // which table each field belongs to, as the key test needs.
    for (const vb::dao::Field& field : f.moAccessDb.TableDefs(f.msFieldTable).Fields())
        if (f.IsPrimaryKey(field)) keys << field.Name();
    return keys;
}

} // namespace

void frmSQL::cmdExit_Click() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmSQL"), QStringLiteral("cmdExit_click")), [this] {
        vb::ComboBox& cboID = *frmADOConnect::instance().cboID;
        cboID.Clear();
        cboID.AddItems(KeyFields(*this));
        if (cboID.ListCount() > 0) cboID.SetListIndex(0);

        gSqlVarName = vb::GetSetting(mdlOptions::AppName(), QStringLiteral("Settings"),
                                     QStringLiteral("OptionsSQLname"), QString());
        if (gSqlVarName.isEmpty()) gSqlVarName = QStringLiteral("MySQL");

        // The ADO assistant takes the statement as built, whether or not Enter handed it over.
        if (!gSqlStandAlone && !txtSQL->Text().isEmpty())
            frmADOConnect::instance().rtbSQL->SetText(txtSQL->Text());

        if (gSqlStandAlone) {
            Writing::WriteStep step(Writing::WriteStep::kInsertion);
            if (chkSQLvar->Value() == vb::vbChecked)
                step.Write(gSqlVarName + QStringLiteral(" = \"") +
                           ScriptStrings::ServerLiteral(txtSQL->Text()) + u'"');
            else
                step.Write(txtSQL->Text());
        }

        DoDotNet();
        if (TableChosen) TableChosen(msFieldTable);

        gSqlStandAlone = false;
        gGridSortAndPage = false;
        gGridSorting = false;
        gConnTrusted = false;
        gConnUserId.clear();
        gConnPassword.clear();
        gConnServer.clear();
        msServerDatabase.clear();
        gConnDatabase.clear();
        vb::Unload(this);
    });
}

void frmSQL::DoDotNet() {
    DotNetDataCode::Input in = DotNetDataWriter::FromSettings();
    // The code connects with the login the builder listed the database with.
    if (mbSqlServer && !mConnection.strServerProp.trimmed().isEmpty()) {
        in.server = mConnection.strServerProp;
        in.trusted = mConnection.Trusted();
        in.user = mConnection.strUserIDProp;
        in.password = in.trusted ? QString() : mConnection.strPasswordProp;
    }
    in.database = msServerDatabase;
    in.accessPath = txtDatabase->Text();
    in.statement = txtSQL->Text();
    in.table = msTableName;
    DotNetDataWriter::Write(in);
}

void frmSQL::Connector() {
    frmSQL& f = instance();
    if (!gDotNetOleDb) {
        f.chkSQL->SetValue(vb::vbChecked);
        return;
    }
    f.chkSQL->SetEnabled(false);
    f.txtDatabase->SetText(QString());
    f.chkSQL->SetValue(vb::vbUnchecked);
    gPickedAccessDb.clear();
    f.cboTables->Clear();
}
