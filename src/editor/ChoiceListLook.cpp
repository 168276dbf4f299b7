#include "editor/ChoiceListLook.h"

#include "platform/Controls.h"
#include "platform/ImageList.h"
#include "platform/LazyPicture.h"
#include "platform/ListView.h"

// Outside any namespace, as the resource initialiser requires.
static void initChoiceListIcons() {
    Q_INIT_RESOURCE(choicelist);
}

void DressChoiceList(vb::ListView& list, vb::ImageList& icons) {
    initChoiceListIcons();
    for (const char* name : {"event", "method", "property", "tag", "object", "value", "collection"})
        icons.Add(vb::SvgPicture(QStringLiteral(":/choicelist/icons/%1.svg").arg(QLatin1String(name))));
    list.AddColumnHeader(QStringLiteral("attName"), QString());
    list.SetHideColumnHeaders(true);
    list.SetSmallIcons(&icons);
    list.SetFontSize(8);
    list.SetRowHeight(250); // the list is sized at 250 twips an item
    list.SetForeColor(vb::vbWindowText);
    list.SetBackColor(vb::vbInfoBackground);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list covers what lies beneath it whole: showing it paints the list alone, not the source view
    // and the tabs under it first.
    list.setAutoFillBackground(true);
    list.SetVisible(false);
}
