#!/usr/bin/env python3
"""Prints the map from each ribbon button to its screen and its services.

Read from the code each time, so the table in README.md can be made anew
after a change (scripts/ribbonmap.py > /tmp/map.md, then paste):
  - the buttons, their actions and rights: src/app/RibbonTable.cpp, the
    rights' names from src/access/MenuCatalogue.cpp;
  - the opener of each action: the RegisterScreen calls of the subsystems'
    *Screens.cpp (or the main window's own actions in app/MenuUtama.cpp);
  - the screen class: the first form class the opener builds;
  - the service functions: the saves, deletions and other writes of the
    services libraries that the screen's file calls (for a list that calls
    none itself, those of the document forms it opens).
The reading is textual: a line it cannot follow shows "?".
"""

import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SRC = os.path.join(ROOT, "src")
SCREEN_FILE = re.compile(
    r"^(Form|Cari)|(Model|Delegate|Screens|Picker|Pickers|Pager|Preview|Designer|View|Browser|Widget|Highlighter)\.(cpp|h)$")
# Folders whose headers are no business service (the base layers).
BASE_FOLDERS = {"units", "forms", "reports", "schema", "app", "cli"}
WRITE_VERB = re.compile(r"^(Save|Delete|Undo|Post|Remove|Cancel|Run|Link|Take|Use|Pay|Add|Apply|Store)[A-Z]")
IGNORED_OPENERS = {"ShowMsg", "ShowModal"}


_texts = {}


def read(path):
    if path not in _texts:
        with open(path, encoding="utf-8") as f:
            _texts[path] = f.read()
    return _texts[path]


_files = sorted(os.path.join(folder, name) for folder, _, files in os.walk(SRC) for name in files)


def sources(ext):
    return [path for path in _files if path.endswith(ext)]


def rel(path):
    return os.path.relpath(path, ROOT)


def menu_names():
    """Menu index -> (enum name, row caption)."""
    enum = {}
    for m in re.finditer(r"\b(mi\w+)\s*=\s*(\d+)", read(os.path.join(SRC, "access", "MenuIndex.h"))):
        enum.setdefault(int(m.group(2)), m.group(1))
    rows = {}
    for m in re.finditer(r'e\((\d+),\s*"([^"]*)",\s*"([^"]*)"', read(os.path.join(SRC, "access", "MenuCatalogue.cpp"))):
        rows[int(m.group(1))] = m.group(3)
    return enum, rows


def ribbon():
    text = read(os.path.join(SRC, "app", "RibbonTable.cpp"))
    actions = {}
    for m in re.finditer(r'\ba\("(\w+)",\s*"([^"]*)",\s*"[^"]*",\s*R::(\w+)(?:,\s*([\w:]+))?', text):
        actions[m.group(1)] = (m.group(2).replace("&&", "&"), m.group(3), m.group(4))
    buttons = []
    for m in re.finditer(r'add\("([^"]*)",\s*"([^"]*)",\s*\{([^}]*)\}\)', text):
        for name in re.findall(r'"(\w+)"', m.group(3)):
            buttons.append((m.group(1).replace("&&", "&"), m.group(2).replace("&&", "&"), name))
    return actions, buttons


def call_end(text, start):
    """Index just past the parenthesis closing the one open at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def first_opener(expression):
    for name in re.findall(r"\b((?:Show|Edit|Open)[A-Z]\w*)\s*\(|\b((?:Show|Edit)[A-Z]\w*)\b", expression):
        name = name[0] or name[1]
        if name not in IGNORED_OPENERS:
            return name
    return None


def openers(actions):
    """Action name -> (opener function, file that registers it)."""
    found = {}
    # Screens registered per kind (the travel documents): the action is
    # a prefix of the kind's plus the kind's name.
    kind_fields = {}
    for path in sources(".cpp"):
        text = read(path)
        for m in re.finditer(r'\bk\.(\w+Action)\s*=\s*QStringLiteral\("(\w+)"\)\s*\+\s*k\.name', text):
            kind_fields[m.group(1)] = m.group(2)
    for path in sources("Screens.cpp"):
        text = read(path)
        for m in re.finditer(r"\bRegisterScreen\(", text):
            call = text[m.start():call_end(text, m.end() - 1)]
            literal = re.match(r'RegisterScreen\(QStringLiteral\("(\w+)"\)', call)
            opener = first_opener(call)
            if not opener:
                plain = re.search(r",\s*(\w+)\s*\)$", call)
                opener = plain.group(1) if plain else None
            if literal:
                found[literal.group(1)] = (opener, path)
                continue
            field = re.match(r"RegisterScreen\(\w+->(\w+)", call)
            if field and field.group(1) in kind_fields:
                prefix = kind_fields[field.group(1)]
                longer = [p for p in kind_fields.values() if len(p) > len(prefix) and p.startswith(prefix)]
                for action in actions:
                    if (re.fullmatch(re.escape(prefix) + r"[A-Z][a-z]+", action)
                            and not any(action.startswith(p) for p in longer)):
                        # The kind's own opener where there is one.
                        own = opener + action[len(prefix):]
                        found.setdefault(action, (own if function_body(own)[0] else opener, path))
    main = os.path.join(SRC, "app", "MenuUtama.cpp")
    text = read(main)
    for m in re.finditer(r'name == QLatin1String\("(\w+)"\)\)\s*\{(.*?)\n    \}', text, re.S):
        found.setdefault(m.group(1), (first_opener(m.group(2)) or "(main window)", main))
    return found


def function_body(name):
    """(file, signature and body) of the definition of a free function."""
    pattern = re.compile(r"^[\w:<>&*, ]*\b" + re.escape(name) + r"\([^;{]*\)\s*\{", re.M)
    for path in sources(".cpp"):
        text = read(path)
        m = pattern.search(text)
        if m:
            end = text.find("\n}", m.end())
            return path, text[m.start():end]
    return None, ""


_declared = None


def declared_classes():
    """Class name -> the file that declares it (a definition, not `class X;`)."""
    global _declared
    if _declared is None:
        _declared = {}
        for path in _files:
            if path.endswith((".h", ".cpp")):
                for m in re.finditer(r"^class (T\w+)\b[^;]*$", read(path), re.M):
                    _declared.setdefault(m.group(1), path)
    return _declared


def class_file(cls):
    """The .cpp holding the class's members, else the file declaring it."""
    for path in sources(".cpp"):
        if (cls + "::") in read(path):
            return path
    return declared_classes().get(cls)


