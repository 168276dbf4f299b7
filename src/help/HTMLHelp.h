// Access to compiled help files (.chm). A help file is opened with chmlib, its pages are extracted
// into the product's temporary folder and the page asked for (its default topic for the index, the
// contents and the search page) is shown in the internal browser. The class reports a wrong or
// missing file itself, in message boxes titled "HTML Help Class"; it also keeps the registrations of
// help files and checks the versions of the viewer and browser components in the settings store.
#pragma once

#include "platform/VbColor.h"

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

class HTMLHelp {
public:
    // Window handles are 32-bit numbers; HandleOf gives a window its number (0 for none).
    using HWND = qint32;
    static HWND HandleOf(QWidget* window);
    static QWidget* WindowOf(HWND handle);

    enum Command : qint32 {
        HH_DISPLAY_TOPIC = 0x0000,
        HH_DISPLAY_TOC = 0x0001,
        HH_DISPLAY_INDEX = 0x0002,
        HH_DISPLAY_SEARCH = 0x0003,
        HH_KEYWORD_LOOKUP = 0x000D,
        HH_DISPLAY_TEXT_POPUP = 0x000E,
        HH_HELP_CONTEXT = 0x000F,
        HH_CLOSE_ALL = 0x0012,
        HH_ALINK_LOOKUP = 0x0013,
    };

    // The one shared instance, created on first use.
    static HTMLHelp& Instance();

    void HHDeleteJumpURLSysMenu(HWND& HH_hWnd);
    void HHDisplayTopicURL(HWND& CallingForm);
    void HHDisplayTopicID(HWND& CallingForm);
    void HHDisplaySearch(HWND& CallingForm);
    void HHDisplayKeyword(HWND& CallingForm);
    void HHDisplayIndex(HWND& CallingForm);
    void HHDisplayContents(HWND& CallingForm);
    void HHDisplayALink(HWND& CallingForm);
    void HHRegister(QString& FileToRegister);
    void HHUnRegister(QString& FileToUnRegister);
    // Sets HHRegFileName, HHRegFilePath and HHRegFileExists; returns empty for an empty name, else false.
    QVariant HHCheckRegistry(const QString& FileToCheck);
    void HHClose();
    void HHDisplayPopup(HWND& CallingForm);
    void HHInvokeWhatsThisHelp(HWND& CallingForm);
    bool HHVerifyMinConfig(const qint32& MinHHVersion, const qint32& MinIEVersion);
    // Resolves a bare file name (registered folder, else the program folder) into FileToFind and tells
    // whether the file exists, with the class's message when it does not.
    bool EnsureFileExists(QString& FileToFind);
    // 1: the program's help file (program folder + "/Webrix.chm"); 2: "Library.txt"; else "".
    QString HHSetHelpFile(qint16 intSelHelpFile);

    // Properties.
    QString HHWindow, HHTopicURL, HHMsgTitle, HHMsgText, HHKeyword, HHDefaultURL, HHALink, CHMFile;
    qint32 HHTopicID = 0;
    bool HHShowOnTop = false;
    QString HHRegFileName() const { return m_regFileName; }
    QString HHRegFilePath() const { return m_regFilePath; }
    bool HHRegFileExists() const { return m_regFileExists; }
    QString HHPopupFile;
    qint32 HHPopupID = 0;
    QString HHPopupText;
    qint32 HHPopupType = 0; // 0 none, 1 text file in the help file, 2 string resource, 4 literal text
    vb::OleColor HHPopupTextColor = 0, HHPopupBackColor = 0;
    vb::OleColor HHPopupCustomTextColor = 0, HHPopupCustomBackColor = 0;
    bool HHPopupCustomColors = false;
    QString HHPopupTextFont, HHPopupTextSize;
    bool HHPopupTextBold = false, HHPopupTextItalic = false, HHPopupTextUnderline = false;
    bool HHInstalled();
    QString HHVersion();
    QString IEVersion();
    QString HHFriendlyName();
    QString IEFriendlyName();
    // The last help window opened by a display operation; messages when there is none or it has closed.
    HWND HHWndHandle();

    // What reached the viewer, for tests: one entry per call.
    struct ViewerCall {
        HWND owner = 0;
        QString file; // the file argument ("x.chm", "x.chm>type", "x.chm::/pop.txt")
        qint32 command = 0;
        QString keyword; // lookups: the keywords; topics: the topic path
        QString page;    // the page shown ("" when none)
        QString popupText, popupFont;
        vb::OleColor popupFore = 0, popupBack = 0;
    };
    static QList<ViewerCall>& ViewerCalls();
    // Tests start each case from a fresh instance.
    static void Reset();

    // The registry key of registered help files.
    static const QString kRegisteredKey;

    // Version text of a file's fixed version block: "4.74.8702.00", "5.00.2919.6307"; "" when none.
    static QString FileVersionText(const QString& path);

private:
    HTMLHelp() = default;
    void display(HWND& CallingForm, qint32 command);
    void lookup(HWND& CallingForm, bool alink);
    HWND viewer(HWND owner, const QString& fileArg, qint32 command, const QString& topic = QString());
    bool CheckChmExtension(const QString& name);
    bool CheckTxtExtension(const QString& name);
    bool ReadRegistryString(const QString& rootName, const QString& keyPath, const QString& valueName,
                            QString& text);
    void ReadHHVersion();
    void ReadIEVersion();
    void readComponentVersion(bool viewer);
    void SetHHFriendlyName();
    void SetIEFriendlyName();
    static QString LongPathName(const QString& path);
    static void ShowHelpError(const QString& text);
    static void ShowHelpMessage(const QString& text);
    static void ShowHelpInfo(const QString& text);

    QString m_regFileName, m_regFilePath;
    bool m_regFileExists = false;
    bool m_installed = false;
    QString m_hhVersion, m_ieVersion, m_hhFriendly, m_ieFriendly;
    HWND m_wndHandle = 0;
};
