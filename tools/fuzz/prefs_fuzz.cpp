// The preferences file lives in the player's data folder, where other tools, older versions or a
// damaged disk may leave anything SQLite can hold. The input describes a prefs table (one of a few
// layouts) and its rows, each column of any SQLite type; the store must read it without fault,
// and every value it reads must come back unchanged after a save and a reopen.
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/PreferencesStore.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferencesStore;

// Reads the input front to back; past its end every byte reads as zero.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    std::string take(size_t count) {
        count = std::min(count, size_ - at_);
        std::string out(reinterpret_cast<const char*>(data_ + at_), count);
        at_ += count;
        return out;
    }
    template <class T>
    T raw() {
        T value{};
        const std::string bytes = take(sizeof(T));
        std::memcpy(&value, bytes.data(), bytes.size());
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Binds one value of a type the input chooses: NULL, small or wide integer, real, text or blob.
void bindAny(sqlite3_stmt* st, int index, Bytes& in) {
    switch (in.byte() % 6) {
    case 0: sqlite3_bind_null(st, index); break;
    case 1: sqlite3_bind_int(st, index, static_cast<int8_t>(in.byte())); break;
    case 2: sqlite3_bind_int64(st, index, in.raw<sqlite3_int64>()); break;
    case 3: sqlite3_bind_double(st, index, in.raw<double>()); break;
    case 4: {
        const std::string text = in.take(in.byte());
        sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string blob = in.take(in.byte());
        sqlite3_bind_blob(st, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The store's own layout first, then layouts it must refuse or tolerate.
const char* const kLayouts[] = {
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT)",
    "CREATE TABLE prefs(key TEXT, kind INTEGER, ival INTEGER, fval REAL, sval TEXT)",
    "CREATE TABLE prefs(key PRIMARY KEY, kind, ival, fval, sval, extra)",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID",
};

// Writes the table and its rows; returns the keys as texts, to look them up afterwards.
std::vector<std::string> writeTable(const std::string& path, Bytes& in) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, kLayouts[in.byte() % std::size(kLayouts)], nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)", -1,
                       &insert, nullptr);
    for (int row = 0; insert && !in.empty() && row < 64; ++row) {
        for (int column = 1; column <= 5; ++column) bindAny(insert, column, in);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(key AS TEXT) FROM prefs", -1, &select, nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        keys.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 0))) : "");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return keys;
}

// By value: a whole REAL is stored as an integer, so -0 comes back as 0, which equals it.
bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// What a key reads as. A getter gives its default for a kind the key does not hold, so a kind
// is held when two different defaults read the same.
struct Reading {
    enum Kind { None, Int, Float, String } kind = None;
    int i = 0;
    float f = 0;
    std::string s;

    static Reading of(const PreferencesStore& store, const std::string& key) {
        Reading r;
        if (store.getInt(key, 0) == store.getInt(key, 1)) r.kind = Int;
        if (sameFloat(store.getFloat(key, 0.0f), store.getFloat(key, 1.0f))) r.kind = Float;
        if (store.getString(key, "a") == store.getString(key, "b")) r.kind = String;
        if ((r.kind != None) != store.hasKey(key)) std::abort();
        r.i = store.getInt(key);
        r.f = store.getFloat(key);
        r.s = store.getString(key);
        return r;
    }
    bool operator==(const Reading& o) const { return kind == o.kind && i == o.i && sameFloat(f, o.f) && s == o.s; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);  // damaged layouts log a line per run otherwise
    const test::TempFolder folder("kw-prefs-fuzz");
    const std::string path = (folder.path() / "prefs.sqlite").string();
    Bytes in(data, size);
    const std::vector<std::string> keys = writeTable(path, in);

    std::vector<Reading> first;
    {
        auto store = PreferencesStore::open(path);
        for (const std::string& key : keys) first.push_back(Reading::of(*store, key));
        // Written back as the game would: each value in its own kind.
        for (size_t k = 0; k < keys.size(); ++k) {
            if (first[k].kind == Reading::Int) store->setInt(keys[k], first[k].i);
            if (first[k].kind == Reading::Float) store->setFloat(keys[k], first[k].f);
            if (first[k].kind == Reading::String) store->setString(keys[k], first[k].s);
        }
        if (!store->save()) std::abort();
    }
    auto reopened = PreferencesStore::open(path);
    for (size_t k = 0; k < keys.size(); ++k)
        if (!(Reading::of(*reopened, keys[k]) == first[k])) std::abort();
    return 0;
}
