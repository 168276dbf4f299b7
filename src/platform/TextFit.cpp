#include "platform/TextFit.h"

#include "platform/Controls.h"

#include <QGroupBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <functional>

namespace vb {

namespace {

constexpr double kSmallestPoints = 6.0;
constexpr double kPointStep = 0.25;
constexpr int kGap = 2; // pixels kept free between a grown control and its neighbour
const char* const kDesignFont = "vbDesignFont";
const char* const kDesignInherited = "vbDesignInherited";
const char* const kCaption = "vbCaption";

// Whether the text fits the control in font f at width w and height h; show, when there is one, shows the
// text as it fits in that font and size.
using Fits = std::function<bool(const QFont& f, int w, int h)>;
enum class Grow { None, Right, Left, Both };

struct Fitting {
    Fits fits;
    Grow grow = Grow::None;
    // Whether the control may grow down to show its text in more lines, when it fits in no size as high
    // as it is.
    bool down = false;
    std::function<void(const QFont& f, int w, int h)> show;
};

Grow growFor(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return Grow::Both;
    return a & Qt::AlignRight ? Grow::Left : Grow::Right;
}

// The caption in lines no wider than width where it has blanks to break at.
QString brokenCaption(const QString& caption, const QFontMetrics& fm, int width) {
    QStringList lines;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() &&
            fm.size(Qt::TextShowMnemonic, lines.last() + QLatin1Char(' ') + word).width() <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

Fitting buttonFitting(QAbstractButton& b, QStyle::SubElement contents, Grow grow, bool down) {
    const QString caption = ButtonCaption(b);
    if (caption.isEmpty()) return {};
    const int iconRoom = b.icon().isNull() ? 0 : b.iconSize().width() + 4;
    const QPointer<QAbstractButton> button(&b);
    const auto room = [button, contents](int w, int h) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.rect.setSize(QSize(w, h));
        return button->style()->subElementRect(contents, &opt, button);
    };
    // The caption on one line, else broken into lines when the button is high enough for them.
    const auto shown = [=](const QFont& f, int w, int h) {
        const QFontMetrics fm(f);
        const QRect r = room(w, h);
        if (fm.size(Qt::TextShowMnemonic, caption).width() + iconRoom <= r.width() ||
            r.height() < 2 * fm.lineSpacing())
            return caption;
        return brokenCaption(caption, fm, r.width() - iconRoom);
    };
    return {[=](const QFont& f, int w, int h) {
                const QRect r = room(w, h);
                QSize need = QFontMetrics(f).size(Qt::TextShowMnemonic, shown(f, w, h));
                need.rwidth() += iconRoom;
                return need.width() <= r.width() && need.height() <= r.height();
            },
            grow, down,
            [=](const QFont& f, int w, int h) {
                const QString text = shown(f, w, h);
                button->setProperty(kCaption, text == caption ? QVariant() : QVariant(caption));
                if (button->text() != text) button->setText(text);
            }};
}

bool isRich(const QLabel& l) {
    return l.textFormat() == Qt::RichText ||
           (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
}

Fitting labelFitting(const QLabel& l) {
    if (l.text().isEmpty() || !l.pixmap().isNull()) return {};
    const QRect inner = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
    const QSize chrome = l.size() - inner.size();
    const QString text = l.text();
    const Qt::Alignment align = l.alignment();
    const bool wrap = l.wordWrap();
    const bool rich = isRich(l);
    const int indentSet = l.indent();
    const bool framed = l.frameWidth() > 0;
    const int flags = int(align) | (wrap ? Qt::TextWordWrap : 0) | (l.buddy() ? Qt::TextShowMnemonic : 0);
    return {[=](const QFont& f, int w, int h) {
                QRect room(inner.topLeft(), QSize(w, h) - chrome);
                if (rich) {
                    QTextDocument doc;
                    doc.setDefaultFont(f);
                    doc.setDocumentMargin(0);
                    doc.setHtml(text);
                    doc.setTextWidth(wrap ? room.width() : -1);
                    const QSize need = doc.size().toSize();
                    return need.width() <= room.width() && need.height() <= room.height();
                }
                const QFontMetrics fm(f);
                const int indent =
                    indentSet >= 0 ? indentSet : (framed ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
                if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
                if (align & Qt::AlignRight) room.setRight(room.right() - indent);
                const QSize need = fm.boundingRect(room, flags, text).size();
                return need.width() <= room.width() && need.height() <= room.height();
            },
            growFor(align),
            wrap,
            {}};
}

// A number is read whole: a box that holds one (or that an up-down control steps) shows all its digits;
// other text scrolls in its box as it always has. Every box shows whole lines.
bool isNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?\d[\d.,]*\s*$)"));
    return number.match(text).hasMatch();
}

Fitting textBoxFitting(const TextBox& box) {
    if (QPlainTextEdit* area = box.plainEdit()) {
        const QPointer<QPlainTextEdit> viewport(area);
        return {[viewport](const QFont& f, int, int) {
                    return QFontMetrics(f).height() <= viewport->viewport()->height();
                },
                Grow::None,
                false,
                {}};
    }
    const QLineEdit& e = *box.lineEdit();
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.contentsRect();
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect room =
        e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).marginsRemoved(e.textMargins());
    const int chrome = box.width() - (room.width() - 2); // the editor keeps a pixel free on each side
    const int height = room.height();
    QStringList shown;
    if (isNumber(e.text())) shown << e.text();
    if (const UpDown* steps = box.Stepper())
        shown << QString::number(steps->Min) << QString::number(steps->Max);
    return {[=](const QFont& f, int w, int) {
                const QFontMetrics fm(f);
                int need = 0;
                for (const QString& s : shown)
                    need = std::max(need, fm.horizontalAdvance(s));
                return fm.height() <= height && need <= w - chrome;
            },
            Grow::Both,
            false,
            {}};
}

Fitting fittingOf(QWidget& w) {
    if (w.width() <= 0 || w.height() <= 0) return {};
    if (auto* c = dynamic_cast<CheckBox*>(&w))
        return buttonFitting(*c, QStyle::SE_CheckBoxContents, Grow::Right, true);
    if (auto* o = dynamic_cast<OptionButton*>(&w))
        return buttonFitting(*o, QStyle::SE_RadioButtonContents, Grow::Right, true);
    if (auto* b = dynamic_cast<CommandButton*>(&w))
        return buttonFitting(*b, QStyle::SE_PushButtonContents, Grow::Both, false);
    if (auto* l = dynamic_cast<Label*>(&w)) return labelFitting(*l);
    if (auto* t = dynamic_cast<TextBox*>(&w)) return textBoxFitting(*t);
    return {};
}

// The part of holder its controls may grow into: for a frame, all within its line below its title.
QRect insideOf(const QWidget& holder) {
    QRect inside = holder.contentsRect();
    const auto* frame = qobject_cast<const QGroupBox*>(&holder);
    if (!frame) return inside;
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame;
    if (!frame->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
    if (frame->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QStyle* style = frame->style();
    const int line = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, frame);
    const QRect lined = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, frame)
                            .adjusted(line, line, -line, -line);
    inside.setLeft(lined.left());
    inside.setRight(lined.right());
    inside.setBottom(lined.bottom());
    return inside;
}

// The other controls that share w's parent.
template <class Each> void forEachNeighbour(const QWidget& w, Each each) {
    for (const QObject* o : w.parentWidget()->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == &w || s->isWindow() || s->geometry().isEmpty()) continue;
        each(s->geometry());
    }
}

