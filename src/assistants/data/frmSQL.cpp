/*
 * Builds a SELECT or DELETE statement clause by clause in txtSQL and hands it to the SQL box of
 * the ADO assistant, unless the form stands alone. The steps unlock one another: a database gives
 * tables, a table gives fields, then come From, an optional join, Enter, Where and Order by. Enter
 * copies the statement over and opens the criteria, whose clauses are then appended to both boxes.
 * mbSqlServer picks the catalogue and the quoting, msTableName carries the quoted table between
 * steps, and the global stand-alone and delete flags last until the form is unloaded.
 */
#include "assistants/data/frmSQL.h"

#include "assistants/Captioned.h"
#include "assistants/Registry.h"
#include "assistants/data/SqlClauses.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Keys.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbColor.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

// These stand in a combo box as text while a choice is still needed. The handlers compare the box
// with them to refuse such a state, so code that resets a box has to use these constants.
const QString kSelectTable = QStringLiteral("Select a Table");
const QString kSelectField = QStringLiteral("Select a Field");

// The window's design size, from which it is placed, and its two widths.
constexpr int kDesignWidth = 10230;
constexpr int kDesignHeight = 6090;
// The tree and the results start at 6240, so a width of 6150 hides them; 9180 takes in the tree,
// whose right edge is 6240 + 2895 = 9135.
constexpr int kNarrow = 6150;
constexpr int kWide = 9180;

QString caller(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmSQL"), QLatin1String(proc));
}

// Runs body; a failure ends it without a message.
void quietly(const std::function<void()>& body) {
    vb::CatchToErr(body);
    vb::Err().Clear();
}

frmADOConnect& assistant() {
    return frmADOConnect::instance();
}

QSize screenTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen 1024 by 768 pixels are assumed, which is 15360 by 11520 twips at 96 dpi.
    // The available area leaves out space taken by a task bar.
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    return {vb::PixelsToTwips(area.width()), vb::PixelsToTwips(area.height())};
}

} // namespace

