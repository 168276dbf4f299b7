// Table commands: the tag writers, the attributes written after a TABLE or TD just left of the caret,
// the cell dialogs opened on that word, the background colour attribute, and the cell and table
// assistants.
#include "commands/TableCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

using namespace InsertMoves;

namespace {

const QString kTableMessage =
    QStringLiteral("Insert Cursor Just to the Right of the 'TABLE' in the Table Tag");
const QString kCellMessage = QStringLiteral("Insert Cursor Just to the Right of the 'TD' in a Table Tag");

bool afterTable() {
    return CheckCaretContext(5, 5, QStringLiteral("TABLE"), kTableMessage);
}

bool afterCell() {
    return CheckCaretContext(2, 2, QStringLiteral("TD"), kCellMessage);
}

// The word stays selected: the dialog writes it back with its attribute.
void openCellDialog(frmMain& main, bool matched, const QString& dialog) {
    if (matched) main.OpenAssistant(dialog);
}

// "TD ColSpan="2"" and the like in place of TD, with the 2 selected for the user to type over.
void writeSpan(const QString& attribute) {
    if (!afterCell()) return;
    Write(QStringLiteral("TD ") + attribute + QStringLiteral("=\"2\""));
    vb::RichTextBox& txt = Editor();
    txt.SetSelStart(txt.SelStart() - 2);
    txt.SetSelLength(1);
}

QString trapName(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmMain"), QLatin1String(proc));
}

} // namespace

void TableCommands::Table() {
    if (!Editor().SelText().isEmpty()) {
        WrapAndReselect(QStringLiteral("<table>"), QStringLiteral("\r\n</table>"), mdlColor::kTableColor);
    } else {
        Frame().ColorTable();
        Write(QStringLiteral("<table>\r\n\r\n</table>"));
        CaretBack(9); // onto the empty middle line
        Frame().ColorBlack();
    }
    Writing::Editor().SetFocus();
}

void TableCommands::Row() {
    if (!Editor().SelText().isEmpty()) {
        WrapAndReselect(QStringLiteral("\t<tr>"), QStringLiteral("\r\n\t</tr>\r\n"), mdlColor::kTableColor);
    } else {
        Frame().ColorTable();
        Write(QStringLiteral("\t<tr>\r\n\t</tr>\r\n"));
        CaretBack(9); // the end of the "<tr>" line
        Frame().ColorBlack();
    }
    Writing::Editor().SetFocus();
}

void TableCommands::mnuTableBorder_Click() {
    if (!afterTable()) return;
    WriteAndSelect(QStringLiteral("Table Border=\"2\""), QStringLiteral("2"));
    Writing::Editor().SetFocus();
}

void TableCommands::mnuInsertTableColspan_Click() {
    writeSpan(QStringLiteral("ColSpan"));
}

void TableCommands::mnuInsertTableRowspan_Click() {
    writeSpan(QStringLiteral("RowSpan"));
}

void TableCommands::mnuInsertTableNoWrap_Click() {
    HTMLModule::Trap(trapName("mnuInsertTableNoWrap_Click"), [] {
        if (afterCell()) Write(QStringLiteral("TD nowrap "));
    });
}

void TableCommands::mnuTableVert_Click() {
    openCellDialog(Frame(), afterCell(), QStringLiteral("frmVert"));
}

void TableCommands::mnuTableHor_Click() {
    openCellDialog(Frame(), afterCell(), QStringLiteral("frmAlignHor"));
}

void TableCommands::mnuTableWidth_Click() {
    HTMLModule::Trap(trapName("mnuTableWidth_Click"),
                     [this] { openCellDialog(Frame(), afterCell(), QStringLiteral("frmWidth")); });
}

void TableCommands::mnuTableHeight_Click() {
    openCellDialog(Frame(), afterCell(), QStringLiteral("frmHeight"));
}

void TableCommands::mnuTableSpace_Click() {
    openCellDialog(Frame(), afterTable(), QStringLiteral("frmSpacing"));
}

void TableCommands::mnuTablePad_Click() {
    openCellDialog(Frame(), afterTable(), QStringLiteral("frmPadding"));
}

void TableCommands::mnuTableBackground_Click() {
    if (gWebSafeColors) {
        // The web-safe palette in its background mode writes the attribute itself.
        OpenAssistant(QStringLiteral("DoTableBgColor"));
        return;
    }
    frmMain& f = Frame();
    f.Cancel = false;
    const bool chosen = vb::CatchToErr([&f] {
        f.cdlEdit.Flags = vb::cdlCCRGBInit;
        f.cdlEdit.ShowColor(&f);
        if (f.cdlEdit.LastCancelled()) vb::Raise(vb::errCancel);
        gPickedColorHtml = HTMLModule::ColorToHtmlHex(f.cdlEdit.Color);
        // The caret is saved only once a colour is chosen: at position 0 that writes a blank in place of
        // the selection, which a cancelled dialog must not cost the user.
        f.PreHighlight();
        Write(QStringLiteral(" bgcolor=\"#") + gPickedColorHtml + QStringLiteral("\""));
    });
    if (!chosen) {
        vb::Err().Clear();
        f.Cancel = true;
    }
}

void TableCommands::mnuBkgColor_Click() {
    mnuTableBackground_Click();
}

void TableCommands::Cell() {
    // The modal assistant writes where the editor stands now; it saves the selection again at Apply.
    const vb::RichTextBox& txt = Editor();
    gSavedSelText = txt.SelText();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    OpenAssistant(QStringLiteral("frmCellFeatures"));
}

void TableCommands::mnuTableCell_Click() {
    Cell();
}

void TableCommands::mnuTableWizard_Click() {
    OpenAssistant(QStringLiteral("frmTableWizard"));
}
