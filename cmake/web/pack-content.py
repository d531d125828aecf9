#!/usr/bin/env python3
"""Makes the web page's copy of the content tree (cmake -P is too slow for it): every file the
game reads, with the JSON files written without indentation; the READMEs stay behind, and so
does the baked UI font (Font/ui.font), because the page rasterises its own cut-down TrueType file
instead. The values are the same, so the game reads the same content in a smaller download.

    pack-content.py CONTENT_DIR OUT_DIR STAMP

OUT_DIR is made afresh; STAMP is touched when it is complete. A JSON file that does not parse
stops the build, naming the file."""
import json
import os
import shutil
import sys


def main():
    src, out, stamp = sys.argv[1:4]
    if os.path.isdir(out):
        shutil.rmtree(out)
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(folder, src)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in sorted(files):
            if name.endswith(".md") or (rel == "Font" and name == "ui.font"):
                continue
            source, target = os.path.join(folder, name), os.path.join(out, rel, name)
            if name.endswith(".json"):
                with open(source, encoding="utf-8") as f:
                    try:
                        value = json.load(f)
                    except ValueError as e:
                        sys.exit(f"pack-content: {source}: {e}")
                with open(target, "w", encoding="utf-8") as f:
                    json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
            else:
                shutil.copyfile(source, target)
    with open(stamp, "w", encoding="utf-8") as f:
        f.write("done\n")


if __name__ == "__main__":
    main()
