/*
 * Builds an SQL INSERT statement in two strokes and leaves it in the SQL box of the ADO assistant,
 * frmADOConnect. Loading collects the page's script variables and takes up the database the
 * assistant already has; choosing a database fills the table list, and choosing a table fills the
 * field list. Enter writes the head up to the open parenthesis, and Apply reads that head back
 * from the box and adds fields and values, so Enter has to come first. m_sqlServer decides between
 * the server path and the Access path, while m_server and m_database serve those paths from one
 * step to the next.
 */
#include "assistants/data/frmInsert.h"

#include "assistants/Captioned.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "editor/Extract.h"
#include "platform/EventGuard.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptBlocks.h"
#include "writing/ScriptStrings.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

const QString Q = QStringLiteral("\"");
const QString AP = QStringLiteral("'");
// An OleColor keeps red in its lowest byte, then green, then blue, so 0x0000FF is pure red here,
// not blue.
constexpr vb::OleColor kRed = 0x0000FF;
constexpr vb::OleColor kWhite = 0xFFFFFF;

// The failures of this builder are reported with the procedure's name alone.
bool trap(const char* proc, const std::function<void()>& body) {
    return HTMLModule::Trap(QLatin1String(proc), body);
}

// Runs body; a failure ends it without a message.
void quietly(const std::function<void()>& body) {
    // CatchToErr leaves the failure in the shared Err object; clearing it keeps a later reader of
    // Err from taking it for its own.
    vb::CatchToErr(body);
    vb::Err().Clear();
}

frmADOConnect& assistant() {
    return frmADOConnect::instance();
}

} // namespace

