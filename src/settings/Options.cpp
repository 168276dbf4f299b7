/*
 * Keeps the program's options in global variables and fills them from the stored settings. A value
 * comes out of the store as text, is converted when its variable is not a string, and lands in its
 * global; the main window's placement is handed back to the caller instead. Until LoadOptions has
 * run, the globals hold empty texts, zeros and false, which are not the defaults used for missing
 * keys. LoadOptions also fills the tag arrays through LoadUserDefinedTags, and SaveUserDefinedTags
 * is the one function here that writes to the store.
 */
#include "settings/Options.h"

#include "platform/App.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"

#include <functional>

// Descriptions and patterns alternate between the bars, so an entry must be added or removed as a
// pair. The two lists differ only in the order of their first two pairs: a filter index of 1 means
// ASP here and HTML in the other list, while 3 and above mean the same in both.
const QString kAspFirstFilter = QStringLiteral(
    "ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|HTML Files(*.htm;*.html)|*.htm;*.html|Code Behind "
    "(*.vb;*.cs;*.js)|*.vb;*.cs;*.js |XML Files(*.xml)|*.xml|Global ASA(*.asa;*.asax)|*.asa;*.asax|Text "
    "Files "
    "(*.txt)|*.txt|Map Files (*.map)|*.map|StyleSheet (*.css)|*.css|XSL StyleSheet (*.xsl)|*.xsl|All "
    "Files(*.*)|*.*");

const QString kHtmlFirstFilter = QStringLiteral(
    "HTML Files(*.htm;*.html)|*.htm;*.html|ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|Code Behind "
    "(*.vb;*.cs;*.js)|*.vb;*.cs;*.js |XML Files (*.xml)|*.xml|Global ASA(*.asa;*.asax)|*.asa;*.asax|Text "
    "Files "
    "(*.txt)|*.txt|Map Files (*.map)|*.map|StyleSheet (*.css)|*.css|XSL StyleSheet (*.xsl)|*.xsl|All "
    "Files(*.*)|*.*");

QString gDefaultEmail;
bool gRecolorAfterCompletion = false;
QString gChoiceListBackColor;
QString gGraphicsDir;
QString gGraphicsDir2;
QString gWorkingDir;
QString gEditorFontName;
qint16 gEditorFontSize = 0;
QString gConnVarName;
QString gRsVarName;
QString gFsoVarName;
QString gCdoVarName;
QString gSqlVarName;
QString gDataSetVarName;
QString gDataReaderVarName;
QString gTableHeaderColorText;
qint32 gTableHeaderColor = 0;
QString gTableHeaderFontColorText;
double gTableHeaderFontColor = 0;
QString gTableCellColorText;
qint32 gTableCellColor = 0;
qint32 gTableCellFontColor = 0;
QString gTableCellFontColorText;
QString gFileFilter;
qint16 gTableBorderWidth = 0;
QString gLocalFilePattern;
bool gLocalShowAsp = false;
bool gLocalShowHtm = false;
bool gLocalShowHtml = false;
bool gLocalShowCss = false;
bool gLocalShowTxt = false;
bool gLocalShowInc = false;
bool gLocalShowMap = false;
bool gLocalShowAsa = false;
bool gLocalShowAll = false;
bool gAutoColor = false;
bool gShowAspToolbar = false;
bool gWebSafeColors = false;
bool gWordWrap = false;
bool gCompletionMenus = false;
bool gOpenToolboxAtStart = false;
bool gSaveLocally = false;
// Eight slots let a tag's number serve as its index: the load and save loops run from 1 to 7 and
// leave slot 0 empty.
QString gUdcNames[8];
QString gUdcLeftTexts[8];
QString gUdcRightTexts[8];
qint32 gToolboxTabStyle = 0;
QString gToolboxChildTabStyle;
// LoadOptions does not assign this variable, gAspFilterFirst or gAutoConnectDataServer, so a load
// leaves them as they were; ResetOptions does clear them.
QString gDefaultDsnName;
bool gAspFilterFirst = false;
bool gAutoConnectDataServer = false;

