// A self-contained class that shows the common dialogs (open, save, colour, font, print, page setup) and
// hands the choices back through its arguments, with the platform records' meanings and flags.
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <array>

class GCommonDialog {
public:
    // Flags, in the platform's numbering.
    static constexpr qint32 OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                            OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40, OFN_ALLOWMULTISELECT = 0x200,
                            OFN_FILEMUSTEXIST = 0x1000;
    static constexpr qint32 CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4,
                            CC_SOLIDCOLOR = 0x80, CC_ANYCOLOR = 0x100;
    static constexpr qint32 CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_ENABLEHOOK = 0x8,
                            CF_ENABLETEMPLATE = 0x10, CF_INITTOLOGFONTSTRUCT = 0x40, CF_EFFECTS = 0x100,
                            CF_APPLY = 0x200, CF_LIMITSIZE = 0x2000;
    static constexpr qint32 PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8,
                            PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_NOWARNING = 0x80,
                            PD_RETURNDC = 0x100, PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
                            PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000;
    static constexpr qint32 PSD_MINMARGINS = 0x1, PSD_MARGINS = 0x2, PSD_INTHOUSANDTHSOFINCHES = 0x4,
                            PSD_INHUNDREDTHSOFMILLIMETERS = 0x8, PSD_DISABLEMARGINS = 0x10,
                            PSD_DISABLEPRINTER = 0x20, PSD_DISABLEORIENTATION = 0x100,
                            PSD_DISABLEPAPER = 0x200;

    struct FontSpec {
        QString Name;
        double Size = 10;
        bool Bold = false, Italic = false, Underline = false, Strikethrough = false;
        qint32 Weight = 400;
    };

    // What the last operation put into the platform record, for callers that inspect it.
    struct LastRecord {
        qint32 flags = 0;
        QString filter; // the converted filter (zero characters between the parts, two at the end)
        qint32 lfHeight = 0;
        qint32 iPointSize = 0;
        qint32 minPage = 0, maxPage = 0;
        std::array<qint32, 8> margins{}; // left, top, right, bottom, then the minimum margins
    };

    QVariant DialogHook(qint32 window, qint32 message, qint32 wParam, qint32 lParam);
    qint32 APIReturn() const { return m_apiReturn; }
    qint32 ExtendedError() const { return m_extendedError; }
    const LastRecord& Record() const { return m_record; }

    bool VBGetOpenFileName(QString& fileName, QString& fileTitle, bool fileMustExist, bool multiSelect,
                           bool& readOnly, bool hideReadOnly, QString& filter, qint32& filterIndex,
                           const QString& initDir, const QString& dialogTitle, const QString& defaultExt,
                           qint32 owner, qint32& flags);
    bool VBGetSaveFileName(QString& fileName, QString& fileTitle, bool overwritePrompt, QString& filter,
                           qint32& filterIndex, const QString& initDir, const QString& dialogTitle,
                           const QString& defaultExt, qint32 owner, qint32& flags);
    QString VBGetFileTitle(const QString& path) const;
    bool VBChooseColor(qint32& color, bool anyColor, bool fullOpen, bool disableFullOpen, qint32 owner);
    qint32 CustomColor(qint16 index);
    void SetCustomColor(qint16 index, qint32 color);
    bool VBChooseFont(FontSpec& font, qint32& printerDC, qint32 owner, qint32& color, qint32 minSize,
                      qint32 maxSize, qint32& flags);
    bool VBPrintDlg(qint32& dc, qint32& printRange, bool disablePageNumbers, qint32& fromPage, qint32& toPage,
                    bool disableSelection, qint16& copies, bool showPrintToFile, bool disablePrintToFile,
                    bool& printToFile, bool& collate, bool preventWarning, qint32 owner);
    bool VBPageSetupDlg(qint32 owner, bool disableMargins, bool disableOrientation, bool disablePaper,
                        bool disablePrinter, qint32& leftMargin, qint32& minLeftMargin, qint32& rightMargin,
                        qint32& minRightMargin, qint32& topMargin, qint32& minTopMargin, qint32& bottomMargin,
                        qint32& minBottomMargin, qint32& paperSize, qint32& orientation, qint32& printQuality,
                        qint32 units);

    // "Desc|*.a" becomes "Desc", zero, "*.a", zero, zero; ":" also becomes a zero.
    static QString ConvertFilter(const QString& filter);
    // The index-th pair (from 1) of a converted filter as description, zero, pattern; "" outside the list.
    static QString FilterEntry(const QString& converted, qint32 index);

private:
    // The open and save dialogs' common part: the record, the dialog, and the outputs (cleared on cancel).
    bool fileDialog(bool open, qint32 flagsToUse, QString& fileName, QString& fileTitle, QString& filter,
                    qint32& filterIndex, const QString& initDir, const QString& dialogTitle,
                    const QString& defaultExt, qint32& flags);
    void loadCustomColors();
    qint32 m_apiReturn = 0;
    qint32 m_extendedError = 0;
    bool m_colorsLoaded = false;
    std::array<qint32, 16> m_customColors{};
    LastRecord m_record;
};
