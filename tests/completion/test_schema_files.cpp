// The four completion schema files of the program folder's common folder: the shape the completion lists
// are built from (every entry found where the lists look for it, every value list one clean group) and a
// sample of the facts a web developer expects to be offered.
#include "support/TestEnv.h"

#include <QSet>
#include <QtTest>

#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// Bare file names; PathOf puts the folder in front of them. shape_data pairs each name with each
// entry of kChecks, and EveryEntryHasItsType compares against two of these names literally, so
// renaming a file means changing it in both places and in the data rows.
const char* const kFiles[] = {"html.xml", "asp.xml", "aspdotnet.xml", "aspdotnettps.xml"};

// libxml2 keeps its strings in UTF-8, whatever encoding the file declares. The text is copied and
// nothing is freed here, so the caller keeps ownership of s. A null pointer gives a null QString,
// which compares equal to an empty one.
QString Str(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Needed beside Attr because Attr gives an equal-to-empty string both for an absent attribute and
// for one written as name="". The match is by local name, so a prefixed attribute such as
// xml:space is found by asking for "space".
bool Has(xmlNodePtr node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// xmlGetProp returns a copy that the caller owns, so the text has to be taken into the QString
// before xmlFree releases it. An absent attribute gives a null pointer, which passes through both
// calls and ends as an empty result.
QString Attr(xmlNodePtr node, const char* name) {
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    QString s = Str(v);
    xmlFree(v);
    return s;
}

// The node type is tested first because text and comment nodes carry names of their own in libxml2
// and must not be taken for elements. The tag comparison is case-sensitive.
bool Is(xmlNodePtr node, const char* tag) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(tag)) == 0;
}

// Looks one level down only and keeps document order. Both matter: find relies on the order to
// return the first entry, and closure relies on the depth to leave the entries of nested sets
// alone. The parent must not be null.
std::vector<xmlNodePtr> Children(xmlNodePtr parent, const char* tag) {
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (Is(c, tag)) out.push_back(c);
    // The vector borrows its nodes from the parsed document, so it must not be used after the
    // Schema that owns them is gone.
    return out;
}

// One attribute or member as the lists offer it: its kind marker and its value list ("u:a,b"; several
// groups would be joined by ";", which the lists cannot take apart).
struct Member {
    // Kept in the spelling of the schema file. The tests compare it case-sensitively, unlike entry
    // names.
    QString name;
    // One of "!p", "!e", "!m" or "!cl" as closure assigns them. An attType outside its table is
    // kept as "?" plus the raw text, so that a check can report it.
    QString kind;
    // Empty when the attribute offers no values. A reference to a value list that does not exist
    // is stored as "?missing " plus its name, to be told from a real list by the leading question
    // mark.
    QString values;
};

