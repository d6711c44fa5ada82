// A Colyseus relay room doing what kwrooms does for one battle: two seats found by joinOrCreate, the
// first actor is master, "AcceptMaster" goes to the master, battle calls go to the other seat.
// It runs only beside kwrooms for the throughput comparison; it is not part of the game.
import { CloseCode, Room, Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { parseArgs } from "node:util";

// Argument checks of the battle calls the load sends; anything else closes the sender, as kwrooms does.
const isCell = (v) => typeof v === "string" && v.length > 0 && v.length <= 64;
const isInt = (v) => Number.isInteger(v) && v >= -2147483648 && v <= 2147483647;
const isTime = (v) => typeof v === "number" && Number.isFinite(v);
const isAttack = (m) =>
    m !== null && typeof m === "object" && isCell(m.tile) && isInt(m.card) && isInt(m.r1) && isInt(m.r2) &&
    isInt(m.r3) && isTime(m.t);

class BattleRoom extends Room {
    maxClients = 2;
    // kwrooms allows a sustained 120 calls/s with a burst of 240; Colyseus counts per one-second window.
    maxMessagesPerSecond = 240;
    // No synchronised state: the patch timer only ticks the room clock that the rate limit reads.
    patchRate = 250;

    onCreate() {
        this.masterId = null;
        this.onMessage("AcceptMaster", (client) => this.toMaster(client, "AcceptMaster", {}));
        this.onMessage("RpcSendAttackCell", (client, message) => {
            if (!isAttack(message)) {
                this.refuse(client, "bad arguments for RpcSendAttackCell");
                return;
            }
            this.broadcast("RpcSendAttackCell", message, { except: client });
        });
        this.onMessage("*", (client, type) => this.refuse(client, `unknown call ${String(type).slice(0, 64)}`));
    }

    onJoin(client) {
        if (this.masterId === null) this.masterId = client.sessionId;
        if (this.clients.length === this.maxClients) {
            this.broadcast("paired", { master: this.masterId, actors: this.clients.map((c) => c.sessionId) });
        }
    }

    onLeave(client) {
        if (client.sessionId === this.masterId) {
            this.masterId = this.clients.length > 0 ? this.clients[0].sessionId : null;
        }
        this.broadcast("actorLeft", { actor: client.sessionId, master: this.masterId });
    }

    // A master sending to the master runs the call itself: nothing goes out.
    toMaster(client, type, message) {
        if (client.sessionId === this.masterId) return;
        const master = this.clients.find((c) => c.sessionId === this.masterId);
        if (master !== undefined) master.send(type, message);
    }

    refuse(client, reason) {
        console.error(`colyseus-relay: closing ${client.sessionId}: ${reason}`);
        client.leave(CloseCode.WITH_ERROR, reason);
    }
}

function loopbackOnly(host) {
    if (!/^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host)) {
        throw new Error(`--bind must be a loopback address (127.x.y.z), not ${host}`);
    }
    return host;
}

async function main() {
    const { values } = parseArgs({
        options: { port: { type: "string" }, bind: { type: "string", default: "127.0.0.1" } },
    });
    const port = Number(values.port);
    if (!Number.isInteger(port) || port < 1 || port > 65535) throw new Error("--port P (1..65535) is required");
    const bind = loopbackOnly(values.bind);

    const server = new Server({ transport: new WebSocketTransport(), greet: false });
    server.define("battle", BattleRoom);
    await server.listen(port, bind);
    console.log(`colyseus-relay: listening on ${bind}:${port}`);
}

main().catch((err) => {
    console.error(`colyseus-relay: ${err.message}`);
    process.exit(2);
});
