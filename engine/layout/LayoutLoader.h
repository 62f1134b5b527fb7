#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Scene.h"
#include "engine/xml/XmlSource.h"

namespace engine {

// A fault in a layout file: "file:line: <node path> <element>: what", the file named as it is
// included (its file name).
using LayoutError = XmlError;

// Loads interface layouts (assets/layout/*.xml) into the scene tree.
//
//   <layout>
//     <include file="styles.xml"/>
//     <style name="heading" font-size="56" color="#FFFFFF" align="center" valign="middle"/>
//     <node name="Demo" anchor="stretch">
//       <label name="Title" anchor="top" pos="0 80" size="640 90" style="heading" text="Hello"/>
//       <button name="Play" anchor="top" pos="0 220" size="320 96" sprite="button" slice="16"
//               style="heading" font-size="40" text="Play"/>
//     </node>
//     <template name="Row"> <node name="Row" size="600 80"/> </template>
//   </layout>
//
// Elements: node, label, image, button, slider, toggle, toggle-group, dropdown, input, scroll,
// pointer-area, graph (line graphs the code fills: grid-color, min-span), include (file="other.xml", loads
// that file's elements here). `<template name=...>` registers its one child as a scene template instead of
// adding it to the tree. Attributes are in LayoutLoader.cpp's tables; an unknown element or attribute, a bad
// number or colour, or a duplicate name among siblings throws LayoutError. Composite widgets get default
// parts (a slider's Fill and Handle, a toggle's Checkmark, a caption Label, an input's Text and Placeholder,
// a scroll view's Content) unless the file gives a child of that name.
//
// Styles: `<style name=... font-size= color= align= valign= wrap= rich=/>` at the top of a file
// names a set of text attributes; a label, or the caption of a button, toggle, drop-down or text
// input, takes them with `style="name"`, and every attribute the element gives itself wins (on a
// widget with a caption the style's colour is the caption's `text-color`). A style serves the rest
// of the load it is defined in: the file below it and the files it includes, so screens share their
// styles by including one file of them first. Naming an unknown style, or defining a name twice,
// throws LayoutError (the same file included twice defines the same styles, which is allowed).
//
// Named values: `values="number=3 kind=1"` gives the node a NodeValues component of whole numbers that
// the screen's code reads (what a list entry stands for), declared beside the entry.
//
// Text entries: `text-entry="Notice:3"` on a label, or on a button or toggle for its caption, puts a
// TextEntry on the label: the game writes that entry of its text into it whenever it reads the text,
// so a screen declares what it shows and no code lists its labels. The `text` attribute stays the word
// shown until then.
// Where each node a load built was declared: its file (as messages name it) and line. A loader given
// one fills it, so a screen that later binds a node by name can say where the missing node's parent
// was written.
struct LayoutOrigin {
    std::string file;
    int line = 0;
};
using LayoutSources = std::unordered_map<const Node*, LayoutOrigin>;

class LayoutLoader {
  public:
    explicit LayoutLoader(Scene& scene, LayoutSources* sources = nullptr)
        : scene_(scene), sources_(sources) {}

    // Adds the file's top elements under `parent` (the scene root when nullptr).
    void LoadFile(const std::filesystem::path& file, Node* parent = nullptr);
    // The same from text; `fileName` names it in error messages.
    void LoadString(std::string_view xml, std::string_view fileName, Node* parent = nullptr);

  private:
    Scene& scene_;
    LayoutSources* sources_;
};

}  // namespace engine
