// Debian's Chromium, headless with WebGL 2 through SwiftShader, driven over the DevTools
// protocol (puppeteer-core, which downloads no browser), and the game's page in it as a phone
// shows it: 390 x 844 CSS pixels at 3 device pixels each, touch enabled, real touch events.
import puppeteer from "puppeteer-core";
import {mkdirSync} from "node:fs";
import {join} from "node:path";

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_AGENT = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 " +
                    "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36";

export async function launch(extraArgs = []) {
    return puppeteer.launch({
        executablePath: process.env.STILLFIRE_CHROMIUM || "/usr/bin/chromium",
        headless: true,  // Chromium's own headless mode (--headless=new)
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--ignore-gpu-blocklist", "--disable-background-timer-throttling",
               "--disable-renderer-backgrounding", ...extraArgs],
    });
}

/// A page in the phone's viewport whose console errors and uncaught exceptions are kept:
/// any of them fails the test that opened it (`problems`).
export async function phonePage(browser, viewport = PHONE) {
    const page = await browser.newPage();
    await page.emulate({viewport, userAgent: PHONE_AGENT});
    const session = await page.createCDPSession();
    const problems = [];
    const log = [];
    page.on("console", (message) => {
        const line = `${message.type()}: ${message.text()}`;
        log.push(line);
        if (message.type() === "error")
            problems.push("console " + line);
    });
    page.on("pageerror", (error) => problems.push("uncaught " + error.message));
    page.on("requestfailed", (request) => {
        // A request the test cut off on purpose (offline) is not the page's fault.
        if (!page.offline)
            problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
    });
    return {page, session, problems, log};
}

export function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

/// Waits until `check()` (run in the page) gives a truthy value, and returns it.
export async function waitFor(page, what, check, arg, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const value = await page.evaluate(check, arg).catch(() => null);
        if (value)
            return value;
        if (Date.now() > end)
            throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
        await sleep(100);
    }
}

export function widgetShown(page, path, timeoutMs) {
    return waitFor(page, `${path} to be shown`, (p) => window.stillfire?.widgetRect(p), path,
                   timeoutMs);
}

export async function widgetHidden(page, path, timeoutMs) {
    await waitFor(page, `${path} to be hidden`,
                  (p) => window.stillfire?.started && !window.stillfire.widgetRect(p), path,
                  timeoutMs);
}

/// Real touch events through the DevTools protocol: each finger is {id, x, y} in CSS pixels.
export async function touch(session, type, fingers) {
    await session.send("Input.dispatchTouchEvent", {
        type,
        touchPoints: fingers.map(({id, x, y}) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1})),
    });
}

function centre(rect) {
    return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

/// A finger down on the widget's centre and up again 80 ms later.
export async function tapWidget(t, path, timeoutMs) {
    const rect = await widgetShown(t.page, path, timeoutMs);
    const at = {id: 1, ...centre(rect)};
    await touch(t.session, "touchStart", [at]);
    await sleep(80);
    await touch(t.session, "touchEnd", []);
    return at;
}

export function pictureFolder() {
    const folder = process.env.STILLFIRE_WEB_PICTURES || "build/web/test-pictures";
    mkdirSync(folder, {recursive: true});
    return folder;
}

export async function picture(page, name) {
    const file = join(pictureFolder(), `web_${name}.png`);
    await page.screenshot({path: file});
    return file;
}