// How far w, standing at at, may widen to each side: up to the nearest control beside it (one that shares
// some of its rows and stands wholly on that side of its middle) and inside what holds it.
struct Room {
    int left = 0;
    int right = 0;
};

Room freeRoom(const QWidget& w, const QRect& at) {
    const QWidget* parent = w.parentWidget();
    if (!parent || w.isWindow()) return {};
    const QRect inside = insideOf(*parent);
    int leftmost = inside.left();
    int rightmost = inside.right();
    const int middle = at.center().x();
    forEachNeighbour(w, [&](const QRect& g) {
        if (g.bottom() < at.top() || g.top() > at.bottom()) return;
        if (g.left() > middle)
            rightmost = std::min(rightmost, g.left() - 1 - kGap);
        else if (g.right() < middle)
            leftmost = std::max(leftmost, g.right() + 1 + kGap);
    });
    return {std::max(0, at.left() - leftmost), std::max(0, rightmost - at.right())};
}

// How far w, standing at at, may grow down: up to the nearest control below it (one that shares some of
// its columns and starts below its middle) and inside what holds it.
int roomBelow(const QWidget& w, const QRect& at) {
    const QWidget* parent = w.parentWidget();
    if (!parent || w.isWindow()) return 0;
    int lowest = insideOf(*parent).bottom();
    const int middle = at.center().y();
    forEachNeighbour(w, [&](const QRect& g) {
        if (g.right() < at.left() || g.left() > at.right() || g.top() <= middle) return;
        lowest = std::min(lowest, g.top() - 1 - kGap);
    });
    return std::max(0, lowest - at.bottom());
}

// The widths w may take: grown to each side as grow allows.
int widest(const Room& room, Grow grow) {
    switch (grow) {
    case Grow::Right:
        return room.right;
    case Grow::Left:
        return room.left;
    case Grow::Both:
        return room.left + room.right;
    case Grow::None:
        break;
    }
    return 0;
}