frmSQL::frmSQL() : vb::Form(QStringLiteral("frmSQL")) {
    using Assistants::Captioned;
    using Assistants::Placed;
    SetCaption(QStringLiteral("SQL Helper - Select Statement"));
    QWidget* c = Client();
    auto stepNumber = [](QWidget* parent, const char* name, const char* text, int left, int top) {
        vb::Label* l = Captioned<vb::Label>(parent, name, text, left, top, 375, 495);
        l->SetForeColor(vb::vbRed);
        l->SetFontSize(18);
        return l;
    };
    auto stepLabel = [](QWidget* parent, const char* name, const char* text, int left, int top, int width) {
        vb::Label* l = Captioned<vb::Label>(parent, name, text, left, top, width, 255);
        l->SetFontSize(9.75);
        l->SetFontBold(true);
        return l;
    };

    // ---- step 1
    stepNumber(c, "Label8_0", "1", 120, 0);
    Label7 = Captioned<vb::Label>(c, "Label7", "Select database from Local Copy:", 600, 60, 2895, 255);
    Label7->SetFontBold(true);
    chkSQL = Captioned<vb::CheckBox>(c, "chkSQL", "SQL Server", 3600, 60, 1335, 255);
    LabelDB = Captioned<vb::Label>(c, "LabelDB", "Choose Database", 600, 420, 1335, 255);
    txtDatabase = Placed<vb::TextBox>(c, "txtDatabase", 1980, 390, 1935, 285);
    cmdDatabase = Captioned<vb::CommandButton>(c, "cmdDatabase", "&Choose", 3960, 375, 915, 315);
    Command1 = Captioned<vb::CommandButton>(c, "Command1", "Structure", 4920, 375, 1035, 315);
    Command1->SetEnabled(false);

    // ---- step 2
    Frame1 = Captioned<vb::Frame>(c, "Frame1", "Part Two - Basic Select", 120, 750, 5835, 1395);
    Frame1->SetFontBold(true);
    stepNumber(Frame1, "Label8_1", "2", 120, 240);
    chkAll = Captioned<vb::CheckBox>(Frame1, "chkAll", "Select All", 600, 260, 1215, 255);
    chkDistinct = Captioned<vb::CheckBox>(Frame1, "chkDistinct", "Distinct", 1860, 260, 1095, 255);
    chkTableName =
        Captioned<vb::CheckBox>(Frame1, "chkTableName", "Table.Field Format", 3000, 260, 2055, 255);
    Label1 = stepLabel(Frame1, "Label1", "Select", 600, 620, 735);
    cboSelect = Placed<vb::ComboBox>(Frame1, "cboSelect", 1380, 580, 2895, 315);
    cmdField = Captioned<vb::CommandButton>(Frame1, "cmdField", "Add Field", 4380, 580, 1335, 315);
    Label2 = stepLabel(Frame1, "Label2", "From", 600, 980, 735);
    cboTables = Placed<vb::ComboBox>(Frame1, "cboTables", 1380, 940, 2895, 315);
    cmdFrom = Captioned<vb::CommandButton>(Frame1, "cmdFrom", "From", 4380, 940, 1335, 315);
    cmdFrom->SetEnabled(false);

    txtSQL = new vb::TextBox(c, true);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->Move(120, 2200, 5835, 615);
    cmdInner = Captioned<vb::CommandButton>(c, "cmdInner", "Inner Join", 120, 2860, 1095, 315);
    cmdAddTable = Captioned<vb::CommandButton>(c, "cmdAddTable", "Add Table", 1260, 2860, 1095, 315);
    cmdAddField1 = Captioned<vb::CommandButton>(c, "cmdAddField1", "Field 1", 2400, 2860, 855, 315);
    cmdAddField2 = Captioned<vb::CommandButton>(c, "cmdAddField2", "Field 2", 3300, 2860, 855, 315);
    // The join buttons come on one at a time, in the order Inner Join, Add Table, Field 1, Field
    // 2: each handler switches its own button off, and the first three enable the next.
    for (vb::CommandButton* b : {cmdInner, cmdAddTable, cmdAddField1, cmdAddField2})
        b->SetEnabled(false);
    cmdEnter = Captioned<vb::CommandButton>(c, "cmdEnter", "&Enter", 4920, 2860, 1035, 315);
    cmdEnter->SetEnabled(false);

    // ---- step 3
    SSFrame2 =
        Captioned<vb::Frame>(c, "SSFrame2_0", "Part Three - Selection Criteria", 120, 3220, 5835, 1215);
    stepNumber(SSFrame2, "Label8_2", "3", 120, 240);
    stepLabel(SSFrame2, "Label3", "Where", 600, 300, 735);
    cboField = Placed<vb::ComboBox>(SSFrame2, "cboField", 1380, 260, 1935, 315);
    vb::Label* operatorLabel = Captioned<vb::Label>(SSFrame2, "Label5", "(Operator)", 3360, 300, 915, 255);
    operatorLabel->SetFontItalic(true);
    cboOperator = Placed<vb::ComboBox>(SSFrame2, "cboOperator", 4320, 260, 1335, 315);
    Captioned<vb::Label>(SSFrame2, "Label6", "Variable Names:", 600, 720, 1335, 255);
    cboRequest = Placed<vb::ComboBox>(SSFrame2, "cboRequest", 1980, 680, 1335, 315);
    optNumeric = Captioned<vb::OptionButton>(SSFrame2, "optNumeric", "Numeric", 3360, 620, 1035, 255);
    optAlphabetic =
        Captioned<vb::OptionButton>(SSFrame2, "optAlphabetic", "Alphabetic", 3360, 880, 1155, 255);
    cmdWhere = Captioned<vb::CommandButton>(SSFrame2, "cmdWhere", "Apply", 4620, 680, 1035, 315);

    // ---- step 4
    SSFrame1 = Captioned<vb::Frame>(c, "SSFrame1", "Part Three - Order Criteria", 120, 4480, 5835, 735);
    stepNumber(SSFrame1, "Label8_3", "4", 120, 200);
    stepLabel(SSFrame1, "Label4", "Order by", 600, 320, 900);
    cboFieldNames = Placed<vb::ComboBox>(SSFrame1, "cboFieldNames", 1560, 280, 1935, 315);
    chkDESC = Captioned<vb::CheckBox>(SSFrame1, "chkDESC", "Descending", 3540, 300, 1215, 255);
    cmdApply = Captioned<vb::CommandButton>(SSFrame1, "cmdApply", "&Apply", 4800, 280, 855, 315);

    // ---- beyond the right edge
    Frame3 = Captioned<vb::Frame>(c, "Frame3", "Table and Fields", 6240, 60, 2895, 5535);
    tvwTest = Placed<vb::TreeView>(Frame3, "tvwTest", 120, 300, 2655, 5115);
    mdlCatalogue::FillImageList(ImageList1);
    tvwTest->SetImageList(&ImageList1);
    // Shares its top left corner with Frame3, so it starts hidden and the two should not be shown
    // together. Its right edge is 6240 + 3975 = 10215, which just fits the design width of 10230.
    Frame4 = Captioned<vb::Frame>(c, "Frame4", "Results of SQL Statement", 6240, 60, 3975, 5535);
    ListView1 = Placed<vb::ListView>(Frame4, "ListView1", 120, 300, 3735, 5115);
    Frame4->SetVisible(false);

    // ---- the rest
    cmdClear = Captioned<vb::CommandButton>(c, "cmdClear", "Clear (Start Over)", 120, 5280, 1575, 315);
    cmdSyntax = Captioned<vb::CommandButton>(c, "cmdSyntax", "SQL Syntax Help", 1740, 5280, 1455, 315);
    cmdTest = Captioned<vb::CommandButton>(c, "cmdTest", "&Test", 3240, 5280, 855, 315);
    // Lies exactly over cmdTest, so only one of the two should be visible.
    cmdAgain = Captioned<vb::CommandButton>(c, "cmdAgain", "Test Again", 3240, 5280, 855, 315);
    cmdAgain->SetVisible(false);
    cmdCancel = Captioned<vb::CommandButton>(c, "cmdCancel", "&Cancel", 4140, 5280, 855, 315);
    cmdExit = Captioned<vb::CommandButton>(c, "cmdExit", "Finalize SQL", 5040, 5280, 915, 315);
    // Has no caption until showVariableBox gives it the name of the script variable.
    chkSQLvar = Captioned<vb::CheckBox>(c, "chkSQLvar", "", 4140, 5640, 1815, 255);
    chkSQLvar->SetVisible(false);

    // Attached after the starting values are set, so the set-up above runs none of these. Later
    // code that ticks a box counts on its Click running, as SetScreenValues does.
    chkAll->Click = [this] { chkAll_Click(); };
    chkDistinct->Click = [this] { chkDistinct_Click(); };
    chkSQL->Click = [this] { chkSQL_Click(); };
    cmdField->Click = [this] { cmdField_Click(); };
    cmdFrom->Click = [this] { cmdFrom_Click(); };
    cmdClear->Click = [this] { cmdClear_Click(); };
    cboSelect->Click = [this] { cboSelect_Click(); };
    cboTables->Click = [this] { cboTables_Click(); };
    cboField->GotFocus = [this] { cboField_GotFocus(); };
    cmdInner->Click = [this] { cmdInner_Click(); };
    cmdAddTable->Click = [this] { cmdAddTable_Click(); };
    cmdAddField1->Click = [this] { cmdAddField1_Click(); };
    cmdAddField2->Click = [this] { cmdAddField2_Click(); };
    cmdEnter->Click = [this] { cmdEnter_Click(); };
    cmdWhere->Click = [this] { cmdWhere_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    tvwTest->DblClick = [this] { tvwTest_DblClick(); };
    cmdDatabase->Click = [this] { cmdDatabase_Click(); };
    cmdSyntax->Click = [this] { cmdSyntax_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    cmdTest->Click = [this] { cmdTest_Click(); };
    cmdAgain->Click = [this] { cmdAgain_Click(); };

    // Lets Form_KeyPress see Escape before the control that has the focus.
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedDialog);
    Move(0, 0, kDesignWidth, kDesignHeight);
}

frmSQL::~frmSQL() = default;

// ---- Loading and closing

void frmSQL::Form_Load() {
    vb::ScopedHourglass hourglass;
    HTMLModule::Trap(caller("Form_Load"), [this] {
        // The script variable's name comes from the saved settings; an empty or absent entry gives
        // MySQL.
        gSqlVarName = vb::GetSetting(mdlOptions::AppName(), QStringLiteral("Settings"),
                                     QStringLiteral("OptionsSQLname"), QString());
        if (gSqlVarName.isEmpty()) gSqlVarName = QStringLiteral("MySQL");
        if (gSqlStandAlone) showVariableBox();
        // The server objects have to exist before SetScreenValues connects. The criteria boxes are
        // switched off here and wait for EnableBoxes, which Enter calls.
        CreateServerObjects();
        FillOperators();
        CenterDialog();
        GetVariables();
        DisableBoxes();
        SetScreenValues();
    });
}

void frmSQL::CenterDialog() {
    const QSize screen = screenTwips();
    // Centres the design width, not the narrow width set afterwards. An available area of 1920 by
    // 1040 pixels is 28800 by 15600 twips at 96 dpi, so left is (28800 - 10230) / 2 + 1000 = 10285
    // and top is (15600 - 6090) / 2 - 500 = 4255.
    Move((screen.width() - kDesignWidth) / 2 + 1000, (screen.height() - kDesignHeight) / 2 - 500);
    SetWidth(kNarrow);
}

void frmSQL::showVariableBox() {
    chkSQLvar->SetVisible(true);
    chkSQLvar->SetCaption(gSqlVarName + QStringLiteral("="));
}

void frmSQL::StandAlone() {
    // The flag is set before instance() is called, so a form that loads after this finds it in
    // Form_Load. A form already loaded gets its box from the direct call.
    gSqlStandAlone = true;
    instance().showVariableBox();
}

void frmSQL::SetScreenValues(const CurrentConnection& held) {
    HTMLModule::Trap(caller("SetScreenValues"), [&] {
        // Only what the caller handed over counts: no connection variable and no other form's set.
        const QString kind = held.strDatabaseTypeProp.trimmed();
        // A server connection counts only with a user ID, an Access one only with a database name.
        // With neither, just the list positions and the table format below are set.
        if (kind == QLatin1String("SQL Server") && held.HasUserID()) {
            // Kept because nameQuoting falls back on its server name.
            mConnection = held;
            if (ConnectCurrentServer() && !msServerDatabase.isEmpty()) SQLServerTreeDb();
            Command1->SetEnabled(true);
            Frame1->SetEnabled(true);
            // The Click of this box sets mbSqlServer, which the table and field handlers read.
            chkSQL->SetValue(vb::vbChecked);
            // Ticked already, its Click did not show the database.
            txtDatabase->SetText(msServerDatabase);
        } else if (kind == QLatin1String("Access") && !held.strDatabaseProp.trimmed().isEmpty()) {
            gConnKind = QStringLiteral("ole");
            chkSQL->SetValue(vb::vbUnchecked);
            // Written after the box is unticked, because chkSQL_Click empties the database name
            // when it runs.
            txtDatabase->SetText(held.strDatabaseProp);
            OutsideLoad();
        }
        cboFieldNames->SetText(QString());
        if (cboRequest->ListCount() > 0) cboRequest->SetListIndex(0);
        if (cboTables->ListCount() > 0) {
            // The table comes before the field: cboTables_Click clears and refills the field
            // names, so a field chosen earlier would be lost.
            cboTables->SetListIndex(0);
            if (cboFieldNames->ListCount() > 0) cboFieldNames->SetListIndex(0);
        }
        // With two or more tables the same field name may occur in several, so fields carry their
        // table by default; with one table the prefix is left off.
        chkTableName->SetValue(cboTables->ListCount() > 1 ? vb::vbChecked : vb::vbUnchecked);
    });
}

void frmSQL::Form_Activate() {
    // Step two stays closed until a database is named, and each activation tests this again.
    quietly([this] { Frame1->SetEnabled(!txtDatabase->Text().isEmpty()); });
    quietly([this] {
        if (mbSqlServer)
            cboTables->SetFocus();
        else
            txtDatabase->SetFocus();
    });
}

void frmSQL::Form_Unload(int&) {
    TableChosen = nullptr;
    // The connection dialog offered after a refused login belongs to the builder and closes with it.
    if (frmDSNLess::HasInstance() && frmDSNLess::instance().parentWidget() == this)
        vb::Unload(&frmDSNLess::instance());
    gConnDatabase.clear();
    msServerDatabase.clear();
    quietly([this] {
        // Putting empty objects in their place lets go of the server, table, recordset and file
        // now, not when the instance is destroyed. The recordset goes before the database.
        moServerObjects = mdlCatalogue::ServerObjects();
        moTable = vb::dmo::Table();
        moRecordset = vb::dao::Recordset();
        moAccessDb = vb::dao::Database();
    });
    gGridSortAndPage = false;
    // These modes are global and would outlive the form: without the reset, the next opening would
    // still build a delete or leave the assistant's box unwritten.
    gSqlStandAlone = false;
    gSqlDeleteMode = false;
}

void frmSQL::Form_KeyPress(int& KeyAscii) {
    // Escape leaves the ADO assistant's statement as it is (Cancel resets it).
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zero swallows the key, so the focused control does not get it as well.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmSQL::cmdCancel_Click() {
    // Drops whatever Enter and the criteria wrote there and leaves a bare opening.
    assistant().rtbSQL->SetText(QStringLiteral("Select * from "));
    vb::Unload(this);
}

void frmSQL::cmdSyntax_Click() {
    Assistants::OpenOther(QStringLiteral("frmSyntax"), Assistants::Opens::Modal);
}

void frmSQL::DeleteStatement() {
    frmSQL& f = instance();
    f.Label1->SetCaption(QStringLiteral("Delete"));
    f.chkAll->SetValue(vb::vbChecked);
    f.cmdField->SetEnabled(false);
    f.Frame1->SetEnabled(false);
    f.SetCaption(QStringLiteral("SQL Helper - Delete Statement"));
    f.txtSQL->SetText(QStringLiteral("Delete * "));
    // Select All has to end up unticked, because cmdFrom_Click tests it before delete mode and
    // would write a Select.
    f.chkAll->SetValue(vb::vbUnchecked);
    // Comes after the untick, since chkAll_Click switches From off then. In delete mode From
    // writes the statement by itself, so no field has to be added first.
    f.cmdFrom->SetEnabled(true);
    gSqlDeleteMode = true;
}

// ---- Small operations

void frmSQL::SelectTest() {
    mbNoStatement = txtSQL->Text().isEmpty();
}

void frmSQL::DoTableSpaces() {
    // In delete mode From empties the table box once it has written the table: the statement's table
    // stays the one From wrote, so Where and Order by name it too.
    if (cboTables->Text().isEmpty() && gSqlDeleteMode) return;
    // msTableName is the quoted name that From, the join and the criteria use; it follows the
    // table box only through this call, so callers make it before they read the name.
    msTableName = SqlClauses::TableSpaces(cboTables->Text(), nameQuoting());
}

bool frmSQL::tableFormat() const {
    return chkTableName->Value() == vb::vbChecked;
}

SqlNames::Quoting frmSQL::nameQuoting() const {
    if (!mbSqlServer) return SqlNames::Quoting::Brackets;
    // The connected server's own name decides the quoting; while the server object has none, the
    // name in the stored connection stands in.
    const QString server = moServerObjects.server.Name();
    return SqlNames::OfServer(server.isEmpty() ? mConnection.strServerProp : server);
}

QString frmSQL::statementName(const QString& name) const {
    // Quoting for SQL comes first and the script string second, so that marks added by the quoting
    // are made fit for the string too. The other way round they would go in untreated.
    return ScriptStrings::ServerContents(SqlNames::Name(name, nameQuoting()));
}

QString frmSQL::statementBracketed(const QString& name) const {
    return ScriptStrings::ServerContents(SqlNames::Bracketed(name, nameQuoting()));
}

bool frmSQL::OrderByTest() {
    if (cboTables->Text() == kSelectTable) {
        cboTables->SetBackColor(vb::vbRed);
        cmdApply->SetEnabled(true);
        // False tells cmdApply_Click to stop before it appends anything.
        return false;
    }
    // The table name is refreshed only when the fields are to carry it; without the table format
    // the last one is passed on as it is.
    if (tableFormat()) DoTableSpaces();
    msOrderClause = SqlClauses::OrderClause(cboFieldNames->Text(), msTableName, tableFormat(),
                                            chkDESC->Value() == vb::vbChecked, nameQuoting());
    return true;
}

void frmSQL::EnableBoxes() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboField, cboOperator, cboRequest, cboFieldNames, cmdApply})
        w->setEnabled(true);
    if (cboFieldNames->ListCount() > 0) cboFieldNames->SetListIndex(0);
}

