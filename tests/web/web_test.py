#!/usr/bin/python3
"""The web page in headless Chromium, as a player meets it.

  web_test.py BUILD_WEB [OUTPUT_FOLDER]

Serves BUILD_WEB on this machine, opens it in a fresh headless Chromium (Debian's) and,
through the DevTools protocol:
  1. taps through the splash and the main menu into level 1 (touches, as on a phone);
  2. plays level 1's solution (the page's own command line: --level 1 --input ...) and
     checks that the level is completed, with a screenshot of its end-of-level dialog;
  3. reloads the page and finds the stars of level 1 kept in the browser's storage;
  4. hides the tab during level 1 and finds the level paused when it is shown again.
Prints the frame time of the level (the game's work per frame) and ends with
"N passed, N failed". Screenshots go to OUTPUT_FOLDER (default BUILD_WEB/test-shots).
"""
import base64
import json
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# A phone held sideways: the page's size in CSS pixels, and device pixels to each.
WIDTH, HEIGHT, PIXEL_RATIO = 640, 360, 2
# The interface's reference size: points of the scenes scale by the smaller ratio to it.
REFERENCE = (1280, 720)
PLAY_BUTTON = (0, 60)            # the main menu's Play, from the centre, y up
LEVEL1_BUTTON = (-252, 96)       # the level selection's first level, from the centre, y up
LEVEL = 'Level01'


def screen_point(offset):
    scale = min(WIDTH / REFERENCE[0], HEIGHT / REFERENCE[1])
    return WIDTH / 2 + offset[0] * scale, HEIGHT / 2 - offset[1] * scale


def solution_end(level):
    last = 0
    with open(os.path.join(ROOT, 'assets', 'levels', level + '.solution')) as f:
        for line in f:
            m = re.match(r'\s*(\d+)\s', line)
            if m:
                last = max(last, int(m.group(1)))
    return last


