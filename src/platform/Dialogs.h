// Message boxes, input boxes and the common dialogs (open, save, colour, font, print, folder).
// Tests script them: answers are queued beforehand and every box shown is recorded; in scripted mode
// no window is ever shown and nothing blocks.
#pragma once

#include "platform/VbColor.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPrinter;
class QWidget;

namespace vb {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// A message box; an empty title shows the program's title. Returns the button chosen.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
// Looks up ahead what a box with these buttons shows on them, for a box that is likely to come soon (a
// command's report): it then shows without the wait. Nothing while dialogs are scripted.
void PrepareMsgBox(int buttons = vbOKOnly);
// An input box; Cancel gives an empty text.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// Flags of the common dialogs, in the platform's numbering.
enum CommonDialogFlags : int {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNExplorer = 0x80000,
    cdlCCRGBInit = 0x1,
    cdlPDNoPageNums = 0x8,
    cdlPDNoSelection = 0x4,
    cdlPDHidePrintToFile = 0x100000,
    cdlCFScreenFonts = 0x1,
    cdlCFEffects = 0x100,
};

// The common dialog control (one per form that has one, e.g. the main frame's cdlEdit).
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter; // "Text (*.txt)|*.txt|All (*.*)|*.*"
    int FilterIndex = 1;
    QString FileName;  // full path; with several files chosen: folder, Chr(0), name, Chr(0), name ...
    QString FileTitle; // the name without folder
    QString InitDir;
    QString DefaultExt;
    int Flags = 0;
    bool CancelError = false;
    OleColor Color = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethru = false;
    int Copies = 1, FromPage = 0, ToPage = 0, Min = 0, Max = 0;

    // Each raises error 32755 on cancel when CancelError is set; otherwise a cancel changes nothing.
    void ShowOpen(QWidget* owner = nullptr);
    void ShowSave(QWidget* owner = nullptr);
    void ShowColor(QWidget* owner = nullptr);
    void ShowFont(QWidget* owner = nullptr);
    void ShowPrinter(QWidget* owner = nullptr);
    bool LastCancelled() const { return m_cancelled; }

private:
    void cancelled();
    bool m_cancelled = false;
};

// The page-setup dialog: values holds "margins" (left, top, right, bottom and the four minimum margins, in
// thousandths of an inch), "paperSize", "orientation", "printQuality". False when cancelled.
bool PageSetupDialog(QVariantMap& values, QWidget* owner = nullptr);

// The folder picker; "" when cancelled.
QString BrowseForFolder(const QString& title, const QString& startFolder = QString(),
                        QWidget* owner = nullptr);

// The printer that printing uses, as the print dialog last set it up.
QPrinter& Printer();
// Whether the desktop's print system knows a printer; while dialogs are scripted, what the test set
// (Dialogs::SetPrinterInstalled; a printer by default).
bool PrinterInstalled();

namespace Dialogs {

struct Shown {
    QString kind;   // "MsgBox", "InputBox", "Open", "Save", "Color", "Font", "Printer", "Folder"
    QString prompt; // the box's text (for file dialogs: the filter)
    QString title;
    int buttons = 0; // MsgBox style (buttons + icon + default)
    QVariant answer;
};

// Answer for the next common dialog or input box. A default-constructed answer cancels.
struct Answer {
    bool cancel = true;
    QStringList files; // Open/Save: full paths
    int filterIndex = 0;
    OleColor color = 0;
    QFont font;
    QString text;        // InputBox, Folder
    QString printToFile; // Printer: PDF file that receives the output
    int copies = 1, fromPage = 0, toPage = 0;
    QVariantMap values; // further results of less common dialogs (page setup margins, read-only box)
    static Answer Files(QStringList paths) {
        Answer a;
        a.cancel = false;
        a.files = std::move(paths);
        return a;
    }
    static Answer Text(QString t) {
        Answer a;
        a.cancel = false;
        a.text = std::move(t);
        return a;
    }
    static Answer Colour(OleColor c) {
        Answer a;
        a.cancel = false;
        a.color = c;
        return a;
    }
    static Answer Cancel() { return Answer(); }
};

// Scripted mode: no window shows; boxes take queued answers (or their default button / cancel).
void SetScripted(bool on);
bool Scripted();
void QueueMsgBoxAnswer(int result);
// The same, with what happens elsewhere while that box is open: whileShown runs once the box is shown,
// before it takes the answer (another program writing a file meanwhile).
void QueueMsgBoxAnswer(int result, std::function<void()> whileShown);
void QueueAnswer(const Answer& answer);
QList<Shown>& Log();
void ClearAll(); // log and queues, and a printer installed again
void SetPrinterInstalled(bool installed);
// The boxes shown whose kind is "MsgBox", in order.
QList<Shown> MessageBoxes();

} // namespace Dialogs

} // namespace vb
