// Where the caret stands when a trigger key arrives: the context code that selects the completion
// provider, and on the way the word that matters (gContextWord), the dotted word before the caret
// and, for .NET code, the imported namespaces.
//
// The editor window's routines of the same names forward here with its source view's text and caret:
//     qint16 frmEdit::GetContext(qint32 position, qint16 key) {
//         return mdlContext::GetContext(vb::TextPieces(*txtEdit), txtEdit->SelStart(), position, key,
//                                       *m_intel);
//     }
// The routines read the text only around the places they look at (vb::TextPieces), so a key typed into a
// large page does not have its whole text made; a QString reads as itself.
//
// Positions follow the source view: selStart is the number of characters before the caret (a line
// break counts two), position arguments are the caret positions the callers pass, and the text
// positions handed between the routines (script start, line start) are 1-based, 0 meaning none.
//
// Context codes:
//   1 nothing offered: in a string or comment, in a quoted attribute value, "=" then space in a tag,
//     ":" after a tag name other than "asp", a .NET code file at a position below 2
//   2 HTML text (also any other position below 2)      3 inside an HTML tag
//   4 server script after an open "<%"                  5 inside a tag whose name begins with "asp"
//   6 .NET code                                         7 inside an ASP.NET directive, after its name
//   8 right after "<%@"                                 9 after the import keyword and a space
//
// Searches are bounded: a tag is looked for among the text after the last 256 ">" characters before
// the caret (and within the last 1,048,576 characters), a dotted word within the run of word
// characters that ends at the caret, a server-script block by the nearest "<%" or "%>". Script tags
// and server-script blocks are found through the places of the word "script" and of "%" in the text:
// the editor window keeps them for its text between keys (TextPlaces), so that a key does not search
// the page before the caret again.
#pragma once

#include "platform/TextPieces.h"

#include <QString>
#include <limits>
#include <span>
#include <vector>

class clsIntellisenseMain;