namespace mdlOptions {

// The title is asked for on each call and is part of every setting's location, so changing it
// while the program runs makes later reads and writes go to another place.
QString AppName() {
    return vb::App().Title;
}

// Overwrites all 21 texts without a guard: a key that is not stored replaces the text in memory
// with an empty one. Edits not yet saved are therefore lost here, and also in LoadOptions, which
// calls this.
void LoadUserDefinedTags() {
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        gUdcNames[i] = vb::GetSetting(AppName(), QStringLiteral("settings"), QStringLiteral("UDCNode") + n);
        gUdcLeftTexts[i] =
            vb::GetSetting(AppName(), QStringLiteral("settings"), QStringLiteral("UDCLeft") + n);
        gUdcRightTexts[i] =
            vb::GetSetting(AppName(), QStringLiteral("settings"), QStringLiteral("UDCRight") + n);
    }
}

void SaveUserDefinedTags() {
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        vb::SaveSetting(AppName(), kSection, QStringLiteral("UDCNode") + n, gUdcNames[i]);
        // Event handlers can run here, between the writes of one entry. Each text is taken from
        // its array only when its own write comes, so a handler that changes gUdcLeftTexts[3]
        // while entry 3 is at this point gets the new text saved beside the old name.
        vb::DoEvents();
        vb::SaveSetting(AppName(), kSection, QStringLiteral("UDCLeft") + n, gUdcLeftTexts[i]);
        vb::DoEvents();
        vb::SaveSetting(AppName(), kSection, QStringLiteral("UDCRight") + n, gUdcRightTexts[i]);
    }
}

namespace {

QString read(const QString& key, const QString& def = QString()) {
    return vb::GetSetting(AppName(), kSection, key, def);
}

// A conversion that fails gives the row's default instead of stopping the start-up.
template <class T> T convert(const QString& text, T fallback, const std::function<T(const QString&)>& conv) {
    // Set before the attempt: when conv raises, the assignment in the lambda never happens and the
    // fallback is what remains.
    T value = fallback;
    // The failure has been dealt with by the fallback, so the error record is emptied; otherwise
    // later code that looks at it would see an error from a bad setting.
    if (!vb::CatchToErr([&] { value = conv(text); })) vb::Err().Clear();
    return value;
}

bool toBool(const QString& text, bool fallback) {
    return convert<bool>(text, fallback, [](const QString& t) { return vb::CBool(t); });
}

// Guarded Booleans: an empty stored text leaves the variable as it was.
void guardedBool(const QString& key, bool def, bool& var) {
    // For a missing key the default's own text comes back, so var becomes def. A stored text that
    // is no Boolean, such as "maybe", also gives def. Only a stored empty text keeps the earlier
    // value of var.
    QString t = read(key, vb::CStr(def));
    if (!t.isEmpty()) var = toBool(read(key, vb::CStr(def)), def);
}

// Treats a stored empty text like a missing key. Passing the fallback to read as its default would
// cover only the missing key.
QString withFallback(const QString& key, const QString& fallback) {
    QString t = read(key);
    return t.isEmpty() ? fallback : t;
}

} // namespace

