/*
 * Turns a ReplayRecord into JSON text and back, and moves that text to and from disk. Reading goes
 * from a size check through the parser to readRecord, where Fields objects hand out values checked
 * for type and range. Each carries its path in the document, so that an error can say where it
 * arose. These checks cover form and range; whether an action fits the state of the battle is left
 * to the playback. Writing goes through a partial file that is then renamed.
 */
#include "battle/ReplayFile.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "battle/ReplayError.h"

namespace {

using nlohmann::json;

// readRecord compares this text exactly, so changing it makes existing replay files unreadable.
constexpr const char* kFormat = "kwbattle-replay";

// readResult finds these lists through sideName and sideIndex, so the keys and indexes here must
// agree with both.
nlohmann::ordered_json sides(const std::array<std::vector<std::string>, 2>& lists) {
    return {{"playerOne", lists[0]}, {"playerTwo", lists[1]}};
}

nlohmann::ordered_json layoutJson(const LayoutStrings& layout) {
    return {{"units", layout.units}, {"cells", layout.cells}, {"orientations", layout.orientations}};
}

nlohmann::ordered_json actionJson(const ReplayAction& action) {
    return {{"side", sideName(action.side)}, {"cell", action.cell}, {"card", action.card}, {"values", action.values}};
}

// Reads fields of one JSON object, naming the field at fault in its error.
class Fields {
public:
    // Only a reference to the object is kept, so the parsed document must outlive every Fields
    // made from it.
    Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) fail("is not an object");
    }

    // Uses find because operator[] on a const json object has undefined behaviour when the key is
    // missing.
    const json& at(const std::string& key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) fail("has no field '" + key + "'");
        return *it;
    }
    std::string text(const std::string& key) const {
        const json& value = at(key);
        if (!value.is_string()) fail("field '" + key + "' is not a text");
        return value.get<std::string>();
    }
    bool flag(const std::string& key) const {
        const json& value = at(key);
        if (!value.is_boolean()) fail("field '" + key + "' is not true or false");
        return value.get<bool>();
    }
    long long number(const std::string& key, long long min, long long max) const {
        return wholeNumber(at(key), "field '" + key + "'", min, max);
    }
    // Both bounds are inclusive. A number written as 1.0 is refused, since the parser stores it as
    // floating point.
    long long wholeNumber(const json& value, const std::string& what, long long min, long long max) const {
        if (!value.is_number_integer()) fail(what + " is not a whole number");
        // A large unsigned value must not wrap when read as signed: 18446744073709551615 would
        // become -1, which the card range -1..15 accepts. It is replaced by max + 1, which fails
        // the test below, so max must be non-negative and less than the largest long long.
        const long long n =
            value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max)
                ? max + 1
                : value.get<long long>();
        if (n < min || n > max)
            fail(what + " is " + value.dump() + ", outside " + std::to_string(min) + ".." + std::to_string(max));
        return n;
    }
    // The limit is inclusive and is tested before the caller reads any entry.
    const json& list(const std::string& key, std::size_t maxSize) const {
        const json& value = at(key);
        if (!value.is_array()) fail("field '" + key + "' is not a list");
        if (value.size() > maxSize)
            fail("field '" + key + "' holds " + std::to_string(value.size()) + " entries, more than " +
                 std::to_string(maxSize));
        return value;
    }
    Fields child(const std::string& key) const { return Fields(at(key), where_ + "." + key); }
    // The index goes into the path, giving errors such as "The replay.actions[3] field 'card' is
    // 20, outside -1..15".
    Fields element(const json& value, std::size_t index, const std::string& key) const {
        return Fields(value, where_ + "." + key + "[" + std::to_string(index) + "]");
    }
    // Being noreturn lets callers go on as if the check had passed, and lets sideNamed end without
    // a return.
    [[noreturn]] void fail(const std::string& what) const { throw ReplayError(where_ + " " + what); }

private:
    const json& object_;
    std::string where_;
};

// Only whether the name parses matters, so row and col are discarded. The own board keeps
// LayoutBoard's default letters.
bool onEitherBoard(const std::string& name) {
    int row = 0, col = 0;
    LayoutBoard own, opponent;
    opponent.rowLetter = "K";
    opponent.colLetter = "Q";
    return LayoutCodec::parseCell(name, own, row, col) || LayoutCodec::parseCell(name, opponent, row, col);
}

