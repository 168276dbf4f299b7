/*
 * Measures whether the texts a window shows fit the space their widgets leave them, and collects a
 * line for each problem found. A walk over the visible widgets picks a checker by widget type; the
 * checker works out the size the text needs and the room it has, and passes both to a shared
 * Report. That compares the sizes, then follows the text's place outward through the parents to
 * find one that clips it. Live geometry is read, so the window must be shown and laid out first.
 */
#include "support/DialogFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>

namespace testenv {

namespace {

// An unnamed widget inside a named parent takes the parent's name, whatever its type: an unnamed
// label in "Frame1" is reported as Frame1.
QString nameOf(const QWidget& w) {
    QString name =
        w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    // A text box's or combo box's editor is named after its box.
    if (w.objectName().isEmpty() && w.parentWidget() && !w.parentWidget()->objectName().isEmpty())
        name = w.parentWidget()->objectName();
    return name;
}

QString sizeText(const QSize& s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Whether the part r of w (in w's coordinates) shows through everything that holds w up to window:
// the name of the first holder that cuts it, "" when it shows whole, or null when none of it shows (a part
// the form keeps out of view on purpose).
// unseenBelow: the pixels at the bottom of window that a desktop does not show.
QString cutBy(const QWidget& w, QRect r, const QWidget& window, int unseenBelow) {
    // Each turn moves r from the coordinates of at to those of its parent, so it can be compared
    // with the parent's own rect. With unseenBelow 40, a window 300 pixels tall counts only rows 0
    // to 259 as shown.
    const QWidget* at = &w;
    while (at != &window) {
        r.translate(at->pos());
        at = at->parentWidget();
        if (!at) break;
        const QRect shown = at == &window ? at->rect().adjusted(0, 0, 0, -unseenBelow) : at->rect();
        // This test has to come first: a part wholly outside also fails contains, and would be
        // reported as cut instead of passed over as hidden.
        if (!shown.intersects(r)) return QString();
        if (!shown.contains(r)) return nameOf(*at);
    }
    return QStringLiteral("");
}

struct Report {
    QStringList lines;
    const QWidget& window;
    int unseenBelow = 0;

    // text needs the size need within w, placed by align in room, what w's style leaves it.
    void check(const QWidget& w, const QString& text, const QSize& need, const QRect& room,
               Qt::Alignment align = Qt::AlignCenter) {
        const QString what = QStringLiteral("%1 \"%2\"").arg(nameOf(w), ShownCaption(text));
        // A text too large for its room gets this one line only; looking for clipping as well
        // could report the same text twice.
        if (need.width() > room.width() || need.height() > room.height()) {
            lines << QStringLiteral("%1: needs %2, has %3").arg(what, sizeText(need), sizeText(room.size()));
            return;
        }
        const QRect at = QStyle::alignedRect(Qt::LeftToRight, align, need, room);
        const QString cut = cutBy(w, at, window, unseenBelow);
        if (!cut.isNull() && !cut.isEmpty()) lines << QStringLiteral("%1: cut off by %2").arg(what, cut);
    }
};

bool isRich(const QLabel& l) {
    return l.textFormat() == Qt::RichText ||
           (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
}

void checkLabel(Report& report, const QLabel& l) {
    if (l.text().isEmpty() || !l.pixmap().isNull()) return;
    const QFontMetrics fm = l.fontMetrics();
    QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
    if (isRich(l)) {
        QTextDocument doc;
        doc.setDefaultFont(l.font());
        doc.setDocumentMargin(0);
        doc.setHtml(l.text());
        // -1 leaves the lines unbroken, so a label without word wrap needs its full width; with
        // wrap the width is fixed and the height grows.
        doc.setTextWidth(l.wordWrap() ? room.width() : -1);
        report.check(l, doc.toPlainText(), doc.size().toSize(), room, l.alignment());
        return;
    }
    // Follows QLabel's rule for a negative indent: half the width of an x when the label has a
    // frame, otherwise none. With an 8 pixel x, a framed label loses 4 pixels on its aligned side.
    const int indent =
        l.indent() >= 0 ? l.indent() : (l.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    if (l.alignment() & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (l.alignment() & Qt::AlignRight) room.setRight(room.right() - indent);
    int flags = int(l.alignment());
    if (l.wordWrap()) flags |= Qt::TextWordWrap;
    // QLabel treats & as a mnemonic mark only when it has a buddy; without one the & is drawn and
    // takes up width.
    if (l.buddy()) flags |= Qt::TextShowMnemonic;
    const QRect shown = fm.boundingRect(room, flags, l.text());
    report.check(l, l.text(), shown.size(), room, l.alignment());
}

// The icon adds its width and a 4 pixel gap, but its height is not counted: a 50 pixel text with a
// 16 pixel icon needs 70.
QSize captionSize(const QAbstractButton& b) {
    QSize need = b.fontMetrics().size(Qt::TextShowMnemonic, b.text());
    if (!b.icon().isNull()) need.rwidth() += b.iconSize().width() + 4;
    return need;
}

void checkButton(Report& report, const QAbstractButton& b) {
    if (b.text().isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.icon = b.icon();
    opt.iconSize = b.iconSize();
    // The room differs by kind: check boxes and radio buttons lose the indicator's space and align
    // left, push buttons centre. Other buttons, such as tool buttons, are not measured.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&b))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(&b))
        return;
    report.check(b, b.text(), captionSize(b), b.style()->subElementRect(contents, &opt, &b),
                 contents == QStyle::SE_PushButtonContents ? Qt::AlignCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter);
}

void checkFrame(Report& report, const QGroupBox& g) {
    if (g.title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g.alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g.isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    // Only the label's offset and height are used. A box 200 wide with its label at x 8 has 200 -
    // 16 = 184 for the title; the room is never lower than the text, so only the width can fail
    // the size comparison.
    const QRect label = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    const QSize need = g.fontMetrics().size(Qt::TextShowMnemonic, g.title());
    // The title's room is the box's width less the frame's corners.
    const QRect room(label.x(), label.y(), std::max(0, g.width() - 2 * label.x()),
                     std::max(label.height(), need.height()));
    report.check(g, g.title(), need, room, Qt::AlignLeft | Qt::AlignTop);
}

void checkLineEdit(Report& report, const QLineEdit& e) {
    if (e.text().isEmpty() || e.echoMode() != QLineEdit::Normal) return;
    // Combo boxes are measured by checkCombo; a spin box's editor is skipped altogether.
    if (qobject_cast<const QComboBox*>(e.parentWidget()) ||
        qobject_cast<const QAbstractSpinBox*>(e.parentWidget()))
        return;
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.contentsRect();
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect room =
        e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).marginsRemoved(e.textMargins());
    room.adjust(1, 0, -1, 0); // the editor's own margin
    const QFontMetrics fm = e.fontMetrics();
    report.check(e, e.text(), QSize(fm.horizontalAdvance(e.text()), fm.height()), room,
                 Qt::AlignLeft | Qt::AlignVCenter);
}

void checkTextArea(Report& report, const QPlainTextEdit& e) {
    if (e.toPlainText().isEmpty()) return;
    const QFontMetrics fm = e.fontMetrics();
    const QString first = e.toPlainText().section(QLatin1Char('\n'), 0, 0);
    // A width of 0 leaves the width out: only the height of one line must fit the viewport. The
    // first line serves to identify the text in the message.
    report.check(e, first, QSize(0, fm.height()), e.viewport()->rect(), Qt::AlignLeft | Qt::AlignTop);
}

// names must hold lower case names, since the shown text is lowered before the lookup. A text that
// matches a name is still checked for its fit.
void checkCombo(Report& report, const QComboBox& c, const QSet<QString>& names) {
    const QString text = c.currentText();
    if (text.isEmpty()) return;
    // A control's name, or the name the form designer gives a new control ("Combo1").
    static const QRegularExpression designerName(
        QStringLiteral("^(Combo|Text|Label|Check|Option|Command|Frame|List|Picture)\\d+$"));
    if (names.contains(text.toLower()) || designerName.match(text).hasMatch())
        report.lines << QStringLiteral("%1 shows the name of a control: \"%2\"").arg(nameOf(c), text);
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    opt.currentText = text;
    opt.frame = c.hasFrame();
    opt.subControls = QStyle::SC_All;
    QRect room = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    if (c.isEditable()) room.adjust(1, 0, -1, 0); // the editor's own margin
    const QFontMetrics fm = c.fontMetrics();
    report.check(c, text, QSize(fm.horizontalAdvance(text), fm.height()), room,
                 Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

// Each & is dropped and the character after it kept, so "&File" gives "File" and "A && B" gives "A
// & B"; a lone & at the end vanishes.
QString ShownCaption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        shown += caption[i];
    }
    return shown;
}

QStringList UnreadableTexts(QWidget& window, int unseenBelow) {
    Report report{{}, window, unseenBelow};
    // Names are gathered from all child objects, hidden ones and non-widgets included, before the
    // walk, because a combo box may show the name of a control that comes later.
    QSet<QString> names;
    for (const QObject* o : window.findChildren<QObject*>())
        if (!o->objectName().isEmpty()) names.insert(o->objectName().toLower());
    names.insert(window.objectName().toLower());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &window) continue;
        // A button that shows ends above the form's lower edge, not only its text: a form cut short at
        // the bottom hides the rest of it.
        if (qobject_cast<QPushButton*>(w)) {
            const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
            const int lowerEdge = window.height() - unseenBelow;
            // Only a button that straddles the edge counts. With the edge at 300, a 25 pixel
            // button at 285 ends at 310 and is reported; one starting at 300 is taken as out of
            // view.
            if (at.top() < lowerEdge && at.top() + at.height() > lowerEdge)
                report.lines << QStringLiteral("%1: ends below its form").arg(nameOf(*w));
        }
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(report, *l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(report, *b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            checkFrame(report, *g);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            checkLineEdit(report, *e);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            checkTextArea(report, *t);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            checkCombo(report, *c, names);
    }
    if (window.isWindow()) {
        QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        // The frame is tested with its title bar, against the part of the screen that panels and
        // task bars leave free.
        if (!area.contains(window.frameGeometry()))
            report.lines << QStringLiteral("the window at %1,%2 %3 leaves the screen %4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(sizeText(window.frameGeometry().size()), sizeText(area.size()));
    }
    for (QString& line : report.lines)
        line.prepend(window.objectName() + QStringLiteral(": "));
    return report.lines;
}

// Adds to a first pass what turns up with each other reachable tab selected. Tab widgets are taken
// one at a time and put back before the next, so their pages are not tried in combination; one
// inside a page not showing is passed over.
QStringList UnreadableTextsOnEveryTab(QWidget& window, int unseenBelow) {
    QStringList lines = UnreadableTexts(window, unseenBelow);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            // Lets the events the switch posted, such as layout requests, take effect before
            // geometry is read.
            QApplication::processEvents();
            // Texts outside the tabs are measured again with each page, so a line already held is
            // not added twice.
            for (const QString& line : UnreadableTexts(window, unseenBelow))
                if (!lines.contains(line)) lines << line;
        }
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }
    return lines;
}

} // namespace testenv
