#!/usr/bin/env python3
"""Figures of the code's house: how wide the hub is, who reaches it, and how the folders stand.

    python3 tools/metrics/house_figures.py [CHECKOUT] [--build BUILD] [--json] [--jobs N]

CHECKOUT defaults to the repository this script lives in, BUILD to CHECKOUT/build when that holds a
compile_commands.json. The report has six sections:

1. Public members of class App (src/app/App.h). Counted are the members App itself declares, as
   the compiler sees them (a macro's expansion included), not those it inherits. Member functions:
   methods, constructors, the destructor, operators, conversions and member templates, static or
   not, each overload once; "= delete" ones are no operation and are left out. Data members:
   fields and static data members (constexpr ones included). Nested types, friends and using
   declarations are not members here.
2. For src/core/Hub.h and every header under src/core/hub/: the virtual member functions its
   classes declare (destructors left out), and how many files under src/, tests/ and bench/
   #include it directly.
3. The files under src/ that #include a hub header directly.
4. Public data fields that anyone may write: public, non-static fields whose type is not const
   (nor a reference to const) of every class, struct and class template defined under src/ at
   namespace scope or nested in a class (classes local to a function body are not counted).
   A class that declares no member function of its own (defaulted ones aside) is a plain record
   and is counted apart from the classes with behaviour, whether it says struct or class.
5. From a built Ninja build folder (`ninja -t deps`, no build and no touching): the object files
   that depend, directly or through other headers, on each hub header, among the objects compiled
   from src/ (the game's libraries) and among all objects.
6. Every folder under src/.

Sections 1, 2 (operations) and 4 need libclang's Python binding (Debian: python3-clang-14) and take
their compiler flags from BUILD's compile_commands.json; without a build folder they parse with
-Isrc and Qt's flags from pkg-config, and say how many errors the parse met.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

SOURCE_EXTS = {".h", ".hh", ".hpp", ".inl", ".cpp", ".cc", ".cxx"}
HEADER_EXTS = {".h", ".hh", ".hpp"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
# A file that may define a class: "class"/"struct" followed by an opening brace before any ";" or "(".
DEFINES_CLASS_RE = re.compile(r"\b(?:class|struct)\b[^;{()]*\{")

ci = None  # clang.cindex, once loaded


def load_clang():
    global ci
    if ci is not None:
        return True
    try:
        import clang.cindex as cindex
    except ImportError:
        # Debian's binding lives beside the system Python; a Python of its own does not see it.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import clang.cindex as cindex
        except ImportError:
            return False
    ci = cindex
    return True


# --- Parsing with libclang (in worker processes: the results are plain dicts)

def clang_flags(entry):
    """The flags of one compile_commands.json entry that matter to parsing."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    if Path(args[0]).name.startswith("ccache"):
        args = args[1:]
    flags, it = [], iter(args[1:])
    for a in it:
        if a in ("-o", "-MF", "-MT", "-MQ"):
            next(it, None)
        elif a in ("-c", "-MD", "-MMD") or a == entry["file"]:
            continue
        elif a == "-isystem" or a == "-I" or a == "-include":
            flags += [a, next(it, "")]
        elif a.startswith(("-I", "-D", "-U", "-std=", "-isystem")):
            flags.append(a)
    return flags


def is_deleted(cursor):
    toks = [t.spelling for t in cursor.get_tokens()]
    return toks[-2:] == ["=", "delete"]


def field_is_const(type_):
    t = type_.get_canonical()
    while t.kind in (ci.TypeKind.CONSTANTARRAY, ci.TypeKind.INCOMPLETEARRAY):
        t = t.element_type.get_canonical()
    if t.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        return t.get_pointee().get_canonical().is_const_qualified()
    return t.is_const_qualified()


def describe_class(cursor, name):
    K = ci.CursorKind
    methods, fields = [], []
    for c in cursor.get_children():
        public = c.access_specifier == ci.AccessSpecifier.PUBLIC
        if c.kind in (K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION, K.FUNCTION_TEMPLATE):
            methods.append({
                "name": c.spelling, "public": public, "kind": c.kind.name,
                "static": c.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE) and c.is_static_method(),
                "virtual": c.kind in (K.CXX_METHOD, K.DESTRUCTOR) and c.is_virtual_method(),
                "defaulted": c.is_default_method(), "deleted": is_deleted(c),
            })
        elif c.kind in (K.FIELD_DECL, K.VAR_DECL):
            fields.append({"name": c.spelling, "public": public, "static": c.kind == K.VAR_DECL,
                           "const": field_is_const(c.type)})
    return {"name": name, "file": cursor.location.file.name, "line": cursor.location.line,
            "methods": methods, "fields": fields}


