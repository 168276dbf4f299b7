#include "editor/PageWindowWarmUp.h"

#include "completion/mdlContext.h"
#include "editor/ChoiceListLook.h"
#include "editor/EditorFont.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "settings/Options.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace PageWindowWarmUp {

namespace {

bool g_started = false;

// A source view as a page window's, with text in the styles a coloured page uses, drawn once.
void drawSourceView() {
    // Every printable ASCII character, on a plain line and a bold one, in the page's font: the glyphs a
    // page mostly needs are shaped and drawn once.
    QString ascii;
    for (char16_t c = u' '; c < 0x7F; ++c)
        ascii += QChar(c);
    const QString line = ascii + QStringLiteral("\r\n");
    vb::RichTextBox box;
    // The stored font: while the splash shows, the options are not loaded yet.
    const mdlOptions::EditorFontSetting font = mdlOptions::StoredEditorFont();
    ApplyEditorFont(box, font.name, font.size);
    box.SetText(line + line + QStringLiteral("<%@ Language=VBScript %>\r\n<body bgcolor=\"#FFFFFF\">\r\n"));
    box.Select(line.size(), line.size());
    box.SetSelBold(true);
    box.SetSelColor(vb::OleColor(0x800000));
    box.Select(2 * line.size(), 3);
    box.SetSelColor(vb::OleColor(0x000080));
    box.Select(0, 0);
    box.resize(1200, 160);
    QPixmap drawn(box.size());
    box.render(&drawn);
}

// A choice list as a page window's, filled and drawn once: its font, icons and row measures.
void drawChoiceList() {
    vb::ImageList icons;
    vb::ListView list;
    DressChoiceList(list, icons);
    for (int icon = 1; icon <= 7; ++icon)
        list.AddItem(QStringLiteral("bgcolor"), icon);
    list.AutoSizeColumn(0);
    list.resize(160, 120);
    QPixmap drawn(list.size());
    list.render(&drawn);
}

void runFrom(QPointer<QObject> context, std::shared_ptr<std::vector<std::function<void()>>> steps,
             size_t next) {
    if (!context || next >= steps->size()) return;
    // What fails here is only not readied: the window that needs it makes it and reports it then.
    if (!vb::CatchToErr((*steps)[next])) vb::Err().Clear();
    QTimer::singleShot(0, context, [context, steps, next] { runFrom(context, steps, next + 1); });
}

} // namespace

void Start(QObject& context) {
    if (g_started) return;
    g_started = true;
    auto steps = std::make_shared<std::vector<std::function<void()>>>(std::vector<std::function<void()>>{
        [] { mdlContext::PreparePatterns(); }, drawSourceView, drawChoiceList});
    QPointer<QObject> guard(&context);
    QTimer::singleShot(0, &context, [guard, steps] { runFrom(guard, steps, 0); });
}

} // namespace PageWindowWarmUp
