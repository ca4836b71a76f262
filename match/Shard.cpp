/*
 * Writes a shard's games, with the identity of the match they belong to, as a JSON member, reads
 * such files back field by field, and merges a complete set of shards into the match's game list.
 * ReadShard parses the text, checks the format, then reads the slice, the match (ReadMatch) and
 * each game (ReadGame) through one TFieldReader that keeps the first error. HoldsItsGames then
 * checks that the file holds exactly its slice's games, in order. MergeShards compares every
 * shard's identity with the first one's via Difference, requires each index from 1 to Count
 * exactly once, and sorts the pooled games by number.
 */
#include "match/Shard.h"

#include "match/Json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Raised when what the file holds changes; an older runner then refuses it
// by name instead of reading it wrongly.
constexpr int ShardFormat = 1;

// Joins the values with commas inside brackets; an empty vector gives "[]".
std::string Numbers(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index)
            text += ',';
        text += JsonExactNumber(values[index]);
    }
    return text + "]";
}

// Each member name here is one that ReadGame requires, so the writer and reader must change
// together; any side other than White is written as "black".
std::string GameJson(const TGameRecord& game) {
    using std::to_string;
    // The times exactly, so that the merge's percentiles are those of one run.
    return "{\"game\":" + to_string(game.Number) + ",\"opening\":" + to_string(game.Opening) +
           ",\"aWhite\":" + (game.AWhite ? "true" : "false") + ",\"transcript\":" + JsonString(game.Transcript) +
           ",\"moves\":" + to_string(game.Moves) + ",\"whiteDiscs\":" + to_string(game.WhiteDiscs) +
           ",\"blackDiscs\":" + to_string(game.BlackDiscs) + ",\"fault\":" + JsonString(FaultName(game.Fault)) +
           ",\"faultSide\":" + (game.FaultSide == White ? "\"white\"" : "\"black\"") +
           ",\"faultMove\":" + to_string(game.FaultMove) + ",\"faultDetail\":" + JsonString(game.FaultDetail) +
           ",\"void\":" + JsonString(game.Void) + ",\"unsaved\":" + JsonString(game.Unsaved) +
           ",\"computerMoveMs\":[" + Numbers(game.MoveMillis[0]) + "," + Numbers(game.MoveMillis[1]) +
           "],\"opponentMoveMaxMs\":[" + JsonExactNumber(game.ToldMaxMillis[0]) + "," +
           JsonExactNumber(game.ToldMaxMillis[1]) + "]}";
}

// Reads the members of a shard's file; the first one missing or of the
// wrong kind is named in the error, with where it lies.
class TFieldReader {
public:
    // Holds references only, so the path and error string must outlive the reader.
    TFieldReader(const std::string& path, std::string& error) : Path(path), Error(error) {}

    const TJsonValue* Get(const TJsonValue& object, const std::string& where, const std::string& name,
                          TJsonValue::TKind kind) {
        const TJsonValue* value = object.Member(name);
        if (value && value->Kind() == kind)
            return value;
        // Indexed by int(kind), so this list relies on TKind's enumerators being declared in this
        // order.
        static const char* const kinds[] = {"null", "true or false", "number", "string", "list", "object"};
        Fail(where + name + " is missing or not a " + kinds[int(kind)]);
        return nullptr;
    }
    // Rejects fractions and values outside low..high: 3.5 fails the floor test, and 65 discs fails
    // a high of 64.
    bool Whole(const TJsonValue& object, const std::string& where, const std::string& name, double low,
               double high, long long& number) {
        const TJsonValue* value = Get(object, where, name, TJsonValue::TKind::Number);
        if (!value)
            return false;
        const double v = value->Number();
        if (std::floor(v) != v || v < low || v > high)
            return Fail(where + name + " is not a whole number from " + JsonExactNumber(low) + " to " +
                        JsonExactNumber(high));
        number = static_cast<long long>(v);
        return true;
    }
    // The range check runs on the long long first, so the bounds must fit TNumber: a seed of up to
    // 4294967295 fits the uint32_t it is read into.
    template <class TNumber>
    bool Whole(const TJsonValue& object, const std::string& where, const std::string& name, double low,
               double high, TNumber& number) {
        long long value = 0;
        if (!Whole(object, where, name, low, high, value))
            return false;
        number = static_cast<TNumber>(value);
        return true;
    }
    bool Text(const TJsonValue& object, const std::string& where, const std::string& name, std::string& text) {
        const TJsonValue* value = Get(object, where, name, TJsonValue::TKind::String);
        if (value)
            text = value->String();
        return value != nullptr;
    }
    // Appends to times rather than replacing it; zero is accepted, negatives are not.
    bool Times(const TJsonValue& list, const std::string& where, std::vector<double>& times) {
        if (list.Kind() != TJsonValue::TKind::Array)
            return Fail(where + " is not a list");
        for (const TJsonValue& item : list.Items()) {
            if (item.Kind() != TJsonValue::TKind::Number || item.Number() < 0)
                return Fail(where + " holds something other than a time in milliseconds");
            times.push_back(item.Number());
        }
        return true;
    }
    // Only the first failure is kept, so the message names whatever failed first in evaluation
    // order; returning false lets callers write return Fail(...).
    bool Fail(const std::string& what) {
        if (Error.empty())
            Error = Path + ": not the --json results of a shard as this flipfield-match writes them (" + what + ")";
        return false;
    }

private:
    const std::string& Path;
    std::string& Error;
};