void frmSQL::DisableBoxes() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboField, cboOperator, cboRequest, cboFieldNames, cmdApply})
        w->setEnabled(false);
}

void frmSQL::doListresize() {
    // Guards the division below as well as the loop. The widths are whole numbers: four columns in
    // 3735 twips would get 933 each, with 3 left over.
    if (miResultColumns <= 0) return;
    const int width = vb::PixelsToTwips(ListView1->width()) / miResultColumns;
    for (int i = 0; i < miResultColumns; ++i)
        ListView1->SetColumnWidth(i, width);
}

bool frmSQL::HasUserID() const {
    return assistant().ConnectionProps.HasUserID();
}

// ---- The WHERE clause

void frmSQL::FillOperators() {
    // Emptied first, so a second call adds no duplicates.
    cboOperator->Clear();
    cboOperator->AddItems(SqlClauses::Operators());
    cboOperator->SetListIndex(0);
}

void frmSQL::GetVariables() {
    quietly([this] {
        gSearchText = QStringLiteral("<%");
        vb::RichTextBox* txt = Writing::EditorOrNull();
        if (!txt) return;
        // The caret is put back where it was, but a selection shrinks to its start, since the
        // length is set to zero.
        const qsizetype caret = txt->SelStart();
        cboRequest->AddItems(SqlClauses::RequestNames(txt->Text()));
        txt->SetSelStart(caret);
        txt->SetSelLength(0);
    });
}

