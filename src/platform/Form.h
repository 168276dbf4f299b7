// Forms: every window of the program is a Form named as the program names it. Forms other than the
// editor window have one default instance, created (and loaded) on first use and released by Unload.
// The loaded forms are kept in load order, as the runtime's Forms collection.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

namespace vb {

enum FormShowMode { vbModeless = 0, vbModal = 1 };
enum QueryUnloadMode {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4
};
enum WindowStates { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum StartUpPositions { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2 };
enum FormBorderStyles {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5
};

class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return m_name; }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Runs Form_Load once; the default-instance accessor and the creators of editor windows call it.
    void LoadForm();
    bool IsLoaded() const { return m_loaded && !m_unloaded; }

    // Modeless: shows and returns (an owner keeps it usable while the owner is modal). Modal: returns when
    // the form is hidden or unloaded; in tests a queued modal script runs instead of waiting (see
    // QueueModalScript).
    void Show(int modal = vbModeless, QWidget* owner = nullptr);
    void Hide();
    bool Visible() const { return isVisible(); }
    void SetFocus();

    // Placement in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    int ScaleWidth() const;
    int ScaleHeight() const;
    int WindowState() const;
    void SetWindowState(int state);
    // Centres the form on the screen (StartUpPosition 2).
    void CenterOnScreen();

    // The border: tool windows (4, 5) have a small title bar and no task-bar button; a fixed border (1, 3,
    // 4) keeps the size that code gives (SetWidth, SetHeight, Move). Forms start sizable (2).
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int style);
    // Stays above all other windows.
    bool TopMost() const;
    void SetTopMost(bool on);

    // With KeyPreview set the form sees every key of its controls first (Form_KeyDown, Form_KeyPress).
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on);

    // The area that holds the form's controls, positioned in twips as the form lays them out.
    QWidget* Client() const { return m_client; }

    // Events, in the runtime's shape. Set Cancel non-zero to keep the form.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
        Q_UNUSED(Cancel)
        Q_UNUSED(UnloadMode)
    }
    virtual void Form_Unload(int& Cancel) { Q_UNUSED(Cancel) }
    virtual void Form_KeyDown(int& KeyCode, int Shift) {
        Q_UNUSED(KeyCode)
        Q_UNUSED(Shift)
    }
    virtual void Form_KeyPress(int& KeyAscii) { Q_UNUSED(KeyAscii) }
    virtual void Form_KeyUp(int& KeyCode, int Shift) {
        Q_UNUSED(KeyCode)
        Q_UNUSED(Shift)
    }

    // Called when the form is released; the default-instance holder forgets it here.
    std::function<void()> onReleased;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Enter clicks the form's Default button, Escape its Cancel button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend bool Unload(Form* form, int mode);
    void resizeFromCode(int w, int h);
    static bool isFixedBorder(int style);
    void setWindowFlagsKeepingShown(Qt::WindowFlags flags);
    int m_borderStyle = vbSizable;
    QString m_name;
    QWidget* m_client;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_keyPreview = false;
    bool m_inModal = false;
    const QEvent* m_previewEvent = nullptr;
    QPointer<QWidget> m_previewTarget;
};

// Unloads a form: QueryUnload and Unload events, then it leaves the Forms collection, hides and is
// released. False when an event cancelled. Null is ignored.
bool Unload(Form* form, int mode = vbFormCode);

// Whether code waits on the user in an event loop of its own: a modal window (a message box, a dialog) or
// a pop-up menu is open. That code runs on once it closes, on the windows it was given: whatever would
// unload them (an end of the program, another request) waits until then.
bool WaitsOnUser();

// The loaded forms in load order.
QList<Form*> Forms();
// The first loaded form of that name (compared without regard to case), or null.
Form* FindForm(const QString& name);

// Tests: the next modal Show of the named form runs script (which sets controls and clicks buttons).
// A modal Show with no script queued, while dialogs are scripted, records the name and returns at once.
void QueueModalScript(const QString& formName, std::function<void(Form&)> script);
QStringList& ModalShowsWithoutScript();
void ClearModalScripts();

// The default instance of a form class: created and loaded on first use, forgotten when unloaded.
template <class T> class DefaultInstance {
public:
    static T& instance() {
        if (!s_form) {
            T* f = new T();
            s_form = f;
            f->onReleased = [] { s_form = nullptr; };
            f->LoadForm();
        }
        return *s_form;
    }
    static bool HasInstance() { return s_form != nullptr; }
    static T* existing() { return s_form; }
    static void UnloadDefault() {
        if (s_form) Unload(s_form);
    }

private:
    static inline T* s_form = nullptr;
};

} // namespace vb
