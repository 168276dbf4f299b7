/*
 * Offers the file, colour, font, print and page setup dialogs through methods that take their
 * settings and return their results in reference arguments. Each dialog method turns its arguments
 * into flag bits, notes them in a fresh m_record, shows the platform dialog and, if it was
 * accepted, sets m_apiReturn to 1 and copies the choices back. Cancelling returns false, but the
 * arguments fare differently: the file and colour methods overwrite them, while print and page
 * setup leave them alone. Owner handles are ignored throughout.
 */
#include "settings/GCommonDialog.h"

#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Cuts the text at its first null character; a text without one comes back whole.
QString beforeZero(const QString& t) {
    qsizetype z = t.indexOf(QChar(0));
    return z < 0 ? t : t.left(z);
}

// Under the default floating-point rounding mode ties go to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
qint32 roundHalfEven(double v) {
    return static_cast<qint32>(std::nearbyint(v));
}

// The converted filter back in the "|" form the dialog layer takes.
QString pipeFilter(const QString& converted) {
    // The closing nulls must go before the replacement, or each would become a stray "|" at the
    // end. "Text", null, "*.txt", null, null becomes "Text|*.txt".
    QString t = converted;
    while (t.endsWith(QChar(0)))
        t.chop(1);
    return t.replace(QChar(0), QLatin1Char('|'));
}

} // namespace

// Does nothing and returns an invalid QVariant; the file and font methods clear the hook flags
// before showing their dialogs.
QVariant GCommonDialog::DialogHook(qint32, qint32, qint32, qint32) {
    return QVariant();
}

// Both "|" and ":" act as separators, so a colon inside a description splits it too. The two nulls
// added at the end mark the end of the list, as in the Windows filter format.
QString GCommonDialog::ConvertFilter(const QString& filter) {
    QString t = filter;
    t.replace(QLatin1Char('|'), QChar(0)).replace(QLatin1Char(':'), QChar(0));
    return t + QChar(0) + QChar(0);
}

// Returns the description and pattern of one filter, joined by a null. The index counts from 1:
// index 2 gives pair = 2, so parts 2 and 3 are returned. Zero, negative or too large an index
// gives an empty string.
QString GCommonDialog::FilterEntry(const QString& converted, qint32 index) {
    if (index <= 0) return QString();
    QStringList parts = converted.split(QChar(0));
    // Splitting leaves empty parts for the closing nulls; left in, they would pass for one more
    // pair.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    const qsizetype pair = (index - 1) * 2;
    if (pair + 1 >= parts.size()) return QString();
    return parts[pair] + QChar(0) + parts[pair + 1];
}

// Shared by the open and save methods, which differ here in the dialog shown and the filter index
// left after a cancel. On entry filter holds the whole filter list; on success it holds only the
// chosen pair, so a caller that shows the dialog again must supply the list anew.
bool GCommonDialog::fileDialog(bool open, qint32 flagsToUse, QString& fileName, QString& fileTitle,
                               QString& filter, qint32& filterIndex, const QString& initDir,
                               const QString& dialogTitle, const QString& defaultExt, qint32& flags) {
    m_apiReturn = 0;
    m_extendedError = 0;
    m_record = LastRecord();
    m_record.flags = flagsToUse;
    m_record.filter = ConvertFilter(filter);
    vb::CommonDialog dlg;
    dlg.Filter = pipeFilter(m_record.filter);
    dlg.FilterIndex = filterIndex;
    dlg.FileName = fileName.left(260);
    dlg.InitDir = initDir;
    dlg.DialogTitle = dialogTitle;
    dlg.DefaultExt = defaultExt;
    dlg.Flags = flagsToUse;
    if (open)
        dlg.ShowOpen();
    else
        dlg.ShowSave();
    // Cancelling wipes the caller's file name, title, flags and filter; the index becomes -1 for
    // open and 0 for save.
    if (dlg.LastCancelled()) {
        fileName.clear();
        fileTitle.clear();
        flags = 0;
        filterIndex = open ? -1 : 0;
        filter.clear();
        return false;
    }
    m_apiReturn = 1;
    fileName = beforeZero(dlg.FileName);
    fileTitle = dlg.FileTitle;
    filterIndex = dlg.FilterIndex;
    flags = dlg.Flags;
    filter = FilterEntry(m_record.filter, filterIndex);
    return true;
}

