/*
 * Loads XML with pugixml and reports faults as XmlError with a file name, a line and an element
 * path. Both constructors fill text_ before parsing, and the text is kept because pugixml gives
 * positions as offsets, which LineOf turns into lines by counting newlines. The lookups and number
 * readers return a usable result or end in Fail, which throws, so callers need no check of their
 * own.
 */
#include "engine/xml/XmlSource.h"

#include <algorithm>

#include "engine/format/Numbers.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

// The base is initialized before the members, so the message is built from `f` and `p` before they
// are moved away.
XmlError::XmlError(std::string f, int l, std::string p, const std::string& what)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + p + ": " + what),
      file(std::move(f)),
      line(l),
      path(std::move(p)) {}

XmlSource::XmlSource(TextTag, std::string name, std::string text, unsigned options)
    : name_(std::move(name)), text_(std::move(text)) {
    Parse(options);
}

XmlSource::XmlSource(const std::filesystem::path& file, std::string name, unsigned options)
    : name_(name.empty() ? file.string() : std::move(name)) {
    // Only a regular file of sane size is read: an include naming /dev/zero or a pipe must not read
    // forever or wait.
    std::string why;
    auto text = ReadWholeFile(file, &why);
    if (!text) throw XmlError(name_, 0, "(file)", "cannot open " + file.string() + ": " + why);
    text_ = std::move(*text);
    Parse(options);
}

void XmlSource::Parse(unsigned options) {
    // load_buffer parses a copy of its own, so text_ stays as read and the offsets still match it.
    pugi::xml_parse_result r = doc_.load_buffer(text_.data(), text_.size(), options);
    if (!r) throw XmlError(name_, LineOf(r.offset), "(document)", r.description());
}

int XmlSource::LineOf(ptrdiff_t offset) const {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text_.size()));
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
}

namespace {

// How a path names a node that is not an element.
const char* KindName(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_comment:
            return "comment";
        case pugi::node_pi:
        case pugi::node_declaration:
            return "pi";
        case pugi::node_cdata:
            return "cdata";
        case pugi::node_doctype:
            return "doctype";
        default:
            return "text";
    }
}

}  // namespace

std::string XmlSource::ElementPath(pugi::xml_node node) {
    std::string path;
    for (; node && node.type() != pugi::node_document; node = node.parent()) {
        std::string step =
            node.type() == pugi::node_element ? node.name() : "#" + std::string(KindName(node.type()));
        if (pugi::xml_node parent = node.parent()) {
            int index = 0;
            // Counts siblings of any name from 0: in <A><B/><C/></A>, C is /A/C[1] although it is
            // the only C.
            for (pugi::xml_node s = parent.first_child(); s && s != node; s = s.next_sibling()) ++index;
            if (parent.type() != pugi::node_document) step += "[" + std::to_string(index) + "]";
        }
        // The walk climbs from the node to the root, so each step goes in front.
        path = "/" + step + path;
    }
    return path.empty() ? "/" : path;
}

void XmlSource::Fail(pugi::xml_node node, const std::string& what) const {
    throw XmlError(name_, LineOf(node), ElementPath(node), what);
}

pugi::xml_node XmlSource::Root(const char* name) const {
    pugi::xml_node root = doc_.document_element();
    // The name is wrapped in a string because != on two char pointers would compare addresses. An
    // empty document has no root element, so the fault is placed on the document itself, with path
    // "/".
    if (!root || std::string(root.name()) != name)
        Fail(root ? root : doc_.root(), std::string("no root element <") + name + ">");
    return root;
}

pugi::xml_node XmlSource::Child(pugi::xml_node parent, const char* name) const {
    pugi::xml_node child = parent.child(name);
    if (!child) Fail(parent, std::string("no element <") + name + ">");
    return child;
}

pugi::xml_node XmlSource::Element(pugi::xml_node node) const {
    // A null node has another type as well, so it fails here too.
    if (node.type() != pugi::node_element) Fail(node, "every entry of a list must be an element");
    return node;
}

int32_t XmlSource::ParseInt(pugi::xml_node node, const char* attribute) const {
    // A missing attribute reads as empty text in pugixml, so it is judged like an empty one.
    const char* text = node.attribute(attribute).value();
    // The engine:: is needed, since the method's own name hides the free function.
    auto value = engine::ParseInt(text);
    if (!value)
        Fail(node, std::string("attribute \"") + attribute + "\" is not a whole number: \"" + text + "\"");
    return *value;
}

float XmlSource::ParseFloat(pugi::xml_node node, pugi::xml_attribute attribute) const {
    // `node` serves only to place the fault; the value comes from `attribute` alone.
    auto value = engine::ParseFloat(attribute.value());
    if (!value)
        Fail(node, std::string("attribute \"") + attribute.name() + "\" is not a number: \"" +
                       attribute.value() + "\"");
    return *value;
}

}  // namespace engine
