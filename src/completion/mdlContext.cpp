#include "completion/mdlContext.h"

#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "platform/RegExp.h"
#include "shell/Options.h"

#include <algorithm>

namespace mdlContext {

namespace {

// An open tag that runs to the end: tag name, then blanks, inline script blocks, plain characters and
// complete quoted values.
const QString kOpenTag = QStringLiteral(R"(<[a-z:]+(\s|<%.*?%>|[^\"\'><\s]|\"[^\"]*\"|\'[^\']*\')*$)");
// An open tag whose last attribute value has an opening quote and no closing one.
const QString kOpenValue =
    QStringLiteral(R"(<[a-z:]+(<%.*?%>|[^\"\'><]|\"[^\"]*\"|\'[^\']*\')+\s*(\"[^\"]*|\'[^\']*)$)");
const QString kStatement = QStringLiteral(R"([a-z_]+[a-z0-9_\.]*$)");
const QString kIdentifier = QStringLiteral(R"([a-z_]+[a-z0-9_]*$)");
const QString kDirectiveName = QStringLiteral(R"(\s*[a-z]+)");
const QString kScriptTag = QStringLiteral(R"(<script([^\"\'><]|\"[^\"]*\"|\'[^\']*\')*\s*>)");
const QString kScriptEnd = QStringLiteral(R"(</script\s*>)");
const QString kImportDirective =
    QStringLiteral(R"(<%@\s*import\s+namespace\s*=\s*(\"[\w\.]+\"|\'[\w\.]+\')\s*%>)");
const QString kImportDirectiveHead = QStringLiteral(R"(^<%@\s*import\s+namespace\s*=\s*(\"|\'))");
const QString kImportDirectiveTail = QStringLiteral(R"((\"|\')\s*%>$)");
const QString kProcedureHeader = QStringLiteral(R"([\r\n][\t ]*?([a-z]+[\t ]+)*?(function|sub)\s)");
const QString kLocalDeclaration = QStringLiteral(R"([\r\n][\t ]*dim[\t ]+([a-z0-9_ \s]+,[ \s]*)*)");
const QString kDeclaration =
    QStringLiteral(R"([\r\n][\t ]*(dim|private|public)[\t ]+([a-z0-9_ \s]+,[ \s]*)*)");
const QString kAsClause = QStringLiteral(R"(^[^\'\r\n]*?[\t ]+as([\t ]+new)?[\t ]+[a-z0-9_]+)");
const QString kTypeName = QStringLiteral(R"([a-z0-9_]+$)");

// How far back a tag's opening is looked for: no tag holds this many ">" in its values and inline
// blocks, nor is it this long.
constexpr int kTagWindowGreaterThans = 256;
constexpr qsizetype kTagWindowChars = qsizetype(1) << 20;

vb::RegExp scriptRegExp(const QString& pattern) {
    vb::RegExp re;
    re.Pattern = pattern;
    re.IgnoreCase = true;
    re.Global = true;
    return re;
}

// The text before the caret.
QStringView beforeCaret(const QString& text, qint32 selStart) {
    return QStringView(text).left(std::clamp<qsizetype>(selStart, 0, text.size()));
}

// 1-based position of the last line feed in view, 0 when none.
qint32 lastLineFeed(QStringView view) {
    return qint32(view.lastIndexOf(u'\n') + 1);
}

// 1-based position of the last opener in view when no closer begins after it, else 0. Looks back
// only as far as the nearer of the two.
qint32 lastOpenerAfterCloser(QStringView view, QStringView opener, QStringView closer) {
    for (qsizetype j = view.size() - 1; j >= 0; --j) {
        const QChar c = view[j];
        if (c == closer[0] && view.sliced(j).startsWith(closer)) return 0;
        if (c == opener[0] && view.sliced(j).startsWith(opener)) return qint32(j + 1);
    }
    return 0;
}

// Where a search for the tag the caret is in starts (see kTagWindowGreaterThans).
qsizetype tagWindowStart(QStringView pre) {
    const qsizetype floor = std::max<qsizetype>(0, pre.size() - kTagWindowChars);
    int seen = 0;
    for (qsizetype i = pre.size() - 1; i >= floor; --i)
        if (pre[i] == u'>' && ++seen == kTagWindowGreaterThans) return i + 1;
    return floor;
}

// A character that the dotted-word pattern can take (a superset, so the run it bounds holds every
// match that ends at the caret).
bool isStatementChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

bool isTagNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u':';
}

// The last script tag before the caret: its 0-based index and length, or -1.
qsizetype lastScriptTag(QStringView view, qsizetype* length) {
    const vb::RegExp re = scriptRegExp(kScriptTag);
    for (qsizetype j = view.lastIndexOf(u'<'); j >= 0; j = j > 0 ? view.left(j).lastIndexOf(u'<') : -1) {
        if (!view.sliced(j).startsWith(u"<script", Qt::CaseInsensitive)) continue;
        const vb::Match m = re.MatchAt(view, j);
        if (m.FirstIndex >= 0) {
            *length = m.Length;
            return j;
        }
    }
    return -1;
}

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The end (0-based, exclusive) of the last procedure header in view, given that one exists. Headers
// start at a line break, so the search goes back line by line.
qsizetype lastProcedureHeaderEnd(QStringView view, const vb::RegExp& header) {
    for (qsizetype c = view.size() - 1; c >= 0; --c) {
        if (!isLineBreak(view[c])) continue;
        const vb::Match m = header.MatchAt(view, c);
        if (m.FirstIndex >= 0) return m.FirstIndex + m.Length;
    }
    return 0;
}

// The type that the As clause after a declaration gives, from index `from` of view on.
bool readAsClause(QStringView view, qsizetype from) {
    const vb::Match as = scriptRegExp(kAsClause).FirstMatch(view.sliced(std::min(from, view.size())));
    if (as.FirstIndex < 0) return false;
    const vb::Match type = scriptRegExp(kTypeName).FirstMatch(as.Value);
    if (type.FirstIndex < 0) return false;
    gContextWord = type.Value;
    return true;
}

} // namespace