void frmSQL::WhereTest() {
    if (cboField->Text().isEmpty()) {
        // With no field the clause has to be emptied, or cmdWhere_Click would append the one built
        // before.
        msWhereClause.clear();
        return;
    }
    if (tableFormat()) DoTableSpaces();
    SqlClauses::Where where;
    where.field = cboField->Text();
    where.op = cboOperator->Text();
    where.value = cboRequest->Text();
    where.alphabetic = optAlphabetic->Value();
    where.tableFormat = tableFormat();
    where.table = msTableName;
    where.quoting = nameQuoting();
    msWhereClause = SqlClauses::WhereClause(where);
}

void frmSQL::DoCleanWhere() {
    // Here the field is quoted and made fit for the script string before it is passed on. Neither
    // the table prefix nor the choice between Numeric and Alphabetic plays a part.
    msWhereClause =
        SqlClauses::CleanWhere(statementName(cboField->Text()), cboOperator->Text(), cboRequest->Text());
}

void frmSQL::cmdWhere_Click() {
    HTMLModule::Trap(caller("cmdWhere_Click"), [this] {
        if (cboTables->Text() == kSelectTable) {
            cboTables->SetBackColor(vb::vbRed);
            return;
        }
        WhereTest();
        // The clause goes to both boxes, so the assistant's statement keeps up with the one shown
        // here; a form standing alone leaves the assistant's box untouched.
        if (!gSqlStandAlone) {
            vb::RichTextBox& sql = *assistant().rtbSQL;
            sql.SetText(sql.Text() + msWhereClause);
        }
        txtSQL->SetText(txtSQL->Text() + msWhereClause);
        // Each press appends a clause, so this step closes after the first one and Order by opens.
        SSFrame2->SetEnabled(false);
        SSFrame1->SetEnabled(true);
        cboTables->SetBackColor(vb::vbWhite);
    });
}

