// The browser build's figures (tools/web_bench.sh): a bot-played stage in Chromium, headless
// with SwiftShader, at a phone's resolution with the frame-rate cap off, in fixed steps of
// 1/60 s; the median and 95th percentile of the time between the page's animation frames,
// each waited for with a one-pixel read-back (WebGL's glFinish returns at once),
// the heap allocations of each match frame (counted at malloc), the peak WebAssembly memory,
// the time from navigation to the title on screen, and the site's size gzipped.
//
//   node web_bench.mjs SITE_FOLDER [--stage N] [--size WxH] [--seconds S] [--warmup S]
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";
import {serve} from "../../tools/web_serve.mjs";
import {launch, phonePage, sleep, waitFor, widgetShown} from "./browser.mjs";

const args = process.argv.slice(2);
const site = args.shift();
const config = {stage: 20, width: 720, height: 1280, seconds: 16, warmup: 4};
for (let i = 0; i < args.length; i += 2) {
    const [name, value] = [args[i].replace(/^--/, ""), args[i + 1]];
    if (name === "size")
        [config.width, config.height] = value.split("x").map(Number);
    else if (name in config)
        config[name] = Number(value);
    else
        throw new Error("unknown option " + args[i]);
}

function median(values, at = 0.5) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * at))] : 0;
}

let siteBytes = 0, siteGzipped = 0;
for (const name of readdirSync(site)) {
    const bytes = readFileSync(join(site, name));
    siteBytes += bytes.length;
    siteGzipped += gzipSync(bytes, {level: 9}).length;
}

const server = await serve(site, Number(process.env.STILLFIRE_WEB_BENCH_PORT || 8540));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
try {
    // The title, from navigation, in a phone's viewport.
    const phone = await phonePage(await browser.createBrowserContext());
    await phone.page.goto(url);
    await widgetShown(phone.page, "Title/TouchToStart", 60000);
    const titleMs = await phone.page.evaluate(() => performance.now());
    await phone.page.close();

    const viewport = {width: config.width, height: config.height, deviceScaleFactor: 1,
                      isMobile: true, hasTouch: true};
    const t = await phonePage(await browser.createBrowserContext(), viewport);
    await t.page.goto(url + `?stage=${config.stage}&bot=1&seed=1&deterministic=1&no-ghost=1`);
    await widgetShown(t.page, "HUD/AttackButton", 120000);
    await sleep(config.warmup * 1000);
    // Each animation frame notes its time and the allocations so far; the game's frame runs in
    // the frame callback emscripten registered before this one. A one-pixel read-back waits
    // for the GPU process to have drawn it, so a frame's time is its whole cost.
    const frames = await t.page.evaluate((seconds) => new Promise((resolve) => {
        const out = [];
        const pixel = new Uint8Array(4);
        const end = performance.now() + seconds * 1000;
        const step = () => {
            GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, pixel);
            const now = performance.now();
            out.push([now, Module._stillfire_heap_allocations()]);
            if (now < end)
                requestAnimationFrame(step);
            else
                resolve(out);
        };
        requestAnimationFrame(step);
    }), config.seconds);
    const memory = await t.page.evaluate(() => window.stillfire.memoryBytes());
    const intervals = [], allocations = [];
    for (let i = 1; i < frames.length; ++i) {
        intervals.push(frames[i][0] - frames[i - 1][0]);
        allocations.push(frames[i][1] - frames[i - 1][1]);
    }
    const problems = t.problems.length ? "\nproblems on the page:\n  " + t.problems.join("\n  ") : "";
    console.log(`stage ${config.stage} at ${config.width}x${config.height} in Chromium ` +
                `(SwiftShader, headless, uncapped), bot at the controls, ${frames.length} frames ` +
                `after ${config.warmup} s`);
    console.log(`frame: median ${median(intervals).toFixed(2)} ms, p95 ` +
                `${median(intervals, 0.95).toFixed(2)} ms`);
    console.log(`heap allocations per match frame: median ${median(allocations)}, max ` +
                `${Math.max(0, ...allocations)}, total ${allocations.reduce((a, b) => a + b, 0)}`);
    console.log(`peak WebAssembly memory: ${(memory / 1048576).toFixed(1)} MB`);
    console.log(`title on screen ${(titleMs / 1000).toFixed(2)} s after navigation ` +
                `(390x844 at 3, from 127.0.0.1)`);
    console.log(`site: ${(siteBytes / 1048576).toFixed(2)} MB, ` +
                `${(siteGzipped / 1048576).toFixed(2)} MB gzipped` + problems);
    console.log(`web median frame: ${median(intervals).toFixed(3)}`);
} finally {
    await browser.close();
    server.close();
}
