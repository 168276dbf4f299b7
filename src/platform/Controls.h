// The intrinsic controls, with the members and event habits the forms rely on:
// setting Value or ListIndex from code fires Click; a combo's Change fires on typing, not on a pick;
// setting a text box's Text from code fires Change. Events are plain callbacks named after the event.
// Positions and sizes are in twips.
#pragma once

#include "platform/EventGuard.h"
#include "platform/Keys.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/TextFit.h"
#include "platform/VbColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <functional>

namespace vb {

using Event = std::function<void()>;
using KeyCodeEvent = std::function<void(int& KeyCode, int Shift)>;
using KeyAsciiEvent = std::function<void(int& KeyAscii)>;
using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;
class UpDown;

// The event callbacks every control has.
struct ControlEvents {
    Event Click, DblClick, GotFocus, LostFocus;
    KeyCodeEvent KeyDown, KeyUp;
    KeyAsciiEvent KeyPress;
    MouseEvent MouseDown, MouseUp, MouseMove;
    bool clickOnMouseUp = false;   // labels and pictures: a mouse release over them is a Click
    bool afterDoubleClick = false; // the release that ends a double-click is no Click
    bool resending = false;
};

// Routes focus, key and mouse events of target (control itself or a part of it) to control's callbacks;
// true when the event was swallowed.
// A KeyDown that sets KeyCode to 0 or a KeyPress that sets KeyAscii to 0 swallows the key; a changed
// KeyAscii types the new character instead.
bool RouteInputEvent(ControlEvents& events, QWidget* control, QWidget* target, QEvent* e);

// Members every control shares; Base is the Qt widget it stands on.
template <class Base> class Control : public Base, public ControlEvents {
public:
    using Base::Base;

    QString Name() const { return this->objectName(); }
    QVariant Tag;

    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool on) { this->setEnabled(on); }
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool on) { this->setVisible(on); }
    void SetFocus() {
        FromCode([this] { this->setFocus(Qt::OtherFocusReason); });
    }
    QString ToolTipText() const { return this->toolTip(); }
    void SetToolTipText(const QString& t) { this->setToolTip(t); }

    int Left() const { return PixelsToTwips(this->x()); }
    int Top() const { return PixelsToTwips(this->y()); }
    int Width() const { return PixelsToTwips(this->width()); }
    int Height() const { return PixelsToTwips(this->height()); }
    void Move(int left, int top, int width = -1, int height = -1) {
        this->move(TwipsToPixels(left), TwipsToPixels(top));
        if (width >= 0 || height >= 0)
            this->resize(width >= 0 ? TwipsToPixels(width) : this->width(),
                         height >= 0 ? TwipsToPixels(height) : this->height());
    }
    void SetLeft(int t) { this->move(TwipsToPixels(t), this->y()); }
    void SetTop(int t) { this->move(this->x(), TwipsToPixels(t)); }
    void SetWidth(int t) { this->resize(TwipsToPixels(t), this->height()); }
    void SetHeight(int t) { this->resize(this->width(), TwipsToPixels(t)); }

    OleColor BackColor() const { return m_back; }
    void SetBackColor(OleColor c) {
        m_back = c;
        QPalette p = this->palette();
        p.setColor(QPalette::Base, ToQColor(c));
        p.setColor(QPalette::Window, ToQColor(c));
        p.setColor(QPalette::Button, ToQColor(c));
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }
    OleColor ForeColor() const { return m_fore; }
    void SetForeColor(OleColor c) {
        m_fore = c;
        QPalette p = this->palette();
        p.setColor(QPalette::Text, ToQColor(c));
        p.setColor(QPalette::WindowText, ToQColor(c));
        p.setColor(QPalette::ButtonText, ToQColor(c));
        this->setPalette(p);
    }
    // The font properties are the ones code gave; the text may show in a smaller size that fits (TextFit.h).
    QString FontName() const { return DesignFont(*this).family(); }
    void SetFontName(const QString& n) {
        changeFont([&](QFont& f) { f.setFamily(n); });
    }
    double FontSize() const { return DesignFont(*this).pointSizeF(); }
    void SetFontSize(double s) {
        changeFont([&](QFont& f) { f.setPointSizeF(s); });
    }
    bool FontBold() const { return DesignFont(*this).bold(); }
    void SetFontBold(bool b) {
        changeFont([&](QFont& f) { f.setBold(b); });
    }
    bool FontItalic() const { return DesignFont(*this).italic(); }
    void SetFontItalic(bool b) {
        changeFont([&](QFont& f) { f.setItalic(b); });
    }
    bool FontUnderline() const { return DesignFont(*this).underline(); }
    void SetFontUnderline(bool b) {
        changeFont([&](QFont& f) { f.setUnderline(b); });
    }

