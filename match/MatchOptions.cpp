/*
 * Parses flipfield-match's arguments into TMatchOptions and builds its help text. Arguments are
 * scanned once, left to right, as flags, options with values, and bare words. The bare words are
 * only collected during the scan and are read at the end, either as the two libraries or, with
 * --merge, as the shard files. The first error stops the scan and is returned in error; options
 * not given keep the defaults TMatchOptions starts with.
 */
#include "match/MatchOptions.h"

#include <charconv>

namespace {

// A whole number from low to high, written as nothing but digits.
bool Number(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    // from_chars neither skips white space nor accepts a leading plus, so " 20" and "+20" fail;
    // stop == end rejects trailing text such as "20ms", and a value too large for long long sets
    // an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

bool ParseMatchOptions(const std::vector<std::string>& arguments, TMatchOptions& options, std::string& error) {
    std::vector<std::string> libraries, given;
    bool merge = false;
    // index is also advanced inside the loop when an option takes the next argument as its value.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Help returns at once: later arguments are not examined and no library is required.
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
            return true;
        }
        // These two are the only options without a value; "--json=1" falls through to the value
        // path and is reported as an unknown option.
        if (argument == "--json") {
            options.Json = true;
            continue;
        }
        if (argument == "--merge") {
            merge = true;
            continue;
        }
        // Anything not starting with "--" is kept as a bare word, including "-x" and "-"; what it
        // means is decided after the loop.
        if (argument.rfind("--", 0) != 0) {
            libraries.push_back(argument);
            continue;
        }
        // Every other option takes a value, as "--games 20" or "--games=20".
        std::string name = argument, value;
        // With "--games=20" the text after the first '=' is the value, even when empty ("--games="
        // then fails the number check); otherwise the next argument is taken whatever it looks
        // like, so "--openings --json" reads "--json" as the file.
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            value = arguments[++index];
        } else {
            error = argument + " needs a value";
            return false;
        }
        // Every name is recorded, repeats included, so --merge can refuse any option with a value;
        // for a repeated option the last value is kept.
        given.push_back(name);
        long long number = 0;
        // Fills number when value lies in [low, high], and otherwise writes the message, as in
        // "--games takes a whole number from 1 to 1000000, not "0"".
        auto whole = [&](long long low, long long high) {
            if (Number(value, low, high, number))
                return true;
            error = name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ", not \"" + value + "\"";
            return false;
        };
        if (name == "--games") {
            if (!whole(1, 1000000))
                return false;
            options.Games = int(number);
        } else if (name == "--concurrency") {
            if (!whole(1, 256))
                return false;
            options.Concurrency = int(number);
        } else if (name == "--move-time-limit") {
            if (!whole(1, 3600000))
                return false;
            options.MoveTimeLimit = int(number);
        } else if (name == "--seed") {
            // 4294967295 is the largest std::uint32_t, so the cast below keeps the value.
            if (!whole(0, 4294967295LL))
                return false;
            options.Seed = std::uint32_t(number);
        } else if (name == "--shard") {
            // K/N, as "3/8": nothing else around or between the numbers.
            const auto slash = value.find('/');
            // These locals hide the loop's index only inside this branch; the loop counter is
            // untouched.
            long long index = 0, count = 0;
            // For "3/8", the text before the first slash and the text after it must each be
            // 1..1000000, with K <= N; "9/8", "0/8", "3/" and "3/8/1" all fail.
            if (slash == std::string::npos || !Number(value.substr(0, slash), 1, 1000000, index) ||
                !Number(value.substr(slash + 1), 1, 1000000, count) || index > count) {
                error = "--shard takes K/N, shard K of N with 1 <= K <= N (as 3/8), not \"" + value + "\"";
                return false;
            }
            options.Shard = {int(index), int(count)};
        } else if (name == "--openings") {
            options.OpeningsFile = value;
        } else if (name == "--transcripts") {
            options.TranscriptFile = value;
        } else if (name == "--saved-games") {
            options.SavedGamesFolder = value;
        } else {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
    }
    // With --merge the bare words are the shard files, and any number of them is accepted here;
    // whether they form one match is checked when they are read.
    if (merge) {
        // The shards carry what their match was; only the output is chosen.
        for (const std::string& option : given)
            if (option != "--transcripts") {
                error = option + " cannot be used with --merge: the shards' own options apply";
                return false;
            }
        if (libraries.empty()) {
            error = "--merge needs the --json results of the shards, a file each";
            return false;
        }
        options.MergeFiles = libraries;
        return true;
    }
    // Without --merge exactly two bare words are needed; the first is A and the second is B.
    if (libraries.size() != 2) {
        error = "two plug-in libraries are needed, " + std::to_string(libraries.size()) + " given (see --help)";
        return false;
    }
    options.LibraryA = libraries[0];
    options.LibraryB = libraries[1];
    return true;
}