bool IsInStringOrComment(const QString& text, qint32 start, qint32 end) {
    bool inString = false;
    const qsizetype last = std::min<qsizetype>(end, text.size());
    for (qsizetype i = std::max(start, 1); i <= last; ++i) {
        const QChar c = text[i - 1];
        if (c == u'"')
            inString = !inString;
        else if (c == u'\'' && !inString)
            return true;
    }
    return inString;
}

void GetPreviousStatement(const QString& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.strPrevStatement.clear();
    gContextWord.clear();
    if (selStart < 2) return;
    const QStringView pre = beforeCaret(text, selStart);
    qsizetype from = pre.size();
    while (from > 0 && isStatementChar(pre[from - 1]))
        --from;
    const vb::Match statement = scriptRegExp(kStatement).FirstMatch(pre.sliced(from));
    if (statement.FirstIndex >= 0) intel.strPrevStatement = statement.Value;
    const vb::Match word = scriptRegExp(kIdentifier).FirstMatch(intel.strPrevStatement);
    if (word.FirstIndex >= 0) gContextWord = word.Value;
    if (intel.currentContext != 4 || gContextWord.isEmpty()) return;
    const struct {
        const QString& name;
        const char16_t* type;
    } objects[] = {
        {gRsVarName, u"ADODB.Recordset"},
        {gFsoVarName, u"Scripting.FileSystemObject"},
        {gConnVarName, u"ADODB.Connection"},
        {gCdoVarName, u"CDONTS.NewMail"},
    };
    for (const auto& o : objects) {
        if (gContextWord.compare(o.name, Qt::CaseInsensitive) == 0) {
            gContextWord = QString::fromUtf16(o.type);
            return;
        }
    }
}

bool GetTagName(const QString& text, qint32 selStart) {
    gContextWord.clear();
    if (selStart < 2) return false;
    const QStringView pre = beforeCaret(text, selStart);
    const qsizetype from = tagWindowStart(pre);
    const vb::Match m = scriptRegExp(kOpenTag).FirstMatch(pre.sliced(from));
    if (m.FirstIndex < 0) return false;
    const qsizetype nameStart = from + m.FirstIndex + 1;
    qsizetype nameEnd = nameStart;
    while (nameEnd < pre.size() && isTagNameChar(pre[nameEnd]))
        ++nameEnd;
    gContextWord = pre.sliced(nameStart, nameEnd - nameStart).toString();
    return true;
}