// flags works both ways: its bits are added to those from the bool arguments, and on return it
// holds the dialog's own flags. Hook and template bits are removed, since neither a hook nor a
// template is handed to the dialog.
bool GCommonDialog::VBGetOpenFileName(QString& fileName, QString& fileTitle, bool fileMustExist,
                                      bool multiSelect, bool& readOnly, bool hideReadOnly, QString& filter,
                                      qint32& filterIndex, const QString& initDir, const QString& dialogTitle,
                                      const QString& defaultExt, qint32 owner, qint32& flags) {
    Q_UNUSED(owner)
    qint32 f = flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    if (fileMustExist) f |= OFN_FILEMUSTEXIST;
    if (multiSelect) f |= OFN_ALLOWMULTISELECT;
    if (readOnly) f |= OFN_READONLY;
    if (hideReadOnly) f |= OFN_HIDEREADONLY;
    if (!fileDialog(true, f, fileName, fileTitle, filter, filterIndex, initDir, dialogTitle, defaultExt,
                    flags))
        return false;
    // Reached only on success, so after a cancel readOnly keeps the value the caller gave.
    readOnly = (flags & OFN_READONLY) != 0;
    return true;
}

bool GCommonDialog::VBGetSaveFileName(QString& fileName, QString& fileTitle, bool overwritePrompt,
                                      QString& filter, qint32& filterIndex, const QString& initDir,
                                      const QString& dialogTitle, const QString& defaultExt, qint32 owner,
                                      qint32& flags) {
    // The read-only box is always hidden, as this method has no argument to report it through.
    Q_UNUSED(owner)
    qint32 f = (flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) | OFN_HIDEREADONLY;
    if (overwritePrompt) f |= OFN_OVERWRITEPROMPT;
    return fileDialog(false, f, fileName, fileTitle, filter, filterIndex, initDir, dialogTitle, defaultExt,
                      flags);
}

// Gives the last part of the path with its extension, "/tmp/a.txt" becoming "a.txt"; an empty path
// or one ending in "/" names no file.
QString GCommonDialog::VBGetFileTitle(const QString& path) const {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return QString();
    return QFileInfo(path).fileName();
}

void GCommonDialog::loadCustomColors() {
    // The defaults are filled in once only; a second pass would overwrite colours stored by
    // SetCustomColor.
    if (m_colorsLoaded) return;
    // The high bit marks an OLE colour as a system colour number, so the table starts with system
    // colours 0 to 15 resolved to plain colour values.
    for (int i = 0; i < 16; ++i)
        m_customColors[i] = vb::FromQColor(vb::ToQColor(static_cast<vb::OleColor>(0x80000000u | i)));
    m_colorsLoaded = true;
}

qint32 GCommonDialog::CustomColor(qint16 index) {
    loadCustomColors();
    // Valid positions are 0 to 15; -1 answers for others, and SetCustomColor ignores them.
    return index >= 0 && index < 16 ? m_customColors[index] : -1;
}

void GCommonDialog::SetCustomColor(qint16 index, qint32 color) {
    loadCustomColors();
    if (index >= 0 && index < 16) m_customColors[index] = color;
}

