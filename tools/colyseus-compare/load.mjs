// Load generator for the Colyseus relay room, with the workload of kwrooms-load: N clients pair into
// two-seat rooms, accept ("AcceptMaster"), then send attack calls at R per second each. Latency is
// sender -> server -> other client. Loopback only, bounded in clients, rate and time.
import { Client } from "@colyseus/sdk";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { Worker, isMainThread, parentPort, workerData } from "node:worker_threads";
import { fileURLToPath } from "node:url";

const LIMITS = { clients: 60000, seconds: 300, rate: 1000, threads: 16 };
const TICK_MS = 2;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// process.hrtime is one monotonic clock for every thread, so a send time stamped by one worker can be
// read by another.
const nowMs = () => {
    const [s, ns] = process.hrtime();
    return s * 1e3 + ns / 1e6;
};

// Latency histogram: 5 us buckets up to 50 ms, then 1 ms buckets up to 10 s; max kept exactly.
class Histogram {
    static FINE = 10000;
    static FINE_MS = 0.005;
    static COARSE = 9950;

    constructor() {
        this.counts = new Float64Array(Histogram.FINE + Histogram.COARSE + 1);
        this.total = 0;
        this.max = 0;
    }

    add(ms) {
        const fine = Math.floor(ms / Histogram.FINE_MS);
        const index =
            fine < Histogram.FINE
                ? Math.max(fine, 0)
                : Math.min(Histogram.FINE + Math.floor(ms - 50), Histogram.FINE + Histogram.COARSE);
        this.counts[index] += 1;
        this.total += 1;
        if (ms > this.max) this.max = ms;
    }

    merge(other) {
        for (let i = 0; i < this.counts.length; i++) this.counts[i] += other.counts[i];
        this.total += other.total;
        this.max = Math.max(this.max, other.max);
    }

    // Upper edge of the bucket holding the q-th sample.
    quantile(q) {
        if (this.total === 0) return 0;
        const rank = Math.ceil(q * this.total);
        let seen = 0;
        for (let i = 0; i < this.counts.length; i++) {
            seen += this.counts[i];
            if (seen >= rank) {
                const edge = i < Histogram.FINE ? (i + 1) * Histogram.FINE_MS : 50 + (i - Histogram.FINE + 1);
                return Math.min(edge, this.max);
            }
        }
        return this.max;
    }

    static from(plain) {
        const h = new Histogram();
        h.counts = plain.counts;
        h.total = plain.total;
        h.max = plain.max;
        return h;
    }
}

// ---- worker: one share of the clients ------------------------------------------------------------

function attackMessage(t) {
    const row = 1 + Math.floor(Math.random() * 9);
    const column = 1 + Math.floor(Math.random() * 9);
    const randomInt = () => Math.floor(Math.random() * 1000);
    return {
        tile: `K${row}Q${column}`,
        card: Math.floor(Math.random() * 17) - 1,
        r1: randomInt(),
        r2: randomInt(),
        r3: randomInt(),
        t,
    };
}

class LoadWorker {
    constructor(options) {
        this.options = options;
        this.endpoint = new Client(`ws://${options.host}:${options.port}`);
        this.rooms = [];
        this.paired = [];
        this.failed = 0;
        this.dropped = 0;
        this.acceptsReceived = 0;
        this.histogram = new Histogram();
        this.window = { from: Infinity, to: -Infinity };
        this.sentInWindow = 0;
        this.receivedInWindow = 0;
        this.running = false;
    }

    // Joins until every client is in or the ramp's deadline has passed.
    async connectAll(deadline) {
        let next = 0;
        const connectOne = async () => {
            while (next < this.options.clients && Date.now() < deadline) {
                next += 1;
                try {
                    this.watch(await this.endpoint.joinOrCreate("battle"));
                } catch (err) {
                    this.failed += 1;
                    if (this.failed <= 3) console.error(`colyseus-load: join failed: ${err.message ?? err}`);
                }
            }
        };
        const lanes = Math.min(this.options.concurrency, this.options.clients);
        await Promise.all(Array.from({ length: lanes }, connectOne));
        return { connected: this.rooms.length, failed: this.failed };
    }