playerTurnEnum sideNamed(const Fields& fields, const std::string& key) {
    const std::string name = fields.text(key);
    if (name == "playerOne") return playerTurnEnum::playerOne;
    if (name == "playerTwo") return playerTurnEnum::playerTwo;
    fields.fail("field '" + key + "' is '" + name + "', not playerOne or playerTwo");
}

LayoutStrings readLayout(const Fields& fields) {
    LayoutStrings layout{fields.text("units"), fields.text("cells"), fields.text("orientations")};
    // Tested before decoding, so an overlong layout is refused without being taken apart. The
    // decoded entries serve only the cell check; the record keeps the strings as they were read.
    if (LayoutCodec::tooLong(layout)) fields.fail("is longer than a layout can be");
    for (const LayoutEntry& entry : LayoutCodec::decode(layout))
        if (!onEitherBoard(entry.cell))
            fields.fail("places " + entry.unit + " on '" + entry.cell + "', no cell of a board");
    return layout;
}

ReplayAction readAction(const Fields& fields) {
    ReplayAction action;
    action.side = sideNamed(fields, "side");
    action.cell = fields.text("cell");
    if (!onEitherBoard(action.cell)) fields.fail("fires at '" + action.cell + "', no cell of a board");
    action.card = static_cast<int>(fields.number("card", -1, 15));
    const json& values = fields.list("values", 3);
    // list only sets an upper limit, so a shorter list has to be caught here before the loop
    // indexes three entries.
    if (values.size() != 3) fields.fail("field 'values' does not hold three numbers");
    // Limiting each value to the range of int keeps the cast below from changing it.
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < 3; ++i)
        action.values[i] = static_cast<int>(fields.wholeNumber(values[i], "value " + std::to_string(i), kMin, kMax));
    return action;
}

// Names keep their order in the file and are not checked against the units or cells of a board.
std::vector<std::string> readNames(const Fields& fields, const std::string& key, std::size_t maxSize) {
    std::vector<std::string> names;
    for (const json& name : fields.list(key, maxSize)) {
        if (!name.is_string()) fields.fail("field '" + key + "' holds something that is not a text");
        names.push_back(name.get<std::string>());
    }
    return names;
}

ReplayResult readResult(const Fields& fields) {
    // Upper limits for each side's list, not expected counts.
    constexpr std::size_t kUnits = 16, kCells = 81;
    ReplayResult result;
    result.winner = fields.text("winner");
    if (result.winner != "playerOne" && result.winner != "playerTwo" && result.winner != "none")
        fields.fail("field 'winner' is '" + result.winner + "', not playerOne, playerTwo or none");
    const Fields destroyed = fields.child("destroyedUnits");
    const Fields attacked = fields.child("attackedCells");
    for (const playerTurnEnum side : {playerTurnEnum::playerOne, playerTurnEnum::playerTwo}) {
        result.destroyedUnits[sideIndex(side)] = readNames(destroyed, sideName(side), kUnits);
        result.attackedCells[sideIndex(side)] = readNames(attacked, sideName(side), kCells);
    }
    return result;
}

void readMode(const Fields& fields, ReplayRecord& record) {
    record.mode = fields.text("mode");
    if (record.mode != "solo" && record.mode != "local")
        fields.fail("field 'mode' is '" + record.mode + "', not solo or local");
    // A local replay needs no level; encode leaves the field out for it too, and the record keeps
    // its default.
    if (record.mode == "solo") record.level = static_cast<int>(fields.number("level", 0, 2));
    record.cards = fields.flag("cards");
    record.cardsAllowed = static_cast<int>(fields.number("cardsAllowed", 0, 5));
}

