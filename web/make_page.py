#!/usr/bin/env python3
"""Puts the page around the game's program: PAGE_DIR holds beamfall.js, beamfall.wasm and
beamfall.data (the web build's link); this adds index.html, glue.js, page.css, the manifest, the
two icons and the service worker, all named by the build's version.

    make_page.py SOURCE_DIR PAGE_DIR

The version is a hash of every file served, so any change of the game or the page gives new
names (beamfall.wasm?v=VERSION) and a new offline cache; the same build gives the same version.
The icons are packaging/beamfall.svg drawn by the packaging's own tool (packaging/icon_png.cpp),
compiled for this machine on the first run and kept beside the page folder.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME = ['beamfall.js', 'beamfall.wasm', 'beamfall.data']
COPIED = ['glue.js', 'page.css', 'manifest.webmanifest']
ICONS = [192, 512]


def icon_tool(source, page):
    tool = os.path.join(os.path.dirname(os.path.abspath(page)), 'beamfall_icon_png_host')
    code = os.path.join(source, 'packaging', 'icon_png.cpp')
    if os.path.exists(tool) and os.path.getmtime(tool) >= os.path.getmtime(code):
        return tool
    flags = subprocess.run(['pkg-config', '--cflags', '--libs', 'sdl2', 'SDL2_image'],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run(['c++', '-O1', '-o', tool, code] + flags, check=True)
    return tool


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: make_page.py SOURCE_DIR PAGE_DIR')
    source, page = sys.argv[1], sys.argv[2]
    web = os.path.join(source, 'web')
    missing = [f for f in GAME if not os.path.exists(os.path.join(page, f))]
    if missing:
        sys.exit('make_page.py: %s has no %s: link the game for the web first' % (page, ', '.join(missing)))

    for name in COPIED:
        shutil.copyfile(os.path.join(web, name), os.path.join(page, name))
    tool = icon_tool(source, page)
    svg = os.path.join(source, 'packaging', 'beamfall.svg')
    for size in ICONS:
        subprocess.run([tool, svg, str(size), os.path.join(page, 'icon-%d.png' % size)], check=True)

    digest = hashlib.sha256()
    with open(os.path.join(web, 'index.html'), 'rb') as f:
        index = f.read()
    with open(os.path.join(web, 'sw.js.in'), 'rb') as f:
        worker = f.read()
    digest.update(index)
    digest.update(worker)
    for name in GAME + COPIED + ['icon-%d.png' % s for s in ICONS]:
        with open(os.path.join(page, name), 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read())
    version = digest.hexdigest()[:12]

    # The files the page asks for under the version's name, and those it asks for plainly.
    versioned = GAME + ['glue.js', 'page.css']
    files = ['./'] + ['%s?v=%s' % (n, version) for n in versioned] + \
        ['manifest.webmanifest'] + ['icon-%d.png' % s for s in ICONS]
    index = index.replace(b'@VERSION@', version.encode())
    for name in versioned:
        index = index.replace(('"%s"' % name).encode(), ('"%s?v=%s"' % (name, version)).encode())
    with open(os.path.join(page, 'index.html'), 'wb') as f:
        f.write(index)
    worker = worker.replace(b'@VERSION@', version.encode()).replace(b'@FILES@', json.dumps(files).encode())
    with open(os.path.join(page, 'sw.js'), 'wb') as f:
        f.write(worker)
    print('page %s: version %s' % (page, version))


if __name__ == '__main__':
    main()