// ---- Fields and from

void frmSQL::chkAll_Click() {
    // A change in either direction starts the statement over and drops the fields already added.
    if (!txtSQL->Text().isEmpty()) txtSQL->SetText(QString());
    const bool all = chkAll->Value() == vb::vbChecked;
    if (all) {
        txtSQL->SetText(QStringLiteral("Select * "));
        chkTableName->SetValue(vb::vbUnchecked);
    }
    cboSelect->SetEnabled(!all);
    cmdField->SetEnabled(!all);
    // After a "*" no field is needed, so From opens at once; otherwise it waits until
    // cmdField_Click has added one.
    cmdFrom->SetEnabled(all);
}

void frmSQL::chkDistinct_Click() {
    if (chkDistinct->Value() == vb::vbChecked) {
        // Replaces the whole statement, so the tick belongs before the first field. Adding Name
        // afterwards gives "Select Distinct Name, ", quoting aside.
        txtSQL->SetText(QStringLiteral("Select Distinct "));
        return;
    }
    const QString distinct = QStringLiteral("Select Distinct ");
    QString statement = txtSQL->Text();
    const qsizetype at = statement.indexOf(distinct, 0, Qt::CaseInsensitive);
    if (at >= 0) txtSQL->SetText(statement.remove(at, distinct.size()));
}