namespace mdlContext {

using Text = vb::TextPieces;

// The places of the word "script" (any case) and of "%" in one text, found as far as the routines
// needed and kept while the text before them stays as it was.
class TextPlaces {
public:
    // A place as kept: 32 bits, half the room of a position, as a page has many. A text longer than a
    // place reaches has none kept (Holds is false): nothing is listed or searched for it, SearchedTo
    // stays 0, and the routines below search such a text themselves.
    using Place = quint32;
    static bool Holds(const Text& text) {
        return text.size() <= qsizetype(std::numeric_limits<Place>::max());
    }
    // The text changed from position `unchangedUpTo` on: what was found before it stays.
    void Follow(qsizetype unchangedUpTo);
    // The text became `text` by one change: what was [start, start + removed) is now [start, start +
    // inserted), the rest as it was. The places after the change move with it and those it touched are
    // looked for again around it, so that what was searched stays searched at the cost of the change.
    void Follow(const Text& text, qsizetype start, qsizetype removed, qsizetype inserted);
    // The text became `text` by one change of many stretches (ascending, not overlapping): each stretch
    // now at [start, start + inserted) was `removed` long. The places move with them in one walk, and
    // only the text around each stretch is searched; a text not searched to its end before is searched
    // again from the first stretch on.
    struct Rewrite {
        qsizetype start = 0, removed = 0, inserted = 0;
    };
    void Follow(const Text& text, const std::vector<Rewrite>& rewrites);
    // How far the text has been searched: every place before this is listed.
    qsizetype SearchedTo() const { return m_scannedTo; }
    // The places (0-based, ascending) of every "script" that ends at or before `end` in text, and of
    // every "%" before `end`; text is the one these places were found in (changed only as Follow was
    // told). Either list may go on beyond `end`.
    const std::vector<Place>& Words(const Text& text, qsizetype end);
    const std::vector<Place>& Percents(const Text& text, qsizetype end);
    // The same, of the places before `end` only: asked near the last change, as a key's routines ask,
    // the places after it need not be moved first.
    std::span<const Place> WordsBefore(const Text& text, qsizetype end);
    std::span<const Place> PercentsBefore(const Text& text, qsizetype end);

private:
    // Places in ascending order; those from gapAt on lie `shift` further on than they read, so that
    // changes typed in one place move none of the places after them until the list is read whole. What
    // they read is counted modulo 2^32 (it may lie before 0): the place itself always reaches.
    struct Places {
        std::vector<Place> at;
        size_t gapAt = 0;
        Place shift = 0;
        qsizetype operator[](size_t i) const { return qsizetype(i >= gapAt ? Place(at[i] + shift) : at[i]); }
        size_t size() const { return at.size(); }
        // The first place from index lo on at or after pos (after, with `after`).
        size_t firstFrom(size_t lo, qsizetype pos, bool after) const;
        void moveGap(size_t to); // the places before `to` read as they are
        const std::vector<Place>& exact() {
            moveGap(at.size());
            return at;
        }
        // Every place before pos, read as they are.
        std::span<const Place> before(qsizetype pos) {
            moveGap(firstFrom(0, pos, false));
            return std::span<const Place>(at.data(), gapAt);
        }
        // The places [first, last) become `found`, those after them move by `moved`.
        void replace(size_t first, size_t last, const std::vector<Place>& found, qsizetype moved);
    };
    void scan(const Text& text, qsizetype end);
    Places m_words, m_percents;
    qsizetype m_scannedTo = 0; // every word that ends and every "%" that lies before this is listed
};

// While it lives, the routines below find the script tags and server-script blocks of `text` through
// `places`.
class UseTextPlaces {
public:
    UseTextPlaces(TextPlaces& places, const Text& text);
    ~UseTextPlaces();
    UseTextPlaces(const UseTextPlaces&) = delete;
    UseTextPlaces& operator=(const UseTextPlaces&) = delete;

private:
    TextPlaces* m_previousPlaces;
    const void* m_previousText;
};

// The context code for a trigger key at caret position `position`. Reads the dispatcher's switches
// and may set gContextWord, intel.strPrevStatement and the namespace list.
qint16 GetContext(const Text& text, qint32 selStart, qint32 position, qint16 key, clsIntellisenseMain& intel);

// Compiles the patterns the context routines search with, ahead of the first key that needs them.
void PreparePatterns();

// Sets intel.strPrevStatement to the dotted word that ends at the caret and gContextWord to its last
// part; in server script (intel.currentContext 4) an option variable name becomes its object type
// (the recordset variable "ADODB.Recordset", ...).
void GetPreviousStatement(const Text& text, qint32 selStart, clsIntellisenseMain& intel);

// True when the caret stands in an open tag; gContextWord := its name ("" when False).
bool GetTagName(const Text& text, qint32 selStart);

// True when the characters at 1-based positions start..end leave a double-quoted string open, or
// meet a single quote (a comment) outside one. A start of 0 counts as 1.
bool IsInStringOrComment(const Text& text, qint32 start, qint32 end);

// The 1-based position just after the open script tag the caret stands in, 0 when none.
qint32 CheckInScriptTag(const Text& text, qint32 selStart, qint32 position);

// 6 in .NET code inside a page (a "<%#" block or a script tag), 1 in a string or comment there, -1
// when not in inline .NET code.
qint16 CheckDotNetInlineContext(const Text& text, qint32 selStart, qint32 position, qint16 key,
                                clsIntellisenseMain& intel);

// For the open server-script block at 1-based scriptStart: 8 right after "<%@", 7 after a directive
// name, 1 in a string or without a name, -1 when the block is no directive.
qint16 CheckDotNetDirectiveContext(const Text& text, qint32 selStart, qint32 scriptStart, qint32 position);

// True when a directive name follows the "<%@" at scriptStart; gContextWord := the name.
bool GetDirectiveName(const Text& text, qint32 selStart, qint32 scriptStart);

// For the variable named gContextWord, its declared type (gContextWord := the type, True), "Object"
// for a declaration without As, or gContextWord unchanged when it is not declared.
bool GetVariableType(const Text& text, qint32 selStart, clsIntellisenseMain& intel);

// Refill the dispatcher's namespace list from the import lines of a code file, or from the import
// directives of a page, before the caret.
void GetNameSpaces(const Text& text, qint32 selStart, clsIntellisenseMain& intel);
void GetInlineNameSpaces(const Text& text, qint32 selStart, clsIntellisenseMain& intel);

} // namespace mdlContext