// The three Get calls run before the chained checks, so a missing aWhite, computerMoveMs or
// opponentMoveMaxMs is reported ahead of a bad "game" member.
bool ReadGame(TFieldReader& in, const TJsonValue& item, const std::string& where, TGameRecord& game) {
    using TKind = TJsonValue::TKind;
    if (item.Kind() != TKind::Object)
        return in.Fail(where + " is not an object");
    std::string fault, side;
    const TJsonValue* aWhite = in.Get(item, where, "aWhite", TKind::Bool);
    const TJsonValue* times = in.Get(item, where, "computerMoveMs", TKind::Array);
    const TJsonValue* told = in.Get(item, where, "opponentMoveMaxMs", TKind::Array);
    if (!in.Whole(item, where, "game", 1, 1000000, game.Number) ||
        !in.Whole(item, where, "opening", 0, 1e9, game.Opening) || !aWhite ||
        !in.Text(item, where, "transcript", game.Transcript) || !in.Whole(item, where, "moves", 0, 64, game.Moves) ||
        !in.Whole(item, where, "whiteDiscs", 0, 64, game.WhiteDiscs) ||
        !in.Whole(item, where, "blackDiscs", 0, 64, game.BlackDiscs) || !in.Text(item, where, "fault", fault) ||
        !in.Text(item, where, "faultSide", side) || !in.Whole(item, where, "faultMove", 0, 1000, game.FaultMove) ||
        !in.Text(item, where, "faultDetail", game.FaultDetail) || !in.Text(item, where, "void", game.Void) ||
        !in.Text(item, where, "unsaved", game.Unsaved) || !times || !told)
        return false;
    game.AWhite = aWhite->Bool();
    // Finds the kind whose FaultName matches the text, the inverse of what GameJson writes; an
    // unknown name runs past the last kind and is refused.
    int kind = 0;
    while (kind < FaultKinds && fault != FaultName(TFault(kind)))
        ++kind;
    if (kind == FaultKinds)
        return in.Fail(where + "fault \"" + fault + "\" is no kind of fault");
    game.Fault = TFault(kind);
    if (side != "white" && side != "black")
        return in.Fail(where + "faultSide is neither \"white\" nor \"black\"");
    game.FaultSide = side == "white" ? White : Black;
    // One entry per colour, in the order GameJson writes MoveMillis[0] and MoveMillis[1].
    if (times->Items().size() != 2 || told->Items().size() != 2)
        return in.Fail(where + "computerMoveMs or opponentMoveMaxMs is not one entry per colour");
    // The maxima are read whole before any MoveMillis entry is filled, so a bad maximum fails
    // before either colour's times are touched.
    std::vector<double> maxima;
    if (!in.Times(*told, where + "opponentMoveMaxMs", maxima))
        return false;
    for (int colour = 0; colour < 2; ++colour) {
        if (!in.Times(times->Items()[std::size_t(colour)], where + "computerMoveMs", game.MoveMillis[colour]))
            return false;
        game.ToldMaxMillis[colour] = maxima[std::size_t(colour)];
    }
    return true;
}