    watch(room) {
        room.reconnection.enabled = false;
        this.rooms.push(room);
        room.onMessage("paired", () => {
            this.paired.push(room);
            room.send("AcceptMaster", {});
        });
        room.onMessage("AcceptMaster", () => {
            this.acceptsReceived += 1;
        });
        room.onMessage("actorLeft", () => {});
        room.onMessage("RpcSendAttackCell", (message) => this.received(message));
        room.onLeave(() => {
            if (this.running) this.dropped += 1;
        });
    }

    received(message) {
        if (message.t < this.window.from || message.t >= this.window.to) return;
        this.receivedInWindow += 1;
        this.histogram.add(nowMs() - message.t);
    }

    // Sends at the rate of all paired clients together, round-robin so each client keeps its own rate.
    // A call counts in the window by the time it left; a late tick sends its backlog at once.
    run(startAt, warmupMs, seconds) {
        this.window = { from: startAt + warmupMs, to: startAt + warmupMs + seconds * 1000 };
        this.running = true;
        const senders = this.paired;
        const perMs = (senders.length * this.options.rate) / 1000;
        let sent = 0;
        let cursor = 0;
        return new Promise((resolve) => {
            const timer = setInterval(() => {
                const t = nowMs();
                if (t >= this.window.to) {
                    clearInterval(timer);
                    resolve();
                    return;
                }
                if (t < startAt || senders.length === 0) return;
                const due = Math.floor((t - startAt) * perMs) - sent;
                for (let i = 0; i < due; i++) {
                    const room = senders[cursor];
                    cursor = (cursor + 1) % senders.length;
                    if (room.connection.isOpen) room.send("RpcSendAttackCell", attackMessage(t));
                    if (t >= this.window.from) this.sentInWindow += 1;
                }
                sent += due;
            }, TICK_MS);
        });
    }

    report() {
        return {
            sent: this.sentInWindow,
            received: this.receivedInWindow,
            dropped: this.dropped,
            accepts: this.acceptsReceived,
            histogram: { counts: this.histogram.counts, total: this.histogram.total, max: this.histogram.max },
        };
    }

    // A room already closed by the server never answers a leave, so only open ones are asked.
    async closeAll() {
        this.running = false;
        const open = this.rooms.filter((room) => room.connection.isOpen);
        await Promise.race([Promise.allSettled(open.map((room) => room.leave(true))), sleep(5000)]);
    }
}

function workerMain() {
    const worker = new LoadWorker(workerData);
    parentPort.on("message", async (command) => {
        if (command.kind === "connect") {
            parentPort.postMessage({ kind: "connected", ...(await worker.connectAll(command.deadline)) });
        } else if (command.kind === "pairs") {
            parentPort.postMessage({ kind: "pairs", paired: worker.paired.length, accepts: worker.acceptsReceived });
        } else if (command.kind === "run") {
            await worker.run(command.startAt, command.warmupMs, command.seconds);
            setTimeout(() => parentPort.postMessage({ kind: "report", ...worker.report() }), command.drainMs);
        } else if (command.kind === "close") {
            await worker.closeAll();
            parentPort.postMessage({ kind: "closed" });
        }
    });
}

// ---- main thread: options, phases, figures -------------------------------------------------------

