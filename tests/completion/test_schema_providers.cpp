// The schema loader and the four providers over small schemas: the exact list texts (kind markers,
// order, trailing commas), the keys each provider takes, value lists, the no-closing check, and the
// remembered attribute list.
#include "completion/SchemaFixtures.h"
#include "completion/clsAspIntel.h"
#include "completion/clsAspNetIntel.h"
#include "completion/clsAspNetTpsIntel.h"
#include "completion/clsHtmlIntel.h"
#include "completion/clsSchemaLoader.h"
#include "platform/Dialogs.h"

#include <QtTest>

// Each entry is a kind marker, a comma and a name; commas join the entries and none follows the
// last. The list is what a lookup of table must give in the html fixture, with focus as the single
// method and rows as the single collection. Several tests compare with it, so a change to the
// table type in that fixture has to be made here too.
static const QString kTableAttributes =
    "!e,onmouseover,!e,onclick,!m,focus,!p,border,!p,align,!p,valign,!p,class,!p,lang,!p,dir,!cl,rows";

// Qt Test finds the tests through the private slots and pairs a slot named X_data with X, running
// X once for each row. Tests work on schema files and on a schema cache that outlives a single
// loader, so whatever a test rewrites or removes has to be put right before the next one.
class TestSchemaProviders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test runs this before each test function and before each data row. Tests below overwrite
    // or remove schema files and count message boxes exactly, so every row has to begin with the
    // full fixtures and no boxes left from the row before.
    void init() {
        testenv::ResetCase();
        fixtures::WriteAll();
    }

    void elementListsInDocumentOrder() {
        clsSchemaLoader loader;
        QVERIFY(loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t"));
        // isShort="false" is in neither list.
        QCOMPARE(loader.GetElementList(),
                 QString("!t,a,!t,abbr,!t,br,!t,img,!t,hr,!t,table,!t,h1,!t,quoted"));
        // None of the html fixture's elements has isShort="true", so the short list is empty here.
        // QCOMPARE finds a null and an empty QString equal, so this doesn't tell the two apart.
        QCOMPARE(loader.GetShortElementList(), QString());
        QVERIFY(!loader.IsAttributeType());

        clsSchemaLoader controls;
        QVERIFY(controls.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaAspNet), "!t"));
        // The same call on the controls schema does find entries marked short, which shows that
        // the empty result above comes from the data.
        QCOMPARE(controls.GetShortElementList(), QString("!t,Label,!t,textbox2"));
    }

    // The two checks belong together: a context with no schema, such as 3, yields a null pointer,
    // and LoadSchema answers a null pointer with false.
    void loadSchemaWithoutDocumentIsFalse() {
        clsSchemaLoader loader;
        QVERIFY(!loader.LoadSchema(nullptr, "!t"));
        QCOMPARE(Intellisense::GetSchemaForContext(3), Intellisense::SchemaPtr());
    }

    void attributeListOrder() {
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        // Events, methods, properties, collections; in each the type's own before its groups', and a
        // group's own before those it references.
        QCOMPARE(loader.GetElementAttibutes("table", ""), kTableAttributes);
        // The element is written "a" in the schema, so the lookup ignores case. Its own id comes
        // before lang and dir, which it takes from a group.
        QCOMPARE(loader.GetElementAttibutes("A", ""), QString("!p,id,!p,lang,!p,dir"));
        QCOMPARE(loader.GetElementAttibutes("nosuch", ""), QString());
        // The failed lookup of "nosuch" leaves no element to search, so even "dir", which has
        // values under table, gives nothing.
        QCOMPARE(loader.GetParametersForAttribute("dir"), QString());
    }

    void attributeListIsRememberedAndTheCurrentElementFollowsLookups() {
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        const qint64 before = Intellisense::TransformsRun();
        QCOMPARE(loader.GetElementAttibutes("table", ""), kTableAttributes);
        const qint64 afterFirst = Intellisense::TransformsRun();
        // TransformsRun is a running total, so only differences between readings mean anything.
        // The first lookup of a type costs exactly four transforms.
        QCOMPARE(afterFirst - before, qint64(4));
        QCOMPARE(loader.GetElementAttibutes("table", ""), kTableAttributes);
        QCOMPARE(loader.GetElementAttibutes("TABLE", ""), kTableAttributes);
        // Neither repeat ran a transform, the one spelled TABLE included, so the remembered list
        // is found without regard to case.
        QCOMPARE(Intellisense::TransformsRun(), afterFirst);

        // A no-closing check moves the current element; the remembered list comes back and the value
        // lookup works on the table again.
        QVERIFY(loader.CheckElementHasNoClosing("br"));
        // br has no values for align. An empty answer here proves that the check above moved the
        // current element away from table.
        QCOMPARE(loader.GetParametersForAttribute("align"), QString());
        QCOMPARE(loader.GetElementAttibutes("TABLE", ""), kTableAttributes);
        QCOMPARE(loader.GetParametersForAttribute("align"), QString("q:!pt,left,!pt,right"));

        // Another loader of the same schema gets the lists without running the transforms again.
        clsSchemaLoader other;
        other.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        // Read after the load, so that whatever loading costs is left out of the comparison.
        const qint64 mark = Intellisense::TransformsRun();
        QCOMPARE(other.GetElementAttibutes("table", ""), kTableAttributes);
        QCOMPARE(Intellisense::TransformsRun(), mark);
    }

    // On a fresh loader an empty name returns at once: no transform runs and no element becomes
    // current, so the value lookup that follows is empty as well.
    void firstLookupOfAnEmptyNameRunsNothing() {
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        const qint64 before = Intellisense::TransformsRun();
        QCOMPARE(loader.GetElementAttibutes("", ""), QString());
        QCOMPARE(Intellisense::TransformsRun(), before);
        QCOMPARE(loader.GetParametersForAttribute("align"), QString());
    }

    // A value list starts with a letter and a colon, followed by "!pt" and value pairs without a
    // last comma. An attribute without values gives an empty string, without even the prefix.
    void valueLists_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("values");
        QTest::newRow("named simpleType") << "align"
                                          << "q:!pt,left,!pt,right";
        QTest::newRow("inline values win over valType") << "valign"
                                                        << "q:!pt,top,!pt,bottom";
        QTest::newRow("from a referenced group") << "dir"
                                                 << "x:!pt,sel!ltr";
        // Attribute names are matched by exact case, unlike element names, where TABLE and table
        // are the same.
        QTest::newRow("name compared exactly") << "ALIGN"
                                               << "";
        QTest::newRow("no values") << "border"
                                   << "";
        // A double quote is allowed as input and simply matches nothing.
        QTest::newRow("quote in the name") << "a\"b"
                                           << "";
    }
    void valueLists() {
        QFETCH(QString, attribute);
        QFETCH(QString, values);
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        // Called for its side effect: it makes table the current element, the one
        // GetParametersForAttribute searches. Without it the rows that expect values would get an
        // empty string.
        loader.GetElementAttibutes("table", "");
        QCOMPARE(loader.GetParametersForAttribute(attribute), values);
    }

    void noClosing_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("noClosing");
        QTest::newRow("br") << "br" << true;
        QTest::newRow("IMG any case") << "IMG" << true;
        // The tag name is matched in any case but the attribute's value is not: only a lower-case
        // "true" counts, so hr is reported as needing a closing tag.
        QTest::newRow("True is not true") << "hr" << false;
        QTest::newRow("table") << "table" << false;
        // A tag that isn't in the schema gives false, the same answer as a known tag that needs
        // closing.
        QTest::newRow("unknown") << "blink" << false;
    }
    void noClosing() {
        QFETCH(QString, tag);
        QFETCH(bool, noClosing);
        clsHtmlIntel html;
        QCOMPARE(html.CheckTagNoClosing(tag), noClosing);
    }

    // The quoted element exists in the html fixture, but the name of its type contains a quote.
    // The lookup has to end in empty lists, with no message box shown to the user.
    void aTypeNameWithAQuoteGivesNothingAndNoError() {
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        QCOMPARE(loader.GetElementAttibutes("quoted", ""), QString());
        QCOMPARE(loader.GetParametersForAttribute("id"), QString());
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
    }

    void customStylesheetWithOrWithoutDeclaration() {
        clsSchemaLoader loader;
        loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t");
        // The predicate [@noclosing] asks only whether the attribute is present. That is why hr is
        // in the result although CheckTagNoClosing rejects its value.
        const QString body = "<xsl:template match='/elements/element[@noclosing]'>!t,<xsl:value-of "
                             "select='@name'/>,</xsl:template>";
        const QString plain = clsSchemaLoader::kStylesheetOpen + body + clsSchemaLoader::kStylesheetClose;
        // xsl:output is only allowed at the top level of a stylesheet, so it goes between the
        // opening text and the template.
        const QString omitted = clsSchemaLoader::kStylesheetOpen +
                                "<xsl:output method='xml' omit-xml-declaration='yes'/>" + body +
                                clsSchemaLoader::kStylesheetClose;
        // Both stylesheets have to return the same text, with no XML declaration in front. The
        // last comma stays, because custom results aren't trimmed as the element lists are.
        QCOMPARE(loader.ExecuteCustomXSL(plain), QString("!t,br,!t,img,!t,hr,"));
        QCOMPARE(loader.ExecuteCustomXSL(omitted), QString("!t,br,!t,img,!t,hr,"));
    }

    // Keys are character codes and the number after them is the context. 60 is "<" typed in text
    // (2) and asks for elements; 32 is a space inside a tag (3) and asks for the attributes of the
    // named element. GetParametersString then works on the element of the last GetList.
    void htmlProvider() {
        clsHtmlIntel html;
        QVERIFY(html.isLoaded());
        QCOMPARE(html.GetList("", "", 60, 2, ""),
                 QString("!t,a,!t,abbr,!t,br,!t,img,!t,hr,!t,table,!t,h1,!t,quoted"));
        QCOMPARE(html.GetList("table", "", 32, 3, ""), kTableAttributes);
        QCOMPARE(html.GetParametersString("align"), QString("q:!pt,left,!pt,right"));
        QVERIFY(!html.IsAttributeType());
    }

    void aspProvider() {
        clsAspIntel asp;
        QVERIFY(asp.isLoaded());
        // ChkKeyActual accepts a space in context 4, yet the list is empty here: for an object
        // name the members come with the dot, 46. A taken key therefore doesn't promise a list.
        QCOMPARE(asp.GetList("Response", "", 32, 4, ""), QString());
        QCOMPARE(asp.GetList("response", "", 46, 4, ""), QString("!e,OnEnd,!m,Write,!p,Buffer,!cl,Cookies"));
        QCOMPARE(asp.GetParametersString("Write"), QString("p:!pt,sel!text"));
        // The dotted name is looked up whole, not split at its dot.
        QCOMPARE(asp.GetList("ADODB.Recordset", "", 46, 4, ""),
                 QString("!m,MoveNext,!m,Open,!p,EOF,!cl,Fields"));
    }

    void aspNetProvider() {
        clsAspNetIntel aspNet;
        QVERIFY(aspNet.isLoaded());
        // 58 is the colon after a control prefix and gives the elements without isShort. "<" in
        // text, on the next line, gives the short ones instead.
        QCOMPARE(aspNet.GetList("", "", 58, 5, ""), QString("!t,TextBox,!t,Button,!t,Image"));
        QCOMPARE(aspNet.GetList("", "", 60, 2, ""), QString("!t,Label,!t,textbox2"));
        // The prefix up to the colon is dropped before the lookup, so "asp:TextBox" finds TextBox.
        // With nothing after the colon the result is empty.
        QCOMPARE(aspNet.GetList("asp:TextBox", "", 32, 5, ""),
                 QString("!e,OnTextChanged,!p,runat,!p,TextMode"));
        QCOMPARE(aspNet.GetParametersString("TextMode"), QString("q:!pt,SingleLine,!pt,MultiLine"));
        QCOMPARE(aspNet.GetList("asp:", "", 32, 5, ""), QString());
        // Directives: the key does not matter; the lists keep their last comma.
        QCOMPARE(aspNet.GetList("", "", 0, 8, ""), QString("!t,Page,!t,Import,"));
        QCOMPARE(aspNet.GetList("page", "", 61, 7, ""), QString("!p,Language,!p,Debug,!p,Trace,"));
        // Values come from the directive looked up last, Page, just as they do for a control.
        QCOMPARE(aspNet.GetParametersString("Language"), QString("q:!pt,VB,!pt,C#"));
        QCOMPARE(aspNet.GetList("Nothing", "", 32, 7, ""), QString());
        QVERIFY(aspNet.CheckTagNoClosing("image"));
        // An empty name has to give false rather than match something.
        QVERIFY(!aspNet.CheckTagNoClosing(""));
    }

    // ChkKeyActual returns the key itself when the provider takes it and 0 when it doesn't. The
    // same key can differ by context: 61, "=", is taken inside a directive (7) but not straight
    // after its opening (8). A space in a plain tag (3) is taken by the html provider and refused
    // by the aspnet one.
    void keys_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("html < in text") << "html" << 2 << 60 << 60;
        QTest::newRow("html space in text") << "html" << 2 << 32 << 0;
        QTest::newRow("html > in text") << "html" << 2 << 62 << 0;
        QTest::newRow("html < in tag") << "html" << 3 << 60 << 0;
        QTest::newRow("html space in tag") << "html" << 3 << 32 << 32;
        QTest::newRow("html > in tag") << "html" << 3 << 62 << 62;
        QTest::newRow("html . in tag") << "html" << 3 << 46 << 0;
        QTest::newRow("asp space") << "asp" << 4 << 32 << 32;
        QTest::newRow("asp .") << "asp" << 1 << 46 << 46;
        QTest::newRow("asp <") << "asp" << 4 << 60 << 0;
        QTest::newRow("aspnet space in control") << "aspnet" << 5 << 32 << 32;
        QTest::newRow("aspnet : in control") << "aspnet" << 5 << 58 << 58;
        QTest::newRow("aspnet > in control") << "aspnet" << 5 << 62 << 62;
        QTest::newRow("aspnet = in control") << "aspnet" << 5 << 61 << 0;
        QTest::newRow("aspnet space after <%@") << "aspnet" << 8 << 32 << 32;
        QTest::newRow("aspnet = after <%@") << "aspnet" << 8 << 61 << 0;
        QTest::newRow("aspnet space in directive") << "aspnet" << 7 << 32 << 32;
        QTest::newRow("aspnet = in directive") << "aspnet" << 7 << 61 << 61;
        QTest::newRow("aspnet : in directive") << "aspnet" << 7 << 58 << 0;
        QTest::newRow("aspnet space in tag") << "aspnet" << 3 << 32 << 0;
        QTest::newRow("types space") << "types" << 9 << 32 << 32;
        QTest::newRow("types .") << "types" << 6 << 46 << 46;
        QTest::newRow("types :") << "types" << 6 << 58 << 0;
    }
    void keys() {
        QFETCH(QString, provider);
        QFETCH(int, context);
        QFETCH(int, key);
        QFETCH(int, result);
        // -1 is neither a refusal nor a key in the table, so it can't pass for a result.
        qint16 got = -1;
        if (provider == "html")
            got = clsHtmlIntel().ChkKeyActual(key, context);
        else if (provider == "asp")
            got = clsAspIntel().ChkKeyActual(key, context);
        else if (provider == "aspnet")
            got = clsAspNetIntel().ChkKeyActual(key, context);
        else
            got = clsAspNetTpsIntel().ChkKeyActual(key, context);
        // QCOMPARE needs both sides to have the same type, hence the cast from qint16.
        QCOMPARE(int(got), result);
    }

    void typesProvider() {
        clsAspNetTpsIntel types;
        QVERIFY(types.isLoaded());
        // A comma-separated list of imported namespaces, matched without regard to case. Importing
        // system doesn't bring in the namespaces below it: DataSet, in System.Data, is missing
        // from the two lists that follow.
        types.nSpaces = "system,system.web";
        QCOMPARE(types.GetList("New", "", 32, 6, ""), QString("!o,String,!o,HttpCookie"));
        QCOMPARE(types.GetList("AS", "", 32, 6, ""), QString("!o,String,!o,HttpCookie"));
        // After a dot the word is no longer taken as the keyword that lists types; it is looked up
        // as a name, and nothing is called "as".
        QCOMPARE(types.GetList("as", "", 46, 6, ""), QString());
        types.nSpaces = "";
        // Without imports there are no types to offer, not all of them.
        QCOMPARE(types.GetList("new", "", 32, 6, ""), QString());
        types.nSpaces = "System.Data";
        QCOMPARE(types.GetList("new", "", 32, 6, ""), QString("!o,DataSet"));

        QCOMPARE(types.GetList("dataset", "", 46, 6, "ds"),
                 QString("!e,Disposed,!m,Clear,!p,DataSetName,!p,Locale,!p,Site,!cl,Tables"));
        QCOMPARE(types.GetParametersString("Locale"), QString("q:!pt,en-US"));
        // Only System.Data is imported at this point, and String isn't in it, so the member lookup
        // isn't limited by nSpaces.
        QCOMPARE(types.GetElementAttibutes("String", ""), QString("!p,Length"));
        // Not a type: the namespaces below the dotted name.
        QCOMPARE(types.GetList("Web", "", 46, 6, "System.Web"), QString("!o,UI"));
        QVERIFY(!types.IsAttributeType());
    }

    void namespaces() {
        clsAspNetTpsIntel types;
        // Roots once each in order of first appearance; segments differing in case count twice.
        QCOMPARE(types.GetNameSpaces(""), QString("!o,System,!o,system"));
        // VB compares prefixes without regard to case, C# exactly.
        QCOMPARE(types.GetNameSpaces("System"), QString("!o,Data,!o,Web,!o,IO,!o,Odd"));
        // The differently cased prefix matches because a new provider compares as VB does. The
        // same call after the switch to C# gives nothing.
        QCOMPARE(types.GetNameSpaces("system.web"), QString("!o,UI"));
        // 2 selects C#. Odd then disappears from below System, as its namespace is spelled with a
        // lower-case root.
        types.codingLanguage = 2;
        QCOMPARE(types.GetNameSpaces("system.web"), QString());
        QCOMPARE(types.GetNameSpaces("System"), QString("!o,Data,!o,Web,!o,IO"));
        QCOMPARE(types.GetNameSpaces("Nothing"), QString());
    }

    // Type B has no nsp, so its root segment is an empty string. It is still listed, which leaves
    // "!o," with nothing after the comma at the end.
    void aTypeWithoutNamespaceGivesAnEmptyRoot() {
        fixtures::Write("aspdotnettps.xml", R"(<elements>
            <element name="A" type="T" nsp="System.IO"/>
            <element name="B" type="T"/>
            <attributeGroup name="T"><attribute name="X"/></attributeGroup>
        </elements>)");
        // Needed after rewriting a schema file: a loaded schema is kept, and a provider given the
        // kept copy wouldn't see the new text.
        Intellisense::ResetSchemaCache();
        clsAspNetTpsIntel types;
        QCOMPARE(types.GetNameSpaces(""), QString("!o,System,!o,"));
    }

    void missingSchemaLeavesTheProviderUnloaded_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("html") << "html.xml"
                              << "HTML schema couldn't be loaded.";
        QTest::newRow("asp") << "asp.xml"
                             << "ASP schema couldn't be loaded.";
        QTest::newRow("aspnet") << "aspdotnet.xml"
                                << "ASP.NET schema couldn't be loaded.";
        QTest::newRow("types") << "aspdotnettps.xml"
                               << "ASP.NET types schema couldn't be loaded.";
    }
    void missingSchemaLeavesTheProviderUnloaded() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // Removed before this row creates any provider, so there is no loaded copy to fall back
        // on.
        fixtures::Remove(file);
        bool loaded = true;
        if (file == "html.xml")
            loaded = clsHtmlIntel().isLoaded();
        else if (file == "asp.xml")
            loaded = clsAspIntel().isLoaded();
        else if (file == "aspdotnet.xml")
            loaded = clsAspNetIntel().isLoaded();
        else
            loaded = clsAspNetTpsIntel().isLoaded();
        QVERIFY(!loaded);
        const auto boxes = vb::Dialogs::MessageBoxes();
        // Exactly one box for each failed load, raised while the provider is constructed; asking
        // isLoaded adds no second one.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, message);
        QCOMPARE(boxes[0].buttons, int(vb::vbOKOnly));
        QCOMPARE(boxes[0].title, QString("Webrix"));
    }

    // The inner element is never closed, so the parser rejects the file as a whole and nothing
    // from it is listed.
    void malformedSchemaIsNotLoaded() {
        fixtures::Write("html.xml", "<elements><element name='a'></elements>");
        Intellisense::ResetSchemaCache();
        QVERIFY(!clsHtmlIntel().isLoaded());
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), 1);
        // Fixed on disk: the next request loads it.
        fixtures::Write("html.xml", fixtures::Read("html.xml"));
        // No cache reset comes before this, so a failed load isn't remembered as one. The box
        // count staying at 1 shows that the second load raised no message.
        QVERIFY(clsHtmlIntel().isLoaded());
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), 1);
    }

    // Whether a schema loads is the XML parser's judgement of the whole file, made as the provider loads.
    void schemaLoadsWhenWellFormed_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("list"); // the element list; none when it does not load
        QTest::newRow("plain") << QByteArray("<elements><element name='td'/></elements>") << "!t,td";
        // The entity is expanded in the attribute value, so the element is listed as table, not as
        // the reference.
        QTest::newRow("entity declared") << QByteArray("<!DOCTYPE elements [<!ENTITY t 'table'>]>"
                                                       "<elements><element name='&t;'/></elements>")
                                         << "!t,table";
        // 116 is the code of the letter t, so the name reads td.
        QTest::newRow("character reference")
            << QByteArray("<elements><element name='&#116;d'/></elements>") << "!t,td";
        QTest::newRow("entity not declared")
            << QByteArray("<elements><element name='&t;'/></elements>") << QString();
        // The entity is declared, but its text opens a tag that it doesn't close. An entity used
        // in content has to be balanced by itself, so the file is rejected where it is used.
        QTest::newRow("entity not well formed")
            << QByteArray("<!DOCTYPE elements [<!ENTITY t '<b>'>]><elements>&t;</elements>") << QString();
        QTest::newRow("two roots") << QByteArray("<elements/><elements/>") << QString();
        QTest::newRow("no root") << QByteArray("<?xml version='1.0'?>") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("attribute twice")
            << QByteArray("<elements><element name='a' name='b'/></elements>") << QString();
    }
    void schemaLoadsWhenWellFormed() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, list);
        fixtures::Write("html.xml", xml);
        Intellisense::ResetSchemaCache();
        clsHtmlIntel html;
        // A null list marks a row that must not load. The test is isNull and not isEmpty, so a
        // schema that loads with no elements could still be given as "".
        QCOMPARE(html.isLoaded(), !list.isNull());
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), list.isNull() ? 1 : 0);
        if (!list.isNull()) QCOMPARE(html.GetList("", "", Intellisense::keyLess, 2, ""), list);
    }

    // The element lists, read off the entries found as the file loads, are what the transforms give.
    void elementListsAsTheTransformsGiveThem_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortList");
        QTest::addColumn<bool>("transformed"); // found by the transforms, not read off the entries
        QTest::newRow("fixture") << fixtures::Read("html.xml")
                                 << "!t,a,!t,abbr,!t,br,!t,img,!t,hr,!t,table,!t,h1,!t,quoted"
                                 << "" << false;
        // Only the exact "true" puts an entry in the short list and only a missing isShort puts it
        // in the full one, so b is in neither. An entry without a name still counts: "!t,c," and
        // "!t,," joined and cut by one character give "!t,c,!t,".
        QTest::newRow("short and other values")
            << QByteArray("<elements><element name='a' isShort='true'/><element name='b' isShort='TRUE'/>"
                          "<element name='c'/><element isShort='true'/><element/></elements>")
            << "!t,c,!t,"
            << "!t,a,!t," << false;
        // Only direct children of the root are listed, so inner and b are left out. Comments and
        // processing instructions add nothing and don't force the transforms.
        QTest::newRow("nested and other children")
            << QByteArray("<elements><group><element name='inner'/></group><element name='a'>"
                          "<element name='b'/></element><!-- note --><?pi x?></elements>")
            << "!t,a"
            << "" << false;
        // XSLT copies text that no template handles. "!t,a," plus "words" loses its last character
        // and becomes "!t,a,word"; the short list is "words" alone, cut to "word".
        QTest::newRow("text is copied")
            << QByteArray("<elements><element name='a'/>words</elements>") << "!t,a,word"
            << "word" << true;
        // a isn't in the full list, so its x is copied there and then cut off, leaving an empty
        // string. In the short list a is handled as an entry and its text is not visited.
        QTest::newRow("text of an entry not listed")
            << QByteArray("<elements><element name='a' isShort='true'>x</element></elements>") << ""
            << "!t,a" << true;
        QTest::newRow("CDATA is copied")
            << QByteArray("<elements><element name='a'/><![CDATA[ ]]></elements>") << "!t,a,"
            << "" << true;
        QTest::newRow("blanks kept by xml:space")
            << QByteArray("<elements xml:space='preserve'><element name='a'/> </elements>") << "!t,a,"
            << "" << true;
        // The result is serialized XML, so the characters stay escaped in the list; reading the
        // name directly would give them unescaped.
        QTest::newRow("escaped characters")
            << QByteArray("<elements><element name='a&#60;b&amp;c&gt;'/></elements>") << "!t,a&lt;b&amp;c&gt;"
            << "" << true;
        QTest::newRow("entity in a name")
            << QByteArray(
                   "<!DOCTYPE elements [<!ENTITY t 'table'>]><elements><element name='&t;'/></elements>")
            << "!t,table"
            << "" << true;
        // Unlike plain text, the entity's x isn't copied. Had it been, "!t,a,x" would be cut to
        // "!t,a," and keep its comma.
        QTest::newRow("entity in the text")
            << QByteArray("<!DOCTYPE elements [<!ENTITY t 'x'>]><elements><element name='a'/>&t;</elements>")
            << "!t,a"
            << "" << true;
        // The declared default isn't applied: a stays in the full list, where a default of "true"
        // would have moved it to the short one.
        QTest::newRow("default from the document type")
            << QByteArray("<!DOCTYPE elements [<!ATTLIST element isShort CDATA 'true'>]>"
                          "<elements><element name='a'/></elements>")
            << "!t,a"
            << "" << true;
        // Names without a prefix in XSLT match only elements in no namespace, so nothing here is
        // an entry.
        QTest::newRow("namespace") << QByteArray("<elements xmlns='urn:x'><element name='a'/></elements>")
                                   << ""
                                   << "" << true;
        QTest::newRow("other root") << QByteArray("<list><element name='a'/></list>") << ""
                                    << "" << true;
        // The two bytes are UTF-8 for one accented letter, which is the encoding XML assumes
        // without a declaration. Such names are still read without the transforms.
        QTest::newRow("non-ASCII") << QByteArray("<elements><element name='caf\xc3\xa9'/></elements>")
                                   << QString::fromUtf8("!t,caf\xc3\xa9") << "" << false;
    }
    void elementListsAsTheTransformsGiveThem() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, full);
        QFETCH(QString, shortList);
        QFETCH(bool, transformed);
        fixtures::Write("html.xml", xml);
        Intellisense::ResetSchemaCache();
        clsSchemaLoader loader;
        QVERIFY(loader.LoadSchema(Intellisense::GetSchemaForContext(Intellisense::schemaHtml), "!t"));
        // Taken after the load, so only the two list calls are counted.
        const qint64 before = Intellisense::TransformsRun();
        QCOMPARE(loader.GetElementList(), full);
        QCOMPARE(loader.GetShortElementList(), shortList);
        QCOMPARE(Intellisense::TransformsRun() != before, transformed);
        // Has to follow the count check, since transforms run for this comparison would otherwise
        // be counted as the loader's own.
        QCOMPARE(fixtures::TransformedElementLists(loader, "!t"), std::pair(full, shortList));
    }

    // The schema is the file as it was when the window loaded: changed on disk later, its lists stay.
    void listsComeFromTheFileAsLoaded() {
        clsHtmlIntel html;
        QVERIFY(html.isLoaded());
        // Deliberately without a cache reset: the provider keeps the document it loaded, although
        // the file now holds a single td.
        fixtures::Write("html.xml", "<elements><element name='td' type='coreType'/></elements>");
        QCOMPARE(html.GetList("", "", Intellisense::keyLess, 2, ""),
                 QString("!t,a,!t,abbr,!t,br,!t,img,!t,hr,!t,table,!t,h1,!t,quoted"));
        // This is the provider's first request for table's attributes, made after the file
        // changed, so even a list worked out late comes from the loaded document.
        QCOMPARE(html.GetList("table", "", Intellisense::keySpace, 3, ""), kTableAttributes);
        QVERIFY(html.CheckTagNoClosing("br"));
    }
};

// The include below brings in the meta-object code for the class. It is needed because a Q_OBJECT
// class is declared in a .cpp file; without it the test program wouldn't link.
QTEST_MAIN(TestSchemaProviders)
#include "test_schema_providers.moc"