qint32 CheckInScriptTag(const QString& text, qint32 selStart, qint32 position) {
    const QStringView pre = beforeCaret(text, selStart);
    qsizetype length = 0;
    const qsizetype tag = lastScriptTag(pre, &length);
    if (tag < 0) return 0;
    const qint32 after = qint32(tag + length + 1);
    const qsizetype end = std::min<qsizetype>(position, text.size());
    if (end < after) return after;
    const QStringView region = QStringView(text).sliced(after - 1, end - after + 1);
    for (const vb::Match& m : scriptRegExp(kScriptEnd).Execute(region)) {
        const qint32 endTag = qint32(after + m.FirstIndex);
        const qint32 lineFeed = qint32(QStringView(text).left(endTag).lastIndexOf(u'\n') + 1);
        if (!IsInStringOrComment(text, lineFeed, endTag)) return 0;
    }
    return after;
}

qint16 CheckDotNetInlineContext(const QString& text, qint32 selStart, qint32 position, qint16 key,
                                clsIntellisenseMain& intel) {
    const QStringView pre = beforeCaret(text, selStart);
    qint32 start = lastOpenerAfterCloser(pre, u"<%#", u"%>");
    if (start == 0) {
        start = CheckInScriptTag(text, selStart, position);
        if (start == 0) return -1;
    }
    const qint32 scanStart = std::max(lastLineFeed(pre), start);
    if (IsInStringOrComment(text, scanStart, position)) return 1;
    GetPreviousStatement(text, selStart, intel);
    if (key == Intellisense::keySpace && gContextWord.toLower() == QStringLiteral("as"))
        GetInlineNameSpaces(text, selStart, intel);
    else if (key == Intellisense::keyDot)
        GetVariableType(text, selStart, intel);
    return 6;
}

bool GetDirectiveName(const QString& text, qint32 selStart, qint32 scriptStart) {
    if (selStart <= 3) return false;
    const QStringView pre = beforeCaret(text, selStart);
    const QStringView region = pre.sliced(std::clamp<qsizetype>(scriptStart + 2, 0, pre.size()));
    const vb::Match m = scriptRegExp(kDirectiveName).FirstMatch(region);
    if (m.FirstIndex < 0) return false;
    // Blanks around the name, tabs and line breaks included, are not part of it.
    gContextWord = m.Value.trimmed();
    return !gContextWord.isEmpty();
}

qint16 CheckDotNetDirectiveContext(const QString& text, qint32 selStart, qint32 scriptStart, qint32 position,
                                   clsIntellisenseMain& /*intel*/) {
    const QStringView pre = beforeCaret(text, selStart);
    if (scriptStart < 1 || scriptStart > pre.size()) return -1;
    // The last "<%@" before the caret must begin at scriptStart.
    if (!pre.sliced(scriptStart - 1).startsWith(u"<%@") || pre.sliced(scriptStart).contains(u"<%@"))
        return -1;
    if (selStart == scriptStart + 2) return 8;
    if (IsInStringOrComment(text, scriptStart, position)) return 1;
    return GetDirectiveName(text, selStart, scriptStart) ? 7 : 1;
}

bool GetVariableType(const QString& text, qint32 selStart, clsIntellisenseMain& intel) {
    if (gContextWord.isEmpty()) return false;
    QStringView searched = beforeCaret(text, selStart);
    if (intel.aspDotNetTpsInl_On) {
        qsizetype length = 0;
        const qsizetype tag = lastScriptTag(searched, &length);
        if (tag < 0) return false;
        searched = searched.sliced(tag + length);
    }
    const QString name = vb::RegExp::Escape(gContextWord);
    const vb::RegExp header = scriptRegExp(kProcedureHeader);
    const vb::Match first = header.FirstMatch(searched);
    qsizetype firstEnd = -1;
    if (first.FirstIndex >= 0) {
        firstEnd = first.FirstIndex + first.Length;
        const QStringView procedure = searched.sliced(lastProcedureHeaderEnd(searched, header));
        const vb::Match local =
            scriptRegExp(kLocalDeclaration + name + QStringLiteral("[, ]")).FirstMatch(procedure);
        if (local.FirstIndex >= 0) {
            gContextWord = QStringLiteral("Object");
            return readAsClause(procedure, local.FirstIndex + local.Length - 1);
        }
    }
    const QStringView declarations = firstEnd >= 0 ? searched.left(firstEnd) : searched;
    const vb::Match declaration =
        scriptRegExp(kDeclaration + name + QStringLiteral(R"([,\s])")).FirstMatch(declarations);
    if (declaration.FirstIndex < 0) return false;
    gContextWord = QStringLiteral("Object");
    return readAsClause(declarations, declaration.FirstIndex + declaration.Length - 1);
}

