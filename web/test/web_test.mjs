// The browser build's tests, in Debian's Chromium in a phone's viewport with real touch events
// (tools/web_test.sh runs them against build/web/site). Any console error or uncaught exception
// of the page fails the test it happens in; a picture of each screen is kept in
// $STILLFIRE_WEB_PICTURES (build/web/test-pictures by default).
//
//   node web_test.mjs SITE_FOLDER [TEST_NAME...]
import {execFileSync, spawnSync} from "node:child_process";
import {existsSync, mkdtempSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {serve} from "../../tools/web_serve.mjs";
import {PHONE, launch, phonePage, picture, sleep, tapWidget, touch, waitFor, widgetHidden,
        widgetShown} from "./browser.mjs";

const [site, ...only] = process.argv.slice(2);
if (!site) {
    console.error("usage: node web_test.mjs SITE_FOLDER [TEST_NAME...]");
    process.exit(2);
}

const scratch = mkdtempSync(join(tmpdir(), "stillfire-web-test-"));
// Files the tests serve beside the site.
const extra = new Map();

// The desktop game of this checkout, for the replays both ways ($STILLFIRE_DESKTOP names one).
function desktopGame() {
    for (const file of [process.env.STILLFIRE_DESKTOP, "build/release/src/stillfire",
                        "build/debug/src/stillfire"])
        if (file && existsSync(file))
            return file;
    return null;
}

// The desktop game's environment: headless, no leak check of a sanitized build.
const desktopEnv = {...process.env, ASAN_OPTIONS: "detect_leaks=0", SDL_VIDEODRIVER: "dummy",
                    SDL_AUDIODRIVER: "dummy"};
delete desktopEnv.DISPLAY;

/// Replays the match the browser kept in `path` headless on the desktop: it must play to the
/// end and state hash recorded (exit 0 won, 1 lost; 3 another end).
async function replayOnDesktop(t, path) {
    const desktop = desktopGame();
    if (!desktop) {
        t.figures.push("browser to desktop: not tried, no desktop build");
        return;
    }
    const bytes = await t.page.evaluate((p) => Array.from(window.stillfire.readFile(p) || []),
                                        path);
    expect(bytes.length > 0, "the browser's match kept in " + path);
    const fromWeb = join(scratch, "web.sfr");
    writeFileSync(fromWeb, Buffer.from(bytes));
    const played = spawnSync(desktop, ["--replay", fromWeb, "--headless"],
                             {env: desktopEnv, encoding: "utf8"});
    t.figures.push(`browser to desktop: exit ${played.status}: ` +
                   (played.stdout + played.stderr).trim().split("\n").slice(-2).join(" / "));
    expect(played.status === 0 || played.status === 1,
           "the browser's replay played on the desktop to its recorded end:\n" + played.stderr);
}

// A port of this checkout's range that is free (STILLFIRE_WEB_TEST_PORT gives one).
async function listen() {
    const first = Number(process.env.STILLFIRE_WEB_TEST_PORT || 8550);
    for (let port = first; port < first + 50; ++port) {
        try {
            return await serve(site, port, "127.0.0.1", extra);
        } catch (error) {
            if (error.code !== "EADDRINUSE")
                throw error;
        }
    }
    throw new Error(`no free port from ${first}`);
}

function expect(condition, what) {
    if (!condition)
        throw new Error("expected " + what);
}

async function gold(page) {
    return page.evaluate(() => window.stillfire.widgetText("GoldPill/Gold"));
}

/// The title, touched, and the lobby once it has faded in.
async function enterLobby(t, pictures) {
    await widgetShown(t.page, "Title/TouchToStart", 30000);
    await sleep(800);
    if (pictures)
        await picture(t.page, "title");
    await tapWidget(t, "Title/TouchToStart");
    await widgetShown(t.page, "Lobby/Play");
    await sleep(900);
}

/// A rewarded video watched to its end: the reward box drops in, opens, pays and goes.
async function watchVideo(t, button) {
    await tapWidget(t, button);
    await widgetShown(t.page, "BoxOpener", 40000);
    await widgetHidden(t.page, "BoxOpener", 20000);
}

async function startStage(t) {
    await tapWidget(t, "Lobby/Play");
    await sleep(700);
    await tapWidget(t, "PanelStageInfo/Card/Start");
    await widgetShown(t.page, "Cover", 10000);
    await widgetHidden(t.page, "Cover", 30000);
}

const tests = {
    // A new player's journey: title, lobby, gold for videos, the Jogger bought, stage 1
    // played (by the bot) to its clear and back to the lobby; then a reload keeps the gold,
    // the model and the unlocked stage; then a reload with the network off still plays.
    async journey(t) {
        await t.page.goto(t.url + "?bot=1");
        await enterLobby(t, true);
        await picture(t.page, "lobby");
        expect(await gold(t.page) === "0", "a new player's 0 gold, not " + await gold(t.page));

        await tapWidget(t, "Lobby/AdsGold");
        await sleep(700);
        await picture(t.page, "goldpanel");
        await watchVideo(t, "PanelGoldADS/Card/Watch/WatchButton");
        await sleep(1200);  // the next video is ready a second after the last
        await watchVideo(t, "PanelGoldADS/Card/Watch/WatchButton");
        await tapWidget(t, "PanelGoldADS/Card/Exit/CloseButton");
        await sleep(700);
        expect(await gold(t.page) === "200", "200 gold after two videos, not " + await gold(t.page));

        await tapWidget(t, "ModelSelector/Right");
        await sleep(700);
        await tapWidget(t, "ModelSelector/NamePlate");
        await sleep(800);
        await picture(t.page, "modelinfo");
        await tapWidget(t, "PanelModelInfo/Sheet/Buy");
        await sleep(600);
        await tapWidget(t, "PanelOKBox/Card/Yes");
        await sleep(1000);
        await picture(t.page, "bought");
        expect(await gold(t.page) === "0", "0 gold after buying, not " + await gold(t.page));
        const model = await t.page.evaluate(() => window.stillfire.widgetText("ModelSelector/NamePlate"));

        await startStage(t);
        await sleep(9000);
        await picture(t.page, "match");
        await widgetShown(t.page, "PanelGameClear/Card/Exit", 150000);
        await sleep(1000);
        await picture(t.page, "clear");
        await tapWidget(t, "PanelGameClear/Card/Exit");
        await widgetShown(t.page, "Cover", 10000);
        await widgetHidden(t.page, "Cover", 30000);
        await sleep(900);
        await picture(t.page, "lobbyafter");
        const goldAfter = await gold(t.page);
        expect(Number(goldAfter) > 0, "the stage's reward in the lobby, not " + goldAfter);
        // The match the profile kept plays the same on the desktop.
        await replayOnDesktop(t, "/profile/replays/last.sfr");
        // The way back from the match saved; the browser has it once the write is stored.
        expect(await t.page.evaluate(() => window.stillfire.storage.whenStored()),
               "the profile stored in IndexedDB");

        // A reload keeps the gold, the model and stage 2.
        await t.page.goto(t.url);
        await enterLobby(t, false);
        await picture(t.page, "reloaded");
        expect(await gold(t.page) === goldAfter, `${goldAfter} gold after the reload, not ` +
               await gold(t.page));
        const modelAfter = await t.page.evaluate(() => window.stillfire.widgetText("ModelSelector/NamePlate"));
        expect(modelAfter === model, `the model ${model} after the reload, not ${modelAfter}`);
        await tapWidget(t, "Lobby/Play");
        await sleep(800);
        await picture(t.page, "stage2");
        const stage = await t.page.evaluate(() => window.stillfire.widgetText("PanelStageInfo/Card/Number"));
        expect(stage === "2", "stage 2 offered after the reload, not " + stage);
        await tapWidget(t, "Lobby/Play");  // closes the panel again

        // The network off: the service worker serves the whole game.
        await waitFor(t.page, "the service worker to control the page",
                      () => navigator.serviceWorker.controller !== null, null, 20000);
        await t.closeServer();
        t.page.offline = true;
        await t.page.setOfflineMode(true);
        await t.page.goto(t.url);
        await enterLobby(t, false);
        expect(await gold(t.page) === goldAfter, "the gold offline too");
        await startStage(t);
        await waitFor(t.page, "the player's runner in the offline match",
                      () => window.stillfire.player(), null, 20000);
        await picture(t.page, "offline");
    },

    // Two fingers at once: one steers with the joystick while the other presses attack, and
    // both act.
    async twoFingers(t) {
        await t.page.goto(t.url + "?stage=1&seed=3");
        const attack = await widgetShown(t.page, "HUD/AttackButton", 60000);
        await sleep(500);
        const before = await t.page.evaluate(() => window.stillfire.player());
        expect(before && before.attackCooldown >= 7, "the attack ready at the start");
        const stick = {id: 1, x: 110, y: 640};
        const press = {id: 2, x: attack.x + attack.width / 2, y: attack.y + attack.height / 2};
        await touch(t.session, "touchStart", [stick]);
        for (let i = 1; i <= 6; ++i) {
            await touch(t.session, "touchMove", [{...stick, y: stick.y - 14 * i}]);
            await sleep(30);
        }
        // Over the start line first: no runner attacks behind it.
        const held = {...stick, y: stick.y - 84};
        for (let i = 0; i < 100; ++i) {
            await touch(t.session, "touchMove", [held]);
            await sleep(50);
            const now = await t.page.evaluate(() => window.stillfire.player());
            if (now.z > before.z + 6)
                break;
        }
        const running = await t.page.evaluate(() => window.stillfire.player());
        await touch(t.session, "touchStart", [held, press]);
        await sleep(150);
        await picture(t.page, "twofingers");
        await touch(t.session, "touchEnd", [press]);  // the attack's finger up, the stick's held
        for (let i = 0; i < 6; ++i) {
            await touch(t.session, "touchMove", [held]);
            await sleep(100);
        }
        const after = await t.page.evaluate(() => window.stillfire.player());
        await touch(t.session, "touchEnd", []);
        expect(after.attackCooldown < 7, `the attack used (cooldown ${after.attackCooldown}, the runner from z ${before.z} to ${running.z} then ${after.z})`);
        const moved = Math.hypot(after.x - before.x, after.z - before.z);
        expect(moved > 0.5, `the runner moved by the joystick (by ${moved.toFixed(2)})`);
        // The runner ran on while the other finger attacked.
        expect(after.z > running.z, `the runner on the move during the attack (z ${running.z} to ${after.z})`);
    },
};

// A lost WebGL context is reported on the page, never a silent black canvas.
tests.lostContext = async (t) => {
    await t.page.goto(t.url);
    await widgetShown(t.page, "Title/TouchToStart", 30000);
    await t.page.evaluate(() => GLctx.getExtension("WEBGL_lose_context").loseContext());
    const text = await waitFor(t.page, "the page to report the lost context", () => {
        const problem = document.getElementById("problem");
        return !problem.hidden && document.getElementById("problem-text").textContent;
    }, null, 10000);
    expect(/graphics stopped/.test(text), "the lost graphics named, not: " + text);
    await picture(t.page, "lostcontext");
};

// Two tabs on one profile, as two desktop processes: the first holds the profile's lock and
// writes; the second waits for it a little, then plays without saving and says so; once the
// first is closed, the second writes after a reload.
tests.twoTabs = async (t) => {
    await t.page.goto(t.url);
    await widgetShown(t.page, "Title/TouchToStart", 30000);
    expect(await t.page.evaluate(() => window.stillfire.storage.writer), "the first tab to write");
    const second = await t.newPage();
    await second.page.goto(t.url);
    await waitFor(second.page, "the second tab to start", () => window.stillfire?.started, null,
                  30000);
    expect(!await second.page.evaluate(() => window.stillfire.storage.writer),
           "the second tab not to write");
    const notice = await second.page.evaluate(() => document.getElementById("notice").textContent);
    expect(/will not save/.test(notice), "the second tab to say it will not save, not: " + notice);
    await widgetShown(second.page, "Title/TouchToStart", 30000);
    await picture(second.page, "secondtab");
    await t.page.close();
    await second.page.reload();
    await waitFor(second.page, "the lock once the first tab is closed",
                  () => window.stillfire?.started && window.stillfire.storage.writer, null, 30000);
    t.problems.push(...second.problems);
};

// A match recorded on the desktop replays in the browser to the end and state hash its
// recording holds (the journey replays the browser's match on the desktop).
tests.replays = async (t) => {
    const desktop = desktopGame();
    if (!desktop)
        return t.skip("no desktop build to record on (build/release or build/debug)");
    const fromDesktop = join(scratch, "desktop.sfr");
    execFileSync(desktop, ["--headless", "--stage", "1", "--seed", "5", "--record", fromDesktop],
                 {env: desktopEnv, stdio: "ignore"});
    extra.set("/desktop.sfr", fromDesktop);
    await t.page.goto(t.url + "?replay=desktop.sfr");
    const end = await waitFor(t.page, "the desktop's replay played out in the browser",
                              () => window.stillfireReplayEnd, null, 400000);
    t.figures.push("desktop to browser: " + end);
};

// Tests whose frames' cost is no part of what they check run on a small screen at one device
// pixel a CSS pixel: a replay steps one recorded frame a page frame, so it plays as fast as the
// page draws.
const viewports = {replays: {...PHONE, width: 270, height: 480, deviceScaleFactor: 1}};

const names = only.length ? only : Object.keys(tests);
let passed = 0, failed = 0, skipped = 0;
const browser = await launch();
try {
    for (const name of names) {
        if (!tests[name]) {
            console.error(`no test ${name}: ${Object.keys(tests).join(", ")}`);
            process.exitCode = 2;
            continue;
        }
        const server = await listen();
        const context = await browser.createBrowserContext();
        const started = Date.now();
        const t = await phonePage(context, viewports[name]);
        t.figures = [];
        t.skipped = null;
        t.skip = (why) => { t.skipped = why; };
        t.newPage = () => phonePage(context, viewports[name]);
        t.url = `http://127.0.0.1:${server.address().port}/`;
        t.closeServer = () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        });
        try {
            await tests[name](t);
            if (t.problems.length)
                throw new Error(t.problems.join("\n  "));
            for (const figure of t.figures)
                console.log(`  ${name}: ${figure}`);
            if (t.skipped) {
                console.log(`skipped ${name}: ${t.skipped}`);
                ++skipped;
            } else {
                console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
                ++passed;
            }
        } catch (error) {
            for (const figure of t.figures)
                console.log(`  ${name}: ${figure}`);
            console.log(`FAILED ${name}: ${error.message}`);
            await picture(t.page, `${name}_failed`).catch(() => {});
            console.log("  the page's last lines:\n    " + t.log.slice(-60).join("\n    "));
            ++failed;
        } finally {
            await context.close();
            if (server.listening)
                await t.closeServer();
        }
    }
} finally {
    await browser.close();
}
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ""));
if (failed)
    process.exitCode = 1;
