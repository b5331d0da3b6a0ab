// The page around the game: the canvas across the screen at the device's pixel ratio (capped),
// the loading bar, the run's options from the page's address, sound after the first touch,
// the pause and save when the page is hidden or closed, a lost WebGL context reported, errors
// shown instead of a silent canvas, and the service worker that keeps the game for offline
// play. The game itself is stillfire.js and stillfire.wasm, with its content in stillfire.data.
"use strict";

// The canvas's pixels per CSS pixel at most: a phone at 3 draws 2.25 times the pixels of 2
// for a picture few can tell apart. The 3D view may be drawn smaller still (the render scale).
const PIXEL_RATIO_CAP = 2;

const page = {
    canvas: document.getElementById("canvas"),
    loading: document.getElementById("loading"),
    fill: document.getElementById("loading-fill"),
    loadingText: document.getElementById("loading-text"),
    notice: document.getElementById("notice"),
    problem: document.getElementById("problem"),
    problemText: document.getElementById("problem-text"),
    started: false,
    ended: null,
};

// emscripten (and SDL through it) sizes the canvas by window.devicePixelRatio.
(() => {
    const real = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
                 Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
    const read = real && real.get ? () => real.get.call(window) : () => 1;
    Object.defineProperty(window, "devicePixelRatio", {
        configurable: true,
        get: () => Math.min(read() || 1, PIXEL_RATIO_CAP),
    });
})();

function showProblem(text) {
    page.problemText.textContent = text;
    page.problem.hidden = false;
    page.loading.hidden = true;
}
document.getElementById("problem-reload").addEventListener("click", () => location.reload());

function showNotice(text, seconds) {
    page.notice.textContent = text;
    page.notice.hidden = false;
    if (seconds)
        setTimeout(() => { page.notice.hidden = true; }, seconds * 1000);
}

function setProgress(fraction, text) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    page.fill.style.width = percent + "%";
    page.loading.setAttribute("aria-valuenow", String(percent));
    if (text)
        page.loadingText.textContent = text;
}

// The page's address carries the run's options: ?stage=3&seed=5&bot=1 is
// `--stage 3 --seed 5 --bot`. The flags (the options that take no value, as `stillfire
// --help` lists them) are given as 1 (or with no value) and left out as 0.
const FLAGS = new Set(["bot", "deterministic", "gles", "no-ghost", "list", "headless", "simulate",
                       "help"]);
function argumentsFromAddress(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
        if (!/^[a-z][a-z-]*$/.test(name))
            continue;
        if (!FLAGS.has(name))
            args.push("--" + name, value);
        else if (value === "" || value === "1" || value === "true")
            args.push("--" + name);
    }
    return args;
}

window.addEventListener("error", (event) => {
    showProblem("Stillfire stopped: " + (event.message || "an error") + ". Reload to play on; " +
                "your progress is saved.");
});
window.addEventListener("unhandledrejection", (event) => {
    showProblem("Stillfire stopped: " + String(event.reason) + ". Reload to play on.");
});

// A lost WebGL context (the GPU was reset, or the browser took it back from a page in the
// background) is reported on the page: the game saves and the page offers to reload.
page.canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    console.warn("[Page] the WebGL context was lost");
    const lost = "The graphics stopped (the browser took the GPU back). ";
    if (!page.started) {
        showProblem(lost + "Reload to play.");
        return;
    }
    // The pause saves; the page says it is saved once the browser has stored it.
    showProblem(lost + "Saving your progress\u2026");
    Module._stillfire_page_visibility(0);
    StillfireStorage.whenStored().then((stored) => showProblem(lost + (
        stored && StillfireStorage.writer ? "Your progress is saved: reload to play on."
                                          : "Reload to play on.")));
}, false);

// Sound: browsers start an audio context only in answer to a gesture, so the first touch,
// click or key (the title's "touch to start") resumes SDL's.
function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended")
        context.resume().catch(() => {});
}
for (const kind of ["pointerdown", "touchend", "keydown"])
    window.addEventListener(kind, resumeAudio, {capture: true, passive: true});

// Hidden or closed: the game pauses, saving its profile, and the sound stops.
function visibility(visible) {
    if (!page.started || page.ended !== null)
        return;
    Module._stillfire_page_visibility(visible ? 1 : 0);
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context)
        (visible ? context.resume() : context.suspend()).catch(() => {});
}
document.addEventListener("visibilitychange", () => visibility(!document.hidden));
window.addEventListener("pagehide", () => visibility(false));
window.addEventListener("pageshow", () => visibility(!document.hidden));