void GetNameSpaces(const QString& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.ResetNameSpaces();
    // A line break in front, so that an import on the first line counts.
    const QString searched = QStringLiteral("\r\n") + beforeCaret(text, selStart).toString();
    const vb::RegExp imports = scriptRegExp(QStringLiteral(R"([\r\n]\s*)") + intel.GetNspImportDir() +
                                            QStringLiteral(R"(\s+[a-z]+[a-z0-9_\.]+)"));
    for (const vb::Match& m : imports.Execute(searched)) {
        // The namespace follows the last blank (a tab after the keyword counts as one).
        qsizetype i = m.Value.size();
        while (i > 0 && !m.Value[i - 1].isSpace())
            --i;
        intel.AddNameSpace(m.Value.mid(i));
    }
}

void GetInlineNameSpaces(const QString& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.ResetNameSpaces();
    const QString searched = QStringLiteral("\r\n") + beforeCaret(text, selStart).toString();
    const vb::RegExp head = scriptRegExp(kImportDirectiveHead);
    const vb::RegExp tail = scriptRegExp(kImportDirectiveTail);
    for (const vb::Match& m : scriptRegExp(kImportDirective).Execute(searched))
        intel.AddNameSpace(tail.Replace(head.Replace(m.Value, QString()), QString()));
}

qint16 GetContext(const QString& text, qint32 selStart, qint32 position, qint16 key,
                  clsIntellisenseMain& intel) {
    const QStringView pre = beforeCaret(text, selStart);
    if (intel.aspDotNetTps_On) {
        if (position < 2) return 1;
        if (IsInStringOrComment(text, lastLineFeed(pre), position)) return 1;
        GetPreviousStatement(text, selStart, intel);
        const QString word = gContextWord.toLower();
        if (word == QStringLiteral("as") && key == Intellisense::keySpace) {
            GetNameSpaces(text, selStart, intel);
            return 6;
        }
        if (key == Intellisense::keySpace && word == intel.GetNspImportDir()) return 9;
        if (key == Intellisense::keyDot) GetVariableType(text, selStart, intel);
        return 6;
    }
    if (position < 2) return 2;
    if (intel.aspDotNetTpsInl_On) {
        const qint16 inline_ = CheckDotNetInlineContext(text, selStart, position, key, intel);
        if (inline_ == 1 || inline_ == 6) return inline_;
    }
    const qint32 scriptStart = lastOpenerAfterCloser(pre, u"<%", u"%>");
    if (scriptStart != 0) {
        if (intel.aspDotNet_On) {
            const qint16 directive =
                CheckDotNetDirectiveContext(text, selStart, scriptStart, position, intel);
            if (directive != -1) return directive;
        }
        qint32 scanStart = lastLineFeed(pre);
        const qsizetype close = pre.sliced(scanStart).lastIndexOf(u"%>");
        if (close >= 0) scanStart += qint32(close) + 1;
        return IsInStringOrComment(text, scanStart, position) ? 1 : 4;
    }
    qint16 context = 2;
    if (scriptRegExp(kOpenValue).Test(pre.sliced(tagWindowStart(pre)))) context = 1;
    if (GetTagName(text, selStart)) {
        const QString word = gContextWord.toLower();
        if (position <= text.size() && text[position - 1] == u'=' && key == Intellisense::keySpace)
            context = 1;
        else if (word != QStringLiteral("asp") && key == Intellisense::keyColon)
            context = 1;
        else if (word.left(3) == QStringLiteral("asp"))
            context = 5;
        else
            context = 3;
    }
    return context;
}

} // namespace mdlContext