void frmSQL::cmdField_Click() {
    HTMLModule::Trap(caller("cmdField_Click"), [this] {
        const QString field = cboSelect->Text();
        if (field.isEmpty() || field == kSelectField) {
            cboSelect->SetBackColor(vb::vbRed);
            return;
        }
        // Each piece ends in a comma and a blank, which cmdFrom_Click cuts off after the last one.
        // Quoting aside, Id of Orders gives "Orders.Id, " in table format and "Id, " without it.
        const QString piece =
            (tableFormat() ? statementBracketed(cboTables->Text()) + QLatin1Char('.') : QString()) +
            statementBracketed(field) + QStringLiteral(", ");
        const QString statement = txtSQL->Text();
        txtSQL->SetText(statement.isEmpty() ? QStringLiteral("Select ") + piece : statement + piece);
        // Taken off the list so that the same field is not offered twice. Typed text that matches
        // no entry is still added to the statement.
        const int entry = cboSelect->findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0) cboSelect->RemoveItem(entry);
        cmdFrom->SetEnabled(true);
        if (cboTables->ListCount() > 1) {
            cboTables->SetBackColor(vb::vbMagenta);
            // The placeholder makes the next press of Add Field stop with a red box until a field
            // is chosen.
            if (tableFormat()) cboSelect->SetText(kSelectField);
        }
    });
}

void frmSQL::afterFrom() {
    // A join needs a second table, so Inner Join opens only when the list has more than one. From
    // closes below because the statement now has its table.
    if (cboTables->ListCount() > 1) {
        cmdInner->SetEnabled(true);
        cboTables->SetBackColor(vb::vbMagenta);
    }
    cmdFrom->SetEnabled(false);
    cboSelect->SetBackColor(vb::vbWhite);
    cmdEnter->SetEnabled(true);
}

void frmSQL::cmdFrom_Click() {
    HTMLModule::Trap(caller("cmdFrom_Click"), [this] {
        // Has to run before T is taken, since it brings msTableName up to date with the box.
        DoTableSpaces();
        const QString T = ScriptStrings::ServerContents(msTableName);
        // Select All and delete mode write the statement from scratch and ignore what txtSQL
        // holds; only the last branch builds on the fields added so far.
        if (chkAll->Value() == vb::vbChecked) {
            txtSQL->SetText(QStringLiteral("Select * from ") + T);
            cboSelect->SetBackColor(vb::vbWhite);
            cboTables->SetBackColor(vb::vbWhite);
            cmdEnter->SetEnabled(true);
        } else if (gSqlDeleteMode) {
            // The server takes no "*" after Delete.
            txtSQL->SetText(
                (mbSqlServer ? QStringLiteral("Delete  from ") : QStringLiteral("Delete * from ")) + T);
            cboTables->SetText(QString());
            afterFrom();
        } else if (cboTables->Text() == kSelectTable) {
            cboTables->SetBackColor(vb::vbRed);
        } else {
            const QString statement = txtSQL->Text();
            // The two characters cut below are the comma and blank from cmdField_Click: "Select
            // Id, " has 11, keeps 9 and becomes "Select Id from " with the table behind it. A
            // shorter text than two has nothing to cut and ends in the error.
            if (statement.size() < 2)
                vb::Raise(
                    vb::errInvalidCall,
                    QStringLiteral("The statement \"%1\" holds no field to take the table.").arg(statement));
            txtSQL->SetText(statement.left(statement.size() - 2) + QStringLiteral(" from ") + T);
            afterFrom();
        }
        Command1->SetCaption(QStringLiteral("Structure"));
    });
}

void frmSQL::cmdClear_Click() {
    HTMLModule::Trap(caller("cmdClear_Click"), [this] {
        txtSQL->SetText(QString());
        cboSelect->SetBackColor(vb::vbWhite);
        cboTables->SetBackColor(vb::vbWhite);
        for (vb::CommandButton* b : {cmdInner, cmdAddField1, cmdAddField2})
            b->SetEnabled(false);
        // The field box, From and Enter come back on, so a new statement can be started without
        // choosing the database again.
        cmdFrom->SetEnabled(true);
        cboSelect->SetEnabled(true);
        cmdEnter->SetEnabled(true);
        gPickedAccessDb = txtDatabase->Text();
    });
}