bool ReadMatch(TFieldReader& in, const TJsonValue& shard, TMatchIdentity& match) {
    using TKind = TJsonValue::TKind;
    const std::string where = "shard.match.";
    const TJsonValue* object = in.Get(shard, "shard.", "match", TKind::Object);
    if (!object)
        return false;
    const TJsonValue* libraries = in.Get(*object, where, "libraries", TKind::Array);
    const TJsonValue* openings = in.Get(*object, where, "openings", TKind::Array);
    if (!libraries || !openings || !in.Whole(*object, where, "games", 1, 1000000, match.Games) ||
        !in.Whole(*object, where, "seed", 0, 4294967295.0, match.Seed) ||
        !in.Whole(*object, where, "moveTimeLimit", 0, 3600000, match.MoveTimeLimit))
        return false;
    // A match always has exactly two sides, A and B.
    if (libraries->Items().size() != 2)
        return in.Fail(where + "libraries does not name two libraries");
    for (std::size_t side = 0; side < 2; ++side) {
        const TJsonValue& library = libraries->Items()[side];
        const std::string at = where + "libraries[" + std::to_string(side) + "].";
        // When Text has already failed, its message is the one kept, so "name or fingerprint is
        // missing" appears only for a library that is not an object.
        if (library.Kind() != TKind::Object || !in.Text(library, at, "name", match.Names[side]) ||
            !in.Text(library, at, "fingerprint", match.Fingerprints[side]))
            return in.Fail(at + "name or fingerprint is missing");
    }
    // Kept in file order, because Difference compares the lists as a whole and a reordering makes
    // a different match.
    for (const TJsonValue& opening : openings->Items()) {
        if (opening.Kind() != TKind::String)
            return in.Fail(where + "openings holds something other than transcripts");
        match.Openings.push_back(opening.String());
    }
    // An empty list is refused here also because HoldsItsGames takes game numbers modulo the
    // number of openings.
    if (match.Openings.empty())
        return in.Fail(where + "openings is empty");
    return true;
}

// The games a shard of this match plays; the file must hold these and no
// others, each in its place.
bool HoldsItsGames(const TShard& shard, std::string& error) {
    // Index of the next record expected; it advances only past games the slice holds.
    std::size_t next = 0;
    const int openings = int(shard.Match.Openings.size());
    // With Count 3 and Index 2 in a match of 7 games, only games 2 and 5 are held, and they must
    // be the first two records.
    for (int number = 1; number <= shard.Match.Games; ++number) {
        if (!shard.Slice.Holds(number))
            continue;
        if (next >= shard.Records.size() || shard.Records[next].Number != number) {
            error = shard.Path + ": game " + std::to_string(number) + " of shard " + shard.Slice.Text() +
                    " is missing or out of its place";
            return false;
        }
        const TGameRecord& game = shard.Records[next++];
        // Games come in pairs on one opening, A white in the odd one: game 5 gets opening (4/2)
        // mod 2 = 0 with two openings, A white; game 6 the same opening, A black.
        if (game.Opening != (number - 1) / 2 % openings || game.AWhite != ((number - 1) % 2 == 0)) {
            error = shard.Path + ": game " + std::to_string(number) +
                    " has another opening or other colours than the match gives it";
            return false;
        }
    }
    // Records left over are extra games, or games beyond the match's count.
    if (next < shard.Records.size()) {
        error = shard.Path + ": game " + std::to_string(shard.Records[next].Number) + " is not one of shard " +
                shard.Slice.Text() + "'s";
        return false;
    }
    return true;
}