def screen_class(opener, depth=0):
    # ShowTransJadwal opens TfrmTransJadwal, by the house's naming.
    named = re.sub(r"^(Show|Edit)", "Tfrm", opener)
    if named in declared_classes():
        return named
    path, body = function_body(opener)
    classes = [c for c in re.findall(r"\b(T\w+)\b", body) if c in declared_classes()]
    for cls in classes:
        if cls.startswith("Tfrm"):
            return cls
    for cls in classes:
        if SCREEN_FILE.search(os.path.basename(declared_classes()[cls])):
            return cls
    # An opener that hands over to another one.
    if depth < 3:
        for other in re.findall(r"\b((?:Show|Edit)[A-Z]\w*)\s*\(", body):
            if other != opener and other not in IGNORED_OPENERS:
                cls = screen_class(other, depth + 1)
                if cls:
                    return cls
    return None


def service_functions():
    """Free functions declared in the services headers of the subsystems."""
    names = {}
    for path in sources(".h"):
        folder = os.path.relpath(path, SRC).split(os.sep)[0]
        if folder in BASE_FOLDERS or SCREEN_FILE.search(os.path.basename(path)):
            continue
        for m in re.finditer(r"^[A-Za-z][\w:<>,&* ]*?\b([A-Z]\w+)\(", read(path), re.M):
            if WRITE_VERB.match(m.group(1)):
                names.setdefault(m.group(1), rel(path))
    return names


def writes_in(path, services):
    text = read(path)
    return sorted({n for n in re.findall(r"\b([A-Z]\w+)\(", text) if n in services})


def services_of(cls, services):
    path = class_file(cls)
    if not path:
        return [], None
    own = writes_in(path, services)
    if own:
        return own, path
    # A list that saves nothing itself: the document forms it opens.
    opened = []
    for opener in sorted(set(re.findall(r"\b((?:Show|Edit)[A-Z]\w*)\s*\(", read(path))) - IGNORED_OPENERS):
        other = screen_class(opener)
        if other and other != cls:
            other_path = class_file(other)
            if other_path:
                opened += writes_in(other_path, services)
    return sorted(set(opened)), path


def main():
    enum, rows = menu_names()
    actions, buttons = ribbon()
    found = openers(actions)
    services = service_functions()
    out = sys.stdout
    out.write("| Tab / group | Button (action) | Right | Screen class (file) | Service functions |\n")
    out.write("|---|---|---|---|---|\n")
    seen = set()
    for page, group, action in buttons:
        caption, rule, menu = actions.get(action, ("?", "?", None))
        right = "-"
        if menu and menu not in ("-1",):
            index = int(menu) if menu.isdigit() else next((k for k, v in enum.items() if v == menu), None)
            if index is not None:
                right = "%s %s (%s)" % (index, enum.get(index, ""), rows.get(index, "?"))
        opener, where = found.get(action, (None, None))
        screen, files, calls = "?", "", ""
        if opener == "(main window)":
            screen = "main window (%s)" % rel(where)
        elif opener:
            cls = screen_class(opener)
            if cls:
                key = (action, cls)
                calls_list, path = services_of(cls, services)
                screen = "`%s` (%s)" % (cls, rel(path) if path else "?")
                calls = ", ".join("`%s`" % c for c in calls_list) if calls_list else "-"
                seen.add(key)
            else:
                screen = "`%s()`" % opener
        place = page + (" / " + group if group else "")
        out.write("| %s | %s (`%s`) | %s | %s | %s |\n" % (place, caption, action, right, screen, calls or "-"))


if __name__ == "__main__":
    main()
