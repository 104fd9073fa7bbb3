"""What the page's browser tests share: the page served on 127.0.0.1, Debian's headless Chromium
driven by Selenium (a fresh profile per test, optionally a phone's screen and touch), and ways
to look into the running game: the page's state (BeamfallPage.page), the game's probe (every
interface element and the heroes' places, web/glue.js and engine/app/browser_run.cpp), the save's
rows read from the page's file system, the canvas's pixels, touches through DevTools."""
import base64
import functools
import http.server
import json
import os
import shutil
import sqlite3
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE = os.environ.get('BEAMFALL_WEB_PAGE', os.path.join(os.path.dirname(__file__), '..', '..', 'build-web', 'page'))
SAVE_DIR = '/home/web_user/.local/share/beamfall'
# A phone held upright: its screen in CSS pixels, its pixel ratio, touch.
PHONE = {'deviceMetrics': {'width': 390, 'height': 844, 'pixelRatio': 2.0, 'touch': True},
         'userAgent': 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
                      'Chrome/156.0 Mobile Safari/537.36'}
# Seconds a page has to show the game from a navigation (measured: docs/web.md).
START_BOUND = 30.0


class Server:
    """The page folder over HTTP on 127.0.0.1 (a secure origin for the service worker)."""

    def __init__(self, folder=PAGE):
        handler = functools.partial(_QuietHandler, directory=os.path.abspath(folder))
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def browser(profile, phone=False):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                 '--user-data-dir=' + profile, '--window-size=450,900', '--no-first-run'):
        options.add_argument(flag)
    if phone:
        options.add_experimental_option('mobileEmulation', PHONE)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(options=options, service=Service('/usr/bin/chromedriver'))


def wait_for(what, condition, seconds, step=0.1):
    """condition()'s first true value within `seconds`, else an AssertionError naming `what`."""
    end = time.monotonic() + seconds
    last = None
    while time.monotonic() < end:
        try:
            last = condition()
        except Exception as e:  # the page may be between documents
            last = e
        else:
            if last:
                return last
        time.sleep(step)
    raise AssertionError('%s: not within %.0f s (last: %r)' % (what, seconds, last))


def state(driver):
    return driver.execute_script('return window.BeamfallPage ? BeamfallPage.page : null;')


def wait_playing(driver, seconds=START_BOUND):
    return wait_for('the game playing', lambda: (state(driver) or {}).get('state') == 'playing'
                    and canvas_colours(driver) >= 8, seconds, step=0.25)


def probe(driver):
    """The interface elements by path, and the heroes' places, in the game's screen pixels."""
    text = driver.execute_script(
        'if (Module._beamfall_write_probe() !== 0) return null;'
        'return FS.readFile("/tmp/beamfall-probe.jsonl", {encoding: "utf8"});')
    assert text is not None, 'the game gives no probe'
    elements, heroes = {}, []
    for line in text.splitlines():
        item = json.loads(line)
        if 'hero' in item:
            heroes.append(tuple(item['hero']))
        else:
            elements[item['path']] = item
    return elements, heroes


def to_page(driver, x, y):
    """A point of the game's screen (the canvas's pixels) in the page's CSS pixels."""
    return driver.execute_script(
        'const c = Module.canvas, r = c.getBoundingClientRect();'
        'return [r.left + arguments[0] * r.width / c.width, r.top + arguments[1] * r.height / c.height];', x, y)


def centre(element):
    r = element['rect']
    return r['x'] + r['width'] / 2, r['y'] + r['height'] / 2


def touch(driver, points, finger=1):
    """A finger down at the first of `points` (page pixels), moved through the rest, lifted."""
    def send(kind, at):
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [] if at is None else [{'x': at[0], 'y': at[1], 'id': finger}]})
    send('touchStart', points[0])
    time.sleep(0.05)
    for at in points[1:]:
        send('touchMove', at)
        time.sleep(0.03)
    send('touchEnd', None)


def drag_heroes(driver, drags):
    """Several fingers at once, each dragging a hero: `drags` is a list of (hero index in the probe,
    target x in the game's pixels, step at which the finger lifts). The fingers go down on their
    heroes where the game has them at that moment and reach their targets a step before they
    lift; a step is two animation frames (the game reads its input once a frame). Touch events
    are made in the page (DevTools can only lift every finger at once); the game reads them as it
    reads a phone's. Returns, for each finger, the heroes' places just before it lifted."""
    return driver.execute_async_script('''
        const [drags, done] = [arguments[0], arguments[arguments.length - 1]];
        const canvas = Module.canvas, r = canvas.getBoundingClientRect();
        function heroes() {
            Module._beamfall_write_probe();
            return FS.readFile("/tmp/beamfall-probe.jsonl", {encoding: "utf8"}).split("\\n")
                .filter(l => l.includes('"hero"')).map(l => JSON.parse(l).hero);
        }
        const start = heroes();
        const fingers = drags.map(([hero, to, lift], i) => ({id: 11 + i, from: start[hero], to: to, lift: lift}));
        const down = new Map(), seen = fingers.map(() => null);
        function touchOf(f, step) {
            const x = f.from[0] + (f.to - f.from[0]) * Math.min(step / (f.lift - 1), 1);
            return new Touch({identifier: f.id, target: canvas, clientX: r.left + x * r.width / canvas.width,
                              clientY: r.top + f.from[1] * r.height / canvas.height});
        }
        function send(kind, changed) {
            const all = [...down.values()];
            canvas.dispatchEvent(new TouchEvent(kind, {touches: all, targetTouches: all, changedTouches: changed,
                                                       bubbles: true, cancelable: true}));
        }
        let step = 0;
        function next() {
            const lifted = [], moved = [];
            fingers.forEach((f, i) => {
                if (step !== f.lift) return;
                seen[i] = heroes();
                lifted.push(down.get(f.id));
                down.delete(f.id);
            });
            if (lifted.length) send("touchend", lifted);
            for (const f of fingers) {
                if (step >= f.lift) continue;
                const t = touchOf(f, step);
                down.set(f.id, t);
                moved.push(t);
            }
            if (moved.length) send(step === 0 ? "touchstart" : "touchmove", moved);
            if (!down.size) return done(seen);
            step++;
            requestAnimationFrame(() => requestAnimationFrame(next));
        }
        next();
    ''', drags)


