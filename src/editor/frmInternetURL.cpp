/*
 * Asks for the web address and folder under which ASP pages are previewed and keeps the answer in
 * three globals. Form_Load refills the form from two of them and has clsFTP deliver its addresses
 * to the combo box through RefreshTheData. Apply joins address and folder into gPreviewBaseUrl and
 * unloads the form. Escape leaves gPreviewBaseUrl empty, whereas closing the window in another way
 * leaves it unchanged. The clsFTP object lives only from load to unload.
 */
#include "editor/frmInternetURL.h"

#include "editor/Module_Print.h"
#include "publish/clsFTP.h"

QString gPreviewServerUrl;
QString gPreviewServerDir;
QString gPreviewBaseUrl;

frmInternetURL::frmInternetURL() : vb::Form(QStringLiteral("frmInternetURL")) {
    SetCaption(QStringLiteral("ASP Internet Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(vb::TwipsToPixels(5460), vb::TwipsToPixels(3240));
    fraURL = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraURL"), 120, 60, 5200, 1500);
    fraURL->SetCaption(QStringLiteral("URL Info"));
    lblURL = vb::MakeControl<vb::Label>(fraURL, QStringLiteral("lblURL"), 120, 300, 1300, 255);
    lblURL->SetCaption(QStringLiteral("Internet URL"));
    cboURL = new vb::ComboBox(fraURL, vb::vbComboDropdown);
    cboURL->setObjectName(QStringLiteral("cboURL"));
    cboURL->Move(1440, 270, 3600, 315);
    cboURL->SetSorted(true);
    lblDirectory = vb::MakeControl<vb::Label>(fraURL, QStringLiteral("lblDirectory"), 120, 840, 1300, 255);
    lblDirectory->SetCaption(QStringLiteral("Directory"));
    txtDirectory = vb::MakeControl<vb::TextBox>(fraURL, QStringLiteral("txtDirectory"), 1440, 810, 3600, 315);
    txtDirectory->GotFocus = [this] { Module_Print::SelectAllText(*txtDirectory); };
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 2040, 1680, 1215, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    lblNote = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblNote"), 120, 2160, 5200, 720);
    lblNote->SetAlignment(2);
    lblNote->SetCaption(
        QStringLiteral("ASP files may only be viewed correctly if run from its web site - Please enter the "
                       "URL where your saved file is located"));
    SetKeyPreview(true);
}

// Defaulted here because clsFTP is a complete type in this place; the header only declares it, and
// unique_ptr needs the full type to delete it.
frmInternetURL::~frmInternetURL() = default;

void frmInternetURL::Form_Load() {
    CenterOnScreen();
    if (!gPreviewServerDir.isEmpty()) txtDirectory->SetText(gPreviewServerDir);
    mcFTP = std::make_unique<clsFTP>();
    // Set before the request, so that rows arriving during the call find their handler.
    mcFTP->RefreshTheData = [this](const QList<QStringList>& rows) { mcFTP_RefreshTheData(rows); };
    mcFTP->GetAllRecordsURL();
    cboURL->AddItem(QStringLiteral("LocalHost"));
    cboURL->SetText(gPreviewServerUrl);
    // An address from an earlier Apply joins the list unless it is there in the same case;
    // "localhost" is thus added beside "LocalHost".
    if (!cboURL->Text().isEmpty() &&
        cboURL->findText(cboURL->Text(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboURL->AddItem(cboURL->Text());
}

void frmInternetURL::mcFTP_RefreshTheData(const QList<QStringList>& rows) {
    cboURL->Clear();
    for (const QStringList& row : rows) {
        const QString address = row.value(0).trimmed();
        if (address.isEmpty()) continue;
        cboURL->AddItem(address);
        // The list is sorted, so the new row's position has to be looked up by its text before its
        // number can be attached.
        cboURL->SetItemData(cboURL->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive),
                            row.value(1).toInt());
    }
    if (cboURL->ListCount() > 0) cboURL->SetListIndex(0);
}

void frmInternetURL::cmdApply_Click() {
    gPreviewServerUrl = cboURL->Text();
    gPreviewServerDir = txtDirectory->Text();
    if (!cboURL->Text().isEmpty()) {
        // With "LocalHost" and "shop" the result is "LocalHost/shop"; without a folder the address
        // stands alone, with no slash added.
        gPreviewBaseUrl = txtDirectory->Text().isEmpty()
                              ? cboURL->Text()
                              : cboURL->Text() + QLatin1Char('/') + txtDirectory->Text();
        vb::Unload(this);
        return;
    }
    cboURL->SetBackColor(vb::vbMagenta);
    cboURL->SetText(QStringLiteral("Please choose URL"));
}

void frmInternetURL::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    gPreviewBaseUrl.clear();
    vb::Unload(this);
}

void frmInternetURL::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    mcFTP.reset();
}