protected:
    bool event(QEvent* e) override {
        if (RouteInputEvent(*this, this, this, e)) return true;
        if (e->type() == QEvent::Show) FitText(*this);
        return Base::event(e);
    }

private:
    template <class Change> void changeFont(Change change) {
        QFont f = DesignFont(*this);
        change(f);
        SetDesignFont(*this, f);
    }
    OleColor m_back = vbWindowBackground;
    OleColor m_fore = vbWindowText;
};

// A control over a Qt item view: the mouse reaches the view's viewport, and from there MouseDown,
// MouseUp, MouseMove and DblClick.
template <class Base> class ViewControl : public Control<Base> {
public:
    using Control<Base>::Control;

protected:
    bool viewportEvent(QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            RouteInputEvent(*this, this, this->viewport(), e);
            break;
        default:
            break;
        }
        return Base::viewportEvent(e);
    }
};

// A list's Click: a click on an item, and an arrow key that moves the current item; none while silent
// is non-zero (code changing the list). events and silent belong to the list.
void ConnectListClicks(QListWidget* list, ControlEvents& events, const int& silent);

// Creates a control as a child of parent, named and placed in twips.
template <class C>
C* MakeControl(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    C* c = new C(parent);
    c->setObjectName(name);
    c->Move(left, top, width, height);
    return c;
}

class Label : public Control<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) {
        setText(c);
        if (isVisible()) FitText(*this);
    }
    // 0 left, 1 right, 2 centre
    void SetAlignment(int a);
    void SetAutoSize(bool on);
};

class TextBox : public Control<QWidget> {
public:
    explicit TextBox(QWidget* parent = nullptr, bool multiLine = false);
    bool MultiLine() const { return m_multi != nullptr; }
    // Text with CR LF between lines (multi-line boxes).
    QString Text() const;
    void SetText(const QString& t); // fires Change
    // Adds t at the end without rebuilding the box, so a box fed line by line grows in linear time;
    // a multi-line box then keeps at most maxLines lines (0: no bound), dropping the oldest first.
    void AppendText(const QString& t, int maxLines = 0);
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int len);
    QString SelText() const;
    void SetSelText(const QString& t);
    bool Locked() const;
    void SetLocked(bool on);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n);
    void SetPasswordChar(const QString& c);
    // 0 left, 1 right, 2 centre
    void SetAlignment(int a);
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainEdit() const { return m_multi; }
    // The up-down control whose buddy this box is, if any.
    const UpDown* Stepper() const { return m_stepper; }
    Event Change;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* editor() const;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    int m_maxLength = 0;
    int m_silent = 0;
    QPointer<UpDown> m_stepper;
    friend class UpDown;
};

class CommandButton : public Control<QPushButton> {
public:
    explicit CommandButton(QWidget* parent = nullptr);
    QString Caption() const { return ButtonCaption(*this); }
    void SetCaption(const QString& c) { SetButtonCaption(*this, c); }
    // The button Enter clicks anywhere on the form (Default) and the one Escape clicks (Cancel).
    bool Default() const { return m_default; }
    void SetDefault(bool on) { m_default = on; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on) { m_cancel = on; }
    // Setting Value True clicks the button.
    void SetValue(bool on) {
        if (on) DoClick();
    }
    void DoClick();

protected:
    bool event(QEvent* e) override;

private:
    bool m_default = false;
    bool m_cancel = false;
};

enum CheckValues { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent = nullptr);
    QString Caption() const { return ButtonCaption(*this); }
    void SetCaption(const QString& c) { SetButtonCaption(*this, c); }
    int Value() const;
    void SetValue(int v); // fires Click when it changes

private:
    int m_silent = 0;
};

class OptionButton : public Control<QRadioButton> {
public:
    explicit OptionButton(QWidget* parent = nullptr);
    QString Caption() const { return ButtonCaption(*this); }
    void SetCaption(const QString& c) { SetButtonCaption(*this, c); }
    bool Value() const { return isChecked(); }
    void SetValue(bool v); // True fires Click (also when it was set already)

private:
    int m_silent = 0;
};