bool GCommonDialog::VBChooseColor(qint32& color, bool anyColor, bool fullOpen, bool disableFullOpen,
                                  qint32 owner) {
    Q_UNUSED(owner)
    loadCustomColors();
    m_record = LastRecord();
    m_record.flags = CC_RGBINIT | (anyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) | (fullOpen ? CC_FULLOPEN : 0) |
                     (disableFullOpen ? CC_PREVENTFULLOPEN : 0);
    vb::CommonDialog dlg;
    dlg.Color = color;
    dlg.Flags = m_record.flags;
    dlg.ShowColor();
    if (dlg.LastCancelled()) {
        m_apiReturn = 0;
        // The caller's colour is replaced by -1 on a cancel, so whoever needs the old one must
        // keep a copy.
        color = -1;
        return false;
    }
    m_apiReturn = 1;
    color = dlg.Color;
    return true;
}

bool GCommonDialog::VBChooseFont(FontSpec& font, qint32& printerDC, qint32 owner, qint32& color,
                                 qint32 minSize, qint32 maxSize, qint32& flags) {
    Q_UNUSED(owner)
    m_apiReturn = 0;
    m_extendedError = 0;
    if (printerDC == -1)
        printerDC = 0; // no printer device context on this platform
    else
        flags |= CF_PRINTERFONTS;
    // Screen fonts are the fallback, asked for only when neither printerDC nor the caller's flags
    // called for printer fonts.
    if (!(flags & CF_PRINTERFONTS)) flags |= CF_SCREENFONTS;
    if (color != 0) flags |= CF_EFFECTS;
    if (minSize != 0 || maxSize != 0) flags |= CF_LIMITSIZE;
    flags &= ~(CF_APPLY | CF_ENABLETEMPLATE | CF_ENABLEHOOK);
    flags |= CF_INITTOLOGFONTSTRUCT;
    m_record = LastRecord();
    m_record.flags = flags;
    // A point is 20 twips, so this is the height in pixels, negative because a Windows font record
    // marks character height that way. At 15 twips per pixel, 12 points are 240 twips and give
    // -16.
    m_record.lfHeight = -roundHalfEven(font.Size * 20.0 / vb::TwipsPerPixel);
    // Tenths of a point, with ties to even: 8.25 points are 82.5 and become 82.
    m_record.iPointSize = roundHalfEven(font.Size * 10.0);
    vb::CommonDialog dlg;
    // A Windows font record has room for 32 characters in the face name, the closing null
    // included.
    dlg.FontName = font.Name.left(31);
    dlg.FontSize = font.Size;
    dlg.FontBold = font.Bold;
    dlg.FontItalic = font.Italic;
    dlg.Flags = flags;
    dlg.ShowFont();
    // The font is untouched after a cancel, but flags and printerDC have already been changed
    // above.
    if (dlg.LastCancelled()) return false;
    m_apiReturn = 1;
    font.Name = dlg.FontName;
    font.Size = dlg.FontSize;
    font.Bold = dlg.FontBold;
    font.Italic = dlg.FontItalic;
    font.Underline = dlg.FontUnderline;
    font.Strikethrough = dlg.FontStrikethru;
    // Weight returns as one of two values, so an in-between weight passed in is not kept.
    font.Weight = dlg.FontBold ? 700 : 400;
    return true;
}