ReplayRecord readRecord(const json& document) {
    const Fields fields(document, "The replay");
    // Format and version come first, so a file of another version is refused for that reason and
    // not for some field it lacks.
    if (fields.text("format") != kFormat) fields.fail("is not a replay of this game");
    const long long version = fields.number("version", 0, std::numeric_limits<int>::max());
    if (version != ReplayRecord::kVersion)
        fields.fail("is of format version " + std::to_string(version) + "; this game reads version " +
                    std::to_string(ReplayRecord::kVersion));
    ReplayRecord record;
    readMode(fields, record);
    // The range is that of the 32-bit seed, 0 to 4294967295, so the cast loses nothing.
    record.seed = static_cast<std::uint32_t>(fields.number("seed", 0, std::numeric_limits<std::uint32_t>::max()));
    const Fields layouts = fields.child("layouts");
    record.layouts[0] = readLayout(layouts.child("playerOne"));
    record.layouts[1] = readLayout(layouts.child("playerTwo"));
    record.firstTurn = sideNamed(fields, "firstTurn");
    const json& actions = fields.list("actions", ReplayRecord::kMaxActions);
    for (std::size_t i = 0; i < actions.size(); ++i)
        record.actions.push_back(readAction(fields.element(actions[i], i, "actions")));
    record.finished = fields.flag("finished");
    record.result = readResult(fields.child("result"));
    return record;
}

}  // namespace

// The fields in the documented order, one line each, and one line per action.
std::string ReplayFile::encode(const ReplayRecord& record) {
    // ordered_json keeps the order of insertion, where plain json would sort the keys.
    nlohmann::ordered_json document = {{"format", kFormat}, {"version", ReplayRecord::kVersion}, {"mode", record.mode}};
    if (record.mode == "solo") document["level"] = record.level;
    document["cards"] = record.cards;
    document["cardsAllowed"] = record.cardsAllowed;
    document["seed"] = record.seed;
    document["layouts"] = {{"playerOne", layoutJson(record.layouts[0])}, {"playerTwo", layoutJson(record.layouts[1])}};
    document["firstTurn"] = sideName(record.firstTurn);
    // A null holds the place of the actions in the field order; the loop below writes the list
    // itself from the record.
    document["actions"] = nullptr;
    document["finished"] = record.finished;
    document["result"] = {{"winner", record.result.winner},
                          {"destroyedUnits", sides(record.result.destroyedUnits)},
                          {"attackedCells", sides(record.result.attackedCells)}};
    std::string text = "{";
    for (const auto& [key, value] : document.items()) {
        // The text is just "{" before the first field, so a size above 1 means a comma is due.
        // Keys are not escaped, which holds while they are plain literals.
        text += (text.size() > 1 ? ",\n \"" : "\n \"") + key + "\": ";
        if (key != "actions") {
            text += value.dump();
            continue;
        }
        // dump without an indent keeps an action on one line. With no actions the field is written
        // as "[]".
        std::string actions;
        for (const ReplayAction& action : record.actions)
            actions += (actions.empty() ? "\n  " : ",\n  ") + actionJson(action).dump();
        text += "[" + actions + (actions.empty() ? "]" : "\n ]");
    }
    return text + "\n}\n";
}

ReplayRecord ReplayFile::decode(const std::string& text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        // Only the parser's own exception needs translating; readRecord's checks already throw
        // ReplayError.
        throw ReplayError(std::string("The replay is not JSON: ") + e.what());
    }
    return readRecord(document);
}

ReplayRecord ReplayFile::read(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form does not throw for a missing file, so that case becomes a ReplayError as
    // well.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw ReplayError("The replay " + path.string() + " cannot be read: " + error.message());
    // A file of exactly kMaxBytes, 4194304 bytes, is still read.
    if (size > kMaxBytes)
        throw ReplayError("The replay " + path.string() + " is " + std::to_string(size) +
                          " bytes, far more than a battle makes");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file gets past this with an empty text, which
    // decode refuses as not being JSON.
    if (!in) throw ReplayError("The replay " + path.string() + " cannot be read");
    return decode(text.str());
}

bool ReplayFile::write(const std::filesystem::path& path, const ReplayRecord& record) {
    // The partial file sits beside the target, so the rename stays within one directory.
    const std::filesystem::path partial = path.string() + ".part";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << encode(record);
        // Flushing brings out a write error, such as a full disk, while the target is still
        // untouched.
        if (!out.flush()) return false;
    }
    // Whole or not at all: a crash mid-write leaves only the partial file behind.
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (!error) return true;
    // Reusing error keeps a failed removal from throwing; the answer is false either way.
    std::filesystem::remove(partial, error);
    return false;
}
