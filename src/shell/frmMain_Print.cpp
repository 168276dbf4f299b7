// Printing the active document.
#include "editor/Module_Print.h"
#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"

void frmMain::DoPrint() {
    if (!vb::CatchToErr([this] {
            cdlEdit.CancelError = true;
            cdlEdit.Flags = 0x10000C;
            cdlEdit.ShowPrinter(this);
            Module_Print::PrintRichText(Writing::Editor(), 1440, 1440, 1440, 1440);
        }))
        vb::Err().Clear(); // a cancelled dialog prints nothing and says nothing
}