function parseOptions() {
    const { values } = parseArgs({
        options: {
            host: { type: "string", default: "127.0.0.1" },
            port: { type: "string" },
            clients: { type: "string", default: "1000" },
            seconds: { type: "string", default: "10" },
            "ramp-seconds": { type: "string", default: "60" },
            rate: { type: "string", default: "2" },
            warmup: { type: "string", default: "2" },
            threads: { type: "string", default: "2" },
            concurrency: { type: "string", default: "64" },
            "server-pid": { type: "string" },
            json: { type: "boolean", default: false },
            help: { type: "boolean", default: false },
        },
    });
    if (values.help) {
        console.log(
            "usage: node load.mjs --port P [--host 127.0.0.1] [--clients N] [--seconds S] [--rate R per client]\n" +
                "       [--ramp-seconds S to connect and pair] [--warmup S] [--threads T]\n" +
                "       [--concurrency C joins in flight] [--server-pid PID] [--json]",
        );
        process.exit(0);
    }
    const bounded = (name, low, high) => {
        const value = Number(values[name]);
        if (!Number.isFinite(value) || value < low || value > high) {
            throw new Error(`--${name} must be between ${low} and ${high}`);
        }
        return value;
    };
    if (!/^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(values.host)) throw new Error("--host must be a loopback address");
    const options = {
        host: values.host,
        port: bounded("port", 1, 65535),
        clients: Math.floor(bounded("clients", 2, LIMITS.clients)),
        seconds: bounded("seconds", 1, LIMITS.seconds),
        rampSeconds: bounded("ramp-seconds", 1, LIMITS.seconds),
        rate: bounded("rate", 0.1, LIMITS.rate),
        warmup: bounded("warmup", 0, 60),
        threads: Math.floor(bounded("threads", 1, LIMITS.threads)),
        concurrency: Math.floor(bounded("concurrency", 1, 1024)),
        serverPid: values["server-pid"] === undefined ? null : Math.floor(bounded("server-pid", 1, 2 ** 31)),
        json: values.json,
    };
    if (options.clients % 2 !== 0) throw new Error("--clients must be even: clients pair into two-seat rooms");
    return options;
}

// CPU seconds and resident bytes of the server process, read from /proc.
class ServerProbe {
    constructor(pid) {
        this.pid = pid;
        this.ticksPerSecond = pid === null ? 100 : Number(execFileSync("getconf", ["CLK_TCK"]).toString());
    }

    cpuSeconds() {
        if (this.pid === null) return null;
        const stat = readFileSync(`/proc/${this.pid}/stat`, "utf8");
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        return (Number(fields[11]) + Number(fields[12])) / this.ticksPerSecond;
    }