void frmSQL::cboSelect_Click() {
    cboSelect->SetBackColor(vb::vbWhite);
}

void frmSQL::cboTables_Click() {
    msFieldTable = cboTables->Text();
    // Clearing and loading are guarded apart, so a failure while clearing does not keep the new
    // table's fields from loading.
    quietly([this] {
        cboField->Clear();
        cboSelect->Clear();
        cboFieldNames->Clear();
    });
    quietly([this] {
        if (mbSqlServer)
            GetSQLServerFields();
        else
            GetFields();
    });
}

void frmSQL::cboField_GotFocus() {
    // A combo box that cannot be edited has no line edit, hence the test. Selecting the text lets
    // typing replace it.
    if (QLineEdit* edit = cboField->lineEdit()) edit->selectAll();
}

void frmSQL::chkSQL_Click() {
    // The flag follows the box, and the steps that load tables and fields or quote names read it.
    // Unticking blanks the database name, so a caller that wants one shown writes it afterwards.
    mbSqlServer = chkSQL->Value() == vb::vbChecked;
    txtDatabase->SetText(mbSqlServer ? msServerDatabase : QString());
    txtDatabase->SetEnabled(!mbSqlServer);
    gConnKind = mbSqlServer ? QStringLiteral("sql") : QStringLiteral("ole");
}

// ---- The join

void frmSQL::cmdInner_Click() {
    // The four join buttons append their parts in turn: " INNER JOIN", " B ON", " A.Id=" and "
    // B.Id" turn "from A" into "from A INNER JOIN B ON A.Id= B.Id", quoting aside.
    txtSQL->SetText(txtSQL->Text() + QStringLiteral(" INNER JOIN"));
    cboTables->SetFocus();
    cboTables->SetBackColor(vb::vbMagenta);
    // Takes the first table out of the box, so that a fresh choice is needed: cmdAddTable_Click
    // refuses the placeholder.
    cboTables->SetText(kSelectTable);
    cmdAddTable->SetEnabled(true);
    cmdInner->SetEnabled(false);
    cmdFrom->SetEnabled(false);
}

void frmSQL::cmdAddTable_Click() {
    HTMLModule::Trap(caller("cmdAddTable_Click"), [this] {
        if (cboTables->Text() == kSelectTable) {
            cboTables->SetBackColor(vb::vbRed);
            return;
        }
        DoTableSpaces();
        txtSQL->SetText(txtSQL->Text() + QLatin1Char(' ') + ScriptStrings::ServerContents(msTableName) +
                        QStringLiteral(" ON"));
        cmdInner->SetEnabled(false);
        cmdAddField1->SetEnabled(true);
        cboSelect->SetBackColor(vb::vbMagenta);
        // Asks for the first field of the condition; cmdAddField1_Click refuses the placeholder in
        // the same way.
        cboSelect->SetText(kSelectField);
        cmdAddTable->SetEnabled(false);
    });
}

void frmSQL::cmdAddField1_Click() {
    // The prefix is the table standing in cboTables at this moment, so the table is picked before
    // its field, here and in cmdAddField2_Click.
    DoTableSpaces();
    const QString field = cboSelect->Text();
    if (field == kSelectField) {
        cboSelect->SetBackColor(vb::vbRed);
        return;
    }
    txtSQL->SetText(txtSQL->Text() + QLatin1Char(' ') + ScriptStrings::ServerContents(msTableName) +
                    QLatin1Char('.') + statementName(field) + QLatin1Char('='));
    cmdAddField2->SetEnabled(true);
    cboSelect->SetBackColor(vb::vbMagenta);
    cmdAddField1->SetEnabled(false);
}

void frmSQL::cmdAddField2_Click() {
    HTMLModule::Trap(caller("cmdAddField2_Click"), [this] {
        DoTableSpaces();
        txtSQL->SetText(txtSQL->Text() + QLatin1Char(' ') + ScriptStrings::ServerContents(msTableName) +
                        QLatin1Char('.') + statementName(cboSelect->Text()));
        cboSelect->SetBackColor(vb::vbWhite);
        cboTables->SetBackColor(vb::vbWhite);
        cmdAddField2->SetEnabled(false);
        // The condition is complete, so the focus moves on to Enter.
        cmdEnter->SetFocus();
    });
}

// ---- Enter and Order by