// A schema file loaded as the completion code loads it: whitespace between entries dropped.
class Schema {
public:
    // The null encoding lets libxml2 go by the file's own declaration, and XML_PARSE_NONET keeps
    // the parser from fetching anything over the network. No recovery flag is given, so a file
    // that is not well-formed yields a null document and not a partial tree.
    explicit Schema(const QString& path)
        : doc_(xmlReadFile(path.toLocal8Bit().constData(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET),
               xmlFreeDoc) {
        // After a failed load root_ stays null and the maps stay empty. Callers have to test ok()
        // before using find or root(), since those reach through root_ without testing it.
        if (!doc_) return;
        root_ = xmlDocGetRootElement(doc_.get());
        // Only direct children of the root are indexed. A simpleType written inline below an
        // attribute therefore never enters simpleTypes_ and cannot be reached by name through
        // valType; closure reads it from the attribute itself.
        for (xmlNodePtr c = root_->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const QString name = Attr(c, "name");
            // The maps are multimaps so that a second entry with the same name is kept and
            // EveryEntryHasItsType can count it. A plain map would drop the duplicate on emplace
            // and hide it.
            if (Is(c, "complexType")) complexTypes_.emplace(name, c);
            if (Is(c, "attributeGroup")) groups_.emplace(name, c);
            if (Is(c, "simpleType")) simpleTypes_.emplace(name, c);
        }
    }
    // Covers both an unreadable file and a document without a root element. It says nothing about
    // the content, which is the business of the checks.
    bool ok() const { return doc_ && root_; }
    xmlDocPtr doc() const { return doc_.get(); }
    xmlNodePtr root() const { return root_; }
    const std::multimap<QString, xmlNodePtr>& complexTypes() const { return complexTypes_; }
    const std::multimap<QString, xmlNodePtr>& groups() const { return groups_; }
    const std::multimap<QString, xmlNodePtr>& simpleTypes() const { return simpleTypes_; }
    // Tells the two layouts apart by content, not by file name. A single complexType is enough to
    // make this false, and typeOf would then look up every element's type in complexTypes_. A file
    // with neither kind of entry also gives false.
    bool typesAreGroups() const { return complexTypes_.empty() && !groups_.empty(); }

    // The first entry whose name equals the given one without regard to case, as the lookups find it.
    xmlNodePtr find(const char* tag, const QString& name) const {
        // A scan is used because the maps compare keys case-sensitively and do not hold elements
        // at all. "TABLE" finds an entry named "table"; when several names match, the one nearest
        // the top of the file wins. Without a match the result is null.
        for (xmlNodePtr e : Children(root_, tag))
            if (Attr(e, "name").compare(name, Qt::CaseInsensitive) == 0) return e;
        return nullptr;
    }
    // Unlike find, this compares the type name case-sensitively: an element with type="Foo" does
    // not reach an entry named "foo". The result is null when there is no such entry, and callers
    // use that to detect a dangling type.
    xmlNodePtr typeOf(xmlNodePtr entry) const {
        const auto& map = typesAreGroups() ? groups_ : complexTypes_;
        auto it = map.find(Attr(entry, "type"));
        return it == map.end() ? nullptr : it->second;
    }

    // The enum groups of one value list.
    QString valuesOf(xmlNodePtr simpleType) const {
        // An enum of type "u" with the items left and right becomes "u:left,right". Two such
        // groups become "u:left,right;u:left,right", and the semicolon is what
        // TypesResolveToCleanValueLists looks for. A list without an enum gives an empty string,
        // and an enum without items gives just "u:".
        QStringList groups;
        for (xmlNodePtr e : Children(simpleType, "enum")) {
            QStringList items;
            for (xmlNodePtr i : Children(e, "item"))
                items << Attr(i, "name");
            groups << Attr(e, "type") + ":" + items.join(',');
        }
        return groups.join(';');
    }

    // The attributes of a type: its own, then those of each referenced group, depth first. A missing group
    // or a cycle is added to the problems.
    std::vector<Member> closure(xmlNodePtr set, QStringList& problems, QStringList chain = {}) const {
        // The chain is taken by value, so each branch knows only the sets on its own path from the
        // starting type. Two groups that both refer to a third are therefore no cycle; the third
        // is expanded twice and its attributes appear twice in the result.
        std::vector<Member> out;
        const QString name = Attr(set, "name");
        // If A refers to B and B back to A, the second visit to A arrives with the chain A, B and
        // reports "group cycle A > B > A". Returning here is also what ends the recursion.
        if (chain.contains(name)) {
            problems << "group cycle " + chain.join(" > ") + " > " + name;
            return out;
        }
        chain << name;
        // A set's own attributes go in before those of its groups, so a search from the front
        // meets a type's own definition before an inherited one of the same name.
        for (xmlNodePtr a : Children(set, "attribute")) {
            // Built once and shared by all calls. The keys are matched case-sensitively against
            // attType.
            static const std::map<QString, QString> kinds = {
                {"event", "!e"}, {"method", "!m"}, {"coll", "!cl"}};
            // An attribute without attType is a plain property. One with an attType outside the
            // table is not quietly treated as a property: attType="x" becomes the kind "?x", which
            // the check on types then reports.
            Member m{Attr(a, "name"), "!p", {}};
            if (Has(a, "attType")) {
                auto k = kinds.find(Attr(a, "attType"));
                m.kind = k == kinds.end() ? "?" + Attr(a, "attType") : k->second;
            }
            // An inline list takes precedence, and valType is then not looked at. Only the first
            // inline list is read; the walk in TypesResolveToCleanValueLists reports attributes
            // that have more than one.
            auto inlineTypes = Children(a, "simpleType");
            if (!inlineTypes.empty()) {
                m.values = valuesOf(inlineTypes.front());
            } else if (Has(a, "valType")) {
                // A name that cannot be resolved is put into the value text and not into problems,
                // since the attribute itself still belongs in the list. A caller that checks only
                // problems will not notice it unless it also looks at the values.
                auto it = simpleTypes_.find(Attr(a, "valType"));
                m.values = it == simpleTypes_.end() ? "?missing " + Attr(a, "valType") : valuesOf(it->second);
            }
            out.push_back(m);
        }
        // References are resolved among the attributeGroups even when the starting set is a
        // complexType, so a ref that names a complexType counts as missing. The loop goes on after
        // a missing group, and one call can report several of them.
        for (xmlNodePtr r : Children(set, "attributeGroup")) {
            auto it = groups_.find(Attr(r, "ref"));
            if (it == groups_.end()) {
                problems << name + " refers to the missing group " + Attr(r, "ref");
                continue;
            }
            // The current name is already in the chain at this point, so a group that refers to
            // itself is caught on the next level.
            auto more = closure(it->second, problems, chain);
            // Duplicates are not merged. TypesResolveToCleanValueLists depends on seeing both
            // copies to detect an attribute that brings its values in twice.
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }

private:
    // Owns the whole tree. Every node pointer this class hands out or stores points into it, so
    // the Schema has to outlive them. The deleter is a plain function pointer and is called only
    // for a document that was really loaded.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc_;
    // Initialised before the constructor body runs, so it is null and not undefined when the
    // constructor returns early.
    xmlNodePtr root_ = nullptr;
    // Keyed by the name attribute, case-sensitively; the nodes are borrowed from doc_. An entry
    // without a name is stored under the empty key, where EveryEntryHasItsType finds it.
    std::multimap<QString, xmlNodePtr> complexTypes_, groups_, simpleTypes_;
};

// The folder comes from the test environment, so the tests read the files that lie in the program
// folder and not copies of their own.
QString PathOf(const QString& file) {
    return testenv::ProgramFolder() + "/common/" + file;
}

// Visits the given node, everything below it and then its later siblings, parents before their
// children. Called with the root element, it also reaches comments that follow the root.
// Attributes are not visited, so visitors read them from the element, and a visitor has to check
// the node type itself.
void Walk(xmlNodePtr node, const std::function<void(xmlNodePtr)>& visit) {
    for (xmlNodePtr c = node; c; c = c->next) {
        visit(c);
        if (c->children) Walk(c->children, visit);
    }
}

// Every entry holds its data in attributes: after the loader drops the blanks between entries no text
// is left that the stylesheets' built-in rules would copy into a list.
QStringList NothingButEntries(const QString&, const Schema& s) {
    // The complete vocabulary of the four files. A new kind of entry has to be added here as well,
    // or the first check fails on it.
    static const QSet<QString> tags = {"elements",    "element",        "direlement",
                                       "complexType", "attributeGroup", "attribute",
                                       "simpleType",  "enum",           "item"};
    // Each check collects what it finds and goes on, so one run shows several faults of a file. An
    // empty list means the check passed.
    QStringList problems;
    if (Str(s.root()->name) != "elements") problems << "the document element is " + Str(s.root()->name);
    Walk(s.root(), [&](xmlNodePtr n) {
        // Blank text is gone after the load, so a text node that remains holds real characters or
        // blanks the parser had to keep. The last branch rejects xml:space because that attribute
        // can make the parser keep them. Comments match none of the branches and are allowed.
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
            problems << "text " + Str(n->content).toHtmlEscaped() + " in " + Str(n->parent->name);
        else if (n->type == XML_ELEMENT_NODE && !tags.contains(Str(n->name)))
            problems << "unknown entry " + Str(n->name);
        else if (n->type == XML_ELEMENT_NODE && Has(n, "space"))
            problems << "xml:space on " + Str(n->name);
    });
    return problems;
}

// Every element names the entry that lists its attributes: a complexType, in the .NET types file an
// attributeGroup; directives (only in the ASP.NET file) name a complexType.
QStringList EveryEntryHasItsType(const QString& file, const Schema& s) {
    QStringList problems;
    // The one place where the file name decides what is expected. It selects both the kind of type
    // entry and whether namespaces are required.
    const bool types = file == "aspdotnettps.xml";
    // Works in both directions: a stray complexType in the .NET types file makes typesAreGroups
    // false, and a file of the other three that has only attributeGroups makes it true. Either
    // would send typeOf to the wrong map.
    if (s.typesAreGroups() != types) problems << "types are not the entries this file needs";
    auto elements = Children(s.root(), "element");
    // Without a lower limit a nearly empty file would pass, because the loop below finds nothing
    // wrong when there is nothing to look at.
    if (elements.size() < 20) problems << "only " + QString::number(elements.size()) + " elements";
    for (xmlNodePtr e : elements) {
        const QString name = Attr(e, "name");
        if (name.isEmpty()) problems << "an element without name";
        // Uses the same lookup as the tests of the facts, so a type name that differs only in case
        // is reported here.
        if (!s.typeOf(e)) problems << name + " has no type entry (" + Attr(e, "type") + ")";
        // Readers of the two flags compare with exactly "true". A value such as "True" or "1"
        // would count as false without any sign, so the only accepted way to say false is to leave
        // the attribute out.
        if (Has(e, "isShort") && Attr(e, "isShort") != "true") problems << name + " isShort is not true";
        if (Has(e, "noclosing") && Attr(e, "noclosing") != "true") problems << name + " noclosing not true";
        // In the .NET types file nsp must be present and not empty; in the other files it must be
        // absent, and even nsp="" is reported there. For the .NET file the first half catches an
        // absent attribute and the second half an empty one.
        if (types != Has(e, "nsp") || (types && Attr(e, "nsp").isEmpty()))
            problems << name + (types ? " lacks its namespace" : " has a namespace");
    }
    auto directives = Children(s.root(), "direlement");
    // For aspdotnet.xml the right side is false, so an empty list is the problem. For the other
    // files it is true, so any directive at all is the problem.
    if (directives.empty() != (file != "aspdotnet.xml")) problems << "directives in the wrong file";
    for (xmlNodePtr d : directives) {
        // Directives are looked up among the complexTypes directly, without the choice typeOf
        // makes, because only that kind of entry may hold their attributes.
        auto it = s.complexTypes().find(Attr(d, "type"));
        if (it == s.complexTypes().end()) problems << "directive " + Attr(d, "name") + " has no type";
    }
    // The maps are checked one by one, so a complexType and an attributeGroup may share a name.
    // Within one map a duplicate has to be ruled out because find on a multimap may return either
    // of the equal entries, and the lists would then depend on chance.
    for (const auto* map : {&s.complexTypes(), &s.groups(), &s.simpleTypes()})
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (it->first.isEmpty()) problems << "a top-level entry without name";
            // The count is taken at each entry, so a name that is defined twice is reported twice.
            if (map->count(it->first) > 1) problems << it->first + " defined twice";
        }
    return problems;
}

// Group references resolve without cycles, and every value list comes out as one group of values with
// its type in front: two groups (an attribute listed twice along a type's groups, or values directly
// under a type) would leave a "type:" prefix in the middle of the list.
QStringList TypesResolveToCleanValueLists(const QString&, const Schema& s) {
    QStringList problems;
    // Groups are expanded as starting points too, not just when a type refers to them, so a broken
    // group shows up even if no type uses it. A fault in a shared group is in turn reported once
    // for each set that reaches it.
    for (const auto* map : {&s.complexTypes(), &s.groups()})
        for (const auto& [name, node] : *map) {
            if (!Children(node, "enum").empty()) problems << name + " has values of its own";
            // Counted afresh for each type, since the same attribute in two different types is
            // normal.
            std::map<QString, int> seen;
            for (const Member& m : s.closure(node, problems)) {
                // The question mark is how closure marks an attType it does not know; the known
                // kinds start with an exclamation mark.
                if (m.kind.startsWith('?')) problems << name + "." + m.name + " has the kind " + m.kind;
                // The values already contain the explanation, so they are appended as they are: a
                // type t with an attribute a gives "t.a?missing x".
                if (m.values.startsWith('?')) problems << name + "." + m.name + m.values;
                if (m.values.contains(';')) problems << name + "." + m.name + " has several value groups";
                // The old count is what gets tested: the first occurrence with values yields 0 and
                // passes, the second yields 1 and is reported. Occurrences without values are not
                // counted because of the short circuit, so an attribute may repeat as long as at
                // most one copy brings values.
                if (!m.values.isEmpty() && seen[m.name]++)
                    problems << name + "." + m.name + " comes twice, with values";
            }
        }
    // A second pass over the tree, since the loop above sees only value lists that some attribute
    // uses. This one reaches each simpleType, inline or top-level, including those that nothing
    // refers to.
    Walk(s.root(), [&](xmlNodePtr n) {
        if (Is(n, "attribute") && Children(n, "simpleType").size() > 1)
            problems << Attr(n, "name") + " has several inline lists";
        // The test for several inline lists comes before this return because it applies to
        // attribute nodes, which are sent away here.
        if (!Is(n, "simpleType")) return;
        auto enums = Children(n, "enum");
        // Exactly one group is required. None would offer nothing, and two would bring the
        // semicolon into the joined text.
        if (enums.size() != 1) problems << "a value list with " + QString::number(enums.size()) + " groups";
        for (xmlNodePtr e : enums) {
            auto items = Children(e, "item");
            // The type becomes the prefix before the colon, so an empty one would produce a list
            // such as ":a,b".
            if (!Has(e, "type") || Attr(e, "type").isEmpty()) problems << "a value group without type";
            if (items.empty()) problems << "an empty value group";
            for (xmlNodePtr i : items) {
                const QString v = Attr(i, "name");
                // The values are joined with commas, so an item "a,b" would come out as two
                // values. Blanks at either end are refused, while blanks inside a value are
                // allowed.
                if (v.isEmpty() || v.contains(',') || v.trimmed() != v) problems << "bad value '" + v + "'";
                // A value that starts with "sel!" has to be the only item of its group, as in
                // "u:sel!checked". It may not be mixed with ordinary choices.
                if (v.startsWith("sel!") && items.size() != 1) problems << v + " is a preset among others";
            }
        }
    });
    return problems;
}

// Names go unescaped into comma-separated lists and into quoted queries and stylesheets.
QStringList NamesFitListsAndQueries(const QString&, const Schema& s) {
    QStringList problems;
    Walk(s.root(), [&](xmlNodePtr n) {
        // Items are left out because their names are values, which follow the looser rule of
        // TypesResolveToCleanValueLists: a value may contain a blank or a quote, a name may not.
        if (n->type != XML_ELEMENT_NODE || Is(n, "item")) return;
        // These are the attributes by which entries are named or refer to each other. The flags
        // isShort and noclosing are left to EveryEntryHasItsType.
        for (const char* a : {"name", "type", "ref", "valType", "nsp"}) {
            // Being absent is no problem here, as not every entry has all five. Being present but
            // empty is one.
            if (!Has(n, a)) continue;
            const QString v = Attr(n, a);
            // Refuses commas, both kinds of quotes and white space of any kind. Dots and hyphens
            // pass, so "System.Web.UI" and "Font-Bold" are valid names while "Font Bold" is not.
            if (v.isEmpty() || v.contains(QRegularExpression("[,'\"\\s]")))
                problems << Str(n->name) + " " + a + "='" + v + "'";
        }
    });
    return problems;
}

// Pairs a check with the words that name it in the test output. The checks share one signature so
// that they fit in one table, and those that treat all files alike leave the file parameter
// unnamed.
struct Check {
    const char* name;
    // May only be called with a Schema whose ok() is true, because the checks use its root without
    // testing it.
    QStringList (*run)(const QString& file, const Schema& s);
};
// The test rows carry the index into this table, so a check added here is run for every file
// without further changes.
const Check kChecks[] = {{"nothing but entries", NothingButEntries},
                         {"every entry has its type", EveryEntryHasItsType},
                         {"types resolve to clean value lists", TypesResolveToCleanValueLists},
                         {"names fit lists and queries", NamesFitListsAndQueries}};

} // namespace