    residentBytes() {
        if (this.pid === null) return null;
        const match = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${this.pid}/status`, "utf8"));
        return match === null ? null : Number(match[1]) * 1024;
    }
}

class Fleet {
    constructor(options) {
        this.workers = [];
        const base = Math.floor(options.clients / 2 / options.threads) * 2;
        let left = options.clients;
        for (let i = 0; i < options.threads && left > 0; i++) {
            const share = i === options.threads - 1 ? left : Math.min(base, left);
            left -= share;
            if (share > 0) {
                this.workers.push(
                    new Worker(fileURLToPath(import.meta.url), { workerData: { ...options, clients: share } }),
                );
            }
        }
    }

    // Sends one command to every worker and gathers each one's answer of the given kind.
    ask(command, answerKind) {
        return Promise.all(
            this.workers.map(
                (worker) =>
                    new Promise((resolve, reject) => {
                        const onMessage = (message) => {
                            if (message.kind !== answerKind) return;
                            worker.off("message", onMessage);
                            resolve(message);
                        };
                        worker.on("message", onMessage);
                        worker.once("error", reject);
                        worker.postMessage(command);
                    }),
            ),
        );
    }

    terminate() {
        return Promise.all(this.workers.map((worker) => worker.terminate()));
    }
}

const sum = (list, key) => list.reduce((total, item) => total + item[key], 0);

async function waitForPairs(fleet, expected, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const answers = await fleet.ask({ kind: "pairs" }, "pairs");
        const paired = sum(answers, "paired");
        const accepts = sum(answers, "accepts");
        if ((paired >= expected && accepts >= expected / 2) || Date.now() > deadline) return { paired, accepts };
        await sleep(100);
    }
}

function figures(options, phases, reports, probe) {
    const histogram = new Histogram();
    for (const report of reports) histogram.merge(Histogram.from(report.histogram));
    const cpu = phases.cpuEnd !== null ? (phases.cpuEnd - phases.cpuStart) / options.seconds : null;
    const idle =
        phases.rssPaired !== null && phases.connected > 0
            ? (phases.rssPaired - phases.rssStart) / phases.connected
            : null;
    return {
        server: "colyseus",
        clients: options.clients,
        connected: phases.connected,
        failed: phases.failed,
        paired: phases.paired,
        rate: options.rate,
        seconds: options.seconds,
        connectSeconds: phases.connectSeconds,
        sent: sum(reports, "sent"),
        received: sum(reports, "received"),
        dropped: sum(reports, "dropped"),
        messagesPerSecond: sum(reports, "received") / options.seconds,
        p50Ms: histogram.quantile(0.5),
        p99Ms: histogram.quantile(0.99),
        maxMs: histogram.max,
        loadCpuCores: phases.loadCpu,
        serverCpuCores: cpu,
        serverRssBytes: probe.residentBytes(),
        serverBytesPerIdleConnection: idle,
    };
}

function print(result, json) {
    if (json) {
        console.log(JSON.stringify(result));
        return;
    }
    const ms = (v) => v.toFixed(3);
    console.log(`connected clients: ${result.connected}/${result.clients} (failed ${result.failed}, paired ` +
        `${result.paired}) in ${result.connectSeconds.toFixed(1)} s`);
    console.log(`messages: sent ${result.sent}, received ${result.received}, ` +
        `${Math.round(result.messagesPerSecond)} msg/s over ${result.seconds} s; dropped clients ${result.dropped}`);
    console.log(`relay latency ms: p50 ${ms(result.p50Ms)} p99 ${ms(result.p99Ms)} max ${ms(result.maxMs)}`);
    console.log(`load generator: cpu ${(100 * result.loadCpuCores).toFixed(0)}% of a core`);
    if (result.serverCpuCores !== null) {
        const perConnection = result.serverBytesPerIdleConnection;
        console.log(`server: cpu ${(100 * result.serverCpuCores).toFixed(0)}% of a core, rss ` +
            `${(result.serverRssBytes / 2 ** 20).toFixed(1)} MiB, ` +
            `${perConnection === null ? "-" : Math.round(perConnection)} bytes per idle connection`);
    }
}

async function main() {
    const options = parseOptions();
    const probe = new ServerProbe(options.serverPid);
    const rampMs = options.rampSeconds * 1000;
    // Whatever happens, the run ends: connection, pairing, sending and draining all have their bound.
    const hardStop = setTimeout(() => {
        console.error("colyseus-load: time bound reached, stopping");
        process.exit(3);
    }, rampMs + (options.warmup + options.seconds) * 1000 + 20000);
    hardStop.unref();

    const phases = { rssStart: probe.residentBytes() };
    const fleet = new Fleet(options);
    const connectStart = Date.now();
    const connected = await fleet.ask({ kind: "connect", deadline: connectStart + rampMs }, "connected");
    phases.connected = sum(connected, "connected");
    phases.failed = sum(connected, "failed");
    const pairs = await waitForPairs(fleet, phases.connected, connectStart + rampMs - Date.now());
    phases.paired = pairs.paired;
    phases.connectSeconds = (Date.now() - connectStart) / 1000;
    phases.rssPaired = probe.residentBytes();

    const startAt = nowMs() + 200;
    const running = fleet.ask(
        { kind: "run", startAt, warmupMs: options.warmup * 1000, seconds: options.seconds, drainMs: 500 },
        "report",
    );
    await sleep(startAt + options.warmup * 1000 - nowMs());
    phases.cpuStart = probe.cpuSeconds();
    const ownStart = process.cpuUsage();
    await sleep(options.seconds * 1000);
    phases.cpuEnd = probe.cpuSeconds();
    const own = process.cpuUsage(ownStart);
    phases.loadCpu = (own.user + own.system) / 1e6 / options.seconds;
    const reports = await running;

    print(figures(options, phases, reports, probe), options.json);
    await fleet.ask({ kind: "close" }, "closed");
    await fleet.terminate();
    process.exit(phases.connected === options.clients ? 0 : 1);
}

if (isMainThread) {
    main().catch((err) => {
        console.error(`colyseus-load: ${err.message}`);
        process.exit(2);
    });
} else {
    workerMain();
}