def parse_classes(job):
    """Classes defined in the files of job["keep"] (a folder prefix or one file) of one translation unit."""
    if not load_clang():
        raise RuntimeError("libclang's Python binding is missing")
    K = ci.CursorKind
    class_kinds = (K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION)
    scope_kinds = (K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL)
    keep = job["keep"]
    unsaved = [(job["file"], job["text"])] if job.get("text") is not None else None
    tu = ci.Index.create().parse(job["file"], args=job["flags"], unsaved_files=unsaved,
                                 options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    found = []

    def walk(cursor, prefix):
        for c in cursor.get_children():
            f = c.location.file
            if f is None or not (f.name == keep or f.name.startswith(keep + os.sep)):
                continue
            if c.kind in scope_kinds:
                walk(c, prefix + (c.spelling + "::" if c.spelling else ""))
            elif c.kind in class_kinds and c.is_definition():
                name = prefix + (c.spelling or "(anonymous)")
                found.append(describe_class(c, name))
                walk(c, name + "::")

    walk(tu.cursor, "")
    return {"classes": found, "errors": errors}


def read_compdb(build):
    path = build / "compile_commands.json" if build else None
    return json.loads(path.read_text()) if path and path.is_file() else []


def fallback_flags(checkout):
    flags = ["-std=c++20", "-DQT_NO_KEYWORDS", "-I" + str(checkout / "src")]  # as CMakeLists.txt
    try:
        out = subprocess.run(["pkg-config", "--cflags", "Qt6Core", "Qt6Gui", "Qt6Network", "Qt6Svg",
                              "Qt6Multimedia"], capture_output=True, text=True, check=True).stdout
        flags += shlex.split(out)
    except (OSError, subprocess.CalledProcessError):
        pass
    return flags


def collect_classes(checkout, compdb, jobs):
    """Every class defined under src/: the headers in one translation unit, and each source file
    that may define classes of its own in its own."""
    src = checkout / "src"
    entries = {str(Path(e["directory"], e["file"]).resolve()): e for e in compdb}
    src_entries = [e for f, e in entries.items() if f.startswith(str(src) + os.sep)]
    flags = []
    for e in src_entries:
        flags += [f for f in clang_flags(e) if f not in flags]
    if not flags:
        flags = fallback_flags(checkout)
    files = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_EXTS and p.is_file())
    headers = [p for p in files if p.suffix in HEADER_EXTS]
    umbrella = str(src / "house_figures_all_headers.cpp")  # never written: an unsaved buffer
    work = [{"file": umbrella, "text": "".join('#include "%s"\n' % h for h in headers),
             "flags": flags + ["-x", "c++"], "keep": str(src)}]
    for p in files:
        if p.suffix not in HEADER_EXTS and DEFINES_CLASS_RE.search(p.read_text(errors="replace")):
            e = entries.get(str(p.resolve()))
            work.append({"file": str(p), "flags": clang_flags(e) if e else flags, "keep": str(p)})
    classes, errors = {}, []
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        for result in pool.map(parse_classes, work):
            errors += result["errors"]
            for c in result["classes"]:
                classes.setdefault((c["file"], c["line"], c["name"]), c)
    return list(classes.values()), errors


# --- Includes

def scan_includes(checkout):
    """{file: [resolved included paths]} for every source file under src/, tests/ and bench/."""
    roots = [checkout / d for d in ("src", "tests", "bench")]
    result = {}
    for root in roots:
        for p in sorted(root.rglob("*")) if root.is_dir() else []:
            if p.suffix not in SOURCE_EXTS or not p.is_file():
                continue
            resolved = []
            for name in INCLUDE_RE.findall(p.read_text(errors="replace")):
                for base in [p.parent] + roots + [checkout]:
                    if (base / name).is_file():
                        resolved.append((base / name).resolve())
                        break
            result[p] = resolved
    return result


def hub_headers(checkout):
    heads = [checkout / "src/core/Hub.h"]
    hub_dir = checkout / "src/core/hub"
    if hub_dir.is_dir():
        heads += sorted(p for p in hub_dir.rglob("*") if p.suffix in HEADER_EXTS)
    return [h for h in heads if h.is_file()]


# --- Ninja's dependency log

def ninja_deps(build):
    """{object: set of resolved dependency paths} from `ninja -t deps`."""
    out = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if line and not line[0].isspace():
            target = line.split(": #deps")[0]
            current = deps.setdefault(target, set()) if target.endswith(".o") else None
        elif line.strip() and current is not None:
            current.add(os.path.realpath(os.path.join(build, line.strip())))
    return deps


