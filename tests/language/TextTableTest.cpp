// Reading text tables and names kept in every language.
#include <gtest/gtest.h>

#include "LanguageFixture.h"
#include "language/MultiLanguageName.h"

namespace {

using TextTableTest = LanguageFixture;

// Checks what the text table takes from an XML file and how names held in several languages are
// read. loadTable sets the shared file path, fetches the single table and loads explicitly,
// because an existing table does not read a new path by itself. Loads add to that one table, so a
// reference obtained earlier sees the result of later loads.
CStrinCfg& loadTable(const std::string& path) {
    CStrinCfg::setStringFile(path);
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    table->loadString();
    return *table;
}

TEST_F(TextTableTest, EntitiesAreDecodedAndWhitespaceKept) {
    writeTable("t", R"(<item key="amp" value="Rock &amp; Roll"/>
<item key="lines" value="one&#10;two"/>
<item key="spaces" value="  two  spaces  "/>
<item key="quote" value="&quot;Hi&quot; &lt;3"/>
)");
    CStrinCfg& table = loadTable("language/t/config/strMap.xml");
    EXPECT_STREQ(table["amp"], "Rock & Roll");
    EXPECT_STREQ(table["lines"], "one\ntwo");
    EXPECT_STREQ(table["spaces"], "  two  spaces  ");
    EXPECT_STREQ(table["quote"], "\"Hi\" <3");
}

TEST_F(TextTableTest, EntriesStartAtTheFirstItemAndTakeAnyElementAfterIt) {
    writeTable("t", R"(<note key="before" value="skipped"/>
<item key="first" value="1"/>
<entry key="second" value="2"/>
<item value="no key"/>
<item key="empty"/>
)");
    CStrinCfg& table = loadTable("language/t/config/strMap.xml");
    // A missing key is answered with the key itself, so "before" coming back means that the
    // element ahead of the first item was not stored.
    EXPECT_STREQ(table["before"], "before");
    EXPECT_STREQ(table["first"], "1");
    EXPECT_STREQ(table["second"], "2");
    // An item without a value is stored as empty text, unlike a missing key, which would return
    // "empty".
    EXPECT_STREQ(table["empty"], "");
    // Counts "first", "second" and "empty". The lookup of "before" above added no entry.
    EXPECT_EQ(table.size(), 3u);
}

TEST_F(TextTableTest, BrokenTablesChangeNothing) {
    writeTable("good", R"(<item key="k" value="kept"/>)");
    CStrinCfg& table = loadTable("language/good/config/strMap.xml");
    const char* const broken[] = {
        "",
        "<string><item key=\"k\" value=\"lost\"></string>",     // unclosed element
        "<strings><item key=\"k\" value=\"lost\"/></strings>",  // wrong root
        "<string><item key=\"k\" value=\"lost\"/></strin>",     // mismatched end tag
        "<string><item key=\"k\" value=\"lost/></string>",      // unclosed attribute
        "\x01\x02 binary",
    };
    for (const char* text : broken) {
        writeResource("language/bad/config/strMap.xml", text);
        loadTable("language/bad/config/strMap.xml");
        // Four of the texts carry k as "lost", so a table that kept what it had read before the
        // error would show here.
        EXPECT_STREQ(table["k"], "kept") << text;
    }
    loadTable("language/none/config/strMap.xml");
    EXPECT_STREQ(table["k"], "kept");
}

TEST_F(TextTableTest, CreatingTheTableLoadsTheCurrentFile) {
    writeTable("t", R"(<item key="k" value="v"/>)");
    CStrinCfg::setStringFile("language/t/config/strMap.xml");
    // There is no loadString call: creating the table reads the file, so the path has to be set
    // first.
    EXPECT_STREQ((*CSingleton<CStrinCfg>::getInstance())["k"], "v");
    EXPECT_STREQ(getLocalString(nullptr), "");
}

TEST_F(TextTableTest, NamesParseStringMembersOnly) {
    rapidjson::Document doc;
    doc.Parse(R"({"nameEN": "Ode", "nameCN": "欢乐颂", "nameDE": 5, "nameFR": null,
                  "nameVN": "", "other": "x"})");
    MultiLanguageName* name = MultiLanguageName::parse(doc);
    EXPECT_EQ(name->getReferenceCount(), 1u);
    EXPECT_EQ(name->getNameEN(), "Ode");
    EXPECT_EQ(name->getNameCN(), "欢乐颂");
    // The number 5 and the null both read as an empty name.
    EXPECT_EQ(name->getNameDE(), "");
    EXPECT_EQ(name->getNameFR(), "");

    struct Case {
        int type;
        const char* expected;
    };
    // German and Vietnamese have no usable name here, one being a number and the other empty, so
    // both fall back to nameEN, as do types 18 and -1.
    const Case cases[] = {{LANGUAGE_CHINESE, "欢乐颂"},
                          {LANGUAGE_GERMAN, "Ode"},
                          {LANGUAGE_VIETNAMESE, "Ode"},
                          {18, "Ode"},
                          {-1, "Ode"}};
    for (const Case& c : cases) {
        manager()->setCurLanguageType(c.type);
        EXPECT_EQ(name->getName(), c.expected) << c.type;
    }
    name->release();

    rapidjson::Document array;
    array.Parse("[1, 2]");
    // A root that is not an object still yields an object to release, with empty names.
    MultiLanguageName* empty = MultiLanguageName::parse(array);
    EXPECT_EQ(empty->getName(), "");
    empty->release();
}

}  // namespace
