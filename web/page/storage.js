// The player's files in the browser. The game writes them to a folder in memory (/profile) as
// it writes them to disk on the desktop; each durable write there ends in a call of
// persist(), which stores every change of the folder in IndexedDB in one transaction (the
// folder's copy is whole or not at all). A write counts as stored once that transaction has
// completed with strict durability, the browser having flushed it. The folder is read back
// from IndexedDB before the game starts.
//
// One writer at a time: the tab that holds the profile's Web Lock writes, as one desktop
// process holds the profile folder's lock. A second tab waits a little for it (a reload
// hands the lock over), then plays without saving and says so: nothing it does reaches
// IndexedDB, so it can never overwrite the first tab's progress.
"use strict";

const StillfireStorage = (() => {
    const FOLDER = "/profile";
    const LOCK = "stillfire-profile";
    const LOCK_WAIT_MS = 3000;

    let writer = false;
    let running = false;    // a transaction is under way
    let again = false;      // changes came in while it ran
    let requested = 0;      // persist() calls so far
    let finished = 0;       // of them, how many have been tried
    let stored = 0;         // and how many are in IndexedDB
    let failure = null;     // the last failed write's error, if any
    const waiting = [];

    // Every read-write transaction of the page with strict durability: completed means on disk.
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, options) {
        if (mode === "readwrite")
            options = Object.assign({durability: "strict"}, options);
        return open.call(this, stores, mode, options);
    };

    function settle() {
        while (waiting.length && waiting[0].until <= finished) {
            const done = waiting.shift();
            done.resolve(stored >= done.until);
        }
    }

    function write(module) {
        if (running) {
            again = true;
            return;
        }
        running = true;
        again = false;
        const upTo = requested;
        module.FS.syncfs(false, (error) => {
            running = false;
            if (error) {
                failure = String(error);
                console.warn("[Storage] the profile could not be stored: " + failure);
            } else {
                stored = upTo;
            }
            finished = upTo;
            settle();
            if (again)
                write(module);
        });
    }

    return {
        FOLDER,
        get writer() { return writer; },
        get stored() { return stored; },
        get requested() { return requested; },
        get failure() { return failure; },

        // Before the game starts (the module's preRun): the folder in memory, filled from
        // IndexedDB; resolves once it is read.
        mount(module) {
            module.FS.mkdir(FOLDER);
            module.FS.mount(module.IDBFS, {}, FOLDER);
            return new Promise((resolve, reject) =>
                module.FS.syncfs(true, (error) => error ? reject(error) : resolve()));
        },

        // The profile's lock, waited for a bounded time. Resolves with whether this tab writes.
        async claim() {
            if (!navigator.locks) {
                writer = true;  // no Web Locks: the one tab there is writes
                return writer;
            }
            writer = await new Promise((resolve) => {
                const gaveUp = new AbortController();
                const timer = setTimeout(() => gaveUp.abort(), LOCK_WAIT_MS);
                navigator.locks.request(LOCK, {signal: gaveUp.signal}, () => {
                    clearTimeout(timer);
                    resolve(true);
                    return new Promise(() => {});  // held for the page's life
                }).catch(() => resolve(false));
            });
            if (writer && navigator.storage && navigator.storage.persist)
                navigator.storage.persist().catch(() => {});
            return writer;
        },

        // Called by the game (FolderPersistence.cpp) after each durable write in the folder.
        persist(folder) {
            if (!writer || !folder.startsWith(FOLDER))
                return;
            ++requested;
            write(Module);
        },

        // Resolves once every write asked for so far has been tried: true when all are stored.
        whenStored() {
            return new Promise((resolve) => {
                waiting.push({until: requested, resolve});
                settle();
            });
        },
    };
})();
