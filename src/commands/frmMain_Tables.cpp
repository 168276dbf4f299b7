// Table commands: the tag writers, the attributes written after a TABLE or TD just left of the caret,
// the cell dialogs opened on that word, the background colour attribute, and the cell and table
// assistants.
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

void frmMain::Table() {
    if (!Editor().SelText().isEmpty()) {
        WrapAndReselect(QStringLiteral("<table>"), QStringLiteral("\r\n</table>"), mdlColor::kTableColor);
    } else {
        ColorTable();
        Write(QStringLiteral("<table>\r\n\r\n</table>"));
        CaretBack(9); // onto the empty middle line
        ColorBlack();
    }
    Writing::Editor().SetFocus();
}

void frmMain::Row() {
    if (!Editor().SelText().isEmpty()) {
        WrapAndReselect(QStringLiteral("\t<tr>"), QStringLiteral("\r\n\t</tr>\r\n"), mdlColor::kTableColor);
    } else {
        ColorTable();
        Write(QStringLiteral("\t<tr>\r\n\t</tr>\r\n"));
        CaretBack(9); // the end of the "<tr>" line
        ColorBlack();
    }
    Writing::Editor().SetFocus();
}

void frmMain::mnuTableBorder_Click() {
    if (!afterTable()) return;
    WriteAndSelect(QStringLiteral("Table Border=\"2\""), QStringLiteral("2"));
    Writing::Editor().SetFocus();
}

void frmMain::mnuInsertTableColspan_Click() {
    writeSpan(QStringLiteral("ColSpan"));
}

void frmMain::mnuInsertTableRowspan_Click() {
    writeSpan(QStringLiteral("RowSpan"));
}

void frmMain::mnuInsertTableNoWrap_Click() {
    HTMLModule::Trap(trapName("mnuInsertTableNoWrap_Click"), [] {
        if (afterCell()) Write(QStringLiteral("TD nowrap "));
    });
}

void frmMain::mnuTableVert_Click() {
    openCellDialog(*this, afterCell(), QStringLiteral("frmVert"));
}

void frmMain::mnuTableHor_Click() {
    openCellDialog(*this, afterCell(), QStringLiteral("frmAlignHor"));
}

void frmMain::mnuTableWidth_Click() {
    HTMLModule::Trap(trapName("mnuTableWidth_Click"),
                     [this] { openCellDialog(*this, afterCell(), QStringLiteral("frmWidth")); });
}

void frmMain::mnuTableHeight_Click() {
    openCellDialog(*this, afterCell(), QStringLiteral("frmHeight"));
}

void frmMain::mnuTableSpace_Click() {
    openCellDialog(*this, afterTable(), QStringLiteral("frmSpacing"));
}

void frmMain::mnuTablePad_Click() {
    openCellDialog(*this, afterTable(), QStringLiteral("frmPadding"));
}

void frmMain::mnuTableBackground_Click() {
    if (gWebSafeColors) {
        // The web-safe palette in its background mode writes the attribute itself.
        OpenAssistant(QStringLiteral("DoTableBgColor"));
        return;
    }
    Cancel = false;
    const bool chosen = vb::CatchToErr([this] {
        cdlEdit.Flags = vb::cdlCCRGBInit;
        cdlEdit.ShowColor(this);
        if (cdlEdit.LastCancelled()) vb::Raise(vb::errCancel);
        gPickedColorHtml = HTMLModule::ColorToHtmlHex(cdlEdit.Color);
        // The caret is saved only once a colour is chosen: at position 0 that writes a blank in place of
        // the selection, which a cancelled dialog must not cost the user.
        PreHighlight();
        Write(QStringLiteral(" bgcolor=\"#") + gPickedColorHtml + QStringLiteral("\""));
    });
    if (!chosen) {
        vb::Err().Clear();
        Cancel = true;
    }
}

void frmMain::mnuBkgColor_Click() {
    mnuTableBackground_Click();
}

void frmMain::Cell() {
    // The modal assistant writes where the editor stands now; it saves the selection again at Apply.
    const vb::RichTextBox& txt = Editor();
    gSavedSelText = txt.SelText();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    OpenAssistant(QStringLiteral("frmCellFeatures"));
}

void frmMain::mnuTableCell_Click() {
    Cell();
}

void frmMain::mnuTableWizard_Click() {
    OpenAssistant(QStringLiteral("frmTableWizard"));
}