// Each test loads its own Schema, so no parsed document is shared between tests and their order
// does not matter. Qt Test runs a slot once for each row of the slot that has the same name with
// _data at the end, and it does not run the _data slots as tests of their own.
class TestSchemaFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { testenv::Init(); }
    // Runs before each data row and not just once for each test function, so every row starts from
    // a reset environment.
    void init() { testenv::ResetCase(); }

    // The shape of each file, check by check.
    void shape_data() {
        // Columns have to be declared before the first row, and their names and types have to
        // match what QFETCH asks for in the test.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("check");
        // Four files and four checks give sixteen rows, with names such as "html.xml: nothing but
        // entries". A failure thus tells the file and the rule before its message is read.
        for (const char* f : kFiles)
            for (int c = 0; c < int(std::size(kChecks)); ++c)
                QTest::newRow(qPrintable(QString("%1: %2").arg(f, kChecks[c].name))) << QString(f) << c;
    }
    void shape() {
        QFETCH(QString, file);
        QFETCH(int, check);
        Schema s(PathOf(file));
        // QVERIFY2 leaves the function when it fails, so a check never meets a Schema without a
        // root.
        QVERIFY2(s.ok(), qPrintable(file + " does not parse"));
        const QStringList problems = kChecks[check].run(file, s);
        // Shows the first five problems at most, because one fault in a shared group can repeat
        // for many types. All the others still count towards the failure.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 5).join("; ")));
    }

    // What each provider is asked: an entry (by name, without regard to case), one of its attributes or
    // members with its kind marker, and the values offered for it ("-" for none).
    void facts_data() {
        // The five columns form one question and its answer. The expected values are one string
        // that is compared as a whole, so the order of the values is part of the expectation.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("values");
        // HTML tags: attributes with their values, events as events, the global attributes through groups.
        QTest::newRow("table border") << "html.xml"
                                      << "table"
                                      << "border"
                                      << "!p"
                                      << "-";
        // The entry is in capitals on purpose: find has to reach the same tag that the row before
        // asks for in small letters. Only the entry may differ in case, not the member.
        QTest::newRow("table align") << "html.xml"
                                     << "TABLE"
                                     << "align"
                                     << "!p"
                                     << "u:left,center,right";
        QTest::newRow("td valign") << "html.xml"
                                   << "td"
                                   << "valign"
                                   << "!p"
                                   << "u:top,middle,bottom,baseline";
        QTest::newRow("form method") << "html.xml"
                                     << "form"
                                     << "method"
                                     << "!p"
                                     << "u:get,post,dialog";
        QTest::newRow("a target") << "html.xml"
                                  << "a"
                                  << "target"
                                  << "!p"
                                  << "u:_blank,_self,_parent,_top";
        // A preset is expected as a list with a single value that starts with "sel!", not as an
        // empty list.
        QTest::newRow("input checked preset") << "html.xml"
                                              << "input"
                                              << "checked"
                                              << "!p"
                                              << "u:sel!checked";
        QTest::newRow("div class global") << "html.xml"
                                          << "div"
                                          << "class"
                                          << "!p"
                                          << "-";
        QTest::newRow("a onclick") << "html.xml"
                                   << "a"
                                   << "onclick"
                                   << "!e"
                                   << "-";
        QTest::newRow("body onload") << "html.xml"
                                     << "body"
                                     << "onload"
                                     << "!e"
                                     << "-";
        QTest::newRow("body onunload") << "html.xml"
                                       << "body"
                                       << "onunload"
                                       << "!e"
                                       << "-";
        QTest::newRow("frameset rows") << "html.xml"
                                       << "frameset"
                                       << "rows"
                                       << "!p"
                                       << "-";
        // Adjacent string literals are joined by the compiler, so the comma after "red" at the end
        // of the first one is needed to keep "red" and "silver" apart. The sixteen names are in
        // alphabetical order.
        QTest::newRow("font color")
            << "html.xml"
            << "font"
            << "color"
            << "!p"
            << "u:aqua,black,blue,fuchsia,gray,green,lime,maroon,navy,olive,purple,red,"
               "silver,teal,white,yellow";
        // Has one value more than the align of table, "justify", so the two attributes cannot be
        // served by the same value list.
        QTest::newRow("h1 align") << "html.xml"
                                  << "h1"
                                  << "align"
                                  << "!p"
                                  << "u:left,center,right,justify";
        QTest::newRow("video controls") << "html.xml"
                                        << "video"
                                        << "controls"
                                        << "!p"
                                        << "u:sel!controls";
        // ASP objects, by their own names and by the object types that option variables stand for.
        QTest::newRow("Response.Write") << "asp.xml"
                                        << "Response"
                                        << "Write"
                                        << "!m"
                                        << "-";
        QTest::newRow("Response.Buffer") << "asp.xml"
                                         << "response"
                                         << "Buffer"
                                         << "!p"
                                         << "u:True,False";
        QTest::newRow("Response.Cookies") << "asp.xml"
                                          << "Response"
                                          << "Cookies"
                                          << "!cl"
                                          << "-";
        QTest::newRow("Request.Form") << "asp.xml"
                                      << "Request"
                                      << "Form"
                                      << "!cl"
                                      << "-";
        QTest::newRow("Server.MapPath") << "asp.xml"
                                        << "Server"
                                        << "MapPath"
                                        << "!m"
                                        << "-";
        QTest::newRow("Session.OnStart") << "asp.xml"
                                         << "Session"
                                         << "OnStart"
                                         << "!e"
                                         << "-";
        QTest::newRow("Application.Lock") << "asp.xml"
                                          << "Application"
                                          << "Lock"
                                          << "!m"
                                          << "-";
        QTest::newRow("ObjectContext.SetAbort") << "asp.xml"
                                                << "ObjectContext"
                                                << "SetAbort"
                                                << "!m"
                                                << "-";
        QTest::newRow("Recordset.MoveNext") << "asp.xml"
                                            << "ADODB.Recordset"
                                            << "MoveNext"
                                            << "!m"
                                            << "-";
        QTest::newRow("Recordset.EOF") << "asp.xml"
                                       << "adodb.recordset"
                                       << "EOF"
                                       << "!p"
                                       << "-";
        QTest::newRow("Recordset.Fields") << "asp.xml"
                                          << "ADODB.Recordset"
                                          << "Fields"
                                          << "!cl"
                                          << "-";
        QTest::newRow("Recordset.CursorType")
            << "asp.xml"
            << "ADODB.Recordset"
            << "CursorType"
            << "!p"
            << "u:adOpenForwardOnly,adOpenKeyset,adOpenDynamic,adOpenStatic";
        // find compares whole names, so this row needs an entry called just "Recordset" beside
        // "ADODB.Recordset", which the rows before it use.
        QTest::newRow("Recordset.MoveComplete") << "asp.xml"
                                                << "Recordset"
                                                << "MoveComplete"
                                                << "!e"
                                                << "-";
        QTest::newRow("Connection.Execute") << "asp.xml"
                                            << "ADODB.Connection"
                                            << "Execute"
                                            << "!m"
                                            << "-";
        QTest::newRow("Command.Parameters") << "asp.xml"
                                            << "ADODB.Command"
                                            << "Parameters"
                                            << "!cl"
                                            << "-";
        QTest::newRow("Field.Value") << "asp.xml"
                                     << "Field"
                                     << "Value"
                                     << "!p"
                                     << "-";
        QTest::newRow("Errors.Count") << "asp.xml"
                                      << "Errors"
                                      << "Count"
                                      << "!p"
                                      << "-";
        QTest::newRow("FSO.OpenTextFile") << "asp.xml"
                                          << "Scripting.FileSystemObject"
                                          << "OpenTextFile"
                                          << "!m"
                                          << "-";
        QTest::newRow("TextStream.ReadLine") << "asp.xml"
                                             << "TextStream"
                                             << "ReadLine"
                                             << "!m"
                                             << "-";
        QTest::newRow("Folder.Files") << "asp.xml"
                                      << "Folder"
                                      << "Files"
                                      << "!cl"
                                      << "-";
        QTest::newRow("Drive.FreeSpace") << "asp.xml"
                                         << "Drive"
                                         << "FreeSpace"
                                         << "!p"
                                         << "-";
        // The short name is asked for here and "Scripting.Dictionary" in elementLists_data, so
        // both have to exist as entries.
        QTest::newRow("Dictionary.Exists") << "asp.xml"
                                           << "Dictionary"
                                           << "Exists"
                                           << "!m"
                                           << "-";
        QTest::newRow("NewMail.Send") << "asp.xml"
                                      << "CDONTS.NewMail"
                                      << "Send"
                                      << "!m"
                                      << "-";
        QTest::newRow("NewMail.MailFormat") << "asp.xml"
                                            << "CDONTS.NewMail"
                                            << "MailFormat"
                                            << "!p"
                                            << "u:CdoMailFormatMime,CdoMailFormatText";
        QTest::newRow("Message.HTMLBody") << "asp.xml"
                                          << "CDO.Message"
                                          << "HTMLBody"
                                          << "!p"
                                          << "-";
        // ASP.NET controls (named without their asp: prefix), the tags inside them, and directives.
        QTest::newRow("TextBox.TextMode") << "aspdotnet.xml"
                                          << "TextBox"
                                          << "TextMode"
                                          << "!p"
                                          << "u:SingleLine,MultiLine,Password";
        QTest::newRow("TextBox.runat preset") << "aspdotnet.xml"
                                              << "textbox"
                                              << "runat"
                                              << "!p"
                                              << "u:sel!server";
        QTest::newRow("TextBox.OnTextChanged") << "aspdotnet.xml"
                                               << "TextBox"
                                               << "OnTextChanged"
                                               << "!e"
                                               << "-";
        QTest::newRow("Button.OnClick") << "aspdotnet.xml"
                                        << "Button"
                                        << "OnClick"
                                        << "!e"
                                        << "-";
        QTest::newRow("Label.BorderStyle")
            << "aspdotnet.xml"
            << "Label"
            << "BorderStyle"
            << "!p"
            << "u:NotSet,None,Dotted,Dashed,Solid,Double,Groove,Ridge,Inset,Outset";
        QTest::newRow("DataGrid.AutoGenerateColumns") << "aspdotnet.xml"
                                                      << "DataGrid"
                                                      << "AutoGenerateColumns"
                                                      << "!p"
                                                      << "u:True,False";
        QTest::newRow("DataList.RepeatDirection") << "aspdotnet.xml"
                                                  << "DataList"
                                                  << "RepeatDirection"
                                                  << "!p"
                                                  << "u:Horizontal,Vertical";
        QTest::newRow("Repeater.OnItemCommand") << "aspdotnet.xml"
                                                << "Repeater"
                                                << "OnItemCommand"
                                                << "!e"
                                                << "-";
        QTest::newRow("BoundColumn.DataField") << "aspdotnet.xml"
                                               << "BoundColumn"
                                               << "DataField"
                                               << "!p"
                                               << "-";
        QTest::newRow("RequiredFieldValidator.ControlToValidate") << "aspdotnet.xml"
                                                                  << "RequiredFieldValidator"
                                                                  << "ControlToValidate"
                                                                  << "!p"
                                                                  << "-";
        QTest::newRow("CompareValidator.Operator")
            << "aspdotnet.xml"
            << "CompareValidator"
            << "Operator"
            << "!p"
            << "u:Equal,NotEqual,GreaterThan,GreaterThanEqual,LessThan,LessThanEqual,DataTypeCheck";
        QTest::newRow("HeaderStyle.Font-Bold") << "aspdotnet.xml"
                                               << "HeaderStyle"
                                               << "Font-Bold"
                                               << "!p"
                                               << "u:True,False";
        QTest::newRow("PagerStyle.Mode") << "aspdotnet.xml"
                                         << "PagerStyle"
                                         << "Mode"
                                         << "!p"
                                         << "u:NextPrev,NumericPages";
        // The "@" is a mark of these rows alone: facts strips it and searches the directives for
        // "page". The value "C#" is valid, since values are barred only from holding commas and
        // outer blanks.
        QTest::newRow("@Page Language") << "aspdotnet.xml"
                                        << "@page"
                                        << "Language"
                                        << "!p"
                                        << "u:VB,C#,JScript";
        // The values are in small letters here but written "True,False" for control properties
        // such as AutoGenerateColumns. The comparison is case-sensitive, so the two spellings need
        // separate value lists.
        QTest::newRow("@Page Debug") << "aspdotnet.xml"
                                     << "@Page"
                                     << "Debug"
                                     << "!p"
                                     << "u:true,false";
        QTest::newRow("@Import Namespace") << "aspdotnet.xml"
                                           << "@Import"
                                           << "Namespace"
                                           << "!p"
                                           << "-";
        QTest::newRow("@Register TagPrefix") << "aspdotnet.xml"
                                             << "@Register"
                                             << "TagPrefix"
                                             << "!p"
                                             << "-";
        QTest::newRow("@OutputCache VaryByParam") << "aspdotnet.xml"
                                                  << "@OutputCache"
                                                  << "VaryByParam"
                                                  << "!p"
                                                  << "u:none,*";
        QTest::newRow("@Control Inherits") << "aspdotnet.xml"
                                           << "@Control"
                                           << "Inherits"
                                           << "!p"
                                           << "-";
        QTest::newRow("@Assembly Name") << "aspdotnet.xml"
                                        << "@Assembly"
                                        << "Name"
                                        << "!p"
                                        << "-";
        // Six full interface names built from three literals; the commas at the ends of the first
        // two keep the names apart.
        QTest::newRow("@Implements Interface")
            << "aspdotnet.xml"
            << "@Implements"
            << "Interface"
            << "!p"
            << "u:System.Web.UI.IPostBackDataHandler,System.Web.UI.IPostBackEventHandler,"
               "System.Web.UI.INamingContainer,System.Web.IHttpHandler,"
               "System.Web.SessionState.IRequiresSessionState,System.Web.SessionState.IReadOnlySessionState";
        QTest::newRow("@Reference Page") << "aspdotnet.xml"
                                         << "@Reference"
                                         << "Page"
                                         << "!p"
                                         << "-";
        // .NET types, with the members they inherit.
        QTest::newRow("SqlConnection.Open") << "aspdotnettps.xml"
                                            << "SqlConnection"
                                            << "Open"
                                            << "!m"
                                            << "-";
        // In this file types are attributeGroups themselves, so a type can refer to another type
        // as to any group, and closure collects that type's members behind its own. The row passes
        // wherever in that chain the member is found.
        QTest::newRow("SqlConnection.Dispose inherited") << "aspdotnettps.xml"
                                                         << "SqlConnection"
                                                         << "Dispose"
                                                         << "!m"
                                                         << "-";
        QTest::newRow("SqlConnection.StateChange") << "aspdotnettps.xml"
                                                   << "SqlConnection"
                                                   << "StateChange"
                                                   << "!e"
                                                   << "-";
        // Values in this file carry the name of their enumeration, because in program code
        // "StoredProcedure" alone does not name the value.
        QTest::newRow("SqlCommand.CommandType")
            << "aspdotnettps.xml"
            << "sqlcommand"
            << "CommandType"
            << "!p"
            << "u:CommandType.StoredProcedure,CommandType.TableDirect,CommandType.Text";
        QTest::newRow("SqlCommand.Parameters") << "aspdotnettps.xml"
                                               << "SqlCommand"
                                               << "Parameters"
                                               << "!cl"
                                               << "-";
        QTest::newRow("OleDbDataAdapter.Fill inherited") << "aspdotnettps.xml"
                                                         << "OleDbDataAdapter"
                                                         << "Fill"
                                                         << "!m"
                                                         << "-";
        QTest::newRow("DataSet.Tables") << "aspdotnettps.xml"
                                        << "DataSet"
                                        << "Tables"
                                        << "!cl"
                                        << "-";
        QTest::newRow("DataRow.Item") << "aspdotnettps.xml"
                                      << "DataRow"
                                      << "Item"
                                      << "!cl"
                                      << "-";
        QTest::newRow("String.Substring") << "aspdotnettps.xml"
                                          << "String"
                                          << "Substring"
                                          << "!m"
                                          << "-";
        QTest::newRow("String.ToString inherited") << "aspdotnettps.xml"
                                                   << "String"
                                                   << "ToString"
                                                   << "!m"
                                                   << "-";
        QTest::newRow("File.Exists") << "aspdotnettps.xml"
                                     << "File"
                                     << "Exists"
                                     << "!m"
                                     << "-";
        QTest::newRow("StringBuilder.Append") << "aspdotnettps.xml"
                                              << "StringBuilder"
                                              << "Append"
                                              << "!m"
                                              << "-";
        QTest::newRow("Page.IsPostBack") << "aspdotnettps.xml"
                                         << "Page"
                                         << "IsPostBack"
                                         << "!p"
                                         << "-";
        QTest::newRow("Page.Load inherited") << "aspdotnettps.xml"
                                             << "Page"
                                             << "Load"
                                             << "!e"
                                             << "-";
        // The same property is asked for in aspdotnet.xml, where the values are bare and in
        // another order: markup takes "SingleLine", code takes "TextBoxMode.SingleLine".
        QTest::newRow("TextBox.TextMode")
            << "aspdotnettps.xml"
            << "TextBox"
            << "TextMode"
            << "!p"
            << "u:TextBoxMode.MultiLine,TextBoxMode.Password,TextBoxMode.SingleLine";
        QTest::newRow("HtmlInputText.ServerChange") << "aspdotnettps.xml"
                                                    << "HtmlInputText"
                                                    << "ServerChange"
                                                    << "!e"
                                                    << "-";
        QTest::newRow("XmlDocument.SelectNodes inherited") << "aspdotnettps.xml"
                                                           << "XmlDocument"
                                                           << "SelectNodes"
                                                           << "!m"
                                                           << "-";
        QTest::newRow("MailMessage.BodyFormat") << "aspdotnettps.xml"
                                                << "MailMessage"
                                                << "BodyFormat"
                                                << "!p"
                                                << "u:MailFormat.Html,MailFormat.Text";
        QTest::newRow("SmtpMail.Send") << "aspdotnettps.xml"
                                       << "SmtpMail"
                                       << "Send"
                                       << "!m"
                                       << "-";
        QTest::newRow("Color.FromArgb") << "aspdotnettps.xml"
                                        << "Color"
                                        << "FromArgb"
                                        << "!m"
                                        << "-";
        // Here the enumeration is itself an entry. Its values are then members of the kind "!p",
        // without the prefix they have as values of a property.
        QTest::newRow("CommandType members") << "aspdotnettps.xml"
                                             << "CommandType"
                                             << "StoredProcedure"
                                             << "!p"
                                             << "-";
        QTest::newRow("Regex.IsMatch") << "aspdotnettps.xml"
                                       << "Regex"
                                       << "IsMatch"
                                       << "!m"
                                       << "-";
        QTest::newRow("HttpSessionState.Abandon") << "aspdotnettps.xml"
                                                  << "HttpSessionState"
                                                  << "Abandon"
                                                  << "!m"
                                                  << "-";
    }
    void facts() {
        QFETCH(QString, file);
        QFETCH(QString, entry);
        QFETCH(QString, member);
        QFETCH(QString, kind);
        QFETCH(QString, values);
        Schema s(PathOf(file));
        QVERIFY(s.ok());
        // "@page" becomes a search for "page" among the direlement entries, while any other entry
        // is searched among the elements. A directive and a control of the same name therefore
        // cannot be confused.
        const bool directive = entry.startsWith('@');
        xmlNodePtr e = s.find(directive ? "direlement" : "element", directive ? entry.mid(1) : entry);
        QVERIFY2(e, qPrintable(entry + " is not offered"));
        xmlNodePtr type = directive ? s.complexTypes().find(Attr(e, "type"))->second : s.typeOf(e);
        QVERIFY(type);
        QStringList problems;
        const auto all = s.closure(type, problems);
        // Tested before the member is looked for: with a missing group the list would be
        // incomplete, and the real cause would be hidden behind a message about an absent member.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // Takes the first member of that name, which by the order closure keeps is the type's own
        // if it has one. The comparison is case-sensitive.
        auto it = std::find_if(all.begin(), all.end(), [&](const Member& m) { return m.name == member; });
        QVERIFY2(it != all.end(), qPrintable(entry + " has no " + member));
        QCOMPARE(it->kind, kind);
        // The dash stands for an empty list, so a row says openly that nothing is offered. It
        // cannot be mistaken for a real list, as those contain a colon after the type.
        QCOMPARE(it->values.isEmpty() ? QString("-") : it->values, values);
    }

    // The tags that take no closing tag, as the closing-tag rule asks (exactly "true").
    void noClosingTags_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("noclosing");
        // Each tag also serves as the name of its row. "br" appears in both spellings to show that
        // the flag is found without regard to case.
        for (const char* t : {"br", "BR", "img", "hr", "input", "meta", "link", "area", "base", "col",
                              "param", "embed", "source", "track", "wbr", "frame", "basefont", "isindex"})
            QTest::newRow(t) << "html.xml" << QString(t) << true;
        // The counter-examples have to be offered as well, since the test fails for an unknown
        // tag. Some of them, such as p, li and td, may go without a closing tag in HTML, but they
        // are still expected without the flag.
        for (const char* t : {"table", "td", "p", "div", "script", "textarea", "a", "li", "option", "iframe"})
            QTest::newRow(t) << "html.xml" << QString(t) << false;
        QTest::newRow("asp:TextBox") << "aspdotnet.xml"
                                     << "TextBox" << false;
        QTest::newRow("asp:Label") << "aspdotnet.xml"
                                   << "Label" << false;
    }
    void noClosingTags() {
        QFETCH(QString, file);
        QFETCH(QString, tag);
        QFETCH(bool, noclosing);
        Schema s(PathOf(file));
        xmlNodePtr e = s.find("element", tag);
        QVERIFY2(e, qPrintable(tag + " is not offered"));
        // An absent attribute reads as empty and so compares as false, which is the normal way to
        // express it. A tag that occurs twice is judged by its first entry.
        QCOMPARE(Attr(e, "noclosing") == "true", noclosing);
    }

    // The lists offered after "<" (HTML tags), after "asp:" (controls), right after "<" beside the HTML tags
    // (the tags used inside data controls) and after "<%@" (directives).
    void elementLists_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("names");
        // The names are a sample: each has to be in the list, but further entries do no harm.
        // Adding a tag to a file therefore needs no change here.
        QTest::newRow("html tags") << "html.xml"
                                   << "full"
                                   << QStringList{"a",        "b",      "body",     "br",      "div",
                                                  "font",     "form",   "frameset", "h1",      "head",
                                                  "html",     "img",    "input",    "li",      "p",
                                                  "script",   "select", "span",     "table",   "td",
                                                  "textarea", "tr",     "ul",       "article", "section",
                                                  "nav",      "video",  "canvas",   "main"};
        // These five are in the sample of the full list too. An entry belongs to one list only,
        // depending on isShort, so each of these tags needs two entries in the file.
        QTest::newRow("html short") << "html.xml"
                                    << "short" << QStringList{"a", "table", "td", "tr", "div"};
        QTest::newRow("asp objects") << "asp.xml"
                                     << "full"
                                     << QStringList{"Request",
                                                    "Response",
                                                    "Server",
                                                    "Session",
                                                    "Application",
                                                    "ObjectContext",
                                                    "ADODB.Connection",
                                                    "ADODB.Recordset",
                                                    "ADODB.Command",
                                                    "Scripting.FileSystemObject",
                                                    "Scripting.Dictionary",
                                                    "CDONTS.NewMail",
                                                    "CDO.Message"};
        QTest::newRow("controls") << "aspdotnet.xml"
                                  << "full"
                                  << QStringList{"Button",
                                                 "TextBox",
                                                 "Label",
                                                 "DropDownList",
                                                 "ListBox",
                                                 "CheckBox",
                                                 "RadioButtonList",
                                                 "DataGrid",
                                                 "DataList",
                                                 "Repeater",
                                                 "RequiredFieldValidator",
                                                 "ValidationSummary",
                                                 "Calendar",
                                                 "AdRotator",
                                                 "ListItem",
                                                 "BoundColumn",
                                                 "TemplateColumn"};
        // In this file the short entries are tags that stand inside a control, and they are
        // expected under isShort alone. They need no full entry beside them, unlike those of the
        // HTML file.
        QTest::newRow("inner tags") << "aspdotnet.xml"
                                    << "short" << QStringList{"ItemTemplate",      "HeaderTemplate",
                                                              "FooterTemplate",    "AlternatingItemTemplate",
                                                              "SeparatorTemplate", "EditItemTemplate",
                                                              "Columns",           "HeaderStyle",
                                                              "ItemStyle",         "PagerStyle"};
        QTest::newRow("directives") << "aspdotnet.xml"
                                    << "directives"
                                    << QStringList{"Page",     "Control",     "Import",     "Register",
                                                   "Assembly", "OutputCache", "Implements", "Reference"};
    }
    void elementLists() {
        QFETCH(QString, file);
        QFETCH(QString, list);
        QFETCH(QStringList, names);
        Schema s(PathOf(file));
        QStringList offered;
        for (xmlNodePtr e : Children(s.root(), list == "directives" ? "direlement" : "element")) {
            const bool isShort = Attr(e, "isShort") == "true";
            // Both sides have to agree: for "short" only entries with the flag pass, for "full"
            // only those without it. Directives are taken in any case, as the flag plays no part
            // for them.
            if (list == "directives" || (list == "short") == isShort) offered << Attr(e, "name");
        }
        for (const QString& n : names)
            QVERIFY2(offered.contains(n), qPrintable(n + " is not in the list"));
        // removeDuplicates returns how many names it took out, so zero means that no name is
        // offered twice. It changes the list and therefore comes after the search for the names.
        // Names that differ only in case count as different.
        if (list != "directives") QCOMPARE(offered.removeDuplicates(), 0);
    }

    // A name offered in both of the HTML file's lists is the same tag: the lookups find its full entry first.
    void shortEntriesRepeatTheirTag() {
        Schema s(PathOf("html.xml"));
        for (xmlNodePtr e : Children(s.root(), "element")) {
            if (Attr(e, "isShort") != "true") continue;
            // Returns the topmost entry of that name from either list, which may be the short
            // entry itself.
            xmlNodePtr first = s.find("element", Attr(e, "name"));
            // Fails when a short entry has no full one or stands above it in the file, so the
            // order of the entries is part of what is tested. Moving the short block to the top
            // would break this.
            QVERIFY(!Has(first, "isShort"));
            // Lookups by name stop at the first entry, so the type and flag of the short one would
            // never be used. They have to agree, or the file would state two different things
            // about one tag. Flags absent from both entries compare as equal.
            QCOMPARE(Attr(first, "type"), Attr(e, "type"));
            QCOMPARE(Attr(first, "noclosing"), Attr(e, "noclosing"));
        }
    }

    // The editor puts these object types in place of the option variables' names (recordset, file system,
    // connection, mail object) before it asks for their members.
    void optionVariableTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("member");
        // One member for each object type is enough here, since the rows are about the type names
        // being found at all. The kinds and values of members are covered by the facts.
        QTest::newRow("recordset") << "ADODB.Recordset"
                                   << "Open";
        QTest::newRow("file system") << "Scripting.FileSystemObject"
                                     << "FileExists";
        QTest::newRow("connection") << "ADODB.Connection"
                                    << "ConnectionString";
        QTest::newRow("mail") << "CDONTS.NewMail"
                              << "To";
    }
    void optionVariableTypes() {
        QFETCH(QString, type);
        QFETCH(QString, member);
        Schema s(PathOf("asp.xml"));
        xmlNodePtr e = s.find("element", type);
        QVERIFY(e);
        QStringList problems;
        const auto all = s.closure(s.typeOf(e), problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // Only the presence of the member counts; its kind and its values are not looked at.
        QVERIFY(std::any_of(all.begin(), all.end(), [&](const Member& m) { return m.name == member; }));
    }

    // "Dim x As " lists the types of the imported namespaces: every namespace imported by default, and the
    // ones a data page imports, holds types.
    void namespacesHoldTypes_data() {
        QTest::addColumn<QString>("nsp");
        // Twenty namespaces, each written exactly as in the nsp attribute, because the test
        // compares them case-sensitively.
        for (const char* n : {"System",
                              "System.Collections",
                              "System.Collections.Specialized",
                              "System.Configuration",
                              "System.IO",
                              "System.Text",
                              "System.Text.RegularExpressions",
                              "System.Web",
                              "System.Web.Caching",
                              "System.Web.Security",
                              "System.Web.SessionState",
                              "System.Web.UI",
                              "System.Web.UI.HtmlControls",
                              "System.Web.UI.WebControls",
                              "System.Data",
                              "System.Data.SqlClient",
                              "System.Data.OleDb",
                              "System.Xml",
                              "System.Web.Mail",
                              "System.Drawing"})
            QTest::newRow(n) << QString(n);
    }
    void namespacesHoldTypes() {
        QFETCH(QString, nsp);
        Schema s(PathOf("aspdotnettps.xml"));
        int types = 0;
        // The namespace has to match as a whole, so a type in "System.Web.UI" does not count for
        // "System.Web". A parent cannot pass on the strength of its children.
        for (xmlNodePtr e : Children(s.root(), "element"))
            if (Attr(e, "nsp") == nsp) ++types;
        // Namespaces with fewer than two dots need three types, deeper ones just one.
        // "System.Data" has one dot and fails with two types, while "System.Data.OleDb" has two
        // dots and passes with a single one.
        QVERIFY2(types >= 3 || (types >= 1 && nsp.count('.') >= 2), qPrintable(nsp + " holds too few types"));
    }

    // A type name that two namespaces share resolves to the one a web page means.
    void sharedTypeNamesPreferTheWebOne() {
        Schema s(PathOf("aspdotnettps.xml"));
        // .NET also has an Image class in System.Drawing. As find takes the first match, the entry
        // for the web control has to stand above any other Image in the file, and sorting the file
        // by namespace could break that.
        QCOMPARE(Attr(s.find("element", "Image"), "nsp"), QString("System.Web.UI.WebControls"));
    }
};

// Supplies main with a Qt application object and runs the slots of the class. The generated moc
// file is included after it because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(TestSchemaFiles)
#include "test_schema_files.moc"