// Works on memory only and leaves the stored settings alone. The values are those of the
// definitions above, not LoadOptions' defaults: the editor font size becomes 0 here but 10 after a
// load with nothing stored. A new option variable needs a line here too, or its value carries over
// from one load to the next.
void ResetOptions() {
    gDefaultEmail.clear();
    gRecolorAfterCompletion = false;
    gChoiceListBackColor.clear();
    gGraphicsDir.clear();
    gGraphicsDir2.clear();
    gWorkingDir.clear();
    gEditorFontName.clear();
    gEditorFontSize = 0;
    gConnVarName.clear();
    gRsVarName.clear();
    gFsoVarName.clear();
    gCdoVarName.clear();
    gSqlVarName.clear();
    gDataSetVarName.clear();
    gDataReaderVarName.clear();
    gTableHeaderColorText.clear();
    gTableHeaderColor = 0;
    gTableHeaderFontColorText.clear();
    gTableHeaderFontColor = 0;
    gTableCellColorText.clear();
    gTableCellColor = 0;
    gTableCellFontColor = 0;
    gTableCellFontColorText.clear();
    gFileFilter.clear();
    gTableBorderWidth = 0;
    gLocalFilePattern.clear();
    gLocalShowAsp = gLocalShowHtm = gLocalShowHtml = gLocalShowCss = gLocalShowTxt = false;
    gLocalShowInc = gLocalShowMap = gLocalShowAsa = gLocalShowAll = false;
    gAutoColor = gShowAspToolbar = gWebSafeColors = gWordWrap = gCompletionMenus = false;
    gOpenToolboxAtStart = gSaveLocally = false;
    for (int i = 0; i < 8; ++i) {
        gUdcNames[i].clear();
        gUdcLeftTexts[i].clear();
        gUdcRightTexts[i].clear();
    }
    gToolboxTabStyle = 0;
    gToolboxChildTabStyle.clear();
    gDefaultDsnName.clear();
    gAspFilterFirst = false;
    gAutoConnectDataServer = false;
}

EditorFontSetting StoredEditorFont() {
    EditorFontSetting font;
    font.name = read(QStringLiteral("optionsFont"));
    // The 10 appears twice on purpose: as text it stands in for a missing key, as a number for a
    // stored text that does not convert. The name has no default, so it stays empty when nothing
    // is stored.
    font.size = convert<qint16>(read(QStringLiteral("OptionsSize"), QStringLiteral("10")), 10,
                                [](const QString& t) { return vb::CInt(t); });
    return font;
}

