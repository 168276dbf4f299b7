// The Help menu: what its items show. frmMain.mnuUnderHelp passes each item's index to
// mnuUnderHelp_Click; the F1 tool miWebrixHelp calls ShowProductHelp.
#pragma once

#include <QString>

namespace mdlHelpMenu {

// The addresses the Help menu and the About box open.
inline const QString kSupportAddress = QStringLiteral("support@webrix.example.org");
inline const QString kWebAddress = QStringLiteral("https://webrix.example.org/");
inline const QString kAspReferenceSiteName = QStringLiteral("W3Schools");
inline const QString kAspReferenceAddress = QStringLiteral("https://www.w3schools.com/asp/");
inline const QString kVBScriptReferenceAddress =
    QStringLiteral("https://www.w3schools.com/asp/asp_ref_vbscript_functions.asp");

// Captions of the hidden Help menu's items by index ("" for separators and unused indexes).
QString ItemCaption(int index);

// 0 About (modal), 1 help documentation page, 2 shortcut list, 4 support e-mail, 5 the product's web
// page, 8 HTML reference, 9 ASP reference site, 10 SQL syntax help, 11 VBScript reference,
// 13 external links of the document; any other index does nothing.
void mnuUnderHelp_Click(qint16 Index);

// The product's compiled help file at its index.
void ShowProductHelp();

} // namespace mdlHelpMenu
