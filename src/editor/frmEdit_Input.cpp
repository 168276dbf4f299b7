// The source view's input handlers: changed flag, line and column, block indent and outdent, Enter with
// its indentation and the "ENDIF" expansion, completion's share of each key, and the right-click menus.
#include "editor/frmEdit.h"

#include "base/Globals.h"
#include "platform/Clipboard.h"
#include "platform/TextPieces.h"
#include "platform/VbStrings.h"
#include "shell/mdlEditFunctions.h"

using vb::vbTab;

namespace {
// Where the last line break br (the page's: one or two characters) that lies wholly within the first
// `end` characters of text begins, -1 when there is none.
qsizetype lastBreakWithin(const vb::TextPieces& text, const QString& br, qsizetype end) {
    const char last = char(br.back().unicode());
    for (qsizetype at = text.LastIndexOf(last, 0, end); at >= 0; at = text.LastIndexOf(last, 0, at))
        if (text.Piece(at + 1 - br.size(), at + 1) == br) return at + 1 - br.size();
    return -1;
}
} // namespace

void frmEdit::txtEdit_Change() {
    if (gRecoloring) return;
    if (gInsertInProgress) {
        m_changedUnderInsert = true;
        return;
    }
    objDocument().Changed = true;
    mdlEditFunctions::EnableSave(true);
}

void frmEdit::txtEdit_SelChange() {
    if (gRecoloring || gInsertInProgress) return;
    GetCharPos(*txtEdit, *lblPos);
    emit CaretLineChanged(this);
}

void frmEdit::txtEdit_Click() {
    GetCharPos(*txtEdit, *lblPos);
}

void frmEdit::txtEdit_KeyUp(int& KeyCode, int Shift) {
    Q_UNUSED(KeyCode)
    Q_UNUSED(Shift)
    GetCharPos(*txtEdit, *lblPos);
    emit CommandStatesChanged(this);
}

void frmEdit::txtEdit_MouseUp(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Button)
    Q_UNUSED(Shift)
    Q_UNUSED(X)
    Q_UNUSED(Y)
    emit CommandStatesChanged(this);
}

void frmEdit::txtEdit_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode != vb::vbKeyTab) return;
    txtEdit->SetFocus();
    QString block;
    if (Shift & vb::vbShiftMask) {
        gSavedSelStart = static_cast<qint32>(txtEdit->SelStart());
        block = txtEdit->SelText().replace(txtEdit->LineBreak() + vbTab, txtEdit->LineBreak());
        if (block.startsWith(vbTab)) block.remove(0, 1);
        if (txtEdit->SelLength() == 0) {
            KeyCode = 0; // Shift+Tab with nothing selected changes nothing
            return;
        }
    } else {
        if (txtEdit->SelLength() == 0) return; // the control types the tab
        gSavedSelStart = static_cast<qint32>(txtEdit->SelStart());
        block = vbTab + txtEdit->SelText().replace(txtEdit->LineBreak(), txtEdit->LineBreak() + vbTab);
    }
    txtEdit->SetSelText(block);
    txtEdit->SetSelStart(gSavedSelStart);
    txtEdit->SetSelLength(block.size());
    KeyCode = 0;
    txtEdit->SetFocus();
}

void frmEdit::txtEdit_KeyPress(int& KeyAscii) {
    vb::RichTextBox& txt = *txtEdit;
    if (KeyAscii == vb::vbKeyReturn) {
        KeyAscii = 0;
        // The new line ends in the page's own line break, so an LF page stays LF.
        const QString br = txt.LineBreak();
        const qsizetype caret = txt.SelStart();
        qsizetype p = 0;
        QString word;
        {
            const vb::TextPieces text(txt);
            if (caret > 1) {
                p = caret - 1; // 1-based: the second character before the caret
                while (p != 0) {
                    QChar c = text.at(p - 1);
                    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                        c == QLatin1Char('\r'))
                        break;
                    --p;
                }
            }
            word = text.Piece(p, caret).toString();
        }
        if (caret > 1) txt.SetFocus();
        if (word.toUpper() == QLatin1String("ENDIF")) {
            txt.SetSelStart(caret - 5);
            txt.SetSelLength(5);
            txt.SetSelText(QStringLiteral("End If"));
            txt.SetSelText(br);
        } else {
            txt.SetSelText(br);
            const qsizetype now = txt.SelStart();
            const qsizetype brLen = br.size();
            if (now > 2) {
                // The line on which Enter was pressed: after the last line break ending before the new one.
                const vb::TextPieces text(txt);
                const qsizetype found = lastBreakWithin(text, br, now - brLen);
                const qsizetype lineStart = found < 0 ? 0 : found + brLen;
                qsizetype tabs = 0;
                while (lineStart + tabs < now - brLen && text.at(lineStart + tabs) == QLatin1Char('\t'))
                    ++tabs;
                for (qsizetype i = 0; i < tabs; ++i)
                    txt.SetSelText(vbTab);
            }
        }
    }
    if (ProcessTxtEditKey(KeyAscii)) return;
    if (KeyAscii == vb::vbKeySpace && txt.SelLength() > 0) {
        KeyAscii = 0;
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
        txt.SetSelText(txt.SelText().replace(txt.LineBreak() + vbTab, txt.LineBreak()));
        txt.SetSelStart(gSavedSelStart);
        // The block's first line loses its leading tab; a line without one keeps its first character.
        if (txt.TextRange(gSavedSelStart, 1) == QLatin1String("\t")) {
            txt.SetSelLength(1);
            txt.SetSelText(QString());
        }
        txt.SetFocus();
    } else if (KeyAscii == vb::vbKeyTab && txt.SelLength() > 0) {
        gSavedSelStart = static_cast<qint32>(txt.SelStart());
        txt.SetSelText(txt.SelText().replace(txt.LineBreak(), txt.LineBreak() + vbTab));
        txt.SetSelStart(gSavedSelStart);
        txt.SetFocus();
    }
}

void frmEdit::txtEdit_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Shift)
    vb::RichTextBox& txt = *txtEdit;
    if (gDefinitionPos != txt.SelStart()) {
        emit MenuItemsShown(this, EditorMenuItems::LastPosition, false);
        gDefinitionPos = 0;
    }
    const QPoint at = txt.mapToGlobal(QPoint(vb::TwipsToPixels(X), vb::TwipsToPixels(Y)));
    if (txt.SelLength() == 0) {
        if (Button == vb::vbRightButton) {
            EditorMenu menu = EditorMenu::Insert;
            const qsizetype caret = txt.SelStart();
            if (caret < 4) {
                InsertVis();
            } else if (txt.TextRange(caret - 3, 3).toUpper() == QLatin1String("<TD")) {
                emit MenuItemsShown(this, EditorMenuItems::CellSpacing, false);
                menu = EditorMenu::TableAttributes;
            } else if (vb::Clipboard::HasText()) {
                InsertVis();
            }
            emit MenuRequested(this, menu, at);
        }
        emit MenuItemsShown(this, EditorMenuItems::CellSpacing, true);
    } else if (Button == vb::vbRightButton) {
        FormatVis();
        emit MenuRequested(this, EditorMenu::Font, at);
    }
    FormatInvis();
    InsertInvis();
}