// The columns a control at at may come to cover, grown sideways as grow allows.
QRect reach(const QRect& at, const Room& room, Grow grow) {
    const bool left = grow == Grow::Left || grow == Grow::Both;
    const bool right = grow == Grow::Right || grow == Grow::Both;
    return at.adjusted(left ? -room.left : 0, 0, right ? room.right : 0, 0);
}

// Gives w the size s, keeping its top; grown both ways, it keeps its middle as far as the room allows.
void resizeTo(QWidget& w, const QSize& s, const Room& room, Grow grow) {
    const QRect g = w.geometry();
    const int extra = s.width() - g.width();
    int left = 0;
    if (grow == Grow::Left)
        left = extra;
    else if (grow == Grow::Both)
        left = std::max(std::min(extra / 2, room.left), extra - room.right);
    if (s != g.size()) w.setGeometry(g.x() - left, g.y(), s.width(), s.height());
}

// The largest size of design, down to the floor, whose text fits room; the floor when none does.
QFont largestFitting(const Fitting& fitting, const QFont& design, const QSize& room) {
    QFont font = design;
    const double points = design.pointSizeF();
    if (points <= 0) return font;
    for (double p = points; p >= std::min(points, kSmallestPoints); p -= kPointStep) {
        font.setPointSizeF(p);
        if (fitting.fits(font, room.width(), room.height())) break;
    }
    return font;
}

// The least of low..high for which holds is true, given that it holds for high and holds for all above
// the least.
int least(int low, int high, const std::function<bool(int)>& holds) {
    while (low < high) {
        const int mid = (low + high) / 2;
        if (holds(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return high;
}

void applyFont(QWidget& w, const QFont& f) {
    const QFont design = DesignFont(w);
    if (f == design) {
        const bool inherited = w.property(kDesignInherited).toBool();
        w.setProperty(kDesignFont, QVariant());
        w.setProperty(kDesignInherited, QVariant());
        if (w.font() != design || inherited) w.setFont(inherited ? QFont() : design);
        return;
    }
    if (!w.property(kDesignFont).isValid()) {
        w.setProperty(kDesignFont, w.font());
        w.setProperty(kDesignInherited, !w.testAttribute(Qt::WA_SetFont));
    }
    w.setFont(f);
}

} // namespace

QFont DesignFont(const QWidget& control) {
    const QVariant design = control.property(kDesignFont);
    return design.isValid() ? design.value<QFont>() : control.font();
}

void SetDesignFont(QWidget& control, const QFont& font) {
    control.setProperty(kDesignFont, QVariant());
    control.setProperty(kDesignInherited, QVariant());
    control.setFont(font);
    if (control.isVisible()) FitText(control);
}

void FitText(QWidget& control) {
    const Fitting fitting = fittingOf(control);
    if (!fitting.fits) return;
    const QFont design = DesignFont(control);
    const QRect at = control.geometry();
    const auto fits = [&](const QFont& f, const QSize& s) { return fitting.fits(f, s.width(), s.height()); };
    if (fits(design, at.size())) {
        applyFont(control, design);
        if (fitting.show) fitting.show(design, at.width(), at.height());
        return;
    }
    // The largest size that fits the most room beside the control.
    Room room = freeRoom(control, at);
    QSize most(at.width() + widest(room, fitting.grow), at.height());
    QFont font = largestFitting(fitting, design, most);
    // Text that fits on one line in no size may take more lines in the free room below; without that
    // room it stays cut.
    if (!fits(font, most) && fitting.down) {
        if (const int below = roomBelow(control, reach(at, room, fitting.grow))) {
            const QRect taller = at.adjusted(0, 0, 0, below);
            const Room besideTaller = freeRoom(control, taller);
            const QSize tallest(at.width() + widest(besideTaller, fitting.grow), taller.height());
            const QFont inLines = largestFitting(fitting, design, tallest);
            if (fits(inLines, tallest)) {
                font = inLines;
                room = besideTaller;
                most = tallest;
            }
        }
    }
    // The least height, then the least width, that fits in that size.
    QSize size = most;
    if (fits(font, most)) {
        size.setHeight(least(at.height(), most.height(), [&](int h) {
            return fits(font, {most.width(), h});
        }));
        size.setWidth(least(at.width(), most.width(), [&](int w) { return fits(font, {w, size.height()}); }));
    }
    resizeTo(control, size, room, fitting.grow);
    applyFont(control, font);
    if (fitting.show) fitting.show(font, size.width(), size.height());
}

QString ButtonCaption(const QAbstractButton& button) {
    const QVariant caption = button.property(kCaption);
    return caption.isValid() ? caption.toString() : button.text();
}

void SetButtonCaption(QAbstractButton& button, const QString& caption) {
    button.setProperty(kCaption, QVariant());
    button.setText(caption);
    if (button.isVisible()) FitText(button);
}

} // namespace vb
