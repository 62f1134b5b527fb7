/*
 * Checks that errors raised while loading or reading XML carry the file, line, element path and
 * reason. Each table case runs an action expected to throw, Catch turns the XmlError into a
 * Report, and the loop compares it with the wanted one. File, line and path must match exactly,
 * the reason only in part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/xml/XmlSource.h"

using namespace engine;

namespace {

// What a fault report says: the file as named, the line, the element path, and the reason.
struct Report {
    std::string file;
    int line;
    std::string path;
    std::string what;
};

// Runs f and also checks that the message opens with the error's own "file:line: path: " prefix;
// rfind from position 0 can match only at the start. Exceptions of other types pass through to the
// test framework.
template <class F>
Report Catch(F&& f) {
    try {
        f();
    } catch (const XmlError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(e.file + ":" + std::to_string(e.line) + ": " + e.path + ": ", 0), 0u)
            << message;
        return {e.file, e.line, e.path, message};
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(XmlSource, FaultsNameFileLineAndElementPath) {
    const std::string table = "<T>\n  <!-- prices -->\n  <row a=\"1\"/>\n  <row a=\"x\"/>\n  text\n</T>\n";
    struct Case {
        const char* name;
        std::function<void()> act;
        Report want;
    } cases[] = {
        {"malformed text at the parser's line",
         [] { XmlSource::FromText("bad.xml", "<T>\n<row>\n</T>\n"); },
         {"bad.xml", 3, "(document)", "bad.xml:3: (document): "}},
        {"a file that cannot be read, named by its path",
         [] { XmlSource(std::filesystem::path("/nonexistent/T.xml")); },
         {"/nonexistent/T.xml", 0, "(file)", "cannot open /nonexistent/T.xml"}},
        // A device or a folder is not read (a layout including /dev/zero would read forever).
        {"a device",
         [] { XmlSource(std::filesystem::path("/dev/zero")); },
         {"/dev/zero", 0, "(file)", "cannot open /dev/zero: /dev/zero is not a regular file"}},
        {"a folder",
         [] { XmlSource(std::filesystem::path("/")); },
         {"/", 0, "(file)", "is not a regular file"}},
        {"a comment counts among the siblings",
         [&] {
             const XmlSource x =
                 XmlSource::FromText("t.xml", table, pugi::parse_default | pugi::parse_comments);
             // The index counts siblings of every kind from 0: the comment is 0, the first row 1,
             // so the faulty row is row[2].
             x.ParseInt(x.Root("T").last_child().previous_sibling(), "a");
         },
         {"t.xml", 4, "/T/row[2]", "attribute \"a\" is not a whole number: \"x\""}},
        {"a text node in a list",
         [&] {
             const XmlSource x = XmlSource::FromText("t.xml", table);
             x.Element(x.Root("T").last_child());
         },
         {"t.xml", 4, "/T/#text[2]", "must be an element"}},
        {"a missing child names its parent",
         [&] {
             const XmlSource x = XmlSource::FromText("t.xml", table);
             x.Child(x.Root("T"), "Gun");
         },
         {"t.xml", 1, "/T", "no element <Gun>"}},
        {"the wrong root",
         [&] { XmlSource::FromText("t.xml", table).Root("Research"); },
         {"t.xml", 1, "/T", "<Research>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Report r = Catch(c.act);
        EXPECT_EQ(r.file, c.want.file);
        EXPECT_EQ(r.line, c.want.line);
        EXPECT_EQ(r.path, c.want.path);
        EXPECT_NE(r.what.find(c.want.what), std::string::npos) << r.what;
    }
}

}  // namespace
