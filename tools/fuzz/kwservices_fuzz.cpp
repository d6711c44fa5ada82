// kwservices takes requests from anyone: any bytes, decoded as the listener decodes them and
// answered by the API over a real SQLite store, must get a JSON answer with a status the API
// documents, never a failure of the server itself, and never a header that could split the
// response. The input is one or more requests separated by "~~~~", so that a save written by one
// reaches the reads of the next; "TOKEN" and "OTHER" in it stand for the sessions of two accounts
// kept signed in for every input, so that the signed-in routes are reached at all.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "kwservices/Api.h"
#include "kwservices/HttpDecode.h"
#include "kwservices/store/Store.h"
#include "support/TempFolder.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// The store lives in its own temporary folder for the whole run; the sessions of two accounts.
struct Server {
    test::TempFolder folder{"kwservices-fuzz"};
    std::unique_ptr<kwservices::Store> store =
        kwservices::openStore("sqlite:" + (folder.path() / "fuzz.sqlite").string());
    kwservices::Api api{*store, withCheapHashes()};
    int accounts = 0;
    std::string token = signUp();
    std::string otherToken = signUp();

    static kwservices::ApiOptions withCheapHashes() {
        kwservices::ApiOptions options;
        options.hashCost = "min";
        return options;
    }

    // Each from an address of its own, so that the per-address limit never refuses one.
    std::string signUp() {
        ++accounts;
        kwservices::ApiRequest request;
        request.method = "POST";
        request.target = "/v1/accounts";
        request.contentType = "application/json";
        request.body =
            nlohmann::json{{"name", "fuzz player " + std::to_string(accounts)}, {"password", "fuzz-password"}}.dump();
        request.peer = "10." + std::to_string(accounts >> 16 & 255) + "." + std::to_string(accounts >> 8 & 255) + "." +
                       std::to_string(accounts & 255);
        const kwservices::ApiResponse response = api.handle(request);
        check(response.status == 201);
        return nlohmann::json::parse(response.body).at("token").get<std::string>();
    }

    // An input that signed a session out leaves the next ones a fresh account in its place.
    void renewRevoked() {
        for (std::string* session : {&token, &otherToken}) {
            kwservices::ApiRequest request;
            request.method = "GET";
            request.target = "/v1/me";
            request.authorization = "Bearer " + *session;
            request.peer = "192.0.2.1";
            if (api.handle(request).status == 401) *session = signUp();
        }
    }
};

Server& server() {
    static Server instance;
    return instance;
}

std::string withSessions(std::string_view bytes) {
    std::string text(bytes);
    for (const auto& [word, token] : {std::pair{"TOKEN", server().token}, std::pair{"OTHER", server().otherToken}})
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + token.size()))
            text.replace(at, std::string_view(word).size(), token);
    return text;
}

void checkResponse(const kwservices::ApiResponse& response) {
    static const std::set<int> documented{200, 201, 204, 400, 401, 403, 404, 405, 409, 413, 429, 431, 503};
    check(documented.count(response.status) == 1);
    for (const auto& [name, value] : response.headers)
        check(name.find_first_of("\r\n") == std::string::npos && value.find_first_of("\r\n") == std::string::npos);
    if (response.status == 204) return check(response.body.empty());
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    check(body.is_object());
    if (response.status >= 400) check(body.contains("error") && body["error"].is_string());
}

}  // namespace

// The target links all of the server and its libraries: with that many coverage features,
// libFuzzer's entropic scheduling spends nearly all its time weighing them (over 70% in
// UpdateFeatureFrequency, 48 inputs in 5 s against 1,600 without). Off unless asked for.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static char entropicOff[] = "-entropic=0";
    for (const char* arg : args)
        if (std::string_view(arg).starts_with("-entropic=")) return 0;
    args.insert(args.begin() + 1, entropicOff);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);
    const std::string input = withSessions(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find("~~~~", start), input.size());
        // A loopback peer, so that X-Forwarded-For from the input names the client.
        auto decoded = kwservices::decodeRequest(std::string_view(input).substr(start, end - start), "127.0.0.1");
        if (auto* request = std::get_if<kwservices::ApiRequest>(&decoded))
            checkResponse(server().api.handle(*request));
        else
            checkResponse(std::get<kwservices::ApiResponse>(decoded));
        start = end + 4;
    }
    server().renewRevoked();
    return 0;
}
