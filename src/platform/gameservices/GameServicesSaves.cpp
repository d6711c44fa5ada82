// Saved games: open, read and commit by name with the server's conflict rule, the copy of each
// game kept on this device for opening it offline, and commits kept until the server takes them.
#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/GameServicesState.h"
#include "platform/gameservices/ServicesNames.h"

namespace engine {

namespace {

namespace sj = services_json;
using Status = SavedGameRequestStatus;

// Moves saved games between the server, the table of open games and two stores on the device, the
// cache and the pending commits. A game must be opened before it can be read or committed, because
// both work from its entry in `open`. A commit goes out through sendCommit(); if the server is
// away it joins the pending commits, which retryPending() sends one by one. Entries carry the
// account name, so answers and kept copies are matched to the player who is signed in. Play time
// is counted from each entry's `openedAt`, which moves forward with every commit the server takes
// or the device keeps.
std::int64_t millisecondsOf(double seconds) { return seconds > 0 ? std::llround(seconds * 1000) : 0; }

SavedGameMetadata named(const std::string& filename) {
    SavedGameMetadata metadata;
    metadata.filename = filename;
    return metadata;
}

std::string savePath(const std::string& name) { return "/v1/saves/" + name; }

}  // namespace

// Shared by the three ways an open succeeds: a new game, the server's copy and the kept copy. It
// replaces an earlier entry of the same name and restarts its play clock, so time not yet
// committed is dropped.
void GameServices::State::opened(const SavedGameMetadata& metadata, std::string data) {
    OpenGame& game = open[metadata.filename];
    game.metadata = metadata;
    game.metadata.isOpen = true;
    game.data = std::move(data);
    game.openedAt = realTime();
    if (cache) cache->keep(KeptSave{player, game.metadata, game.data});
}

void GameServices::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                                       ConflictResolutionStrategy, OpenCallback callback) {
    State& s = *state_;
    // Moves the callback out, so it may run once at most; each use below returns straight away.
    const auto fail = [&](Status status) {
        s.answerLater([callback = std::move(callback), status, filename] { callback(status, named(filename)); });
    };
    if (!s.savedGames) return fail(Status::InternalError);
    // Checked before savePath() puts the name into the URL unescaped.
    if (!services_names::isSaveName(filename)) return fail(Status::BadInputError);
    if (!s.holdsSession()) return fail(Status::AuthenticationError);
    // Remembered by value, so that the answer can tell whether the same account is still signed
    // in.
    const std::string player = s.player;
    s.call(HttpMethod::Get, savePath(filename), "", true,
           [&s, filename, source, player, callback = std::move(callback)](const ServicesReply& reply) {
               // No such game on the server counts as a successful open of an empty one at version
               // 0. This must come before the status checks, which would report it as a failure.
               if (reply.httpStatus == 404) {
                   s.opened(named(filename), "");
                   return callback(Status::Success, s.open[filename].metadata);
               }
               if (reply.status == Status::Success) {
                   const std::optional<SavedGameMetadata> metadata = sj::metadataOf(reply.body);
                   std::optional<std::string> data = sj::textOf(reply.body, "data");
                   // The name must match too, or another game's data would be filed under this
                   // one.
                   if (!metadata || !data || metadata->filename != filename) {
                       spdlog::warn("kwservices: the saved game {} came in a form that does not read", filename);
                       return callback(Status::InternalError, named(filename));
                   }
                   s.opened(*metadata, std::move(*data));
                   // Hands out the table's metadata rather than the parsed one, since opened()
                   // sets isOpen on the table's entry.
                   return callback(Status::Success, s.open[filename].metadata);
               }
               const KeptSave* kept = s.cache ? s.cache->find(filename) : nullptr;
               // The kept copy serves only when the server is away, the caller allows the cache,
               // the copy belongs to the account that asked, and that account is still signed in.
               // Otherwise one player could be given another's game.
               if (reply.serverAway && source == DataSource::ReadCacheOrNetwork && kept && kept->player == player &&
                   player == s.player) {
                   spdlog::info("kwservices: opened the copy of {} kept on this device (the server is away)", filename);
                   s.opened(kept->metadata, kept->data);
                   return callback(Status::Success, s.open[filename].metadata);
               }
               callback(reply.status, named(filename));
           });
}

void GameServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
    State& s = *state_;
    const auto found = s.open.find(game.filename);
    if (found == s.open.end()) {
        spdlog::warn("kwservices: the saved game {} is read without being open", game.filename);
        return s.answerLater([callback = std::move(callback)] { callback(Status::BadInputError, {}); });
    }
    // No request is made: the bytes come from the open entry and are copied now, so a commit made
    // before the next poll() does not change what this caller reads.
    s.answerLater([callback = std::move(callback), bytes = sj::bytesOf(found->second.data)] {
        callback(Status::Success, bytes);
    });
}

void GameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                const std::vector<std::uint8_t>& data, CommitCallback callback) {
    State& s = *state_;
    const auto fail = [&](Status status) {
        s.answerLater([callback = std::move(callback), status, game] { callback(status, game); });
    };
    if (!s.holdsSession()) return fail(Status::AuthenticationError);
    const auto found = s.open.find(game.filename);
    // The data travels inside a JSON string, so bytes that are not UTF-8 text are refused here.
    std::optional<std::string> text = sj::textOfBytes(data);
    if (found == s.open.end() || !text) {
        spdlog::warn("kwservices: the commit of {} is refused: {}", game.filename,
                     text ? "the saved game is not open" : "its data is not UTF-8 text");
        return fail(Status::BadInputError);
    }
    // Read once and used twice: it closes the play time of this commit and, as `madeAt`, starts
    // that of the next, so no time is lost or counted twice.
    const double now = s.realTime();
    const State::OpenGame& open = found->second;
    KeptSave save{s.player, open.metadata, std::move(*text)};
    // A game opened at 100 s with 60000 ms played and committed at 130 s goes out with 90000 ms.
    // An explicit playedTimeMs replaces the 60000, not the 30000 added to it.
    save.metadata.totalPlayedTimeMs =
        update.playedTimeMs.value_or(open.metadata.totalPlayedTimeMs) + millisecondsOf(now - open.openedAt);
    if (update.description) save.metadata.description = *update.description;
    s.sendCommit(save, now, std::move(callback));
}

void GameServices::State::put(const KeptSave& save, Done done) {
    // The version read: a stale one meets the server's rule (the longer play time wins).
    const sj::json body{{"version", save.metadata.version},
                        {"playTimeMs", save.metadata.totalPlayedTimeMs},
                        {"description", save.metadata.description},
                        {"data", save.data}};
    call(HttpMethod::Put, savePath(save.metadata.filename), body.dump(), true, std::move(done));
}

// `save` is captured by value because the answer comes in a later poll(), when the open entry may
// have changed. A server that is away queues the commit; a refusal is passed on and nothing is
// kept.
void GameServices::State::sendCommit(const KeptSave& save, double madeAt, CommitCallback callback) {
    put(save, [this, save, madeAt, callback = std::move(callback)](const ServicesReply& reply) {
        if (reply.status == Status::Success) {
            const std::optional<SavedGameMetadata> kept = committed(save, reply, madeAt);
            return callback(kept ? Status::Success : Status::InternalError, kept.value_or(save.metadata));
        }
        if (!reply.serverAway) return callback(reply.status, save.metadata);
        keepOffline(save, madeAt);
        callback(Status::QueuedOffline, save.metadata);
    });
}

// The server took the commit, keeping it or its own stored copy: that copy is the game now.
std::optional<SavedGameMetadata> GameServices::State::committed(const KeptSave& save, const ServicesReply& reply,
                                                                std::optional<double> madeAt) {
    // The server has now ruled on this name, so a commit still queued for it must not be sent
    // afterwards.
    if (pending) pending->forget(save.metadata.filename);
    const bool storedKept = sj::textOf(reply.body, "kept") == "stored";
    std::optional<SavedGameMetadata> metadata =
        reply.body.contains("save") ? sj::metadataOf(reply.body.at("save")) : std::nullopt;
    // When the server kept its own copy, the game's data is taken from the answer; otherwise the
    // data just sent is still right and need not come back.
    std::optional<std::string> data = storedKept ? sj::textOf(reply.body.value("save", sj::json()), "data") : save.data;
    if (!metadata || !data || metadata->filename != save.metadata.filename) {
        spdlog::warn("kwservices: the answer to the commit of {} does not read", save.metadata.filename);
        return std::nullopt;
    }
    metadata->isOpen = true;
    if (save.player != player) return metadata;  // signed out since: the game is no longer open here
    OpenGame& game = open[metadata->filename];
    game.metadata = *metadata;
    game.data = std::move(*data);
    // Counts from when the commit was made, not when it was answered: made at 130 s and answered
    // at 131 s, a commit at 150 s adds 20 s. A retried commit passes no time and leaves the clock
    // alone.
    if (madeAt) game.openedAt = *madeAt;
    if (cache) cache->keep(KeptSave{player, game.metadata, game.data});
    return metadata;
}

