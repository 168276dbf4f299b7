// The SELECT builder's test run: Test shows the results frame in place of the tree and runs the
// statement; Show Table goes back to the tree without touching the database; Test Again runs it anew.
#include "assistants/data/frmSQL.h"
#include "database/SqlTestRun.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"

#include <QCoreApplication>

namespace {
constexpr int kResultsWidth = 10410;
constexpr int kTreeWidth = 9180;
} // namespace

void frmSQL::cmdTest_Click() {
    if (cmdTest->Caption() == QLatin1String("&Test")) {
        Frame3->SetVisible(false);
        Frame4->SetVisible(true);
        QCoreApplication::processEvents();
        SetWidth(kResultsWidth);
        cmdTest->SetCaption(QStringLiteral("Show Table"));
        cmdAgain->SetVisible(true);
        TestSQL();
        return;
    }
    SetWidth(kTreeWidth);
    Frame3->SetVisible(true);
    Frame4->SetVisible(false);
    QCoreApplication::processEvents();
    cmdTest->SetCaption(QStringLiteral("&Test"));
    cmdAgain->SetVisible(false);
}

void frmSQL::cmdAgain_Click() {
    TestSQL();
}

void frmSQL::TestSQL() {
    miResultColumns = 0;
    SqlTestRun::Inputs in;
    in.statement = txtSQL->Text();
    in.database = mbSqlServer ? msServerDatabase : txtDatabase->Text();
    in.kind = gConnKind;
    in.server = gSqlServerName;
    in.user = gSqlUserId;
    in.password = gSqlPassword;
    in.trusted = gConnTrusted;
    if (mbSqlServer && !mConnection.strServerProp.trimmed().isEmpty()) {
        in.server = mConnection.strServerProp;
        in.user = mConnection.strUserIDProp;
        in.password = mConnection.strPasswordProp;
        in.trusted = mConnection.Trusted();
    }
    in.baseFolder = mdlCatalogue::DocumentFolder();
    miResultColumns = SqlTestRun::TestInto(*ListView1, in, this);
}
