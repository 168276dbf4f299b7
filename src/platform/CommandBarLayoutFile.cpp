// The layout-changes file of the command bar: what the user changed about bands and check marks, as JSON.
// A file is checked whole before anything of it is applied, so a damaged file changes nothing.
#include "platform/CommandBar.h"

#include "platform/FileIO.h"
#include "platform/Screen.h"

#include <QDockWidget>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vb {

namespace {

// The root object holds this key with the format version as its value, so one entry both marks the
// file as a layout file and says how to read it. LoadLayoutChanges refuses any value other than
// kFormatVersion.
const QString kFormatKey = QStringLiteral("webrixCommandBarLayout");
constexpr int kFormatVersion = 1;

// Top shares the default case, so any value without a case of its own is written as "top" and the
// word saved is one that SideFromName reads back.
QString SideName(DockSide side) {
    switch (side) {
    case DockSide::Bottom:
        return QStringLiteral("bottom");
    case DockSide::Left:
        return QStringLiteral("left");
    case DockSide::Right:
        return QStringLiteral("right");
    default:
        return QStringLiteral("top");
    }
}

// The match is case-sensitive. An unknown name returns false and leaves side as it was, which lets
// BandEntryIsSound use this function as a plain test.
bool SideFromName(const QString& name, DockSide& side) {
    if (name == QLatin1String("top"))
        side = DockSide::Top;
    else if (name == QLatin1String("bottom"))
        side = DockSide::Bottom;
    else if (name == QLatin1String("left"))
        side = DockSide::Left;
    else if (name == QLatin1String("right"))
        side = DockSide::Right;
    else
        return false;
    return true;
}

// JSON numbers arrive as doubles, so the cast to qint64 and back shows whether a fraction was
// lost: 3.0 passes, 2.5 comes back as 2 and fails. A missing value is not a double and fails too.
bool IsWhole(const QJsonValue& v) {
    return v.isDouble() && v.toDouble() == double(qint64(v.toDouble()));
}

// Every field present has its type; unknown fields are left alone.
bool BandEntryIsSound(const QJsonValue& value) {
    if (!value.isObject()) return false;
    const QJsonObject o = value.toObject();
    // The name is the one required field, because loading finds the band by it.
    if (!o.value(QStringLiteral("name")).isString()) return false;
    // A missing key reads as undefined and passes. A key that is present with JSON null is not
    // undefined, so it goes to its check and fails there.
    auto optional = [&](const char* key, auto check) {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isUndefined() || check(v);
    };
    auto isBool = [](const QJsonValue& v) { return v.isBool(); };
    auto isString = [](const QJsonValue& v) { return v.isString(); };
    // Only a place for SideFromName to write to; the value is not read.
    DockSide side;
    return optional("visible", isBool) && optional("floating", isBool) &&
           optional("currentChildBand", isString) &&
           optional("side",
                    [&](const QJsonValue& v) { return v.isString() && SideFromName(v.toString(), side); }) &&
           optional("dockLine", IsWhole) && optional("dockOffset", IsWhole) &&
           optional("dockedWidth", [](const QJsonValue& v) { return IsWhole(v) && v.toDouble() >= 0; }) &&
           optional("childBandStyle",
                    [](const QJsonValue& v) {
                        return IsWhole(v) && v.toInt() >= cbsSlidingTabs && v.toInt() <= cbsRightTabs;
                    }) &&
           optional("floatRect",
                    [](const QJsonValue& v) {
                        // The four numbers are x, y, width and height in twips. Only their count
                        // and wholeness are tested here; their range is tested while loading, so
                        // an odd rectangle costs the band its place but does not reject the file.
                        if (!v.isArray() || v.toArray().size() != 4) return false;
                        for (const QJsonValue& n : v.toArray())
                            if (!IsWhole(n)) return false;
                        return true;
                    }) &&
           optional("tools", [](const QJsonValue& v) {
               if (!v.isArray()) return false;
               for (const QJsonValue& t : v.toArray()) {
                   if (!t.isObject() || !t.toObject().value(QStringLiteral("name")).isString()) return false;
                   const QJsonValue checked = t.toObject().value(QStringLiteral("checked"));
                   if (!checked.isUndefined() && !checked.isBool()) return false;
               }
               return true;
           });
}

} // namespace