class Frame : public Control<QGroupBox> {
public:
    explicit Frame(QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
};

// A picture box: its Picture drawn at the top left; with AutoSize it takes the picture's size plus its
// border. BorderStyle 0 (the default here) has no border, 1 a sunken border of 2 pixels on each side.
class PictureBox : public Control<QLabel> {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    vb::Picture Picture() const { return m_picture; }
    void SetPicture(const vb::Picture& picture);
    // SetPicture(vb::LoadPicture(path)): raises as LoadPicture does, keeping the picture shown.
    void LoadPicture(const QString& path);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int style);

private:
    void fitPicture();
    vb::Picture m_picture;
    bool m_autoSize = false;
    int m_borderStyle = 0;
};

enum ComboStyles { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control<QComboBox> {
public:
    explicit ComboBox(QWidget* parent = nullptr, int style = vbComboDropdown);
    int Style() const { return m_style; }
    QString Text() const;
    void SetText(const QString& t); // editable boxes: the edit text (fires Change); lists: picks a match
    void AddItem(const QString& item, int index = -1);
    // Adds items at the end in one step, as AddItem would one by one (a sorted list sorts each in).
    void AddItems(const QStringList& items);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index); // fires Click
    QVariant ItemData(int index) const { return itemData(index); }
    void SetItemData(int index, const QVariant& v) { setItemData(index, v); }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool on) { m_sorted = on; }
    Event Change, DropDown;

private:
    int m_style;
    bool m_sorted = false;
    int m_silent = 0;
};

class ListBox : public ViewControl<QListWidget> {
public:
    explicit ListBox(QWidget* parent = nullptr);
    void AddItem(const QString& item, int index = -1);
    // Adds items at the end in one step, as AddItem would one by one (a sorted list sorts each in).
    void AddItems(const QStringList& items);
    void RemoveItem(int index);
    // Moves the current entry by places (its tick and item data with it) and keeps it current; false,
    // with nothing moved, when there is no current entry or it would leave the list.
    bool MoveCurrent(int by);
    void Clear();
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index); // fires Click
    QString Text() const;         // the current item's text
    // In the check-box style, Selected is an entry's tick (independent of the current entry).
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    int SelCount() const;
    // 0 standard, 1 a check box in front of every entry (set before adding entries).
    int Style() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    // 0 none, 1 simple, 2 extended
    void SetMultiSelect(int mode);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool on) { m_sorted = on; }
    QVariant ItemData(int index) const;
    void SetItemData(int index, const QVariant& v);
    // Where the last AddItem put its item (a sorted list places it by its text); -1 before any.
    int NewIndex() const { return m_newIndex; }
    int TopIndex() const;
    void SetTopIndex(int index);

private:
    bool m_sorted = false;
    int m_silent = 0;
    int m_newIndex = -1;
    int m_style = 0;
};

// The item of a list (a list box or a file list) under a point given in twips relative to the list's
// client area; -1 when the point is over no item. The list does not scroll.
int ItemFromPoint(const QListWidget& list, float X, float Y);

class Timer : public QTimer {
public:
    explicit Timer(QObject* parent = nullptr);
    int Interval() const { return interval(); }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    Event TimerEvent; // the Timer event

private:
    bool m_enabled = false;
};

// A pair of arrows that steps a value, optionally written into a buddy text box.
class UpDown : public Control<QWidget> {
public:
    explicit UpDown(QWidget* parent = nullptr);
    int Value() const { return m_value; }
    void SetValue(int v); // clamps to Min..Max, updates the buddy, fires Change
    int Min = 0, Max = 10, Increment = 1;
    bool Wrap = false;
    void SetBuddy(TextBox* buddy);
    void Up();
    void Down();
    Event Change;

private:
    int m_value = 0;
    TextBox* m_buddy = nullptr;
};

// The tabbed-dialog control: Tab is the shown tab (setting it fires Click with the previous tab).
class TabControl : public Control<QTabWidget> {
public:
    explicit TabControl(QWidget* parent = nullptr);
    // Adds a tab with its caption; returns the page that holds the tab's controls.
    QWidget* AddTab(const QString& caption);
    QWidget* Page(int index) const { return widget(index); }
    int Tab() const { return currentIndex(); }
    void SetTab(int index);
    int Tabs() const { return count(); }
    QString TabCaption(int index) const { return tabText(index); }
    void SetTabCaption(int index, const QString& c) { setTabText(index, c); }
    bool TabEnabled(int index) const { return isTabEnabled(index); }
    void SetTabEnabled(int index, bool on) { setTabEnabled(index, on); }
    // A hidden tab keeps its index; hiding the shown tab shows the next visible one.
    bool TabVisible(int index) const { return isTabVisible(index); }
    void SetTabVisible(int index, bool on) {
        FromCode([&] { setTabVisible(index, on); });
    }
    std::function<void(int PreviousTab)> TabClick;

private:
    int m_previous = 0;
};

} // namespace vb
