/*
 * Loads the pictures of the toolbox trees into an image list under the keys that the tree nodes
 * name. Both public fill functions pass their keys to one helper, which registers the resources,
 * empties the list and adds one 16 by 16 picture per key. A key is first looked up among the
 * pictures shared with the command bars and otherwise names a file of the toolbox itself.
 */
#include "toolbox/TreeImages.h"

#include "platform/ImageList.h"
#include "platform/LazyPicture.h"

#include <QIcon>

// Resources of a static library are registered by hand: the toolbox's pictures and the command bars'.
static void InitTreeImageResources() {
    // The macro declares a function at the place of use, so this must stay outside any namespace
    // or the program will not link.
    Q_INIT_RESOURCE(toolbox);
    Q_INIT_RESOURCE(icons);
}

namespace TreeImages {

namespace {

// The picture file of a key: the toolbox's own pictures, or the command bars' picture of the same
// control kind.
QString fileOf(const QString& key) {
    // Lookup is by exact case: "Button" is a key here, "button" is not. The value is the file's
    // base name and may differ from the key, as "cbList" gives checkboxlist.svg.
    static const QHash<QString, QString> shared = {
        {"calendar", "calendar"},
        {"Button", "button"},
        {"DataGrid", "datagrid"},
        {"Label", "label"},
        {"Radio", "radio"},
        {"cbList", "checkboxlist"},
        {"datalist", "datalist"},
        {"checkbox", "checkbox"},
        {"dropdownlist", "dropdown"},
        {"radiobuttonlist", "radiolist"},
        {"imagebutton", "imagebutton"},
        {"literal", "literal"},
        {"panel", "panel"},
        {"placeholder", "placeholder"},
        {"repeater", "repeater"},
        {"table", "table"},
        {"hyperlink", "anchor"},
        {"textbox", "textbox"},
        {"listbox", "listbox"},
        {"linkbutton", "linkbutton"},
        {"adrotator", "adrotator"},
        {"validator", "validator"},
        {"forms", "form"},
        {"di", "container"},
        {"comment", "comment"},
        {"ns", "namespace"},
        {"page", "directive"},
        {"uc", "usercontrol"},
        {"sub", "sub"},
    };
    if (const auto it = shared.find(key); it != shared.end())
        return QStringLiteral(":/webrix/icons/%1.svg").arg(*it);
    // A key outside the table is taken as a file name as it is: "dr" becomes
    // :/webrix/toolbox/icons/dr.svg.
    QString own = key;
    own.replace(QLatin1Char('#'), QLatin1String("s")); // "classc#" is icons/classcs.svg
    return QStringLiteral(":/webrix/toolbox/icons/%1.svg").arg(own);
}

void fill(vb::ImageList& list, const QStringList& keys) {
    InitTreeImageResources();
    // Emptied first, so that filling a list again does not add the same keys twice.
    list.Clear();
    list.ImageSize = QSize(16, 16);
    for (const QString& key : keys)
        list.Add(vb::FilePicture(fileOf(key)), key);
}

} // namespace

const QStringList& TagImageKeys() {
    // Built at the first call and kept, so the returned reference stays good while the program
    // runs.
    static const QStringList keys = {
        "closed",      "numlist",      "reglist",         "calendar",  "cylinder",    "leaf",    "open",
        "smlBook",     "Button",       "DataGrid",        "Label",     "Radio",       "cbList",  "datalist",
        "checkbox",    "dropdownlist", "radiobuttonlist", "image",     "imagebutton", "literal", "panel",
        "placeholder", "repeater",     "table",           "hyperlink", "textbox",     "listbox", "linkbutton",
        "adrotator",   "validator",    "forms",           "scriptc#",  "scriptvb",    "dr",      "di",
        "comment",     "classc#",      "classvb",         "ns",        "page",        "uc",      "sub",
        "lt"};
    return keys;
}

void FillTagImages(vb::ImageList& list) {
    fill(list, TagImageKeys());
}

void FillCodeImages(vb::ImageList& list) {
    fill(list, {"closed", "cylinder", "leaf", "open", "smlBook"});
}

} // namespace TreeImages