void CommandBar::SaveLayoutChanges(const QString& path) {
    // Runs before the loop, which reads side, line, offset and width from the bands.
    SyncPlacementFromWidgets();
    QJsonArray bands;
    for (CommandBarBand* b : m_allBands) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), b->Name());
        o.insert(QStringLiteral("visible"), b->Visible());
        // Other kinds of band get no placement keys, and LoadLayoutChanges calls SetFloating for
        // these same two kinds only.
        if (b->Kind() == BandKind::Toolbar || b->Kind() == BandKind::DockingPane) {
            o.insert(QStringLiteral("side"), SideName(b->DockingArea()));
            o.insert(QStringLiteral("dockLine"), b->DockLine());
            o.insert(QStringLiteral("dockOffset"), b->DockingOffset());
            o.insert(QStringLiteral("dockedWidth"), b->DockedWidth());
            o.insert(QStringLiteral("floating"), b->Floating());
            if (b->Floating()) {
                // The geometry is in pixels and is stored in twips; loading converts it back.
                const QRect r = b->Widget()->geometry();
                o.insert(QStringLiteral("floatRect"),
                         QJsonArray{PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()),
                                    PixelsToTwips(r.height())});
            }
        }
        if (!b->ChildBands().isEmpty()) {
            o.insert(QStringLiteral("childBandStyle"), b->ChildBandStyle());
            if (CommandBarBand* front = b->CurrentChildBand())
                o.insert(QStringLiteral("currentChildBand"), front->Name());
        }
        QJsonArray tools;
        for (CommandBarTool* t : b->Tools()) {
            // Loading matches tools by name, so a tool without one could not be found again. Tools
            // that share a name each get an entry, in band order, and loading relies on that order
            // to tell them apart.
            if (t->Name().isEmpty()) continue;
            tools.append(
                QJsonObject{{QStringLiteral("name"), t->Name()}, {QStringLiteral("checked"), t->Checked()}});
        }
        if (!tools.isEmpty()) o.insert(QStringLiteral("tools"), tools);
        bands.append(o);
    }
    QJsonObject root{{kFormatKey, kFormatVersion}, {QStringLiteral("bands"), bands}};
    FileIO::WriteAtomic(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// Works in two passes: everything is parsed and checked first, then applied. False means that no
// band was touched; true means the file was sound, even if some of its entries matched no band or
// tool.
bool CommandBar::LoadLayoutChanges(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject root = doc.object();
    // A file without the key gives an undefined value, which IsWhole turns down.
    if (!IsWhole(root.value(kFormatKey)) || root.value(kFormatKey).toInt() != kFormatVersion) return false;
    if (!root.value(QStringLiteral("bands")).isArray()) return false;
    const QJsonArray bands = root.value(QStringLiteral("bands")).toArray();
    // The apply loop converts values without testing their types again, so a field added there
    // needs its check in BandEntryIsSound.
    for (const QJsonValue& v : bands)
        if (!BandEntryIsSound(v)) return false;

    // Stays set while the setters below run, and is cleared before the one RecalcLayout at the
    // end.
    m_loading = true;
    for (const QJsonValue& v : bands) {
        const QJsonObject o = v.toObject();
        CommandBarBand* b = FindBand(o.value(QStringLiteral("name")).toString());
        // An entry for a band that this bar does not have is skipped, and the rest still apply.
        if (!b) continue;
        if (o.contains(QStringLiteral("side")))
            SideFromName(o.value(QStringLiteral("side")).toString(), b->m_side);
        if (o.contains(QStringLiteral("dockLine")))
            b->m_dockLine = o.value(QStringLiteral("dockLine")).toInt();
        if (o.contains(QStringLiteral("dockOffset")))
            b->m_dockOffset = o.value(QStringLiteral("dockOffset")).toInt();
        if (o.contains(QStringLiteral("dockedWidth")))
            b->m_dockedWidth = o.value(QStringLiteral("dockedWidth")).toInt();
        // Set for each band found, even when its entry has no placement keys.
        b->m_placedByCode = true;
        if (b->Kind() == BandKind::DockingPane || b->Kind() == BandKind::Toolbar) {
            // Unlike the other fields, a missing "floating" is not left alone: it counts as false,
            // and SetFloating(false) is called.
            const bool floating = o.value(QStringLiteral("floating")).toBool(false);
            b->SetFloating(floating);
            if (floating && o.contains(QStringLiteral("floatRect"))) {
                const QJsonArray r = o.value(QStringLiteral("floatRect")).toArray();
                // A stored place far outside any desktop (or no size) is passed over: the band floats
                // where it is.
                constexpr double kLimit = 1.0e7;
                // Compares as double before any toInt, since a whole number such as 5e9 passes
                // IsWhole but does not fit an int. Width and height use 1 as the low bound:
                // [-3000, 1500, 0, 2000] has a valid position but fails on its width.
                const auto inRange = [&](int i, double low) {
                    const double v = r[i].toDouble();
                    return v >= low && v <= kLimit;
                };
                if (inRange(0, -kLimit) && inRange(1, -kLimit) && inRange(2, 1) && inRange(3, 1))
                    b->Widget()->setGeometry(TwipsToPixels(r[0].toInt()), TwipsToPixels(r[1].toInt()),
                                             TwipsToPixels(r[2].toInt()), TwipsToPixels(r[3].toInt()));
            }
        }
        if (o.contains(QStringLiteral("visible"))) b->SetVisible(o.value(QStringLiteral("visible")).toBool());
        if (o.contains(QStringLiteral("childBandStyle")) && !b->ChildBands().isEmpty())
            b->SetChildBandStyle(o.value(QStringLiteral("childBandStyle")).toInt());
        if (o.contains(QStringLiteral("currentChildBand")))
            for (CommandBarBand* c : b->ChildBands())
                if (c->Name() == o.value(QStringLiteral("currentChildBand")).toString())
                    b->SetCurrentChildBand(*c);
        // The n-th entry of a name applies to the n-th tool of that name on the band.
        QHash<QString, int> seen;
        for (const QJsonValue& t : o.value(QStringLiteral("tools")).toArray()) {
            const QJsonObject to = t.toObject();
            const QString name = to.value(QStringLiteral("name")).toString();
            // A name not seen yet starts at 0 and the count goes up after it is read, so two
            // entries named "Copy" get 0 and 1. An entry without "checked" still counts, which
            // keeps later ones on the right tool. Entries beyond the number of tools with that
            // name are ignored.
            const int occurrence = seen[name]++;
            const QList<CommandBarTool*> named = b->ToolsNamed(name);
            if (occurrence < named.size() && to.contains(QStringLiteral("checked")))
                named[occurrence]->SetChecked(to.value(QStringLiteral("checked")).toBool());
        }
    }
    m_loading = false;
    RecalcLayout();
    return true;
}

} // namespace vb