def object_sources(compdb):
    """{object path relative to the build folder: source file} from the compile commands."""
    result = {}
    for e in compdb:
        args = e.get("arguments") or shlex.split(e["command"])
        if "-o" in args:
            obj = os.path.relpath(os.path.join(e["directory"], args[args.index("-o") + 1]), e["directory"])
            result[obj] = os.path.realpath(os.path.join(e["directory"], e["file"]))
    return result


# --- The figures

def figures(checkout, build, jobs):
    rel = lambda p: os.path.relpath(p, checkout)
    src = checkout / "src"
    git = lambda *a: subprocess.run(["git", "-C", str(checkout), *a], capture_output=True, text=True).stdout
    fig = {"checkout": str(checkout), "commit": git("rev-parse", "--short", "HEAD").strip(),
           "uncommitted_changes": bool(git("status", "--porcelain", "--untracked-files=no").strip()),
           "build": str(build) if build else None, "notes": []}
    compdb = read_compdb(build)
    heads = hub_headers(checkout)

    classes = None
    if load_clang():
        classes, errors = collect_classes(checkout, compdb, jobs)
        if errors:
            fig["notes"].append("libclang met %d errors (first: %s); counts may be short"
                                % (len(errors), errors[0]))
        if not compdb:
            fig["notes"].append("no compile_commands.json: parsed with -Isrc and pkg-config's Qt flags")
    else:
        fig["notes"].append("libclang's Python binding is missing (apt-get install python3-clang-14): "
                            "sections 1, 2 (operations) and 4 are left out")

    # 1. App's public members
    if classes is not None:
        app = [c for c in classes if c["name"] == "App" and rel(c["file"]) == "src/app/App.h"]
        if app:
            funcs = [m for m in app[0]["methods"] if m["public"] and not m["deleted"]]
            data = [f for f in app[0]["fields"] if f["public"]]
            fig["app"] = {
                "functions": len(funcs), "functions_static": sum(m["static"] for m in funcs),
                "data": len(data), "data_static": sum(f["static"] for f in data),
                "total": len(funcs) + len(data)}
        else:
            fig["notes"].append("no class App in src/app/App.h")

    # 2. and 3. Hub headers: operations and who includes them
    includes = scan_includes(checkout)
    head_set = {h.resolve() for h in heads}
    fig["hub"] = []
    for h in heads:
        who = [p for p, inc in includes.items() if h.resolve() in inc]
        row = {"header": rel(h)}
        if classes is not None:
            own = [c for c in classes if Path(c["file"]).resolve() == h.resolve()]
            row["virtual_operations"] = sum(m["virtual"] and m["kind"] != "DESTRUCTOR"
                                            for c in own for m in c["methods"])
            row["classes"] = [c["name"] for c in own]
        for d in ("src", "tests", "bench"):
            row["included_by_" + d] = sum(rel(p).startswith(d + os.sep) for p in who)
        fig["hub"].append(row)
    fig["src_files_including_hub"] = sorted(rel(p) for p, inc in includes.items()
                                            if rel(p).startswith("src" + os.sep) and head_set & set(inc))

    # 4. Public writable fields
    if classes is not None:
        groups = {"behaviour": [], "records": []}
        for c in classes:
            if not Path(c["file"]).resolve().is_relative_to(src.resolve()):
                continue
            n = sum(f["public"] and not f["static"] and not f["const"] for f in c["fields"])
            behaves = any(not m["defaulted"] and not m["deleted"] for m in c["methods"])
            if n:
                groups["behaviour" if behaves else "records"].append(
                    {"class": c["name"], "at": "%s:%d" % (rel(c["file"]), c["line"]), "fields": n})
        fig["public_fields"] = {
            k: {"fields": sum(x["fields"] for x in v), "classes": len(v),
                "list": sorted(v, key=lambda x: (-x["fields"], x["at"]))} for k, v in groups.items()}

    # 5. Objects depending on each hub header
    if build and (build / "build.ninja").is_file():
        try:
            deps = ninja_deps(build)
        except (OSError, subprocess.CalledProcessError) as e:
            fig["notes"].append("ninja -t deps failed: %s" % e)
            deps = None
        if deps is not None:
            sources = object_sources(compdb)
            in_src = lambda o: sources.get(o, "").startswith(str(src.resolve()) + os.sep)
            game = [o for o in deps if in_src(o)]
            unbuilt = len(set(o for o in sources if o.endswith(".o")) - set(deps))
            if unbuilt:
                fig["notes"].append("%d objects of the compile commands are not built yet: section 5 "
                                    "counts the built ones only" % unbuilt)
            fig["objects"] = {"game_total": len(game), "all_total": len(deps), "per_header": [
                {"header": rel(h),
                 "game": sum(os.path.realpath(h) in deps[o] for o in game),
                 "all": sum(os.path.realpath(h) in d for d in deps.values())} for h in heads]}
    else:
        fig["notes"].append("no Ninja build folder: section 5 is left out")

    # 6. Folders
    fig["folders"] = sorted(rel(p) for p in src.rglob("*") if p.is_dir() and not p.name.startswith("."))
    return fig


