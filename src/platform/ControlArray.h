// A control array: controls of one kind under one name, each with its own index ("Label1(3)"), whose
// events reach one set of handlers that are told the element's index. The elements belong to the
// widget they are created on; the array only finds them. A missing element raises 340, loading one
// that exists 360.
#pragma once

#include "platform/Controls.h"
#include "platform/VbError.h"

#include <QPointer>
#include <functional>
#include <map>

namespace vb {

template <class C> class ControlArray {
public:
    explicit ControlArray(QString name) : m_name(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    QString Name() const { return m_name; }

    // Creates element index on parent, placed in twips and named "Name(index)", with its events wired.
    C* Load(int index, QWidget* parent, int left, int top, int width, int height) {
        if (Exists(index)) Raise(errAlreadyLoaded);
        C* c =
            MakeControl<C>(parent, QStringLiteral("%1(%2)").arg(m_name).arg(index), left, top, width, height);
        wire(c, index);
        m_elements[index] = c;
        return c;
    }
    // Removes element index and deletes its control.
    void Unload(int index) {
        C* c = (*this)(index);
        m_elements.erase(index);
        delete c;
    }

    C* operator()(int index) const {
        auto it = m_elements.find(index);
        if (it == m_elements.end() || !it->second)
            Raise(errNoSuchArrayElement,
                  QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return it->second;
    }
    C* operator[](int index) const { return (*this)(index); }
    bool Exists(int index) const {
        auto it = m_elements.find(index);
        return it != m_elements.end() && it->second;
    }
    int Count() const { return static_cast<int>(m_elements.size()); }
    int LBound() const { return m_elements.empty() ? 0 : m_elements.begin()->first; }
    int UBound() const { return m_elements.empty() ? -1 : m_elements.rbegin()->first; }

    std::function<void(int Index)> Click, DblClick, GotFocus, LostFocus, Change;
    std::function<void(int Index, int&KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseDown, MouseUp, MouseMove;

private:
    void wire(C* c, int i) {
        c->Click = [this, i] {
            if (Click) Click(i);
        };
        c->DblClick = [this, i] {
            if (DblClick) DblClick(i);
        };
        c->GotFocus = [this, i] {
            if (GotFocus) GotFocus(i);
        };
        c->LostFocus = [this, i] {
            if (LostFocus) LostFocus(i);
        };
        c->KeyDown = [this, i](int& code, int shift) {
            if (KeyDown) KeyDown(i, code, shift);
        };
        c->KeyUp = [this, i](int& code, int shift) {
            if (KeyUp) KeyUp(i, code, shift);
        };
        c->KeyPress = [this, i](int& ascii) {
            if (KeyPress) KeyPress(i, ascii);
        };
        c->MouseDown = [this, i](int b, int s, float x, float y) {
            if (MouseDown) MouseDown(i, b, s, x, y);
        };
        c->MouseUp = [this, i](int b, int s, float x, float y) {
            if (MouseUp) MouseUp(i, b, s, x, y);
        };
        c->MouseMove = [this, i](int b, int s, float x, float y) {
            if (MouseMove) MouseMove(i, b, s, x, y);
        };
        if constexpr (requires { c->Change = Event(); })
            c->Change = [this, i] {
                if (Change) Change(i);
            };
    }

    QString m_name;
    std::map<int, QPointer<C>> m_elements;
};

} // namespace vb
