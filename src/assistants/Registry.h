// The one place that says which forms are assistants and how each one opens: one line per form in
// Registry.cpp. frmMain.OpenAssistant(name) looks the name up here; the line is type-checked (only a
// form with a default instance compiles) and needs no self-registering static.
#pragma once

#include "platform/Form.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace Assistants {

// How an assistant is shown: modeless (the user goes on editing, Apply writes over the selection of that
// moment) or modal (it writes where the editor stood when it opened).
enum class Opens : int { Modeless, Modal };
// The window that owns a modal assistant while it is shown.
enum class Owner : int { None, MainFrame };

// What sets an assistant apart from the usual conventions (which the registry walk test checks): Apply
// with no editor window open closes it silently (error 91), Escape and Cancel close it writing nothing.
enum Trait : unsigned {
    kUsual = 0,
    kReportsWithoutEditor = 1, // Apply with no editor window reports and the assistant stays open
    kIgnoresEscape = 2,        // Escape does not close it
    kNoApply = 4,              // it writes from its own controls, not from one Apply (Default) button
    kStaysLoaded = 8, // it lives for the whole run: Exit, Escape, its close box and Apply with no editor
                      // window hide it, only code unloads it
    kNoCancel = 16,   // it has no Cancel or Exit button: Escape and the close box are the ways out
    // Apply is enabled once the user has chosen something: until then it does nothing and the form stays
    kApplyStartsDisabled = 32,
    kEscapeAsks = 64, // Escape presses a button that, with nothing to act on, says so and keeps it open
    // Other flows load it hidden to hand it their choices: an instance left loaded and hidden is
    // unloaded before the user's open, so nothing of those flows reaches the user's page
    kStartsAfresh = 128,
    // Each open is a flow of its own: an instance an earlier flow left loaded, shown or hidden, is
    // unloaded first, so none of that flow's database, statement or mode reaches the new one
    kEachOpenAfresh = 256,
};

struct Entry {
    const char* name;    // the form's name as the program writes it: the key of OpenAssistant
    vb::Form& (*form)(); // its default instance, created and loaded on first use
    Opens opens;         // how it opens when the caller does not say otherwise
    Owner owner = Owner::None;
    unsigned traits = kUsual;
    // A line named after a command rather than a form: the form of another line, set up by this preset
    // once loaded and before it shows (a palette opened in one of its modes).
    void (*preset)() = nullptr;
};

// The default instance of form class F, for the registry's lines.
template <class F> vb::Form& Instance() {
    static_assert(std::is_base_of_v<vb::Form, F> && std::is_base_of_v<vb::DefaultInstance<F>, F>,
                  "an assistant is a form with one default instance");
    return F::instance();
}

// Every registered assistant, grouped by area.
const std::vector<Entry>& Entries();
// The name of the form a line shows: its own name, or for a preset line the name of its form's line.
QString FormName(const Entry& e);
// The line of the named assistant (names compared without regard to case), or null.
const Entry* Find(const QString& name);
// Shows the named assistant as its line says, or the other way when how is given (a form that one
// caller opens modal and another modeless); mainFrame owns it when its line asks for an owner. False
// when no line names it.
bool Open(const QString& name, std::optional<Opens> how, QWidget* mainFrame);

// How one assistant opens another without reaching for the main frame: the frame sets these when it
// loads (so what it knows, test stand-ins included, applies); unset, the registry's lines alone answer.
std::function<void(const QString& name, std::optional<Opens> how)>& FrameOpener();
std::function<bool(const QString& name)>& FrameKnows();
void OpenOther(const QString& name, std::optional<Opens> how = std::nullopt);
// Whether OpenOther opens anything for the name.
bool Has(const QString& name);

} // namespace Assistants