// `?replay=PATH` plays a recorded match: a file of the game's own (/profile/replays/last.sfr),
// or one at an address the page can fetch (a replay recorded on the desktop, put beside the
// site), which is fetched into the page's memory first.
function fetchReplay() {
    const at = Module.arguments.indexOf("--replay");
    if (at < 0 || at + 1 >= Module.arguments.length || Module.arguments[at + 1].startsWith("/"))
        return;
    const address = Module.arguments[at + 1];
    const file = "/tmp/replay.sfr";
    Module.arguments[at + 1] = file;
    Module.addRunDependency("replay");
    fetch(address).then((response) => {
        if (!response.ok)
            throw new Error(`${address}: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
    }).then((bytes) => {
        Module.FS.writeFile(file, new Uint8Array(bytes));
        Module.removeRunDependency("replay");
    }, (error) => showProblem("The replay could not be fetched: " + error.message));
}

// A replay the game kept (replays/last.sfr, the last match; replays/best-stage-N.sfr) saved
// as a file of the player's, which the desktop game plays with --replay.
function saveReplay(name = "last") {
    const path = `${StillfireStorage.FOLDER}/replays/${name}.sfr`;
    if (!Module.FS.analyzePath(path).exists)
        return false;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(path)],
                                             {type: "application/octet-stream"}));
    link.download = `stillfire-${name}.sfr`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return true;
}

var Module = {
    canvas: page.canvas,
    arguments: argumentsFromAddress(location.search),
    // The engine's log lines ("info: ...", "warning: ...", "error: ...") at their own levels.
    print: (text) => console.log(text),
    printErr: (text) => {
        // How a replay ended, for whoever watches the page (the tests).
        if (/replay played out|the replay ended in state/.test(text))
            window.stillfireReplayEnd = text;
        (/^error:/.test(text) ? console.error
         : /^warning:/.test(text) ? console.warn : console.log)(text);
    },
    setStatus: (text) => {
        const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (parts)
            setProgress(Number(parts[1]) / Number(parts[2]), "Loading");
    },
    preRun: [() => {
        Module.ENV.STILLFIRE_DATA = "/data";
        Module.ENV.STILLFIRE_PROFILE = StillfireStorage.FOLDER;
        fetchReplay();
        Module.addRunDependency("profile");
        Promise.all([StillfireStorage.mount(Module), StillfireStorage.claim()]).then(([, writer]) => {
            if (!writer)
                showNotice("Stillfire is open in another tab: this one will not save.", 8);
            Module.removeRunDependency("profile");
        }, (error) => showProblem("Your saved progress could not be read: " + error));
    }],
    onRuntimeInitialized: () => {
        setProgress(1, "Starting");
        page.started = true;
        const status = Module.callMain(Module.arguments);
        page.loading.hidden = true;
        // The game returns at once to the page's frames; a status other than 0 is a run that
        // could not start (bad options in the address, a replay refused).
        if (status)
            showProblem("Stillfire could not start (status " + status + "): see the console. " +
                        "The address's options are those of `stillfire --help`.");
    },
    onGameEnded: (status) => {
        page.ended = status;
        console.log("[Page] the run ended with status " + status);
        StillfireStorage.whenStored().then(() => {
            if (status === 0)
                showProblem("Stillfire has closed, and your progress is saved.");
            else
                showProblem("Stillfire stopped (status " + status + ").");
        });
    },
    onAbort: (what) => showProblem("Stillfire stopped: " + what + ". Reload to play on."),
    stillfireStorage: StillfireStorage,
};

if ("serviceWorker" in navigator && window.isSecureContext)
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js").catch((error) =>
            console.warn("[Page] no offline play: " + error));
    });

// What the page's tests (web/test) and a curious player's console can ask the running game.
window.stillfire = {
    // Where the widget found by a path of node names ("Lobby/Play") is, in CSS pixels, or null.
    widgetRect(path) {
        if (!page.started)
            return null;
        const text = Module.ccall("stillfire_widget_rect", "string", ["string"], [path]);
        if (!text)
            return null;
        const [x, y, width, height] = text.split(" ").map(Number);
        return {x, y, width, height};
    },
    widgetText(path) {
        return page.started ? Module.ccall("stillfire_widget_text", "string", ["string"], [path]) : "";
    },
    // The player's runner in the match: {x, z, state, attackCooldown}, or null.
    player() {
        const text = page.started ? Module.ccall("stillfire_player", "string", [], []) : "";
        if (!text)
            return null;
        const [x, z, state, attackCooldown] = text.split(" ");
        return {x: Number(x), z: Number(z), state, attackCooldown: Number(attackCooldown)};
    },
    // A kept replay saved as a file ("last", "best-stage-3"); false when there is none.
    saveReplay,
    // The bytes of a file of the game's (a replay it recorded), or null.
    readFile(path) {
        return page.started && Module.FS.analyzePath(path).exists ? Module.FS.readFile(path) : null;
    },
    // The WebAssembly memory's size: it only grows, so this is its peak so far.
    memoryBytes() {
        return typeof HEAP8 !== "undefined" ? HEAP8.length : 0;
    },
    storage: StillfireStorage,
    get started() { return page.started; },
    get ended() { return page.ended; },
};