bool GCommonDialog::VBPrintDlg(qint32& dc, qint32& printRange, bool disablePageNumbers, qint32& fromPage,
                               qint32& toPage, bool disableSelection, qint16& copies, bool showPrintToFile,
                               bool disablePrintToFile, bool& printToFile, bool& collate, bool preventWarning,
                               qint32 owner) {
    Q_UNUSED(owner)
    m_apiReturn = 0;
    m_extendedError = 0;
    qint32 f = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    if (disablePageNumbers) f |= PD_NOPAGENUMS;
    if (disableSelection) f |= PD_NOSELECTION;
    if (printToFile) f |= PD_PRINTTOFILE;
    if (collate) f |= PD_COLLATE;
    if (preventWarning) f |= PD_NOWARNING;
    if (disablePrintToFile) f |= PD_DISABLEPRINTTOFILE;
    if (!showPrintToFile) f |= PD_HIDEPRINTTOFILE;
    // Range 1 asks for pages and 2 for the selection; any other value sets neither bit, which
    // means the whole document.
    if (printRange == 1)
        f |= PD_PAGENUMS;
    else if (printRange == 2)
        f |= PD_SELECTION;
    m_record = LastRecord();
    m_record.flags = f;
    m_record.minPage = 1;
    m_record.maxPage = 65535;
    vb::CommonDialog dlg;
    dlg.Flags = f;
    dlg.FromPage = static_cast<qint16>(fromPage);
    dlg.ToPage = static_cast<qint16>(toPage);
    dlg.ShowPrinter();
    if (dlg.LastCancelled()) return false;
    m_apiReturn = 1;
    dc = 0;
    // The result is worked out from the first page alone: above zero means a page range, otherwise
    // 0. A selection is therefore not reported as 2.
    printRange = dlg.FromPage > 0 ? 1 : 0;
    // These two repeat what the caller asked for, read from the request flags and not from the
    // dialog.
    printToFile = (f & PD_PRINTTOFILE) != 0;
    collate = (f & PD_COLLATE) != 0;
    fromPage = dlg.FromPage;
    toPage = dlg.ToPage;
    copies = static_cast<qint16>(dlg.Copies);
    return true;
}

bool GCommonDialog::VBPageSetupDlg(qint32 owner, bool disableMargins, bool disableOrientation,
                                   bool disablePaper, bool disablePrinter, qint32& leftMargin,
                                   qint32& minLeftMargin, qint32& rightMargin, qint32& minRightMargin,
                                   qint32& topMargin, qint32& minTopMargin, qint32& bottomMargin,
                                   qint32& minBottomMargin, qint32& paperSize, qint32& orientation,
                                   qint32& printQuality, qint32 units) {
    Q_UNUSED(owner)
    m_apiReturn = 0;
    m_extendedError = 0;
    qint32 f = PSD_MINMARGINS | PSD_MARGINS;
    if (disableMargins) f |= PSD_DISABLEMARGINS;
    if (disableOrientation) f |= PSD_DISABLEORIENTATION;
    if (disablePaper) f |= PSD_DISABLEPAPER;
    if (disablePrinter) f |= PSD_DISABLEPRINTER;
    // Margins come in whole inches when units is 0, otherwise in millimetres, and are scaled to
    // thousandths of an inch or hundredths of a millimetre: 2 inches become 2000, 25 millimetres
    // 2500.
    const qint32 factor = units == 0 ? 1000 : 100;
    f |= units == 0 ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS;
    m_record = LastRecord();
    m_record.flags = f;
    // Pointers let one loop read the arguments and another write them back. The order is left,
    // top, right, bottom, then the minimums in the same order, unlike the parameter list, and must
    // match the "margins" list from the dialog.
    qint32* margins[8] = {&leftMargin,    &topMargin,    &rightMargin,    &bottomMargin,
                          &minLeftMargin, &minTopMargin, &minRightMargin, &minBottomMargin};
    for (int i = 0; i < 8; ++i)
        m_record.margins[i] = *margins[i] * factor;
    QVariantMap values;
    if (!vb::PageSetupDialog(values)) return false;
    m_apiReturn = 1;
    const QVariantList chosen = values.value(QStringLiteral("margins")).toList();
    // A shorter list leaves the remaining margins as they were. Results are rounded to whole
    // units, so 750 thousandths of an inch come back as 1.
    for (int i = 0; i < 8 && i < chosen.size(); ++i)
        *margins[i] = roundHalfEven(chosen[i].toDouble() / factor);
    paperSize = values.value(QStringLiteral("paperSize"), 1).toInt();
    orientation = values.value(QStringLiteral("orientation"), 1).toInt();
    printQuality = values.value(QStringLiteral("printQuality"), -4).toInt();
    return true;
}