def wait_steady(driver, path, seconds=10):
    """The element at `path` once it is shown and has stopped moving (a popup scales in)."""
    seen = []

    def steady():
        element = probe(driver)[0].get(path)
        seen.append(element)
        return element if element and element.get('shown') and len(seen) > 1 and seen[-2] == element else None
    return wait_for(path + ' shown and still', steady, seconds, step=0.2)


def tap(driver, element):
    touch(driver, [to_page(driver, *centre(element))] * 2)


def ask_save(driver):
    """Asks the game for a save and waits until the page has copied it to IndexedDB."""
    before = state(driver)['saveCopies']
    assert driver.execute_script('return Module._beamfall_ask_save();') == 0
    wait_for('the save copied out', lambda: state(driver)['saveCopies'] > before, 15)


def save_files(driver):
    return driver.execute_script('try { return FS.readdir(arguments[0]); } catch (e) { return null; }', SAVE_DIR)


def read_file(driver, path):
    data = driver.execute_script(
        'const b = FS.readFile(arguments[0]); let s = "";'
        'for (let i = 0; i < b.length; i += 32768) s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));'
        'return btoa(s);', path)
    return base64.b64decode(data)


def save_rows(driver, name='save.db'):
    """The save's rows as they stand in the page's file system."""
    folder = tempfile.mkdtemp(prefix='beamfall-web-save-')
    try:
        for file in save_files(driver) or []:
            if file == name or file.startswith(name + '-'):
                with open(os.path.join(folder, file), 'wb') as out:
                    out.write(read_file(driver, SAVE_DIR + '/' + file))
        return sqlite_rows(os.path.join(folder, name))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def native_game(*args):
    """Runs the native game (BEAMFALL_NATIVE, else build/beamfall) with `args`; its output on failure."""
    game = os.environ.get('BEAMFALL_NATIVE', os.path.join(os.path.dirname(__file__), '..', '..', 'build', 'beamfall'))
    run = subprocess.run([game, *args], capture_output=True, text=True)
    assert run.returncode == 0, '%s %s: exit %d\n%s' % (game, ' '.join(args), run.returncode, run.stderr[-2000:])
    return run


def native_save(folder, rows, name='planted.db'):
    """A save made by the native game (one second of a new game, seed 7) with `rows` written over
    its own, folded into one file (no log beside it): for planting in the page."""
    path = os.path.join(folder, name)
    native_game('--headless', '--seconds', '1', '--seed', '7', '--save', path)
    sqlite_set(path, rows)
    db = sqlite3.connect(path)
    db.execute('PRAGMA wal_checkpoint(TRUNCATE)')
    db.close()
    for log in ('-wal', '-shm'):
        if os.path.exists(path + log):
            os.remove(path + log)
    return path


def plant_save(driver, path, query=''):
    """Puts the save file at `path` in the page's storage in place of its own and starts the page
    again on it (the game is kept from saving over it on the way out)."""
    with open(path, 'rb') as f:
        data = list(f.read())
    driver.execute_async_script(
        'const done = arguments[arguments.length - 1];'
        'Module.beamfallSaveFlushed = function () {};'
        'FS.writeFile(arguments[0] + "/save.db", new Uint8Array(arguments[1]));'
        'for (const log of ["-wal", "-shm"]) { try { FS.unlink(arguments[0] + "/save.db" + log); } catch (e) {} }'
        'FS.syncfs(false, e => done(String(e)));', SAVE_DIR, data)
    driver.refresh()
    return wait_playing(driver)


def sqlite_rows(path):
    db = sqlite3.connect(path)
    try:
        return dict(db.execute('SELECT key, value FROM kv'))
    finally:
        db.close()


def sqlite_set(path, rows):
    db = sqlite3.connect(path)
    try:
        with db:
            db.executemany('INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)', rows.items())
    finally:
        db.close()


def canvas_colours(driver):
    """How many distinct colours the canvas shows (1 for a blank one), from a screenshot of it."""
    width, height, rows = decode_png(screenshot(driver, scale=0.15))
    return len({colour for row in rows for colour in row})


def screenshot(driver, scale=1.0):
    """The canvas as the page shows it, as PNG bytes, at `scale` of its CSS size."""
    r = driver.execute_script('const r = Module.canvas.getBoundingClientRect();'
                              'return [r.left, r.top, r.width, r.height];')
    shot = driver.execute_cdp_cmd('Page.captureScreenshot', {
        'format': 'png', 'clip': {'x': r[0], 'y': r[1], 'width': r[2], 'height': r[3], 'scale': scale}})
    return base64.b64decode(shot['data'])


def decode_png(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG (what Chromium writes)."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, chunks, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6), 'PNG kind %d/%d' % (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows
