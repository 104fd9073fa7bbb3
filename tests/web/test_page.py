"""The game in a real browser (Debian's headless Chromium through Selenium), as a phone's player
meets it: the page shows the game, a finger plays it, the save outlasts a reload, the page starts
with no network after a first visit, a second tab stays out of the save, and a damaged save is
set aside for its last-good copy. Run by `make web-test` (BEAMFALL_WEB_PAGE names the page folder)."""
import os
import shutil
import tempfile
import time
import unittest

import browser as b


class PageTest(unittest.TestCase):
    phone = False

    def setUp(self):
        self.assertTrue(os.path.exists(os.path.join(b.PAGE, 'sw.js')), 'no page at %s: make web first' % b.PAGE)
        self.server = b.Server()
        self.profile = tempfile.mkdtemp(prefix='beamfall-web-profile-')
        self.drivers = []
        self.driver = self.open_browser()

    def tearDown(self):
        for driver in self.drivers:
            try:
                driver.quit()
            except Exception:
                pass
        self.server.stop()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open_browser(self):
        driver = b.browser(self.profile, phone=self.phone)
        self.drivers.append(driver)
        return driver

    def visit(self, driver=None, query=''):
        driver = driver or self.driver
        driver.get(self.server.url + query)
        return b.wait_playing(driver)


class ShowsTheGame(PageTest):
    def test_the_canvas_is_drawn_within_the_bound(self):
        began = time.monotonic()
        self.visit()
        seconds = time.monotonic() - began
        page = b.state(self.driver)
        print('\n[web] the game drawn %.1f s after the navigation (first frame at %.0f ms of the page)'
              % (seconds, page['firstFrameMs'] or -1))
        self.assertEqual(page['lock'], 'held')
        self.assertGreaterEqual(b.canvas_colours(self.driver), 8)
        # The canvas fills the page and is drawn at the device's pixels.
        sizes = self.driver.execute_script(
            'const c = Module.canvas, r = c.getBoundingClientRect();'
            'return [c.width, c.height, r.width, r.height, innerWidth, innerHeight, devicePixelRatio];')
        width, height, css_width, css_height, inner_width, inner_height, ratio = sizes
        self.assertEqual((css_width, css_height), (inner_width, inner_height))
        self.assertAlmostEqual(width, css_width * ratio, delta=1)
        self.assertAlmostEqual(height, css_height * ratio, delta=1)


class PlaysByTouch(PageTest):
    phone = True

    def test_a_finger_drags_a_hero_and_buys_a_level_that_outlasts_a_reload(self):
        self.visit(query='?arg=--seed&arg=7')
        d = self.driver
        self.assertTrue(d.execute_script('return navigator.maxTouchPoints > 0 && devicePixelRatio === 2;'))

        # A drag from a hero along the bottom moves it there.
        _, heroes = b.probe(d)
        self.assertTrue(heroes, 'no hero on the field')
        x, y = heroes[0]
        width = d.execute_script('return Module.canvas.width;')
        to_x = width * 0.8 if x < width / 2 else width * 0.2
        b.touch(d, [b.to_page(d, x + (to_x - x) * i / 10, y) for i in range(11)])
        _, after = b.probe(d)
        self.assertTrue(any(abs(hx - to_x) < width * 0.08 for hx, _ in after),
                        'no hero near x=%.0f after the drag: %r' % (to_x, after))

        # A tap on UPGRADES opens the panel; a tap on the laser's upgrade buys a level once the
        # game has earned its price.
        elements, _ = b.probe(d)
        b.tap(d, elements['Canvas/SafeArea/Menu/upgrades'])
        b.wait_for('the upgrade panel open', lambda: b.probe(d)[0]['Canvas/SafeArea/UpgradePanel']['shown'], 5)
        button = 'Canvas/SafeArea/UpgradePanel/Lasers/regular/Upgrade'
        b.wait_for('money for a level', lambda: b.probe(d)[0][button].get('interactable'), 120, step=1)
        b.ask_save(d)
        level_before = int(b.save_rows(d)['regular'])
        b.tap(d, b.probe(d)[0][button])
        b.ask_save(d)
        rows = b.save_rows(d)
        self.assertEqual(int(rows['regular']), level_before + 1)
        money = int(rows['money'])

        # Reloaded, the page reads the save back from IndexedDB.
        d.refresh()
        b.wait_playing(d)
        b.ask_save(d)
        rows = b.save_rows(d)
        self.assertEqual(int(rows['regular']), level_before + 1)
        self.assertGreaterEqual(int(rows['money']), money)


class TwoFingers(PageTest):
    phone = True

    def test_two_fingers_drag_two_heroes_each_its_own(self):
        folder = tempfile.mkdtemp(prefix='beamfall-web-save-')
        self.addCleanup(shutil.rmtree, folder, True)
        # Two kinds owned, the drag already learnt: two heroes patrolling the bottom line.
        save = b.native_save(folder, {'blaster': 1, 'SwipeLaserGuide': 1})
        self.visit()
        d = self.driver
        b.plant_save(d, save)
        width = d.execute_script('return Module.canvas.width;')
        b.wait_for('two heroes apart', lambda: (lambda h: len(h) == 2 and abs(h[0][0] - h[1][0]) > width / 4)(
            b.probe(d)[1]), 30, step=0.2)
        heroes = b.probe(d)[1]
        left, right = (0, 1) if heroes[0][0] < heroes[1][0] else (1, 0)
        # The right-hand finger lifts half way; the left one drags on alone.
        targets = (width * 0.1, width * 0.9)
        seen = b.drag_heroes(d, [(left, targets[0], 12), (right, targets[1], 6)])
        for target, heroes_then in zip(targets, seen):
            self.assertTrue(any(abs(hx - target) < width * 0.03 for hx, _ in heroes_then),
                            'no hero at x=%.0f under its finger: before %r, then %r' % (target, heroes, heroes_then))