void frmSQL::cmdEnter_Click() {
    HTMLModule::Trap(caller("cmdEnter_Click"), [this] {
        SelectTest();
        if (mbNoStatement) {
            txtSQL->SetBackColor(vb::vbRed);
            txtSQL->SetFocus();
            return;
        }
        frmADOConnect& ado = assistant();
        vb::RichTextBox& sql = *ado.rtbSQL;
        sql.SetSelStart(0);
        sql.SetSelLength(sql.Text().size());
        cboTables->SetBackColor(vb::vbWhite);
        bool write = !gSqlStandAlone;
        if (cboTables->Text().isEmpty()) {
            // From empties the table box in delete mode, so an empty box is normal there and the
            // statement is still written. In select mode it means no table was chosen, and the
            // assistant's box keeps its text.
            write = gSqlDeleteMode;
            if (!gSqlDeleteMode) vb::MsgBox(QStringLiteral("You must enter data first"), vb::vbOKOnly);
        }
        if (write) sql.SetText(txtSQL->Text());
        EnableBoxes();
        ado.txtTable->SetText(cboTables->Text());
        // The table goes over as it stands in the box, unquoted, so its quoting style is handed
        // over with it.
        ado.TableQuoting = nameQuoting();
        msFieldTable = cboTables->Text();
        if (mbSqlServer)
            GetSQLServerFields();
        else
            GetFields();
        cmdEnter->SetEnabled(false);
        // The criteria are appended at the end of the statement from here on, so the join closes
        // too; its text would land behind them.
        cmdInner->SetEnabled(false);
        SSFrame2->SetEnabled(true);
        // A delete takes no Order by, so that step is closed. The test is case-sensitive and
        // matches the "Delete" that cmdFrom_Click writes.
        if (sql.Text().startsWith(QLatin1String("Delete"))) SSFrame1->SetEnabled(false);
    });
}

void frmSQL::cmdApply_Click() {
    // A return inside the body still counts as success, so a missing field or table shows red
    // without the message; only a raised error gets past this to the text below.
    if (vb::CatchToErr([this] {
            if (cboFieldNames->ListCount() == 0) {
                mbNoFields = true;
                cboTables->SetBackColor(vb::vbRed);
                cmdApply->SetEnabled(true);
                return;
            }
            // Builds msOrderClause, which is read just below, so nothing may be appended when it
            // refuses.
            if (!OrderByTest()) return;
            if (!gSqlStandAlone) {
                vb::RichTextBox& sql = *assistant().rtbSQL;
                sql.SetText(sql.Text() + msOrderClause);
            }
            txtSQL->SetText(txtSQL->Text() + msOrderClause);
            // Another press would append a second Order by, so the button goes off after the
            // first, unless mbNoFields was set by an earlier press with an empty field list.
            cmdApply->SetEnabled(mbNoFields);
        }))
        return;
    vb::Err().Clear();
    vb::MsgBox(QStringLiteral("You need either a DSN-less connection or\r\na valid DSN"), vb::vbOKOnly);
}

// ---- The tree

void frmSQL::Command1_Click() {
    HTMLModule::Trap(caller("Command1_Click"), [this] {
        // The caption decides the direction: "Structure" widens the window to show the tree and
        // turns into "Close", which narrows it again.
        if (Command1->Caption() != QLatin1String("Structure")) {
            SetWidth(kNarrow);
            Command1->SetCaption(QStringLiteral("Structure"));
        } else {
            SetWidth(kWide);
            Command1->SetCaption(QStringLiteral("Close"));
        }
        const QSize screen = screenTwips();
        // Centres on the size the window has now, unlike CenterDialog, which goes by the design
        // size.
        Move((screen.width() - Width()) / 2, (screen.height() - Height()) / 2);
        cmdDatabase->SetFocus();
        // Lets the pending resize and repaint happen before the tree is worked on.
        QCoreApplication::processEvents();
        tvwTest->SetLineStyle(vb::tvwRootLines);
        tvwTest->SetIndentation(3);
        // Nodes are counted from 1, so the loop runs up to and including Count.
        for (int i = 1; i <= tvwTest->Nodes.Count(); ++i)
            tvwTest->Nodes.Item(i).SetExpanded(false);
    });
}

void frmSQL::tvwTest_DblClick() {
    quietly([this] {
        const vb::Node node = tvwTest->SelectedItem();
        if (node.IsNull()) return;
        // A node with a parent is treated as a field and goes into the statement; one without is a
        // table and is only selected in the table box.
        const vb::Node table = node.Parent();
        if (!table.IsNull()) {
            const QString piece =
                (tableFormat() ? statementBracketed(table.Text()) + QLatin1Char('.') : QString()) +
                statementBracketed(node.Text()) + QStringLiteral(", ");
            // Goes in at the caret of txtSQL, not at the end as Add Field does, so the caret's
            // place decides the order of the fields.
            txtSQL->SetSelText(txtSQL->Text().isEmpty() ? QStringLiteral("Select ") + piece : piece);
            cboTables->SetBackColor(vb::vbMagenta);
            cboTables->SetText(table.Text());
            // Called directly so that the field lists follow the table just put into the box.
            cboTables_Click();
            cmdFrom->SetEnabled(true);
            return;
        }
        if (cboTables->ListCount() == 0) return;
        cboTables->SetListIndex(0);
        // Each round tests the entry chosen in the round before and then moves on. For B among A,
        // B and C, the first round sees A and selects B, and the second sees B and stops there.
        for (int i = 1; i < cboTables->ListCount(); ++i) {
            if (cboTables->Text() == node.Text()) return;
            cboTables->SetListIndex(i);
        }
    });
}