class Page:
    """One tab over the DevTools protocol: commands, console lines, the body's data-scene."""

    def __init__(self, address):
        self.ws = websocket.create_connection(address, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.exceptions = []
        self.send('Page.enable')
        self.send('Runtime.enable')
        self.send('Emulation.setDeviceMetricsOverride', width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=PIXEL_RATIO, mobile=True)
        self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def send(self, method, **params):
        self.next_id += 1
        me = self.next_id
        self.ws.send(json.dumps({'id': me, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == me:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            self.event(message)

    def event(self, message):
        method = message.get('method')
        if method == 'Runtime.consoleAPICalled':
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in message['params']['args'])
            self.console.append(text)
        elif method == 'Runtime.exceptionThrown':
            details = message['params']['exceptionDetails']
            self.exceptions.append(details.get('exception', {}).get('description', details.get('text', '')))

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise TimeoutError(f'{what}: not within {seconds} s (scene {self.scene()!r}; '
                           f'last console lines {self.console[-5:]}; errors {self.exceptions[-3:]})')

    def wait_line(self, prefix, seconds):
        end = time.time() + seconds
        while time.time() < end:
            lines = [line for line in self.console if line.startswith(prefix)]
            if lines:
                return lines[-1]
            self.evaluate('0')  # reads the events that came meanwhile
            time.sleep(0.2)
        raise TimeoutError(f'no "{prefix}" line within {seconds} s; last console lines {self.console[-8:]}')

    def scene(self):
        return self.evaluate('(document.body && document.body.dataset.scene) || ""')

    def frames(self):
        return self.evaluate('typeof Module === "undefined" ? 0 : (Module.nubboFrames || 0)')

    def wait_frames(self, count, seconds=60):
        start = self.frames()
        self.wait(f'Module.nubboFrames >= {start + count}', seconds, f'{count} frames')

    def tap(self, x, y):
        point = [{'x': x, 'y': y, 'id': 1}]
        self.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=point)
        self.wait_frames(3)
        self.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        self.wait_frames(3)

    def screenshot(self, file):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(file, 'wb') as f:
            f.write(base64.b64decode(data))
        return os.path.getsize(file)

    def picture(self):
        return self.send('Page.captureScreenshot', format='png')['data']

    def set_hidden(self, hidden):
        """The tab hidden or shown, as when the player switches apps: the document says so and tells."""
        state = 'hidden' if hidden else 'visible'
        self.evaluate(f'''(() => {{
            Object.defineProperty(document, 'hidden', {{configurable: true, get: () => {str(hidden).lower()}}});
            Object.defineProperty(document, 'visibilityState', {{configurable: true, get: () => '{state}'}});
            document.dispatchEvent(new Event('visibilitychange'));
        }})()''')

    def open(self, url):
        self.console.clear()
        self.send('Page.navigate', url=url)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def start_chromium(profile):
    port = free_port()
    flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
             f'--user-data-dir={profile}', f'--remote-debugging-port={port}', '--remote-allow-origins=*',
             f'--window-size={WIDTH},{HEIGHT}', '--touch-events=enabled']
    if os.geteuid() == 0:
        flags.append('--no-sandbox')
    browser = subprocess.Popen(['/usr/bin/chromium', *flags, 'about:blank'],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + 30
    while time.time() < end:
        try:
            with urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list', timeout=2) as r:
                pages = [t for t in json.load(r) if t.get('type') == 'page']
            if pages:
                return browser, pages[0]['webSocketDebuggerUrl']
        except OSError:
            pass
        time.sleep(0.2)
    browser.kill()
    raise RuntimeError('chromium did not start')


def stored_stars(page):
    """Level 1's stars as the store in the page's file system holds them (its newest copy)."""
    texts = page.evaluate('''(() => {
        const folder = '/libsdl/nubbo';
        let text = '';
        for (const name of ['store.sqlite3', 'store.sqlite3-wal']) {
          try { text += Array.from(FS.readFile(folder + '/' + name), c => String.fromCharCode(c)).join(''); }
          catch (e) {}
        }
        return text;
    })()''')
    found = re.findall(r'STAR(?:EASY|HARD)([0-3](?:,[0-3]){49})', texts or '')
    return max((int(v.split(',')[0]) for v in found), default=None)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build-web'))
    shots = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, 'test-shots'))
    if not os.path.isfile(os.path.join(build, 'index.html')):
        print(f'web_test: no page in {build}: run make web first', file=sys.stderr)
        return 2
    os.makedirs(shots, exist_ok=True)
    server = subprocess.Popen(['/usr/bin/python3', os.path.join(ROOT, 'web', 'serve.py'), build, '0'],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().split()[-1]
    profile = tempfile.mkdtemp(prefix='nubbo-web-test-')
    browser = None
    passed, failed = [], []

    def check(name, step):
        try:
            step()
            passed.append(name)
            print(f'ok: {name}')
        except Exception as e:  # one step's failure is reported and the next steps still run
            failed.append(name)
            print(f'FAILED: {name}: {e}')

    try:
        browser, address = start_chromium(profile)
        page = Page(address)

        def through_the_menus():
            page.open(url)
            page.wait('document.body && document.body.dataset.scene === "Splash"', 60, 'the splash')
            page.wait_frames(10)
            page.screenshot(os.path.join(shots, 'splash.png'))
            page.tap(*screen_point((0, 0)))  # a tap skips the splash
            page.wait('document.body && document.body.dataset.scene === "MainMenu"', 30, 'the main menu')
            page.wait_frames(40)  # its fade
            page.screenshot(os.path.join(shots, 'main-menu.png'))
            page.tap(*screen_point(PLAY_BUTTON))
            page.wait('document.body && document.body.dataset.scene === "LevelSelect"', 30, 'the level selection')
            page.wait_frames(40)
            page.screenshot(os.path.join(shots, 'level-select.png'))
            page.tap(*screen_point(LEVEL1_BUTTON))
            page.wait(f'document.body && document.body.dataset.scene === "{LEVEL}"', 30, 'level 1')
            page.wait_frames(60)
            page.screenshot(os.path.join(shots, 'level-1.png'))
            canvas = page.evaluate('[Module.canvas.width, Module.canvas.height]')
            device = [WIDTH * PIXEL_RATIO, HEIGHT * PIXEL_RATIO]
            assert canvas == device, f'the canvas has {canvas} pixels, not the screen\'s {device}'

        frame_work = []

        def solution():
            end = solution_end(LEVEL)
            frames = end + 240  # the door's dialog counts the bonus in and lights the stars
            page.open(f'{url}?level=1&input=/assets/levels/{LEVEL}.solution&frames={frames}')
            page.wait(f'document.body && document.body.dataset.scene === "{LEVEL}"', 60, 'level 1 from the command line')
            page.wait('(Module.nubboFrameWork || []).length > 0', 30, 'the first frames')
            page.wait('Module.nubboFrames >= 600', 120, 'ten seconds of play')
            frame_work.extend(page.evaluate('Module.nubboFrameWork.slice(60)'))
            line = page.wait_line('level:', frames / 4)  # at 4 frames a second at least
            page.screenshot(os.path.join(shots, 'level-1-completed.png'))
            page.wait('Module.nubboSyncs > 0 && !Module.nubboStorageBusy()', 10, 'the store written to the browser')
            assert 'completed' in line, line
            print('  ' + line)

        def progress_kept():
            page.open(url)
            page.wait('document.body && document.body.dataset.scene === "Splash"', 60, 'the splash after a reload')
            stars = stored_stars(page)
            assert stars is not None and stars >= 1, f'level 1\'s stars after a reload: {stars}'
            print(f'  level 1 kept with {stars} stars')
            page.wait_frames(10)
            page.tap(*screen_point((0, 0)))
            page.wait('document.body && document.body.dataset.scene === "MainMenu"', 30, 'the main menu after a reload')
            page.wait_frames(40)
            page.screenshot(os.path.join(shots, 'main-menu-after-reload.png'))

        check('taps through the splash and the main menu into level 1', through_the_menus)
        check('level 1\'s solution completes it in the page', solution)
        check('the progress is kept over a reload', progress_kept)

        def hidden_tab_pauses():
            page.open(f'{url}?level=1')
            page.wait(f'document.body && document.body.dataset.scene === "{LEVEL}"', 60, 'level 1')
            page.wait_frames(120)
            before = page.picture()
            page.wait_frames(30)
            assert page.picture() != before, 'the level does not move while the tab is shown'
            page.set_hidden(True)
            time.sleep(1.5)  # the page's frames go on, slowly, while hidden
            page.set_hidden(False)
            page.wait_frames(30)
            paused = page.picture()
            page.wait_frames(30)
            page.screenshot(os.path.join(shots, 'level-1-after-hiding.png'))
            assert page.picture() == paused, 'the level runs on after the tab was hidden'

        check('hiding the tab pauses the level', hidden_tab_pauses)
        if page.exceptions:
            print('page errors: ' + ' | '.join(page.exceptions[:5]))
        if frame_work:
            frame_work.sort()
            p95 = frame_work[int(len(frame_work) * 0.95)]
            print(f'frame time in level 1 (the game\'s work per frame, headless Chromium): '
                  f'median {statistics.median(frame_work):.2f} ms, p95 {p95:.2f} ms, over {len(frame_work)} frames')
    finally:
        if browser:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    print(f'web: {len(passed)} passed, {len(failed)} failed')
    return 0 if not failed and passed else 1


if __name__ == '__main__':
    sys.exit(main())
