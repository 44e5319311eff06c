#!/usr/bin/env python3
"""Writes the Win32 window's form table from the Qt form file Unit1.ui.

usage: generate_form.py Unit1.ui form_table.h

The table lists every control in creation order: a parent before its
children, and siblings in the order of the form's tab stops (Win32 moves the
focus through siblings in the order they were made), controls without a tab
stop after them in the file's order. Each entry gives the control's name,
kind, parent (index into the table, -1 for the window), position and size in
its parent, caption or text, font, place in the tab order, and whether it is
shown at start and has a plain frame. The string grids' settings follow in a
second table.
"""
import sys
import xml.etree.ElementTree as ET

KINDS = {
    "QWidget": "Page",
    "QTabWidget": "PageControl",
    "QFrame": "Panel",
    "QLabel": "Label",
    "QLineEdit": "Edit",
    "QPushButton": "Button",
    "QPlainTextEdit": "Memo",
    "QStatusBar": "StatusBar",
    "zembrit::ui::TStringGrid": "Grid",
}
GRID_INTS = ["ColCount", "RowCount", "FixedCols", "FixedRows", "DefaultColWidth",
             "DefaultRowHeight"]
GRID_BOOLS = ["TabMovesToNextCell", "Editable"]


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def text_of(widget):
    for source in [prop(widget, "text")] + [a for a in widget.findall("attribute")
                                            if a.get("name") == "title"]:
        if source is not None and source.find("string") is not None:
            return source.find("string").text or ""
    return ""


def c_string(text):
    out = '"'
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out += "\\" + ch
        elif 32 <= code < 127:
            out += ch
        else:
            encoded = ch.encode("cp1252")
            out += "".join("\\x%02X\"\"" % b for b in encoded)
    return out + '"'


def main(ui_path, out_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    tabstops = [t.text for t in root.find("tabstops").findall("tabstop")]

    def tab_key(widget):
        """The first tab stop among the widget and its descendants."""
        keys = [tabstops.index(w.get("name")) for w in widget.iter("widget")
                if w.get("name") in tabstops]
        return min(keys) if keys else len(tabstops)

    entries = []

    def visit(widget, parent, inherited_font):
        children = list(widget.findall("widget"))
        children.sort(key=tab_key)  # stable: file order among equals
        for child in children:
            kind = KINDS[child.get("class")]
            geometry = prop(child, "geometry")
            if geometry is not None:
                rect = geometry.find("rect")
                x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            else:
                x = y = w = h = 0  # a page fills its page control
            font = inherited_font
            family = prop(child, "font")
            height = prop(child, "fontPixelHeight")
            if family is not None or height is not None:
                font = (family.find("font/family").text if family is not None else font[0],
                        int(height.find("number").text) if height is not None else font[1])
            visible = prop(child, "visible")
            shown = visible is None or visible.find("bool").text != "false"
            shadow = prop(child, "frameShadow")
            plain = shadow is not None and shadow.find("enum").text.endswith("Plain")
            name = child.get("name")
            tab = tabstops.index(name) if name in tabstops else -1
            entries.append(dict(name=name, kind=kind, parent=parent, rect=(x, y, w, h),
                                text=text_of(child), font=font, tab=tab, shown=shown,
                                plain=plain, widget=child))
            visit(child, len(entries) - 1, font)

    form_font = (prop(form, "font").find("font/family").text,
                 int(prop(form, "fontPixelHeight").find("number").text))
    visit(form, -1, form_font)
    rect = prop(form, "geometry").find("rect")
    fx, fy, fw, fh = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    title = prop(form, "windowTitle").find("string").text

    lines = [
        "// Generated from ui/Unit1.ui by win32/form/generate_form.py; do not edit.",
        "#pragma once",
        "",
        '#include "win32/form/form_spec.h"',
        "",
        "namespace zembrit::win32::form {",
        "",
        "inline constexpr FormSpec kForm{%s, %d, %d, %d, %d, {%s, %d}};" % (
            c_string(title), fx, fy, fw, fh, c_string(form_font[0]), form_font[1]),
        "",
        "inline constexpr ControlSpec kControls[] = {",
    ]
    for e in entries:
        x, y, w, h = e["rect"]
        lines.append("    {%s, Kind::%s, %d, %d, %d, %d, %d, %s, {%s, %d}, %d, %s, %s}," % (
            c_string(e["name"]), e["kind"], e["parent"], x, y, w, h, c_string(e["text"]),
            c_string(e["font"][0]), e["font"][1], e["tab"], "true" if e["shown"] else "false",
            "true" if e["plain"] else "false"))
    lines += ["};", "", "inline constexpr GridSpec kGrids[] = {"]
    for e in entries:
        if e["kind"] != "Grid":
            continue
        w = e["widget"]
        ints = [int(prop(w, n).find("number").text) for n in GRID_INTS]
        bools = ["true" if prop(w, n).find("bool").text == "true" else "false" for n in GRID_BOOLS]
        policy = prop(w, "verticalScrollBarPolicy").find("enum").text
        scroll = "false" if policy.endswith("AlwaysOff") else "true"
        lines.append("    {%s, %s, %s, %s}," % (c_string(e["name"]), ", ".join(map(str, ints)),
                                                 ", ".join(bools), scroll))
    lines += ["};", "", "} // namespace zembrit::win32::form", ""]
    text = "\n".join(lines)
    with open(out_path, "w", encoding="ascii") as out:
        out.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: generate_form.py Unit1.ui form_table.h")
    main(sys.argv[1], sys.argv[2])