// Empty when a and b are the same match; else how they differ.
std::string Difference(const TMatchIdentity& a, const TMatchIdentity& b) {
    const char* const sides[] = {"A", "B"};
    for (std::size_t side = 0; side < 2; ++side) {
        if (a.Names[side] != b.Names[side])
            return std::string("they played different libraries as ") + sides[side] + " (" + a.Names[side] +
                   " and " + b.Names[side] + ")";
        if (a.Fingerprints[side] != b.Fingerprints[side])
            return "their files of " + a.Names[side] + " differ (another build, or another version?)";
    }
    if (a.Games != b.Games)
        return "one is part of a match of " + std::to_string(a.Games) + " games, the other of " +
               std::to_string(b.Games);
    if (a.Openings != b.Openings)
        return "their openings, or the order --seed gives them, differ";
    if (a.Seed != b.Seed)
        return "their --seed differs (" + std::to_string(a.Seed) + " and " + std::to_string(b.Seed) + ")";
    if (a.MoveTimeLimit != b.MoveTimeLimit) {
        // A limit of 0 is shown as "none".
        auto limit = [](int ms) { return ms ? std::to_string(ms) + " ms" : std::string("none"); };
        return "their --move-time-limit differs (" + limit(a.MoveTimeLimit) + " and " + limit(b.MoveTimeLimit) + ")";
    }
    return "";
}

}  // namespace

// FNV-1a over 64-bit values, with its standard offset basis and prime, read in 64 KiB chunks.
std::string FileFingerprint(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "";
    // FNV-1a: the same file gives the same text on every machine, and a
    // rebuilt library almost surely another.
    std::uint64_t hash = 14695981039346656037ull;
    char buffer[1 << 16];
    // A read that hits the end fails but still sets gcount to the bytes it got, so the last
    // partial chunk is hashed before the loop stops.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize index = 0; index < file.gcount(); ++index)
            hash = (hash ^ static_cast<unsigned char>(buffer[index])) * 1099511628211ull;
        if (!file)
            break;
    }
    // bad() separates a read error from simply reaching the end; either an unopened or an
    // unreadable file gives "".
    if (file.bad())
        return "";
    // Sixteen hex digits, lowest nibble last, with leading zeros kept: a hash of 0x1f gives
    // "000000000000001f".
    std::string text(16, '0');
    for (int digit = 15; digit >= 0; --digit, hash >>= 4)
        text[std::size_t(digit)] = "0123456789abcdef"[hash & 15];
    return text;
}

// Produces the member without enclosing braces, for the caller to place in its results; the names
// are those ReadShard and ReadMatch look for, and each game starts a new line.
std::string ShardJson(const TShard& shard) {
    const TMatchIdentity& match = shard.Match;
    std::string json = "\"shard\":{\"format\":" + std::to_string(ShardFormat) +
                       ",\"index\":" + std::to_string(shard.Slice.Index) +
                       ",\"count\":" + std::to_string(shard.Slice.Count) + ",\"match\":{\"libraries\":[";
    for (std::size_t side = 0; side < 2; ++side)
        json += std::string(side ? "," : "") + "{\"name\":" + JsonString(match.Names[side]) +
                ",\"fingerprint\":" + JsonString(match.Fingerprints[side]) + "}";
    json += "],\"games\":" + std::to_string(match.Games) + ",\"seed\":" + std::to_string(match.Seed) +
            ",\"moveTimeLimit\":" + std::to_string(match.MoveTimeLimit) + ",\"openings\":[";
    for (std::size_t index = 0; index < match.Openings.size(); ++index) {
        if (index)
            json += ',';
        json += JsonString(match.Openings[index]);
    }
    json += "]},\"gameList\":[";
    for (std::size_t index = 0; index < shard.Records.size(); ++index) {
        json += index ? ",\n" : "\n";
        json += GameJson(shard.Records[index]);
    }
    return json + "]}";
}

