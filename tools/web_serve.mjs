// Serves a folder (the site, build/web/site) on 127.0.0.1 with the right content types.
// usage: node tools/web_serve.mjs FOLDER [PORT]   (PORT 0 picks a free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only this machine can reach it.
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, sep} from "node:path";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
};

/// `extra` maps more addresses ("/desktop.sfr") to files outside the folder (tests).
export function serve(folder, port = 0, host = "127.0.0.1", extra = new Map()) {
    const root = normalize(folder) + sep;
    const server = createServer(async (request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        let file = extra.get(path) || normalize(join(root, path));
        if (!extra.has(path) && !file.startsWith(root) && file + sep !== root) {
            response.writeHead(403).end();
            return;
        }
        try {
            if ((await stat(file)).isDirectory())
                file = join(file, "index.html");
            const body = await readFile(file);
            response.writeHead(200, {
                "Content-Type": types[extname(file)] || "application/octet-stream",
                // Every visit asks again; the service worker is what keeps the game offline.
                "Cache-Control": "no-cache",
            });
            response.end(request.method === "HEAD" ? undefined : body);
        } catch {
            response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
        }
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, port = "8500"] = process.argv.slice(2);
    if (!folder) {
        console.error("usage: node tools/web_serve.mjs FOLDER [PORT]");
        process.exit(2);
    }
    const server = await serve(folder, Number(port));
    console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