frmInsert::frmInsert() : vb::Form(QStringLiteral("frmInsert")) {
    using Assistants::Captioned;
    using Assistants::Placed;
    SetCaption(QStringLiteral("SQL Helper - Insert Statement"));
    QWidget* c = Client();
    // Positions and sizes are in twips, 15 to a pixel at 96 dpi, so a step number takes 25 by 33
    // pixels.
    auto stepNumber = [&](QWidget* parent, const char* name, const char* text, int left, int top) {
        vb::Label* l = Captioned<vb::Label>(parent, name, text, left, top, 375, 495);
        l->SetForeColor(kRed);
        l->SetFontName(QStringLiteral("MS Sans Serif"));
        l->SetFontSize(18);
        return l;
    };
    stepNumber(c, "Label8_0", "1", 120, 60);
    vb::Label* label7 = Captioned<vb::Label>(c, "Label7", "Select database:", 600, 120, 1575, 255);
    label7->SetFontBold(true);
    chkSQL = Captioned<vb::CheckBox>(c, "chkSQL", "SQL Server", 2280, 120, 1335, 255);
    LabelDB = Captioned<vb::Label>(c, "LabelDB", "Choose Database", 600, 540, 1335, 255);
    txtDatabase = Placed<vb::TextBox>(c, "txtDatabase", 1980, 480, 1935, 285);
    cmdDatabase = Captioned<vb::CommandButton>(c, "cmdDatabase", "&Choose", 3960, 480, 1035, 315);

    Frame1 = Captioned<vb::Frame>(c, "Frame1", "Part Two - Basic Insert - Choose Table", 120, 900, 4935, 855);
    Frame1->SetFontBold(true);
    stepNumber(Frame1, "Label8_1", "2", 120, 240);
    auto bigBold = [&](QWidget* parent, const char* name, const char* text, int left, int top, int width) {
        vb::Label* l = Captioned<vb::Label>(parent, name, text, left, top, width, 255);
        l->SetFontSize(9.75);
        l->SetFontBold(true);
        return l;
    };
    bigBold(Frame1, "Label1", "Insert", 600, 360, 615);
    bigBold(Frame1, "Label2", "Into", 1260, 360, 495);
    cboTables = Placed<vb::ComboBox>(Frame1, "cboTables", 1800, 300, 1935, 315);
    cmdEnter = Captioned<vb::CommandButton>(Frame1, "cmdEnter", "&Enter", 3840, 300, 975, 315);

    SSFrame2 = Captioned<vb::Frame>(c, "SSFrame2_0", "Part Three - Checking Data", 120, 1860, 4935, 3255);
    Label8_2 = stepNumber(SSFrame2, "Label8_2", "3", 120, 240);
    Label9 = bigBold(SSFrame2, "Label9", "Fields:", 600, 300, 1335);
    Label10 = bigBold(SSFrame2, "Label10", "Variables:", 2520, 300, 1335);
    lstFields = Placed<vb::ListBox>(SSFrame2, "lstFields", 600, 600, 1815, 1425);
    lstVariables = Placed<vb::ListBox>(SSFrame2, "lstVariables", 2520, 600, 2295, 1425);
    lstVariables->SetMultiSelect(2);
    Label4 = Captioned<vb::Label>(SSFrame2, "Label4", "Enter Fields Manually:", 600, 2100, 1815, 255);
    txtFields = Placed<vb::TextBox>(SSFrame2, "txtFields", 600, 2400, 1215, 285);
    cmdInsertField =
        Captioned<vb::CommandButton>(SSFrame2, "cmdInsertField", "&Insert", 1860, 2400, 555, 285);
    Label5 = Captioned<vb::Label>(SSFrame2, "Label5", "Enter Variables Manually:", 2520, 2100, 2295, 255);
    txtVariables = Placed<vb::TextBox>(SSFrame2, "txtVariables", 2520, 2400, 1575, 285);
    cmdInsertVariable =
        Captioned<vb::CommandButton>(SSFrame2, "cmdInsertVariable", "I&nsert", 4140, 2400, 675, 285);

    cmdExit = Captioned<vb::CommandButton>(c, "cmdExit", "&Cancel", 2520, 5280, 1215, 375);
    cmdApply = Captioned<vb::CommandButton>(c, "cmdApply", "&Apply", 3840, 5280, 1215, 375);
    cmdApply->SetDefault(true);

    // The form is the parent of both menus, so Qt deletes them along with it.
    mnuList = new QMenu(QStringLiteral("List"), this);
    mnuList->setObjectName(QStringLiteral("mnuList"));
    mnuRemoveField = mnuList->addAction(QStringLiteral("Remove"));
    mnuRemoveField->setObjectName(QStringLiteral("mnuRemoveField"));
    mnuVariables = new QMenu(QStringLiteral("Variables"), this);
    mnuVariables->setObjectName(QStringLiteral("mnuVariables"));
    mnuRemoveVariables = mnuVariables->addAction(QStringLiteral("Remove"));
    mnuRemoveVariables->setObjectName(QStringLiteral("mnuRemoveVariables"));
    vb::OnClick(mnuRemoveField, this, [this] { mnuRemoveField_Click(); });
    vb::OnClick(mnuRemoveVariables, this, [this] { mnuRemoveVariables_Click(); });

    // Step three waits for a table.
    for (QWidget* w :
         std::initializer_list<QWidget*>{SSFrame2, Label8_2, Label9, Label10, lstFields, lstVariables, Label4,
                                         txtFields, cmdInsertField, Label5, txtVariables, cmdInsertVariable})
        w->setEnabled(false);

    // The handlers are attached last, so setting up the controls above sets none of them off. They
    // have to be in place before Form_Load, because SetScreenValues relies on the Click of chkSQL
    // to set m_sqlServer.
    chkSQL->Click = [this] { chkSQL_Click(); };
    cmdDatabase->Click = [this] { cmdDatabase_Click(); };
    cboTables->Click = [this] { cboTables_Click(); };
    cmdEnter->Click = [this] { cmdEnter_Click(); };
    cmdInsertField->Click = [this] { cmdInsertField_Click(); };
    cmdInsertVariable->Click = [this] { cmdInsertVariable_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    // The click's position is not passed on: Remove works on the entry that is current in the list
    // when the menu item is picked.
    lstFields->MouseDown = [this](int button, int, float, float) {
        if (button == vb::vbRightButton) vb::PopupMenu(*mnuList, QCursor::pos());
    };
    lstVariables->MouseDown = [this](int button, int, float, float) {
        if (button == vb::vbRightButton) vb::PopupMenu(*mnuVariables, QCursor::pos());
    };

    SetBorderStyle(vb::vbFixedDialog);
    Move(0, 0, 5220, 6240);
}

frmInsert::~frmInsert() = default;

// ---- Loading

void frmInsert::Form_Load() {
    vb::ScopedHourglass hourglass;
    // The quiet steps are guarded one by one, so a failure while reading the page or reaching the
    // server does not stop the others. CreateServerObjects comes before SetScreenValues, which
    // connects through m_server.
    quietly([this] {
        CenterOnScreen();
        // Shifted from the centre by 1000 twips to the right and 500 up, about 67 and 33 pixels at
        // 96 dpi.
        Move(Left() + 1000, Top() - 500);
    });
    quietly([this] { GetVariables(); });
    DisableBoxes();
    quietly([this] { mdlCatalogue::CreateServerObjects(m_server); });
    quietly([this] { SetScreenValues(); });
}

void frmInsert::SetScreenValues() {
    const CurrentConnection& set = assistant().ConnectionProps;
    // A blank type means there is no connection to take over, and step one stays empty. A type
    // other than "SQL Server" leads to the Access branch, provided a file has been picked before.
    if (set.strDatabaseTypeProp.trimmed().isEmpty()) return;
    if (set.strDatabaseTypeProp == QLatin1String("SQL Server")) {
        // Ticking the box runs chkSQL_Click, which sets m_sqlServer. The table events and
        // nameQuoting read that flag, so connecting without the tick would leave them on the
        // Access path.
        chkSQL->SetValue(vb::vbChecked);
        ConnectCurrentServer();
        GetSqlServerTables();
    } else if (!gPickedAccessDb.isEmpty()) {
        txtDatabase->SetText(gPickedAccessDb);
        GetTables();
    }
}

void frmInsert::GetVariables() {
    gSearchText = QStringLiteral("<%");
    vb::RichTextBox* txt = Writing::EditorOrNull();
    // With no editor open the list stays empty, and the variables can be typed by hand instead.
    if (!txt) return;
    lstVariables->AddItems(ScriptBlocks::RequestVariables(txt->Text()));
}

// ---- Enabling

void frmInsert::DisableBoxes() {
    cmdApply->SetEnabled(false);
}

void frmInsert::EnableBoxes() {
    cmdApply->SetEnabled(true);
}

void frmInsert::DoEnable() {
    // Opens step three as a whole, including the manual entry rows that ManualInsert may have
    // switched off for a list with entries.
    for (QWidget* w : std::initializer_list<QWidget*>{SSFrame2, Label8_2, Label9, Label10, lstFields,
                                                      lstVariables, Label4, Label5, txtFields, txtVariables,
                                                      cmdInsertField, cmdInsertVariable, cmdExit, cmdApply})
        w->setEnabled(true);
}

void frmInsert::ManualInsert() {
    // Typing by hand is offered just for a list that came out empty. With four fields found and no
    // variables, the field row goes off and the variable row goes on.
    const bool noFields = lstFields->ListCount() == 0;
    Label4->SetEnabled(noFields);
    txtFields->SetEnabled(noFields);
    cmdInsertField->SetEnabled(noFields);
    const bool noVariables = lstVariables->ListCount() == 0;
    Label5->SetEnabled(noVariables);
    txtVariables->SetEnabled(noVariables);
    cmdInsertVariable->SetEnabled(noVariables);
}

void frmInsert::FromTest() {
    m_noTable = cboTables->Text().isEmpty();
}

// ---- The catalogue

bool frmInsert::ConnectCurrentServer() {
    const bool connected =
        mdlCatalogue::ConnectCurrentServer(m_server, assistant().ConnectionProps, gSqlDatabaseName,
                                           mdlCatalogue::Settings().HourglassOn(this).ConnectQuietly());
    // The name is shown whether or not the connection succeeded; the caller learns the outcome
    // from the result.
    txtDatabase->SetText(gSqlDatabaseName);
    return connected;
}

void frmInsert::GetSqlServerTables() {
    mdlCatalogue::GetSqlServerTables(
        *cboTables, m_server, gSqlDatabaseName,
        mdlCatalogue::Settings().HourglassOn(this).Report(QStringLiteral("GetSqlServerTables")));
}

void frmInsert::GetSQLServerFields() {
    m_table = cboTables->Text();
    // Cleared before the test for an empty name, so the fields of the previous table do not stay
    // behind when no table is chosen.
    lstFields->Clear();
    if (m_table.isEmpty()) return;
    assistant().cboFieldNames->Clear();
    mdlCatalogue::GetSQLServerFields({{}, {*lstFields}, {}}, m_server, m_table,
                                     mdlCatalogue::Settings().LeaveOutKeys().HourglassOn(this).Report(
                                         QStringLiteral("GetSQLServerFields")));
}

void frmInsert::GetTables() {
    // The password of a protected Access file is given, as every other opening of one gives it.
    mdlCatalogue::GetAccessTables(
        *cboTables, mdlCatalogue::Settings().HourglassOn(this).Report(QStringLiteral("GetTables")),
        &m_database);
}

void frmInsert::GetFields() {
    // Reads through m_database, which GetTables hands to the catalogue by address, so the tables
    // have to be listed first. A failure while reading the fields shows no message.
    m_table = cboTables->Text();
    lstFields->Clear();
    if (m_table.isEmpty()) return;
    quietly([this] {
        mdlCatalogue::GetFields({{}, {*lstFields}, {}}, m_database, m_table,
                                mdlCatalogue::Settings().LeaveOutKeys().HourglassOn(this));
    });
}

// ---- Events

void frmInsert::chkSQL_Click() {
    // The flag is changed here alone, so the box and the flag agree. The database name can be
    // edited only on the Access side; on the server side the box shows gSqlDatabaseName.
    m_sqlServer = chkSQL->Value() == vb::vbChecked;
    txtDatabase->SetText(m_sqlServer ? gSqlDatabaseName : QString());
    txtDatabase->SetEnabled(!m_sqlServer);
}

void frmInsert::cmdDatabase_Click() {
    // chosen is true when the body ended without an error. Cancelling the Access picker is raised
    // as one, so the manual entry rows stay as they were; leaving the server dialog raises
    // nothing, and ManualInsert still runs.
    const bool chosen = vb::CatchToErr([this] {
        if (m_sqlServer) {
            frmDSNLess& dialog = frmDSNLess::instance();
            dialog.SQLServerSetup(QStringLiteral("frmAdoConnect"));
            // Owned by the builder: it stands over it, never behind it.
            dialog.Show(vb::vbModal, this);
            if (!frmDSNLess::ExitButton() && assistant().ConnectionProps.HasUserID()) {
                ConnectCurrentServer();
                GetSqlServerTables();
                // Reads the table box, so it follows the table list; with no table chosen it just
                // empties the field list.
                GetSQLServerFields();
            }
            frmDSNLess::UnloadDefault();
        } else {
            const std::optional<QString> path = mdlCatalogue::PickAccessFile(cdledit, this);
            if (!path) vb::Raise(vb::errCancel);
            txtDatabase->SetText(Extract::FileNameFromPath(*path));
            // GetTables takes no path, so the picked one is stored before the call. The box above
            // shows just the file name.
            gPickedAccessDb = *path;
            GetTables();
            GetFields();
        }
    });
    vb::Err().Clear();
    if (chosen) ManualInsert();
}

void frmInsert::cboTables_Click() {
    trap("cboTables_Click", [this] {
        if (m_sqlServer)
            GetSQLServerFields();
        else
            GetFields();
        // Takes back the red that cmdEnter_Click gives the box when it finds no table.
        if (cboTables->ListCount() > 0) cboTables->SetBackColor(kWhite);
    });
}

void frmInsert::cmdEnter_Click() {
    trap("cmdEnter_Click", [this] {
        // A filled table list is enough to open step three, while the head is written only when
        // the box holds a name.
        if (cboTables->ListCount() >= 1)
            DoEnable();
        else
            cboTables->SetBackColor(kRed);
        FromTest();
        if (m_noTable) {
            cboTables->SetBackColor(kRed);
            cboTables->SetFocus();
            return;
        }
        vb::RichTextBox& sql = *assistant().rtbSQL;
        sql.SetSelStart(0);
        sql.SetSelLength(sql.Text().size());
        cboTables->SetBackColor(kWhite);
        // Replaces whatever the SQL box held, so pressing Enter again starts the statement over
        // with the table now chosen.
        sql.SetText(Head(cboTables->Text(), nameQuoting()));
        EnableBoxes();
    });
}

void frmInsert::cmdInsertField_Click() {
    lstFields->AddItem(txtFields->Text());
    // Emptied and focused again so that several names can be typed one after another.
    txtFields->SetText(QString());
    txtFields->SetFocus();
}

void frmInsert::cmdInsertVariable_Click() {
    if (!txtVariables->Text().isEmpty()) lstVariables->AddItem(txtVariables->Text());
    // Variables found in the page count too, so Apply can come on even when nothing was typed.
    if (lstVariables->ListCount() > 0) EnableBoxes();
    txtVariables->SetText(QString());
    txtVariables->SetFocus();
}

void frmInsert::removeCurrent(vb::ListBox& list) {
    // A negative index means that no entry is current, and RemoveItem must not be reached with it.
    const int index = list.ListIndex();
    if (index < 0) {
        vb::MsgBox(QStringLiteral("First, Right Click to select item"), vb::vbOKOnly);
        return;
    }
    list.RemoveItem(index);
}

void frmInsert::mnuRemoveField_Click() {
    removeCurrent(*lstFields);
}

void frmInsert::mnuRemoveVariables_Click() {
    removeCurrent(*lstVariables);
}

SqlNames::Quoting frmInsert::nameQuoting() const {
    // Access names take brackets; for a server the style follows from the name its server object
    // reports.
    return m_sqlServer ? SqlNames::OfServer(m_server.server.Name()) : SqlNames::Quoting::Brackets;
}

QString frmInsert::Head(const QString& table, const SqlNames::Quoting& quoting) {
    // The name is quoted for SQL first and made fit for the script string second, so that marks
    // added by the quoting get the same treatment. The parenthesis stays open for Statement to
    // close.
    return ScriptStrings::ServerContents(QStringLiteral("Insert into ") + SqlNames::Name(table, quoting) +
                                         QStringLiteral(" ("));
}

QString frmInsert::Statement(const QString& head, const QStringList& fields, const QStringList& variables,
                             const SqlNames::Quoting& quoting) {
    // With S(a) and S(b) for what SqlText returns, the variables a and b give S(a) & "', " & "'" &
    // S(b) & "') here. The text before it ends in VALUES ('" & so each value stands between
    // apostrophes, and the script string is still open at the end for whoever puts the quotes
    // around the statement.
    QString values;
    for (qsizetype i = 0; i < variables.size(); ++i) {
        // The value's own apostrophes are doubled when the page runs.
        values += ScriptStrings::SqlText(variables.at(i)) + QStringLiteral(" & ") + Q + AP;
        values += i + 1 < variables.size()
                      ? QStringLiteral(", ") + Q + QStringLiteral(" & ") + Q + AP + Q + QStringLiteral(" & ")
                      : QStringLiteral(")");
    }
    QString text = head;
    for (qsizetype i = 0; i < fields.size(); ++i)
        text += ScriptStrings::ServerContents(SqlNames::Bracketed(fields.at(i), quoting)) +
                (i + 1 < fields.size() ? QStringLiteral(", ") : QString());
    return text + QStringLiteral(") VALUES (") + AP + Q + QStringLiteral(" & ") + values;
}

void frmInsert::cmdApply_Click() {
    trap("cmdApply_Click", [this] {
        // SQL pairs fields and values by position, so the order of the two lists matters: the
        // second variable fills the second field.
        QStringList fields, variables;
        for (int i = 0; i < lstFields->ListCount(); ++i)
            fields.append(lstFields->List(i));
        for (int i = 0; i < lstVariables->ListCount(); ++i)
            variables.append(lstVariables->List(i));
        frmADOConnect& ado = assistant();
        // The head is taken from the box itself, including edits made there since Enter, and the
        // finished statement goes back in its place.
        ado.rtbSQL->SetText(Statement(ado.rtbSQL->Text(), fields, variables, nameQuoting()));
        ado.chkTable->SetEnabled(false);
        ado.chkNone->SetValue(true);
        vb::Unload(this);
        // ado is a local reference, so no member of this form is needed after Unload.
        ado.chkTable->SetEnabled(false);
    });
}

void frmInsert::cmdExit_Click() {
    vb::Unload(this);
    // Runs after the form is unloaded, and reaches the assistant through a free function, not
    // through a member.
    assistant().txtDSN->SetText(QStringLiteral("MYDSN"));
}