bool ReadShard(const std::string& path, TShard& shard, std::string& error) {
    // Reset first so that a failed read leaves no games or match from an earlier use of shard.
    shard = TShard();
    shard.Path = path;
    error.clear();
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The check after reading catches a file that could not be opened.
    if (!file || file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    TJsonValue root;
    std::string problem;
    if (!ParseJson(text, root, problem)) {
        error = path + ": not JSON (" + problem + ")";
        return false;
    }
    const TJsonValue* object = root.Member("shard");
    if (!object || object->Kind() != TJsonValue::TKind::Object) {
        error = path + ": not the results of a shard (each shard is run with --shard K/N --json)";
        return false;
    }
    TFieldReader in(path, error);
    int format = 0;
    // The format is checked before anything else in the object, so a file of another format is
    // refused by its number instead of by a field it lacks.
    if (!in.Whole(*object, "shard.", "format", 0, 1e9, format))
        return false;
    if (format != ShardFormat) {
        error = path + ": written in shard format " + std::to_string(format) + ", which this flipfield-match (format " +
                std::to_string(ShardFormat) + ") does not read";
        return false;
    }
    // Fetched before count and index are checked, so a missing gameList is the error named even
    // when those are wrong too.
    const TJsonValue* games = in.Get(*object, "shard.", "gameList", TJsonValue::TKind::Array);
    // Count is read first because it bounds index: with count 4, an index of 5 is refused.
    if (!in.Whole(*object, "shard.", "count", 1, 1000000, shard.Slice.Count) ||
        !in.Whole(*object, "shard.", "index", 1, shard.Slice.Count, shard.Slice.Index) || !games ||
        !ReadMatch(in, *object, shard.Match))
        return false;
    for (std::size_t index = 0; index < games->Items().size(); ++index) {
        TGameRecord game;
        // The prefix places each error, as in "shard.gameList[3].moves is not a whole number from
        // 0 to 64".
        if (!ReadGame(in, games->Items()[index], "shard.gameList[" + std::to_string(index) + "].", game))
            return false;
        shard.Records.push_back(std::move(game));
    }
    // Even a file that reads correctly is refused unless its games are exactly its slice's.
    return HoldsItsGames(shard, error);
}

bool MergeShards(const std::vector<TShard>& shards, std::vector<TGameRecord>& records, std::string& error) {
    records.clear();
    if (shards.empty()) {
        error = "no shard to merge";
        return false;
    }
    // Every shard is compared against the first; agreement is transitive, so this covers all
    // pairs.
    const TShard& first = shards.front();
    for (const TShard& shard : shards) {
        if (shard.Slice.Count != first.Slice.Count) {
            error = first.Path + " is shard " + first.Slice.Text() + " and " + shard.Path + " shard " +
                    shard.Slice.Text() + ": they split a match in different ways";
            return false;
        }
        if (const std::string difference = Difference(first.Match, shard.Match); !difference.empty()) {
            error = first.Path + " and " + shard.Path + " are not shards of one match: " + difference;
            return false;
        }
    }
    // Slot 0 stays unused so indices 1..Count address it directly; ReadShard bounds each index to
    // its count, and all counts are now equal.
    std::vector<const TShard*> byIndex(std::size_t(first.Slice.Count) + 1, nullptr);
    for (const TShard& shard : shards) {
        const TShard*& place = byIndex[std::size_t(shard.Slice.Index)];
        if (place) {
            error = "shard " + shard.Slice.Text() + " is given twice: " + place->Path + " and " + shard.Path;
            return false;
        }
        place = &shard;
    }
    std::vector<std::string> missing;
    for (int index = 1; index <= first.Slice.Count; ++index)
        if (!byIndex[std::size_t(index)])
            missing.push_back(TShardSlice{index, first.Slice.Count}.Text());
    if (!missing.empty()) {
        std::string list;
        // At most eight are named: with 10 of 12 missing the message lists 1/12 to 8/12 "and 2
        // more".
        for (std::size_t index = 0; index < std::min<std::size_t>(missing.size(), 8); ++index) {
            if (index)
                list += ", ";
            list += missing[index];
        }
        if (missing.size() > 8)
            list += " and " + std::to_string(missing.size() - 8) + " more";
        error = missing.size() == 1 ? "shard " + list + " is missing" : "shards " + list + " are missing";
        return false;
    }
    // Shards interleave their games (shard 1 of 3 holds 1, 4, 7...), so pooling them and sorting
    // by number restores the match order, with each game appearing once.
    for (const TShard& shard : shards)
        records.insert(records.end(), shard.Records.begin(), shard.Records.end());
    std::sort(records.begin(), records.end(),
              [](const TGameRecord& a, const TGameRecord& b) { return a.Number < b.Number; });
    return true;
}
