#!/usr/bin/env python3
"""Checks that every include and every library link runs down the floors.

The modules stand in floors; a file may include the headers of its own module
and of the modules on lower floors, and a module's build may link the
libraries and name the files of its own module and of lower floors, never
those of its own floor's other modules or of a higher floor. Lists every
include, link and file name that does not, and exits non-zero when there is
one.

    scripts/check-layers.py [source folder]
"""

import os
import re
import subprocess
import sys

# Lowest first. A module is a folder at the top of the tree.
FLOORS = [
    ["testenv"],              # the tests' environment and shared test helpers
    ["classlib", "imagelib"],
    ["base"],
    ["toolkit"],
    ["framework"],
    ["document"],
    ["report"],
    ["reportdoc"],
    ["resources"],
    ["app"],
]
# Top folders that hold no code of the program.
NOT_MODULES = {"build", "cmake", "docs", "scripts", ".ci", ".git"}

SOURCE = re.compile(r"\.(h|hpp|inl|c|cpp|rc|rc2)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def floor_of(module):
    for level, modules in enumerate(FLOORS):
        if module in modules:
            return level
    return None


def list_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
                             capture_output=True, text=True, check=True).stdout
        return [f for f in out.splitlines() if os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, dirs, names in os.walk(root):
            rel = os.path.relpath(folder, root)
            if rel == ".":
                dirs[:] = [d for d in dirs if d not in NOT_MODULES and not d.startswith("build")]
            files += [os.path.normpath(os.path.join(rel, n)) for n in names]
        return files


def module_of(path):
    return path.split("/", 1)[0] if "/" in path else None


class Checker:
    def __init__(self, root):
        self.root = root
        self.files = [f.replace(os.sep, "/") for f in list_files(root)]
        self.known = set(self.files)
        self.problems = []

    def report(self, where, text):
        self.problems.append(f"{where}: {text}")

    def placed(self, module, where):
        """The module's floor; reports a module that has none."""
        level = floor_of(module)
        if level is None:
            self.report(where, f"module '{module}' stands on no floor (add it to FLOORS in {sys.argv[0]})")
        return level

    def downhill(self, source_module, target_module, where, what):
        if source_module == target_module:
            return
        source, target = self.placed(source_module, where), self.placed(target_module, where)
        if source is None or target is None:
            return
        if target >= source:
            side = "above" if target > source else "beside"
            self.report(where, f"{what} of module '{target_module}', {side} '{source_module}'")

    # Includes are found beside the including file, from the top of the tree,
    # or (test fixtures reached through a target's include folders) as the one
    # file of the tree whose path ends in the included name.
    def resolve(self, including, name):
        for candidate in (os.path.join(os.path.dirname(including), name), name):
            candidate = os.path.normpath(candidate).replace(os.sep, "/")
            if candidate in self.known:
                return [candidate]
        suffix = "/" + name.lstrip("./")
        return [f for f in self.files if f.endswith(suffix)]

    def check_includes(self):
        for path in self.files:
            module = module_of(path)
            if not module or module in NOT_MODULES or not SOURCE.search(path):
                continue
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    found = self.resolve(path, match.group(1))
                    modules = {module_of(f) for f in found}
                    where = f"{path}:{number}"
                    if len(modules) > 1:
                        self.report(where, f"includes {match.group(1)}, which names files of several modules: "
                                           + ", ".join(sorted(found)))
                    elif found:
                        self.downhill(module, modules.pop(), where, f"includes {found[0]}")

    # Targets are made by add_library, add_executable and quillet_add_test;
    # links are the names in target_link_libraries and quillet_add_test's LIBS.
    # A module's build also names only its own files and those of lower floors.
    def check_links(self):
        calls = []
        for path in self.files:
            module = module_of(path)
            if not module or module in NOT_MODULES or not path.endswith("CMakeLists.txt"):
                continue
            with open(os.path.join(self.root, path), encoding="utf-8") as text:
                content = re.sub(r"#[^\n]*", "", text.read())
            for match in re.finditer(r"\$\{CMAKE_SOURCE_DIR\}/([^/\s\"]+)/", content):
                if match.group(1) not in NOT_MODULES:
                    line = content.count("\n", 0, match.start()) + 1
                    self.downhill(module, match.group(1), f"{path}:{line}", "names a file")
            for match in re.finditer(r"\b(add_library|add_executable|quillet_add_test|target_link_libraries)\s*\(([^()]*)\)",
                                     content):
                line = content.count("\n", 0, match.start()) + 1
                calls.append((module, f"{path}:{line}", match.group(1), match.group(2).split()))
        owner = {}
        for module, where, command, words in calls:
            if command != "target_link_libraries" and words:
                owner[words[0]] = module
        for module, where, command, words in calls:
            if command == "target_link_libraries":
                links = words[1:]
            elif command == "quillet_add_test" and "LIBS" in words:
                links = words[words.index("LIBS") + 1:]
                links = links[:next((i for i, w in enumerate(links) if w in ("SOURCES", "PROPERTIES")), len(links))]
            else:
                continue
            source = owner.get(words[0], module)
            for link in links:
                if link in owner:
                    self.downhill(source, owner[link], where, f"{words[0]} links {link}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    checker = Checker(os.path.abspath(root))
    checker.check_includes()
    checker.check_links()
    for problem in checker.problems:
        print(problem)
    if checker.problems:
        print(f"{len(checker.problems)} include(s), link(s) or file name(s) run up or sideways; floors, lowest first: "
              + " < ".join("/".join(modules) for modules in FLOORS))
        return 1
    print("Every include and link runs down: " + " < ".join("/".join(modules) for modules in FLOORS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
