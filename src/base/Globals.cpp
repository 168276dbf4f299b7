/*
 * Defines the shared variables, which start out false, empty or zero, and the guard that raises
 * gInsertInProgress while a write runs.
 */
#include "base/Globals.h"

bool gInsertInProgress = false;
bool gRecoloring = false;
qint32 gSavedSelStart = 0;
QString gSavedSelText;
qint32 gSavedSelEnd = 0;
QString gHighlightText;
qint32 gFoundPos = 0;
qint32 gCaretStepBack = 0;
QString gSearchText;
QString gMenuCaption;
QString gCurrentDir;
QString gCurrentFile;
QString gDocumentCaption;
QString gFileTitle;
QString gFilePath;
qint32 gLastPosition = 0;
qint32 gDefinitionPos = 0;
QString gPickedColorHtml;
QString gPickedColorHex;
QString gStyleSheetFile;
QString gFontColorSelText;
QString gMailLinkText;
bool gFieldTabIndexMode = false;
QString gFtpDefaultDir;

// A guard created while the flag is already set is not the outer one, and its destructor leaves
// both flag and hook to the guard that set it.
InsertGuard::InsertGuard() : m_outer(!gInsertInProgress) {
    gInsertInProgress = true;
}

InsertGuard::~InsertGuard() {
    if (!m_outer) return;
    gInsertInProgress = false;
    try {
        if (OnFinished()) OnFinished()();
    } catch (...) {
        // A destructor lets nothing escape; the hook reports its own failures.
    }
}

std::function<void()>& InsertGuard::OnFinished() {
    static std::function<void()> hook;
    return hook;
}
