// The page colours of a BODY tag as the body colour picker and the web-safe palette build them: five
// attribute pieces, one per target, each empty until its target gets a colour; the tag is "<BODY" + the
// pieces in target order + ">" (<BODY bgcolor =#FFFFCC Link=#0000FF>). Also what both dialogs do with the
// tag in the page and on the clipboard.
#pragma once

#include "platform/VbColor.h"

#include <QString>
#include <optional>

class QWidget;
namespace vb {
class Label;
class OptionButton;
class RichTextBox;
class TextBox;
} // namespace vb

namespace BodyColors {

enum Target { Background, Text, Link, Visited, Active };
inline constexpr int kTargets = 5;

class Tag {
public:
    // The target's piece: a blank, its attribute ("bgcolor =#", "Text =#", "Link=#", "Vlink=#",
    // "Alink=#") and the hex, red first. A later colour for the same target replaces it.
    void Set(Target target, const QString& hex);
    // The pieces in target order.
    QString Pieces() const;
    // "<BODY" + the pieces + ">".
    QString Text() const;

private:
    QString m_pieces[kTargets];
};

// The controls with which both dialogs show the five targets, under the names both give them: the option
// buttons that choose the target, each target's caption and hex label, and the four sample boxes (text,
// link, visited, active; the background colours them all).
struct TargetControls {
    vb::OptionButton* optBackground = nullptr;
    vb::OptionButton* optText = nullptr;
    vb::OptionButton* optLinks = nullptr;
    vb::OptionButton* optVisit = nullptr;
    vb::OptionButton* optActive = nullptr;
    vb::Label* lblColor = nullptr; // the background's caption
    vb::Label* lblHex = nullptr;
    vb::Label* lblHeader = nullptr; // "Text"
    vb::Label* lblText = nullptr;
    vb::Label* Label3 = nullptr; // "Link"
    vb::Label* lblLink = nullptr;
    vb::Label* Label6 = nullptr; // "Visited"
    vb::Label* lblVisit = nullptr;
    vb::Label* Label4 = nullptr; // "Active"
    vb::Label* lblActive = nullptr;
    vb::TextBox* txtEdit = nullptr;
    vb::TextBox* txtLink = nullptr;
    vb::TextBox* txtVisit = nullptr;
    vb::TextBox* txtActive = nullptr;

    // The five option buttons, and the five captions with their hex labels under them: the first at left
    // and top, each next one step further. The background's caption is the dialog's own.
    void MakeOptions(QWidget* parent, const char* background, int left, int top, int width, int stepX,
                     int stepY);
    void MakeHexLabels(QWidget* parent, const char* background, int left, int top, int width, int stepX,
                       int stepY);
    // The target whose option is selected; none when no option is.
    std::optional<Target> Selected() const;
    // The target shows the colour: its hex label shows hex; the background colours all four samples,
    // any other target its own sample's text.
    void ShowColor(Target target, vb::OleColor colour, const QString& hex) const;
};
// A bordered, centred label for a colour's hex, and a read-only, centred, bold sample box.
vb::Label* HexLabel(QWidget* parent, const char* name, int left, int top, int width);
vb::TextBox* SampleBox(QWidget* parent, const char* name, const char* text, int left, int top, int width,
                       int height);

// The page's BODY opening tag (outside comments, scripts and the title): its 0-based start and its length
// through the first ">" that stands outside a quoted attribute value. None when the page has none.
struct Span {
    qsizetype at = 0;
    qsizetype length = 0;
};
std::optional<Span> BodyTag(const QString& page);
// The tag with its bgcolor, text, link, vlink and alink attributes (any case) dropped and pieces added
// after its other attributes, which stay as written: "<BODY" + " " + each other attribute + pieces + ">".
QString WithColors(const QString& tag, const QString& pieces);

// Writes text in place of the page's first bare "<BODY>" (any case), in the colour at the caret; false
// when the page has none.
bool ReplaceBareBody(vb::RichTextBox& txt, const QString& text);

// The closing check of both dialogs: true when the clipboard's text begins with "<BODY" (exact case);
// otherwise the message "You haven't changed the colors or hit the 'Apply' button" and false.
bool ClipboardHoldsBodyTag();

} // namespace BodyColors