Placement LoadOptions() {
    Placement p;
    // The default is turned into text and back, so a missing key takes the same path as a stored
    // number; def itself is used only when the conversion fails.
    auto single = [](const QString& key, float def) {
        return convert<float>(read(key, vb::CStr(static_cast<double>(def))), def,
                              [](const QString& t) { return vb::CSng(t); });
    };
    p.left = single(QStringLiteral("MainLeft"), 1000);
    p.top = single(QStringLiteral("MainTop"), 1000);
    p.width = single(QStringLiteral("MainWidth"), 6500);
    p.height = single(QStringLiteral("MainHeight"), 6500);

    gDefaultEmail = read(QStringLiteral("OptionsDefEmail"));
    gRecolorAfterCompletion = toBool(read(QStringLiteral("OptionsRecolor"), QStringLiteral("True")), true);
    gChoiceListBackColor = read(QStringLiteral("OptionsCCBGColor"), QStringLiteral("-2147483624"));
    // Both texts name the same 32-bit value: -2147483624 is 80000018 in hexadecimal when read as
    // unsigned. The test compares text, so a stored decimal form is rewritten just like the
    // default, and any other stored text is kept as it is.
    if (gChoiceListBackColor == QLatin1String("-2147483624"))
        gChoiceListBackColor = QStringLiteral("&H80000018");
    gGraphicsDir = read(QStringLiteral("OptionsGrphPath"));
    gGraphicsDir2 = read(QStringLiteral("OptionsGrphPath2"));
    gWorkingDir = read(QStringLiteral("OptionsFilePath"));
    // Goes through the same function as callers that need the font before the load, so both get
    // the same name and size.
    const EditorFontSetting font = StoredEditorFont();
    gEditorFontName = font.name;
    gEditorFontSize = font.size;
    // These five names are never empty after a load. The data set and data reader names below use
    // a plain default instead, so for them a stored empty text stays empty.
    gConnVarName = withFallback(QStringLiteral("OptionsConn"), QStringLiteral("MyConn"));
    gRsVarName = withFallback(QStringLiteral("OptionsRS"), QStringLiteral("MyRs"));
    gFsoVarName = withFallback(QStringLiteral("OptionsFSO"), QStringLiteral("MyFSO"));
    gCdoVarName = withFallback(QStringLiteral("OptionsCDO"), QStringLiteral("objCDO"));
    gSqlVarName = withFallback(QStringLiteral("OptionsSQLname"), QStringLiteral("MySQL"));
    gDataSetVarName = read(QStringLiteral("OptionsDSName"), QStringLiteral("ds"));
    gDataReaderVarName = read(QStringLiteral("OptionsDReaderName"), QStringLiteral("objDR"));
    gTableHeaderColorText = read(QStringLiteral("OptionsHeaderText"));
    auto toLong = [](const QString& t) { return vb::CLng(t); };
    gTableHeaderColor = convert<qint32>(
        read(QStringLiteral("OptionsHeaderBkClor"), QStringLiteral("16777215")), 16777215, toLong);
    gTableHeaderFontColorText = read(QStringLiteral("OptionsHeaderFntText"));
    // Converted with CDbl because this variable is a double, unlike the other colour numbers,
    // which go through toLong.
    gTableHeaderFontColor = convert<double>(read(QStringLiteral("OptionsHdrFntColor"), QStringLiteral("0")),
                                            0, [](const QString& t) { return vb::CDbl(t); });
    gTableCellColorText = read(QStringLiteral("OptionsCellText"));
    gTableCellColor =
        convert<qint32>(read(QStringLiteral("OptionsCellColor"), QStringLiteral("8421631")), 8421631, toLong);
    gTableCellFontColor =
        convert<qint32>(read(QStringLiteral("OptionsCellfntcolor"), QStringLiteral("0")), 0, toLong);
    gTableCellFontColorText = read(QStringLiteral("OptionsCellFntText"));
    gFileFilter = withFallback(QStringLiteral("OptionsFileType"), kAspFirstFilter);
    gTableBorderWidth = convert<qint16>(read(QStringLiteral("OptionsTblBrdrWidth"), QStringLiteral("1")), 1,
                                        [](const QString& t) { return vb::CInt(t); });
    gLocalFilePattern = read(QStringLiteral("OptionsFrmDirFiletypes"));
    guardedBool(QStringLiteral("OptionsASPFT"), true, gLocalShowAsp);
    guardedBool(QStringLiteral("OptionsHTM"), true, gLocalShowHtm);
    guardedBool(QStringLiteral("OptionsHTML"), true, gLocalShowHtml);
    guardedBool(QStringLiteral("OptionsCSS"), false, gLocalShowCss);
    // These pass the variable's current value as their default.
    guardedBool(QStringLiteral("OptionsTXT"), gLocalShowTxt, gLocalShowTxt);
    // With the current value as the default, a missing key changes nothing: the result is false on
    // a first load, but on a repeated load it is whatever the variable held before. The options
    // given true or false as default go back to that value instead.
    guardedBool(QStringLiteral("OptionsINC"), gLocalShowInc, gLocalShowInc);
    guardedBool(QStringLiteral("OptionsMAP"), gLocalShowMap, gLocalShowMap);
    guardedBool(QStringLiteral("OptionsASA"), gLocalShowAsa, gLocalShowAsa);
    guardedBool(QStringLiteral("OptionsAll"), gLocalShowAll, gLocalShowAll);
    guardedBool(QStringLiteral("OptionsAutoColor"), true, gAutoColor);
    guardedBool(QStringLiteral("OptionsASPToolbar"), true, gShowAspToolbar);
    guardedBool(QStringLiteral("OptionsWebsafe"), false, gWebSafeColors);
    guardedBool(QStringLiteral("OptionsWordWrap"), false, gWordWrap);
    gCompletionMenus = toBool(read(QStringLiteral("OptionsMenus"), QStringLiteral("True")), true);
    gOpenToolboxAtStart = toBool(read(QStringLiteral("OptionsFMOpen"), QStringLiteral("True")), true);
    gSaveLocally = toBool(read(QStringLiteral("OptionsSaveLocal"), QStringLiteral("True")), true);
    LoadUserDefinedTags();
    gToolboxTabStyle =
        convert<qint32>(read(QStringLiteral("OptionsTabSettings"), QStringLiteral("7")), 7, toLong);
    gToolboxChildTabStyle = read(QStringLiteral("OptionsChildTabSettings"), QStringLiteral("Both"));
    return p;
}

} // namespace mdlOptions
