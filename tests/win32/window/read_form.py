#!/usr/bin/env python3
"""Reads the Qt window's form file as the Win32 window's test expects it.

usage: read_form.py Unit1.ui expected_form.txt

A reading of its own, apart from the generator that builds the Win32 form
(win32/form/generate_form.py), so that a fault in one shows against the
other. One line per fact, fields split by "|":

  window|<caption>|<left>|<top>|<client width>|<client height>
  control|<name>|<Qt class>|<parent name or "-">|<x>|<y>|<width>|<height>|<text>|<font>|<pixel height>|<shown>
  tabs|<name>,<name>,...

A page has no geometry of its own in the form (it fills its page control):
its x, y, width and height are given as -1. Texts are written in
Windows-1252, as the window shows them.
"""
import sys
import xml.etree.ElementTree as ET


def find_property(node, name):
    return next((p for p in node.findall("property") if p.get("name") == name), None)


def geometry(node):
    p = find_property(node, "geometry")
    if p is None:
        return [-1, -1, -1, -1]
    r = p.find("rect")
    return [int(r.findtext(k)) for k in ("x", "y", "width", "height")]


def caption(node):
    p = find_property(node, "text")
    if p is not None:
        return p.findtext("string") or ""
    for a in node.findall("attribute"):
        if a.get("name") == "title":
            return a.findtext("string") or ""
    return ""


def main(ui_file, out_file):
    ui = ET.parse(ui_file).getroot()
    window = ui.find("widget")
    out = []
    x, y, w, h = geometry(window)
    out.append("window|%s|%d|%d|%d|%d" % (find_property(window, "windowTitle").findtext("string"),
                                          x, y, w, h))

    def walk(node, parent_name, family, pixels):
        for child in node.findall("widget"):
            f = find_property(child, "font")
            child_family = f.findtext("font/family") if f is not None else family
            px = find_property(child, "fontPixelHeight")
            child_pixels = int(px.findtext("number")) if px is not None else pixels
            visible = find_property(child, "visible")
            shown = "0" if visible is not None and visible.findtext("bool") == "false" else "1"
            fields = ["control", child.get("name"), child.get("class"), parent_name]
            fields += [str(v) for v in geometry(child)]
            fields += [caption(child), child_family, str(child_pixels), shown]
            out.append("|".join(fields))
            walk(child, child.get("name"), child_family, child_pixels)

    walk(window, "-", find_property(window, "font").findtext("font/family"),
         int(find_property(window, "fontPixelHeight").findtext("number")))
    out.append("tabs|" + ",".join(t.text for t in ui.find("tabstops")))
    with open(out_file, "w", encoding="cp1252", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