// childProcesses picks the closing paragraph, depending on whether each game also runs in a
// process of its own; the rest of the text is fixed.
std::string MatchHelp(bool childProcesses) {
    std::string help = R"(Usage: flipfield-match A B [options]
       flipfield-match --merge SHARD.json... [--json] [--transcripts FILE]

Plays games between the computer-player libraries A and B through the game
core of Flipfield, with the same calls the window makes, and prints the
results. Colours alternate: each opening is played twice, once with each
library moving first.

Options:
  --games N              games to play (default: every opening twice); the
                         openings are used in turn, each for two games
  --openings FILE        openings, one a line in the transcript format below
                         (default: a built-in set of common, balanced lines)
  --seed N               shuffles the order of the openings (default 0: as
                         listed)
  --concurrency N        games at once (default 1)
  --move-time-limit MS   a call that takes longer loses the game (default: none)
  --transcripts FILE     writes every game as one line of its transcript
  --saved-games FOLDER   writes every game as game-N.rvr, which Flipfield
                         opens with its whole history
  --json                 the results as one JSON object instead of the table
  --shard K/N            plays only shard K of N of the match's games: game G
                         (from 1) belongs to shard ((G - 1) mod N) + 1; each
                         game keeps its number, opening and colours
  --merge FILE...        reads the --json results of all N shards and prints
                         what the whole match would have (the table, or with
                         --json the object); --transcripts writes every game
  --help                 this text

Every answer is checked. An illegal square, a square off the board, no move
while one exists, an exception, a crash and a call past the time limit each
lose the game for that library; the table counts them by kind and names the
game and the move. Whatever a library prints goes to standard error, each
line after its file name in brackets, never into the results.

A long match spreads over machines: run it with the same A, B, options and
N on each, "--shard K/N --json >shard-K.json" for K = 1..N, and merge the
files. The merge refuses files of different matches (other libraries or
builds of them, openings, --games, --seed, --move-time-limit, N) and a set
with a shard missing or given twice.

FLIPFIELD_PLAYER_DEBUG=1 in the environment (or =A.so, a library's file
name, for that library alone) makes the process of each library that
plays wait for a debugger before it loads the library (it prints its
process id); --move-time-limit is not applied then.

Transcripts are the usual Othello notation, "f5d6c3...": columns a-h, rows
1-8, the standard game's first mover first. Flipfield's White ("Игрок 1")
moves first and is the standard game's Black. The square in row r, column c
of the board (0..7, as the plug-in interface passes them) is the letter of
column c and the digit 8 - r: the move list's "E:3" (row 2, column 4) is
"e6", and Flipfield's start position is the standard one.
)";
    help += childProcesses
                ? "\nEach library runs in a process of its own and each game too, so a crash or a\n"
                  "hang in a library loses that game alone; a hang is stopped by --move-time-limit.\n"
                : "\nEach library runs in a process of its own, so a crash loses that game alone.\n"
                  "On Windows the games run one after another: a late answer still loses, but a\n"
                  "hang stalls the match.\n";
    return help;
}