void GameServices::State::keepOffline(const KeptSave& save, double madeAt) {
    if (!pending) return;
    // If the account has changed since, the commit is still queued under its own player, but the
    // table and the cache of the present one stay untouched.
    if (save.player == player) {
        OpenGame& game = open[save.metadata.filename];
        game.metadata = save.metadata;
        game.metadata.isOpen = true;
        game.data = save.data;
        // The queued metadata already includes play up to `madeAt`, so counting resumes from
        // there.
        game.openedAt = madeAt;
        if (cache) cache->keep(save);  // first: the durable write of the commit takes this copy along
    }
    pending->keep(save);
    spdlog::info("kwservices: the server is away: the save {} is kept on this device until it takes it",
                 save.metadata.filename);
    retryLater();
}

// One kept commit at a time, the oldest first, with the session of the account it belongs to.
void GameServices::State::retryPending() {
    // The `retrying` flag keeps a second request from starting while one is unanswered, as this is
    // run again and again.
    if (!pending || pending->size() == 0 || retrying || !holdsSession() || Clock::now() < nextRetry) return;
    const KeptSave* next = pending->oldestOf(player);
    if (!next) return retryLater();  // nothing of this account's: look again later, not every frame
    retrying = true;
    // Copies the entry, since the queue may change before the answer arrives.
    put(*next, [this, save = *next](const ServicesReply& reply) {
        // Cleared first, whatever the outcome; left set, it would stop all later retries.
        retrying = false;
        const std::string& name = save.metadata.filename;
        if (reply.status == Status::Success) {
            committed(save, reply, std::nullopt);
            spdlog::info("kwservices: sent the save kept offline: {}", name);
            return;
        }
        // A lost session is no fault of the save, so it stays queued like one the server could not
        // take.
        if (reply.serverAway || reply.status == Status::AuthenticationError) return retryLater();
        spdlog::warn("kwservices: the server refuses the save kept offline: {} ({}); it is dropped", name,
                     toString(reply.status));
        // A refused save would be refused again and, being the oldest, would hold up the ones
        // behind it.
        if (pending) pending->forget(name);
    });
}

// Counts from now, so each new offline commit also pushes the next attempt back. The cast is
// needed because the setting is a fractional number of seconds and the clock counts whole ticks.
void GameServices::State::retryLater() {
    nextRetry = Clock::now() +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(owner.settings.retrySeconds));
}

// The data source is ignored: the list comes from the server, and with the server away the caller
// gets the failure and an empty list.
void GameServices::FetchAllSavedGames(DataSource, SavesCallback callback) {
    State& s = *state_;
    if (!s.savedGames || !s.holdsSession()) {
        const Status status = s.savedGames ? Status::AuthenticationError : Status::InternalError;
        return s.answerLater([callback = std::move(callback), status] { callback(status, {}); });
    }
    s.call(HttpMethod::Get, "/v1/saves", "", true, [callback = std::move(callback)](const ServicesReply& reply) {
        if (reply.status != Status::Success) return callback(reply.status, {});
        const std::optional<std::vector<SavedGameMetadata>> saves = sj::savesOf(reply.body);
        if (!saves) spdlog::warn("kwservices: the list of saved games does not read");
        callback(saves ? Status::Success : Status::InternalError, saves.value_or(std::vector<SavedGameMetadata>{}));
    });
}

// The game need not be open; its name is enough.
void GameServices::Delete(const SavedGameMetadata& game, std::function<void(SavedGameRequestStatus)> callback) {
    State& s = *state_;
    const std::string name = game.filename;
    if (!s.holdsSession() || !services_names::isSaveName(name)) {
        const Status status = s.holdsSession() ? Status::BadInputError : Status::AuthenticationError;
        return s.answerLater([callback = std::move(callback), status] { callback(status); });
    }
    s.call(HttpMethod::Delete, savePath(name), "", true,
           [&s, name, callback = std::move(callback)](const ServicesReply& reply) {
               // Local copies go only once the server confirms, so a failed deletion leaves the
               // game usable here.
               if (reply.status == Status::Success) {
                   // A kept copy or commit would bring the deleted game back.
                   s.open.erase(name);
                   if (s.cache) s.cache->forget(name);
                   if (s.pending) s.pending->forget(name);
               }
               callback(reply.status);
           });
}

}  // namespace engine
