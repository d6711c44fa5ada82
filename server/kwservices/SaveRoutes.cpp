/*
 * Lists, loads, commits and deletes the saved games of the calling account. The handlers read
 * call.account without a test, so it must be set before they run, and those that work on one save
 * check its name through saveNameOf before the store sees it. A commit is gathered and checked
 * whole by commitOf; the store then decides which copy is kept, and the reply tells the client
 * which one that was.
 */
#include "kwservices/SaveRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "kwservices/ApiError.h"
#include "kwservices/JsonBody.h"
#include "kwservices/Names.h"
#include "services/CloudRecord.h"

namespace kwservices::save_routes {
namespace {

// The reference points into call.parameters, so it must not outlive the call.
const std::string& saveNameOf(const RouteCall& call) {
    const std::string& name = call.parameters.at(0);
    if (!isSaveName(name)) throw ApiError{400, "a save name is 1 to 64 of A-Z a-z 0-9 _ -"};
    return name;
}

// Leaves the save's data out, which keeps a listing small; load and commit add it where the client
// needs it.
nlohmann::json metadataJson(const SavedGame& save) {
    return {{"name", save.name},
            {"description", save.description},
            {"playTimeMs", save.playTimeMs},
            {"version", save.version},
            {"modifiedUnixMs", save.modifiedUnixMs}};
}

bool isDescription(const std::string& text) {
    return text.size() <= kMaxDescriptionBytes && std::none_of(text.begin(), text.end(), [](char c) {
               // Without the cast, a platform with signed char would see the bytes of UTF-8 text
               // from 0x80 up as negative, hence below 0x20, and refuse every accented letter as a
               // control character.
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7f;
           });
}

SaveCommit commitOf(const RouteCall& call, const std::string& name) {
    const JsonBody body(call.request.body);
    SaveCommit commit;
    commit.name = name;
    // The version the client's copy is based on, not the one this commit will get. count() refuses
    // negative numbers here and for the play time.
    commit.baseVersion = body.count("version");
    commit.playTimeMs = body.count("playTimeMs");
    // May be left out and is then empty, which passes isDescription; the other fields are
    // required.
    commit.description = body.text("description", "");
    commit.data = body.text("data");
    // The time comes from the server's clock; the body has no say in it.
    commit.nowUnixMs = ApiContext::unixNowMs();
    if (!isDescription(commit.description))
        throw ApiError{400, "\"description\" must be at most 256 bytes without control characters"};
    // formError gives a reason when the data is malformed, and the reason goes back to the client
    // in the message.
    if (const auto error = cloud_record::formError(commit.data))
        throw ApiError{400, "\"data\" is not a cloud record: " + *error};
    return commit;
}

}  // namespace

ApiResponse list(ApiContext& context, const RouteCall& call) {
    nlohmann::json saves = nlohmann::json::array();
    for (const SavedGame& save : context.store.listSaves(call.account->id, context.options.maxSavesPerAccount))
        saves.push_back(metadataJson(save));
    return jsonResponse(200, {{"saves", saves}});
}

ApiResponse load(ApiContext& context, const RouteCall& call) {
    const auto save = context.store.loadSave(call.account->id, saveNameOf(call));
    if (!save) throw ApiError{404, "no saved game of that name"};
    nlohmann::json body = metadataJson(*save);
    body["data"] = save->data;
    return jsonResponse(200, body);
}

ApiResponse commit(ApiContext& context, const RouteCall& call) {
    const SaveCommit incoming = commitOf(call, saveNameOf(call));
    const auto result = context.store.commitSave(call.account->id, incoming, context.options.maxSavesPerAccount);
    // An empty result means that the store did not take the commit because of the limit passed to
    // it; a lost conflict is not an error and is answered with 200 below.
    if (!result) throw ApiError{409, "too many saved games"};
    nlohmann::json save = metadataJson(result->save);
    // Stored means that the copy already in the store won over the incoming one.
    const bool stored = result->kept == CommitKept::Stored;
    // The client already holds what it sent; it needs the data only when the other copy won.
    if (stored) save["data"] = result->save.data;
    return jsonResponse(200, {{"save", save}, {"kept", stored ? "stored" : "incoming"}});
}

ApiResponse remove(ApiContext& context, const RouteCall& call) {
    // Deleting a name that has no save is a 404, so a client that repeats a successful delete gets
    // 204 first and 404 after.
    if (!context.store.deleteSave(call.account->id, saveNameOf(call)))
        throw ApiError{404, "no saved game of that name"};
    return emptyResponse(204);
}

}  // namespace kwservices::save_routes