def report(fig):
    out = ["Figures of the house at %s (commit %s%s), build folder %s" % (
        fig["checkout"], fig["commit"] or "?",
        ", with uncommitted changes" if fig["uncommitted_changes"] else "",
        fig["build"] or "none")]
    out += ["note: " + n for n in fig["notes"]]
    out += ["", "1. Public members of class App (src/app/App.h)"]
    if "app" in fig:
        a = fig["app"]
        out += ["   member functions: %4d  (static %d)" % (a["functions"], a["functions_static"]),
                "   data members:     %4d  (static %d)" % (a["data"], a["data_static"]),
                "   total:            %4d" % a["total"]]
    else:
        out.append("   (not counted)")
    out += ["", "2. Hub headers: virtual operations, and files that #include each directly",
            "   %-36s %10s %6s %6s %6s" % ("header", "operations", "src", "tests", "bench")]
    for r in fig["hub"]:
        out.append("   %-36s %10s %6d %6d %6d" % (r["header"], r.get("virtual_operations", "?"),
                                                 r["included_by_src"], r["included_by_tests"],
                                                 r["included_by_bench"]))
    files = fig["src_files_including_hub"]
    out += ["", "3. Files under src/ that #include a hub header: %d" % len(files)]
    out += ["   " + f for f in files]
    out += ["", "4. Public non-static non-const data fields under src/"]
    if "public_fields" in fig:
        for key, label in (("behaviour", "in classes with behaviour"), ("records", "in plain records")):
            g = fig["public_fields"][key]
            out.append("   %-26s %4d fields in %d classes" % (label + ":", g["fields"], g["classes"]))
        for key, label in (("behaviour", "classes with behaviour"), ("records", "plain records")):
            out += ["", "   %s holding them (fields, class, where):" % label]
            out += ["   %4d  %s  %s" % (x["fields"], x["class"], x["at"])
                    for x in fig["public_fields"][key]["list"]]
    else:
        out.append("   (not counted)")
    out += ["", "5. Objects that depend on each hub header (ninja -t deps)"]
    if "objects" in fig:
        o = fig["objects"]
        out.append("   %-36s %18s %18s" % ("header", "game (of %d)" % o["game_total"],
                                            "all (of %d)" % o["all_total"]))
        out += ["   %-36s %18d %18d" % (r["header"], r["game"], r["all"]) for r in o["per_header"]]
    else:
        out.append("   (not counted)")
    out += ["", "6. Folders under src/: %d" % len(fig["folders"])] + ["   " + f for f in fig["folders"]]
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("checkout", nargs="?", default=Path(__file__).resolve().parents[2], type=Path)
    ap.add_argument("--build", type=Path, help="a configured (and, for section 5, built) Ninja build folder")
    ap.add_argument("--json", action="store_true", help="print the figures as JSON")
    ap.add_argument("--jobs", type=int, default=4, help="parsing processes (default 4)")
    args = ap.parse_args()
    checkout = args.checkout.resolve()
    if not (checkout / "src").is_dir():
        sys.exit("%s has no src/ folder" % checkout)
    build = args.build.resolve() if args.build else None
    if build is None and (checkout / "build/compile_commands.json").is_file():
        build = checkout / "build"
    if build and not build.is_dir():
        sys.exit("no build folder %s" % build)
    cache = build / "CMakeCache.txt" if build else None
    if cache and cache.is_file():
        home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache.read_text(), re.M)
        if home and Path(home.group(1)).resolve() != checkout:
            sys.exit("build folder %s was configured for %s, not %s" % (build, home.group(1), checkout))
    fig = figures(checkout, build, max(1, args.jobs))
    sys.stdout.write(json.dumps(fig, indent=2) + "\n" if args.json else report(fig))


if __name__ == "__main__":
    main()
