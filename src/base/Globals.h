// State shared across the program: the scratch variables the writers use between their steps, the
// paths of the document commands, and the two flags under which the editor's change handlers rest.
#pragma once

#include <QString>
#include <functional>

// While True the editor's change handler neither marks the document changed nor enables Save, and its
// selection handler skips the line and column display. Set through InsertGuard, never by hand.
extern bool gInsertInProgress;
// While True (whole-document colouring) both editor handlers do nothing.
extern bool gRecoloring;

extern qint32 gSavedSelStart;  // saved caret (0-based)
extern QString gSavedSelText;  // selection saved before a write
extern qint32 gSavedSelEnd;    // end paired with gSavedSelStart
extern QString gHighlightText; // the text Highlight / FindAndHighlight select
extern qint32 gFoundPos;       // 1-based position of the last search hit, 0 when none
extern qint32 gCaretStepBack;  // length of a closing tag minus one
extern QString gSearchText;    // the text the current search or placeholder selection looks for
extern QString gMenuCaption;   // caption of the pop-up menu item chosen last

extern QString gCurrentDir;       // folder of the file last opened or saved, with a trailing "/"
extern QString gCurrentFile;      // full path of the file last opened or saved (or the page to browse)
extern QString gDocumentCaption;  // caption of the editor window last opened
extern QString gFileTitle;        // name without folder of the file last opened or saved
extern QString gFilePath;         // the path the last dialog or open chose
extern qint32 gLastPosition;      // the caret before the last Format > Definition jump
extern qint32 gDefinitionPos;     // where Format > Definition moved the caret, 0 when none
extern QString gPickedColorHtml;  // last picked colour, "RRGGBB"
extern QString gPickedColorHex;   // the same colour value in hexadecimal without leading zeros
extern QString gStyleSheetFile;   // style-sheet file name last chosen or saved
extern QString gFontColorSelText; // selection kept by the font colour command
extern QString gMailLinkText;     // the selection the mail link dialog wraps
extern bool gFieldTabIndexMode;   // the tab-order command is collecting fields
extern QString gFtpDefaultDir;    // start folder of the FTP site the remote-files pane connected to last

// Sets gInsertInProgress for its lifetime and clears it on every path. When the write ends the hook
// runs (the editor marks its document changed and enables Save, so no edit escapes the save question).
class InsertGuard {
public:
    InsertGuard();
    ~InsertGuard();
    InsertGuard(const InsertGuard&) = delete;
    InsertGuard& operator=(const InsertGuard&) = delete;
    static std::function<void()>& OnFinished();

private:
    bool m_outer;
};