class MovesTheSave(PageTest):
    phone = True

    def test_the_save_downloads_as_text_and_a_text_brought_in_replaces_it(self):
        downloads = tempfile.mkdtemp(prefix='beamfall-web-downloads-')
        self.addCleanup(shutil.rmtree, downloads, True)
        self.visit()
        d = self.driver
        d.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
        d.find_element('id', 'save-menu').click()
        d.find_element('id', 'export-save').click()
        text_file = os.path.join(downloads, 'beamfall-save.txt')
        b.wait_for('the save downloaded', lambda: os.path.exists(text_file) and os.path.getsize(text_file) > 0, 20)
        b.wait_for('the page\'s word', lambda: 'beamfall-save.txt' in d.find_element('id', 'save-note').text, 5)
        # The native game reads the page's text: the same save.
        native = tempfile.mkdtemp(prefix='beamfall-web-native-')
        self.addCleanup(shutil.rmtree, native, True)
        b.native_game('--save', os.path.join(native, 'from-page.db'), '--import-save', text_file)
        rows = b.sqlite_rows(os.path.join(native, 'from-page.db'))
        page_rows = b.save_rows(d)
        self.assertEqual(rows['globalMaxStage'], page_rows['globalMaxStage'])
        self.assertEqual(rows['time'], page_rows['time'])

        # A native save of another game, brought in through the page's button and the settings.
        other = os.path.join(native, 'other.db')
        b.native_game('--headless', '--seconds', '1', '--seed', '3', '--save', other)
        b.sqlite_set(other, {'globalStage': 9, 'globalMaxStage': 9, 'money': '123456'})
        other_text = os.path.join(native, 'other.txt')
        b.native_game('--save', other, '--export-save', other_text)
        d.find_element('id', 'import-file').send_keys(other_text)
        b.wait_for('the page\'s word', lambda: 'IMPORT SAVE' in d.find_element('id', 'save-note').text, 5)
        d.find_element('id', 'save-menu').click()
        for button in ('Canvas/SafeArea/Settings', 'Popups/settings/Panel/Window/Content/ImportSave',
                       'Popups/import/Panel/Window/Content/Import'):
            b.tap(d, b.wait_steady(d, button))
        b.wait_for('the imported game playing', lambda: int(b.save_rows(d)['globalMaxStage']) == 9, 20, step=0.5)
        self.assertGreaterEqual(int(b.save_rows(d)['money']), 123456)


class PlaysOffline(PageTest):
    def test_a_reload_with_no_network_still_plays(self):
        self.visit()
        d = self.driver
        version = b.state(d)['version']
        b.wait_for('the offline copy cached', lambda: d.execute_script(
            'return navigator.serviceWorker.controller !== null && caches.has("beamfall-" + arguments[0]);',
            version), 30)
        d.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'caches.open("beamfall-" + arguments[0]).then(c => c.keys()).then(k => done(k.length));', version)
        self.server.stop()
        self.server = _Stopped()
        d.execute_cdp_cmd('Network.enable', {})
        d.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        d.refresh()
        b.wait_playing(d)
        self.assertEqual(b.state(d)['version'], version)


class OneTabPlays(PageTest):
    def test_a_second_tab_is_refused_and_the_first_plays_and_saves_on(self):
        self.visit()
        d = self.driver
        first = d.current_window_handle
        d.switch_to.new_window('tab')
        d.get(self.server.url)
        b.wait_for('the second tab refused', lambda: (b.state(d) or {}).get('state') == 'elsewhere', 20)
        page = b.state(d)
        self.assertEqual(page['lock'], 'refused')
        self.assertIn('already open', d.find_element('id', 'status').text)
        self.assertIsNone(b.save_files(d), 'the refused tab opened the save folder')
        time.sleep(1)
        self.assertEqual(b.state(d)['state'], 'elsewhere')

        d.switch_to.window(first)
        d.execute_cdp_cmd('Page.bringToFront', {})
        b.ask_save(d)
        played = int(b.save_rows(d)['stats_play_seconds'])
        time.sleep(3)
        b.ask_save(d)
        self.assertGreater(int(b.save_rows(d)['stats_play_seconds']), played)
        self.assertEqual(b.state(d)['state'], 'playing')


class DamagedSave(PageTest):
    def test_a_damaged_save_is_set_aside_and_the_last_good_copy_plays(self):
        self.visit()
        d = self.driver
        b.ask_save(d)
        b.wait_for('a last-good copy', lambda: 'save.db.last-good' in (b.save_files(d) or []), 10)
        good = b.save_rows(d, 'save.db.last-good')
        # The save in the browser's storage is damaged (its log gone with it, or SQLite would read
        # the newest pages from there); the game must not save over it on the way out.
        d.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'Module.beamfallSaveFlushed = function () {};'
            'FS.writeFile(arguments[0] + "/save.db", new Uint8Array(4096).fill(0x5a));'
            'for (const log of ["-wal", "-shm"]) { try { FS.unlink(arguments[0] + "/save.db" + log); } catch (e) {} }'
            'FS.syncfs(false, e => done(String(e)));', b.SAVE_DIR)
        d.refresh()
        b.wait_playing(d)
        files = b.save_files(d)
        self.assertTrue(any(f.startswith('save.db.corrupt-') for f in files), files)
        self.assertEqual(b.save_rows(d)['globalMaxStage'], good['globalMaxStage'])
        told = ' '.join(b.state(d)['problems'])
        self.assertRegex(told, r'(?i)damaged|corrupt|last-good')


class _Stopped:
    def stop(self):
        pass


if __name__ == '__main__':
    unittest.main()
