"""Measures what a crowded field's frame costs in the page against the native window, the same
late-game save, the same pixels (a phone's 390 x 844 at ratio 2: 780 x 1688), both drawn in
software here (the native window on SDL's offscreen video driver and software renderer, the page
on Chromium's SwiftShader). Prints the figures docs/web.md quotes; a measurement, not a test.

  python3 tests/web/measure_frames.py [SECONDS]     (make web and the native build first)

Each side plays SECONDS (default 20) of the same save from its start and reports the frames it
drew after its first: the game's own mean time to draw and show one (draw_costs.h), and, in the
page, the mean time between animation frames the game used (what the player sees: 16.7 ms is
the browser's 60 a second)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import browser as b  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
GAME = os.environ.get('BEAMFALL_NATIVE', os.path.join(ROOT, 'build', 'beamfall'))
WIDTH, HEIGHT = 780, 1688
# A late game: every kind owned at a low level, so the balls' hit points outgrow the beams and the
# field fills to the spawner's limit, with every beam and floating number on screen.
LATE = {'globalStage': 302, 'globalMaxStage': 302, 'lastMiniBossStage': 302, 'regular': 40, 'blaster': 10,
        'charger': 10, 'splash': 10, 'blaster_open': 1, 'charger_open': 1, 'splash_open': 1,
        'SwipeLaserGuide': 1, 'BoomGuide': 1, 'money': '0',
        'window_x': 0, 'window_y': 0, 'window_width': WIDTH, 'window_height': HEIGHT}


def native(save, seconds):
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_RENDER_DRIVER='software', SDL_AUDIODRIVER='dummy')
    run = subprocess.run([GAME, '--save', save, '--seconds', str(seconds), '--seed', '7'], env=env,
                         capture_output=True, text=True, check=True)
    found = re.search(r'(\d+) frames drawn after the first, ([\d.]+) ms each on average, the slowest ([\d.]+) ms',
                      run.stderr + run.stdout)
    assert found, run.stderr[-2000:]
    return int(found.group(1)), float(found.group(2)), float(found.group(3))


def page(save, seconds):
    server = b.Server()
    profile = tempfile.mkdtemp(prefix='beamfall-web-profile-')
    driver = b.browser(profile, phone=True)
    try:
        driver.get(server.url)
        b.wait_playing(driver)
        b.plant_save(driver, save)
        assert int(b.save_rows(driver)['globalStage']) == LATE['globalStage'], 'the planted save did not load'
        size = driver.execute_script('return [Module.canvas.width, Module.canvas.height];')
        driver.execute_script(
            'Module._beamfall_draw_ms(1); window.frameGaps = []; let last = performance.now();'
            'function gap(now) { frameGaps.push(now - last); last = now; requestAnimationFrame(gap); }'
            'requestAnimationFrame(gap);')
        time.sleep(seconds)
        mean = driver.execute_script('return Module._beamfall_draw_ms(0);')
        gaps = driver.execute_script('return frameGaps.slice(1);')
        with open(os.path.join(ROOT, 'build-web', 'crowded-page.png'), 'wb') as shot:
            shot.write(b.screenshot(driver))
        return size, len(gaps), mean, sum(gaps) / len(gaps), max(gaps)
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    seconds = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    folder = tempfile.mkdtemp(prefix='beamfall-frames-')
    try:
        save = b.native_save(folder, LATE)
        planted = os.path.join(folder, 'page.db')
        shutil.copy(save, planted)
        frames, native_ms, native_slowest = native(save, seconds)
        size, page_frames, page_ms, gap_ms, gap_slowest = page(planted, seconds)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print('native window %dx%d, software renderer: %d frames, %.2f ms to draw and show (slowest %.2f ms)'
          % (WIDTH, HEIGHT, frames, native_ms, native_slowest))
    print('page %dx%d, SwiftShader: %d animation frames, %.2f ms to draw and show, %.2f ms between frames '
          '(slowest %.1f ms)' % (size[0], size[1], page_frames, page_ms, gap_ms, gap_slowest))
    print('page / native, drawing: %.2f' % (page_ms / native_ms))


if __name__ == '__main__':
    main()
