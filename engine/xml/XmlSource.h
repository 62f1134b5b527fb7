#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace engine {

// A fault in an XML file that ships with the game (a layout, a data table, the text, an SVG). The
// message reads "FILE:LINE: PATH: what", so the mistake is found by the first test that loads it.
class XmlError : public std::runtime_error {
  public:
    XmlError(std::string file, int line, std::string path, const std::string& what);
    std::string file;
    int line = 0;
    std::string path;
};

// One XML file, read and parsed, with what a fault report needs: the name the messages give the
// file, the line of a node, and a node's element path ("/Research/Gun[1]/r[10]": the index counts
// every sibling). Every reader of our XML starts from one, so all of them report faults alike.
class XmlSource {
  public:
    // Reads and parses the file (named by its path when `name` is empty); one that cannot be read throws
    // XmlError ("NAME:0: (file): cannot open FILE").
    XmlSource(const std::filesystem::path& file, std::string name = {},
              unsigned options = pugi::parse_default);
    // Parses `text`; `name` names it in messages. Malformed XML throws XmlError at the parser's line.
    static XmlSource FromText(std::string name, std::string text, unsigned options = pugi::parse_default) {
        return XmlSource(TextTag{}, std::move(name), std::move(text), options);
    }
    XmlSource(const XmlSource&) = delete;
    XmlSource& operator=(const XmlSource&) = delete;

    const std::string& Name() const { return name_; }
    const pugi::xml_document& Document() const { return doc_; }

    // The 1-based line of a parser offset (clamped to the text), or of a node's start.
    int LineOf(ptrdiff_t offset) const;
    int LineOf(pugi::xml_node node) const { return LineOf(node.offset_debug()); }
    static std::string ElementPath(pugi::xml_node node);

    // Throws XmlError at the node's line, naming its element path.
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& what) const;

    // The root element of that name, else throws.
    pugi::xml_node Root(const char* name) const;
    // The first child element of that name, else throws.
    pugi::xml_node Child(pugi::xml_node parent, const char* name) const;
    // The node as an element (a comment or text node among a list's entries throws).
    pugi::xml_node Element(pugi::xml_node node) const;
    // An attribute of the node as a whole number or a number, else throws naming it and its text.
    int32_t ParseInt(pugi::xml_node node, const char* attribute) const;
    float ParseFloat(pugi::xml_node node, pugi::xml_attribute attribute) const;

  private:
    struct TextTag {};
    XmlSource(TextTag, std::string name, std::string text, unsigned options);
    void Parse(unsigned options);

    std::string name_;
    std::string text_;
    pugi::xml_document doc_;
};

}  // namespace engine
