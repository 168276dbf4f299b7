// The user's options: read once when the main frame loads, changed by the preferences and a few other
// dialogs, read by the whole program.
#pragma once

#include <QString>

// The open and save dialogs' filter when none is stored (ASP files first).
extern const QString kAspFirstFilter;
// The same filter with HTML files first.
extern const QString kHtmlFirstFilter;

extern QString gDefaultEmail;
extern bool gRecolorAfterCompletion;
extern QString gChoiceListBackColor;
extern QString gGraphicsDir;
extern QString gGraphicsDir2;
extern QString gWorkingDir;
extern QString gEditorFontName;
extern qint16 gEditorFontSize;
extern QString gConnVarName;
extern QString gRsVarName;
extern QString gFsoVarName;
extern QString gCdoVarName;
extern QString gSqlVarName;
extern QString gDataSetVarName;
extern QString gDataReaderVarName;
extern QString gTableHeaderColorText;
extern qint32 gTableHeaderColor;
extern QString gTableHeaderFontColorText;
extern double gTableHeaderFontColor;
extern QString gTableCellColorText;
extern qint32 gTableCellColor;
extern qint32 gTableCellFontColor;
extern QString gTableCellFontColorText;
extern QString gFileFilter;
extern qint16 gTableBorderWidth;
extern QString gLocalFilePattern;
extern bool gLocalShowAsp;
extern bool gLocalShowHtm;
extern bool gLocalShowHtml;
extern bool gLocalShowCss;
extern bool gLocalShowTxt;
extern bool gLocalShowInc;
extern bool gLocalShowMap;
extern bool gLocalShowAsa;
extern bool gLocalShowAll;
extern bool gAutoColor;
extern bool gShowAspToolbar;
extern bool gWebSafeColors;
extern bool gWordWrap;
extern bool gCompletionMenus;
extern bool gOpenToolboxAtStart;
extern bool gSaveLocally;
extern QString gUdcNames[8];      // 1 To 7
extern QString gUdcLeftTexts[8];  // 1 To 7
extern QString gUdcRightTexts[8]; // 1 To 7
extern qint32 gToolboxTabStyle;
extern QString gToolboxChildTabStyle;
// Read and written only by the preferences dialog.
extern QString gDefaultDsnName;     // OptionsDSNName
extern bool gAspFilterFirst;        // OptionsFileType2: the open and save filter lists ASP files first
extern bool gAutoConnectDataServer; // OptionsAutoConnect

namespace mdlOptions {

// The main window's stored placement in twips (rows read first by the frame's Load).
struct Placement {
    float left = 1000, top = 1000, width = 6500, height = 6500;
};

// The page windows' font as the settings hold it ("optionsFont", "OptionsSize"), read as LoadOptions reads
// it, without loading anything: for what readies page windows before the options are loaded.
struct EditorFontSetting {
    QString name;
    qint16 size = 10;
};
EditorFontSetting StoredEditorFont();

// Reads every option key in order into the variables above and returns the stored placement. A key
// that is not stored gives its default; a stored text that does not convert falls back to the default.
Placement LoadOptions();

// Puts every variable back to its value before any load (tests start each case from here).
void ResetOptions();

// The seven user-defined tag combinations: gUdcNames, gUdcLeftTexts and gUdcRightTexts (1 to 7) from
// and to the keys "UDCNode1".."UDCNode7", "UDCLeft1".."UDCLeft7" and "UDCRight1".."UDCRight7" (a key
// that is not stored reads as empty). Save writes all 21 keys, letting pending events run after the
// first and the second of each entry's three.
void LoadUserDefinedTags();
void SaveUserDefinedTags();

// The application name and section under which the options live.
QString AppName();
inline const QString kSection = QStringLiteral("Settings");

} // namespace mdlOptions
